// An external force for the module's tests that pushes nothing and counts how the node calls it.
#pragma once

#include "CoreMinimal.h"
#include "AnimNode_BounzelPhysics.h"
#include "ExternalForces/BounzelPhysics_ExternalForce.h"
#include "BounzelPhysicsTestForce.generated.h"

USTRUCT()
struct FBounzelPhysicsTestRecordingForce : public FBounzelPhysics_ExternalForce
{
	GENERATED_BODY()

	virtual void PreApply(FAnimNode_BounzelPhysics& Node, FComponentSpacePoseContext& Output) override
	{
		++PreApplyCount;
	}
	virtual void ApplyToVelocity(FBounzelPhysicsModifyBone& Bone, FAnimNode_BounzelPhysics& Node,
		FComponentSpacePoseContext& Output, FVector& InOutVelocity) override
	{
		++ApplyToVelocityCount;
	}
	virtual void Apply(FBounzelPhysicsModifyBone& Bone, FAnimNode_BounzelPhysics& Node,
		FComponentSpacePoseContext& Output, FTransform BoneTransform) override
	{
		++ApplyCount;
	}
	virtual void PostApply(FAnimNode_BounzelPhysics& Node, FComponentSpacePoseContext& Output) override
	{
		++PostApplyCount;
		StepMoveVectors.Add(Node.GetSkelCompMoveVector());
		StepMoveRotations.Add(Node.GetSkelCompMoveRotation());
	}

	int32 PreApplyCount = 0;
	int32 ApplyToVelocityCount = 0;
	int32 ApplyCount = 0;
	int32 PostApplyCount = 0;
	// The component's move each step saw, in order.
	TArray<FVector> StepMoveVectors;
	TArray<FQuat> StepMoveRotations;
};
