// Anim instances whose graphs hold BounzelPhysics nodes, for the library's and the notifies' tests; the engine finds
// the nodes through the Blueprint class made from them (FTestAnimBlueprintClass).
#pragma once

#include "CoreMinimal.h"
#include "AnimNode_BounzelPhysics.h"
#include "Animation/AnimInstance.h"
#include "Components/SkeletalMeshComponent.h"
#include "UObject/UObjectGlobals.h"
#include "ExternalForces/BounzelPhysics_ExternalForce.h"
#include "Testing/TestAnimBlueprintClass.h"
#include "BounzelPhysicsLibraryTestTypes.generated.h"

/** A force of a game with a field of every kind that forces can be tuned by, and some they cannot. */
USTRUCT()
struct FBounzelPhysicsLibraryTestForce : public FBounzelPhysics_ExternalForce
{
	GENERATED_BODY()

	UPROPERTY()
	int32 Count = 3;

	UPROPERTY()
	float Strength = 1.5f;

	UPROPERTY()
	double Precise = 2.0;

	UPROPERTY()
	uint8 bPacked : 1;

	UPROPERTY()
	uint8 bPackedHigh : 1;

	UPROPERTY()
	int32 Slots[2] = {4, 5};

	UPROPERTY()
	FVector Direction = FVector(0.0, 0.0, 1.0);

	UPROPERTY()
	FRotator Turn = FRotator(10.0, 20.0, 30.0);

	UPROPERTY()
	FTransform Frame = FTransform(FVector(1.0, 2.0, 3.0));

	UPROPERTY()
	FColor Tint = FColor(1, 2, 3, 4);

	FBounzelPhysicsLibraryTestForce() : bPacked(1), bPackedHigh(0) {}
};

/** A node type of a game that extends the BounzelPhysics node. */
USTRUCT()
struct FAnimNode_BounzelPhysicsLibraryTestDerived : public FAnimNode_BounzelPhysics
{
	GENERATED_BODY()
};

/** A node of another kind. */
USTRUCT()
struct FAnimNode_BounzelPhysicsLibraryTestOther : public FAnimNode_Base
{
	GENERATED_BODY()

	UPROPERTY()
	float Alpha = 1.0f;
};

/** A graph of two BounzelPhysics nodes with a node of another kind between them. */
UCLASS()
class UBounzelPhysicsLibraryTestAnimInstance : public UAnimInstance
{
	GENERATED_BODY()

public:
	UPROPERTY()
	FAnimNode_BounzelPhysics First;

	UPROPERTY()
	FAnimNode_BounzelPhysicsLibraryTestOther Other;

	UPROPERTY()
	FAnimNode_BounzelPhysicsLibraryTestDerived Second;
};

/** A graph of one BounzelPhysics node, as a linked or post-process instance holds it. */
UCLASS()
class UBounzelPhysicsLibraryTestSingleAnimInstance : public UAnimInstance
{
	GENERATED_BODY()

public:
	UPROPERTY()
	FAnimNode_BounzelPhysics Node;
};

/** A skeletal mesh component playing the two-node graph above, without a mesh. */
struct FBounzelLibraryTestComponent
{
	FBounzelLibraryTestComponent() : Component(NewObject<USkeletalMeshComponent>())
	{
		// Set directly: without a mesh there is nothing for the component to initialise an anim instance with.
		Instance = FTestAnimBlueprintClass::NewInstance<UBounzelPhysicsLibraryTestAnimInstance>(Component);
		Component->AnimScriptInstance = Instance;
	}

	USkeletalMeshComponent* Component;
	UBounzelPhysicsLibraryTestAnimInstance* Instance = nullptr;
};
