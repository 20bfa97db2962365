// Anim instances whose graphs hold BounzelPhysics nodes, for the library's and the notifies' tests.
#pragma once

#include "CoreMinimal.h"
#include "AnimNode_BounzelPhysics.h"
#include "Animation/AnimInstance.h"
#include "BounzelPhysicsLibraryTestTypes.generated.h"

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
