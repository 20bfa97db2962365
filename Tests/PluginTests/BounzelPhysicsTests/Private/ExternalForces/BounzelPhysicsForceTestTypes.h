// Forces for the external-force tests: a probe that records what the bones look like where it sits in the node's
// force list, and native custom forces.
#pragma once

#include "CoreMinimal.h"
#include "AnimNode_BounzelPhysics.h"
#include "ExternalForces/BounzelPhysics_CustomExternalForce.h"
#include "ExternalForces/BounzelPhysics_ExternalForce.h"
#include "BounzelPhysicsForceTestTypes.generated.h"

// Placed before and after a force, two probes show exactly what that force did to each bone in each step.
USTRUCT()
struct FBounzelPhysicsTestProbeForce : public FBounzelPhysics_ExternalForce
{
	GENERATED_BODY()

	virtual void ApplyToVelocity(FBounzelPhysicsModifyBone& Bone, FAnimNode_BounzelPhysics& Node,
		FComponentSpacePoseContext& Output, FVector& InOutVelocity) override
	{
		Velocities.FindOrAdd(Bone.BoneRef.BoneName).Add(InOutVelocity);
	}
	virtual void Apply(FBounzelPhysicsModifyBone& Bone, FAnimNode_BounzelPhysics& Node,
		FComponentSpacePoseContext& Output, FTransform BoneTransform) override
	{
		Locations.FindOrAdd(Bone.BoneRef.BoneName).Add(Bone.Location);
	}

	// Per bone name, one entry per step.
	TMap<FName, TArray<FVector>> Velocities;
	TMap<FName, TArray<FVector>> Locations;
};

// Counts the events it receives and lifts every bone it is applied to by Lift.
UCLASS()
class UBounzelPhysicsTestCustomForce : public UBounzelPhysics_CustomExternalForce
{
	GENERATED_BODY()

public:
	virtual void PreApply_Implementation(FAnimNode_BounzelPhysics& Node,
		const USkeletalMeshComponent* SkelComp) override
	{
		++PreApplyCount;
	}
	virtual void Apply_Implementation(FAnimNode_BounzelPhysics& Node, int32 ModifyBoneIndex,
		const USkeletalMeshComponent* SkelComp, const FTransform& BoneTransform) override
	{
		++ApplyCounts.FindOrAdd(Node.ModifyBones[ModifyBoneIndex].BoneRef.BoneName);
		Node.ModifyBones[ModifyBoneIndex].Location += Lift;
	}

	FVector Lift = FVector::ZeroVector;
	int32 PreApplyCount = 0;
	TMap<FName, int32> ApplyCounts;
};
