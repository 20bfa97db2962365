// Anim-graph types for the tests: a skeletal control, an anim instance holding nodes and a node handle type.
#pragma once

#include "Animation/AnimInstance.h"
#include "Animation/AnimNodeReference.h"
#include "Animation/BoneReference.h"
#include "BoneControllers/AnimNode_SkeletalControlBase.h"
#include "AnimGraphTestTypes.generated.h"

/** Lifts one bone along Z by Speed times the time it has been updated for. */
USTRUCT()
struct FAnimNode_TestLift : public FAnimNode_SkeletalControlBase
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = Settings)
	FBoneReference Bone;

	UPROPERTY(EditAnywhere, Category = Settings)
	float Speed = 10.f;

	// Outputs the bone twice, out of order, to break the skeletal-control contract.
	bool bBreakOutputOrder = false;

	float UpdatedTime = 0.f;
	int32 NumInitializeBoneReferences = 0;
	int32 NumEvaluations = 0;
	int32 NumEvaluationsOnGameThread = 0;

	virtual bool IsValidToEvaluate(const USkeleton* Skeleton, const FBoneContainer& RequiredBones) override
	{
		return Bone.IsValidToEvaluate(RequiredBones);
	}

	virtual void EvaluateSkeletalControl_AnyThread(FComponentSpacePoseContext& Output,
		TArray<FBoneTransform>& OutBoneTransforms) override
	{
		++NumEvaluations;
		NumEvaluationsOnGameThread += IsInGameThread() ? 1 : 0;
		const FCompactPoseBoneIndex Index = Bone.GetCompactPoseIndex(Output.Pose.GetPose().GetBoneContainer());
		FTransform Lifted = Output.Pose.GetComponentSpaceTransform(Index);
		Lifted.SetTranslation(Lifted.GetTranslation() + FVector(0.0, 0.0, Speed * UpdatedTime));
		if (bBreakOutputOrder)
		{
			OutBoneTransforms.Add(FBoneTransform(Index, Lifted));
			OutBoneTransforms.Add(FBoneTransform(FCompactPoseBoneIndex(0),
				Output.Pose.GetComponentSpaceTransform(FCompactPoseBoneIndex(0))));
		}
		OutBoneTransforms.Add(FBoneTransform(Index, Lifted));
	}

protected:
	virtual void UpdateInternal(const FAnimationUpdateContext& Context) override
	{
		UpdatedTime += Context.GetDeltaTime();
	}

	virtual void InitializeBoneReferences(const FBoneContainer& RequiredBones) override
	{
		++NumInitializeBoneReferences;
		Bone.Initialize(RequiredBones);
	}
};

/** A handle to an FAnimNode_TestLift. */
USTRUCT(BlueprintType)
struct FTestLiftReference : public FAnimNodeReference
{
	GENERATED_BODY()

	typedef FAnimNode_TestLift FInternalNodeType;
};

/** An anim instance whose graph is two nodes. */
UCLASS()
class UTestAnimInstance : public UAnimInstance
{
	GENERATED_BODY()

public:
	UPROPERTY()
	FAnimNode_TestLift First;

	UPROPERTY()
	int32 NotANode = 0;

	UPROPERTY()
	FAnimNode_TestLift Second;
};
