// A skeletal control for tests: lifts one bone along Z by Speed times the time it has been updated for.
#pragma once

#include "BoneControllers/AnimNode_SkeletalControlBase.h"

struct FTestLiftControl : public FAnimNode_SkeletalControlBase
{
	FBoneReference Bone;
	float Speed = 10.f;
	// Outputs the bone twice, out of order, to break the skeletal-control contract.
	bool bBreakOutputOrder = false;

	float UpdatedTime = 0.f;
	int32 NumInitializeBoneReferences = 0;
	int32 NumEvaluations = 0;
	int32 NumEvaluationsOnGameThread = 0;

	virtual bool IsValidToEvaluate(const USkeleton* Skeleton, const FBoneContainer& RequiredBones) override { return Bone.IsValidToEvaluate(RequiredBones); }

	virtual void EvaluateSkeletalControl_AnyThread(FComponentSpacePoseContext& Output, TArray<FBoneTransform>& OutBoneTransforms) override
	{
		++NumEvaluations;
		NumEvaluationsOnGameThread += IsInGameThread() ? 1 : 0;
		const FCompactPoseBoneIndex Index = Bone.GetCompactPoseIndex(Output.Pose.GetPose().GetBoneContainer());
		FTransform Lifted = Output.Pose.GetComponentSpaceTransform(Index);
		Lifted.SetTranslation(Lifted.GetTranslation() + FVector(0.0, 0.0, Speed * UpdatedTime));
		if (bBreakOutputOrder)
		{
			OutBoneTransforms.Add(FBoneTransform(Index, Lifted));
			OutBoneTransforms.Add(FBoneTransform(FCompactPoseBoneIndex(0), Output.Pose.GetComponentSpaceTransform(FCompactPoseBoneIndex(0))));
		}
		OutBoneTransforms.Add(FBoneTransform(Index, Lifted));
	}

protected:
	virtual void UpdateInternal(const FAnimationUpdateContext& Context) override { UpdatedTime += Context.GetDeltaTime(); }

	virtual void InitializeBoneReferences(const FBoneContainer& RequiredBones) override
	{
		++NumInitializeBoneReferences;
		Bone.Initialize(RequiredBones);
	}
};
