/*
 * Puts skeletal mesh actors into a world of their own and lets a runner evaluate nodes on their
 * components. AddNode registers a node and StartNode also runs its first frame; the index they
 * return is what later calls to the runner and MakeOutput take. The scoped types at the end change
 * process-wide settings in their constructors and put the old values back in their destructors, so
 * nested scopes must end in reverse order, as local variables do.
 */
#include "BounzelPhysicsTestWorld.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "Animation/AnimInstanceProxy.h"
#include "Animation/SkeletalMeshActor.h"
#include "BounzelPhysicsDeveloperSettings.h"
#include "Components/SkeletalMeshComponent.h"
#include "CoreGlobals.h"
#include "Engine/World.h"
#include "HAL/IConsoleManager.h"
#include "Misc/OutputDevice.h"
#include "Testing/TestAnimBlueprintClass.h"
#include "Testing/TestSkeletalMeshBuilder.h"
#include "UObject/UObjectGlobals.h"

// Members are initialised in the order the class declares them, so World must stay declared before
// Runner, which is built from it.
FBounzelPhysicsTestWorld::FBounzelPhysicsTestWorld(EWorldType::Type WorldType)
	: World(UWorld::CreateWorld(WorldType, false)), Runner(MakeUnique<FAnimNodeTestRunner>(World))
{
}

FBounzelPhysicsTestWorld::~FBounzelPhysicsTestWorld()
{
	// The runner was built on the world, so it goes before the world does. Collecting garbage at
	// once keeps the destroyed actors and their meshes from lingering into the next test.
	Runner.Reset();
	World->DestroyWorld(false);
	CollectGarbage(RF_NoFlags);
}

USkeletalMesh* FBounzelPhysicsTestWorld::MakeMesh()
{
	// Builds a new mesh on each call. With the root at identity, hair_03 rests at (30, 0, 0) and
	// skirt_02 at (0, 20, 0) in component space.
	return FTestSkeletalMeshBuilder()
		.AddBone(TEXT("root"), NAME_None, FTransform::Identity)
		.AddChain(TEXT("hair"), TEXT("root"), 3, FVector(10.0, 0.0, 0.0))
		.AddChain(TEXT("skirt"), TEXT("root"), 2, FVector(0.0, 10.0, 0.0))
		.RemoveBonesAtLOD(1, {TEXT("hair_03")})
		.Build();
}

// The runner works on the caller's node, where tests read results and change settings between
// frames, so the node must live as long as frames are run.
int32 FBounzelPhysicsTestWorld::AddNode(FAnimNode_BounzelPhysics& Node, const FTransform& Transform,
	USkeletalMesh* Mesh)
{
	ASkeletalMeshActor* Actor = World->SpawnActor<ASkeletalMeshActor>(Transform.GetLocation(), Transform.Rotator());
	USkeletalMeshComponent* Component = Actor->GetSkeletalMeshComponent();
	Component->SetSkeletalMesh(Mesh ? Mesh : MakeMesh());
	// Spawning took location and rotation alone; this also applies the scale of Transform.
	Component->SetWorldTransform(Transform);
	return Runner->AddNode(Component, Node);
}

int32 FBounzelPhysicsTestWorld::StartNode(FAnimNode_BounzelPhysics& Node, const FTransform& Transform,
	USkeletalMesh* Mesh)
{
	const int32 Index = AddNode(Node, Transform, Mesh);
	Runner->Initialize();
	Runner->Tick(1.0f / 60.0f);
	return Index;
}

USkeletalMeshComponent* FBounzelPhysicsTestWorld::SpawnAnimatedComponent(UClass* AnimInstanceClass) const
{
	USkeletalMeshComponent* Component = World->SpawnActor<ASkeletalMeshActor>()->GetSkeletalMeshComponent();
	Component->SetSkeletalMesh(MakeMesh());
	// The engine finds a graph's nodes through the class its Blueprint compiles to.
	Component->SetAnimInstanceClass(FTestAnimBlueprintClass::Get(AnimInstanceClass));
	return Component;
}

FComponentSpacePoseContext FBounzelPhysicsTestWorld::MakeOutput(int32 NodeIndex) const
{
	// The context points at the runner's proxy, so it must not outlive the runner.
	FComponentSpacePoseContext Output(&Runner->GetProxy(NodeIndex));
	Output.Pose.InitPose(Runner->GetEvaluatedPose(NodeIndex).GetPose());
	return Output;
}

const FBounzelPhysicsModifyBone* FBounzelPhysicsTestWorld::FindRecord(const FAnimNode_BounzelPhysics& Node,
	FName BoneName)
{
	// The result points into ModifyBones and is no longer valid once that array is rebuilt or
	// resized.
	const int32 Index = Node.FindModifyBoneIndex(BoneName);
	return Index >= 0 ? &Node.ModifyBones[Index] : nullptr;
}

FAnimNode_BounzelPhysics FBounzelPhysicsTestWorld::MakeSharingNode(bool bSource, bool bUser, const FGameplayTag& Group)
{
	FAnimNode_BounzelPhysics Node;
	Node.RootBone.BoneName = TEXT("hair_01");
	Node.bSharedCollisionSource = bSource;
	Node.bUseSharedCollision = bUser;
	Node.SharedCollisionGroupTag = Group;
	return Node;
}

FScopedBounzelConsoleVariable::FScopedBounzelConsoleVariable(const TCHAR* Name, const TCHAR* Value)
	: Variable(IConsoleManager::Get().FindConsoleVariable(Name))
{
	// A misspelt name stops here instead of running the test with the setting unchanged.
	check(Variable);
	Previous = Variable->GetString();
	Variable->Set(Value);
}

FScopedBounzelConsoleVariable::~FScopedBounzelConsoleVariable()
{
	Variable->Set(*Previous);
}

FScopedBounzelSubstepping::FScopedBounzelSubstepping(bool bUseFixedSubstepping, int32 MaxSubsteps)
{
	// These are the settings of the class default object, so the change reaches all nodes that
	// read them, not just those of one test world.
	UBounzelPhysicsDeveloperSettings* Settings = GetMutableDefault<UBounzelPhysicsDeveloperSettings>();
	bPrevious = Settings->bUseFixedSubstepping;
	PreviousMax = Settings->MaxSubsteps;
	Settings->bUseFixedSubstepping = bUseFixedSubstepping;
	Settings->MaxSubsteps = MaxSubsteps;
}

FScopedBounzelSubstepping::~FScopedBounzelSubstepping()
{
	UBounzelPhysicsDeveloperSettings* Settings = GetMutableDefault<UBounzelPhysicsDeveloperSettings>();
	Settings->bUseFixedSubstepping = bPrevious;
	Settings->MaxSubsteps = PreviousMax;
}

#endif
