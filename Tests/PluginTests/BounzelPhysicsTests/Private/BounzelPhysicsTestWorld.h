// A game world with skeletal meshes on which the node runs frame by frame.
#pragma once

#include "CoreMinimal.h"
#include "AnimNode_BounzelPhysics.h"
#include "Tests/BounzelPhysicsLogCapture.h"
#include "Engine/EngineTypes.h"
#include "HAL/IConsoleManager.h"
#include "HAL/StandInClock.h"
#include "Testing/AnimNodeTestRunner.h"

#if WITH_DEV_AUTOMATION_TESTS

class UWorld;
class USkeletalMesh;
class USkeletalMeshComponent;

class FBounzelPhysicsTestWorld
{
public:
	explicit FBounzelPhysicsTestWorld(EWorldType::Type WorldType = EWorldType::Game);
	~FBounzelPhysicsTestWorld();
	UE_NONCOPYABLE(FBounzelPhysicsTestWorld);

	// root -> hair_01 -> hair_02 -> hair_03, ten units apart along X; root -> skirt_01 -> skirt_02, ten apart along Y.
	// Level of detail 1 drops hair_03.
	static USkeletalMesh* MakeMesh();

	// A node on a new actor placed at Transform, with Mesh or else the mesh above.
	int32 AddNode(FAnimNode_BounzelPhysics& Node, const FTransform& Transform = FTransform::Identity,
		USkeletalMesh* Mesh = nullptr);

	// AddNode, then the runner's initialisation and one frame, which builds the chain.
	int32 StartNode(FAnimNode_BounzelPhysics& Node, const FTransform& Transform = FTransform::Identity,
		USkeletalMesh* Mesh = nullptr);

	// A new actor's component with the mesh above, animated by a new instance of the Blueprint class of
	// AnimInstanceClass.
	USkeletalMeshComponent* SpawnAnimatedComponent(UClass* AnimInstanceClass) const;

	// The component-space pose of the node's last input, for calls outside an evaluation.
	FComponentSpacePoseContext MakeOutput(int32 NodeIndex) const;

	// The simulated record of a bone, or null.
	static const FBounzelPhysicsModifyBone* FindRecord(const FAnimNode_BounzelPhysics& Node, FName BoneName);

	// A node simulating the hair from hair_01 that shares collision in Group as a source, a user, or both.
	static FAnimNode_BounzelPhysics MakeSharingNode(bool bSource, bool bUser, const FGameplayTag& Group);

	// Frames move the clock, so that evaluation times are the frames' times.
	FScopedManualClock Clock;
	UWorld* World = nullptr;
	TUniquePtr<FAnimNodeTestRunner> Runner;
};

// Sets a console variable for as long as it lives.
class FScopedBounzelConsoleVariable
{
public:
	FScopedBounzelConsoleVariable(const TCHAR* Name, const TCHAR* Value);
	~FScopedBounzelConsoleVariable();
	UE_NONCOPYABLE(FScopedBounzelConsoleVariable);

private:
	IConsoleVariable* Variable;
	FString Previous;
};

// The project's substep settings for as long as it lives.
class FScopedBounzelSubstepping
{
public:
	FScopedBounzelSubstepping(bool bUseFixedSubstepping, int32 MaxSubsteps);
	~FScopedBounzelSubstepping();
	UE_NONCOPYABLE(FScopedBounzelSubstepping);

private:
	bool bPrevious;
	int32 PreviousMax;
};

#endif
