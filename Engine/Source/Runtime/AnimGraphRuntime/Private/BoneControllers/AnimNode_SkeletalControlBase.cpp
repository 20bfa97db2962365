/*
 * Drives a skeletal control through initialise, cache, update and evaluate, passing each call on
 * to the input pose. The update stores an alpha that the next evaluation reads to decide whether
 * the control runs and how strongly its bone transforms are blended. Derived nodes supply the bone
 * checks and transforms through virtual calls.
 */
#include "BoneControllers/AnimNode_SkeletalControlBase.h"

#include "Animation/AnimInstance.h"
#include "Animation/AnimInstanceProxy.h"

void FAnimNode_SkeletalControlBase::Initialize_AnyThread(const FAnimationInitializeContext& Context)
{
	FAnimNode_Base::Initialize_AnyThread(Context);
	ComponentPose.Initialize(Context);
	// Evaluating before the first update therefore leaves the input pose unblended.
	ActualAlpha = 0.f;
}

void FAnimNode_SkeletalControlBase::CacheBones_AnyThread(const FAnimationCacheBonesContext& Context)
{
	FAnimNode_Base::CacheBones_AnyThread(Context);
	if (Context.AnimInstanceProxy)
	{
		InitializeBoneReferences(Context.AnimInstanceProxy->GetRequiredBones());
	}
	ComponentPose.CacheBones(Context);
}

float FAnimNode_SkeletalControlBase::ComputeAlpha(const FAnimationUpdateContext& Context) const
{
	switch (AlphaInputType)
	{
	case EAnimAlphaInputType::Bool:
		// The switch bypasses scale and bias; the other input types go through them.
		return bAlphaBoolEnabled ? 1.f : 0.f;
	case EAnimAlphaInputType::Curve:
	{
		const UAnimInstance* AnimInstance = Cast<UAnimInstance>(Context.GetAnimInstanceObject());
		return AlphaScaleBias.ApplyTo(AnimInstance ? AnimInstance->GetCurveValue(AlphaCurveName) : 0.f);
	}
	default:
		return AlphaScaleBias.ApplyTo(Alpha);
	}
}

void FAnimNode_SkeletalControlBase::Update_AnyThread(const FAnimationUpdateContext& Context)
{
	ComponentPose.Update(Context);
	// Cleared before the level-of-detail test, so a node that drops out does not keep blending
	// with its previous alpha.
	ActualAlpha = 0.f;
	if (!IsLODEnabled(Context.AnimInstanceProxy))
	{
		return;
	}
	ActualAlpha = FMath::Clamp(ComputeAlpha(Context), 0.f, 1.f);
	const FAnimInstanceProxy* Proxy = Context.AnimInstanceProxy;
	if (FAnimWeight::IsRelevant(ActualAlpha) && Proxy
		&& IsValidToEvaluate(Proxy->GetSkeleton(), Proxy->GetRequiredBones()))
	{
		UpdateInternal(Context);
	}
}

void FAnimNode_SkeletalControlBase::SetAlpha(float InAlpha)
{
	Alpha = InAlpha;
	// Makes the value count for an evaluation before the next update, which computes it afresh
	// from the selected input type.
	ActualAlpha = InAlpha;
}

float FAnimNode_SkeletalControlBase::GetAlpha() const
{
	return ActualAlpha;
}

void FAnimNode_SkeletalControlBase::EvaluateComponentSpace_AnyThread(FComponentSpacePoseContext& Output)
{
	ComponentPose.EvaluateComponentSpace(Output);
#if WITH_EDITORONLY_DATA
	// Copied before the hook and the control can change the pose.
	ForwardedPose.CopyPose(Output.Pose);
#endif
	// Runs on every evaluation, even when the alpha is irrelevant or the bones are invalid.
	EvaluateComponentSpaceInternal(Output);

	const FBoneContainer& RequiredBones = Output.Pose.GetPose().GetBoneContainer();
	const USkeleton* Skeleton =
		Output.AnimInstanceProxy ? Output.AnimInstanceProxy->GetSkeleton() : RequiredBones.GetSkeletonAsset();
	if (!FAnimWeight::IsRelevant(ActualAlpha) || !IsValidToEvaluate(Skeleton, RequiredBones))
	{
		return;
	}
	// The array is a member, so Reset lets its allocation be reused by later evaluations.
	BoneTransforms.Reset();
	EvaluateSkeletalControl_AnyThread(Output, BoneTransforms);
	if (BoneTransforms.IsEmpty())
	{
		return;
	}
	bool bSortedAndUnique = true;
	for (int32 Index = 1; Index < BoneTransforms.Num(); ++Index)
	{
		// Strictly less also catches duplicates: 3, 5 passes, while 5, 5 and 5, 0 each clear the
		// flag for good.
		bSortedAndUnique &= BoneTransforms[Index - 1].BoneIndex < BoneTransforms[Index].BoneIndex;
	}
	ensureMsgf(bSortedAndUnique, TEXT("Skeletal controls must output one transform per bone, sorted by bone index"));
	Output.Pose.LocalBlendCSBoneTransforms(BoneTransforms, ActualAlpha);
}
