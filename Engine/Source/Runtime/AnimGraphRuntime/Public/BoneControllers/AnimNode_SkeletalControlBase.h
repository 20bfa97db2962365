#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNodeBase.h"
#include "Animation/InputScaleBias.h"
#include "BonePose.h"
#include "AnimNode_SkeletalControlBase.generated.h"

class USkeleton;

/**
 * The base of nodes that modify bones in component space. Caching bones initialises the node's bone references. An
 * update within the node's level of detail computes the alpha (clamped to 0..1) and, when it is relevant and the node is
 * valid to evaluate, calls UpdateInternal. Each evaluation evaluates the input pose; under the same two conditions the
 * node computes transforms for some bones (sorted by bone, one per bone), which are blended into the pose by the alpha.
 */
USTRUCT(BlueprintInternalUseOnly)
struct ANIMGRAPHRUNTIME_API FAnimNode_SkeletalControlBase : public FAnimNode_Base
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = Links)
	FComponentSpacePoseLink ComponentPose;

	// The node contributes only up to this level of detail; INDEX_NONE for every level.
	UPROPERTY(EditAnywhere, Category = Performance, meta = (PinHiddenByDefault, DisplayName = "LOD Threshold"))
	int32 LODThreshold = INDEX_NONE;

	// The alpha computed at the last update.
	UPROPERTY(Transient)
	float ActualAlpha = 0.f;

	UPROPERTY(EditAnywhere, Category = Alpha)
	EAnimAlphaInputType AlphaInputType = EAnimAlphaInputType::Float;

	UPROPERTY(EditAnywhere, Category = Alpha, meta = (PinShownByDefault, DisplayName = "bEnabled"))
	bool bAlphaBoolEnabled = true;

	// How much the node's output replaces its input: 0 none, 1 all.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Alpha, meta = (PinShownByDefault))
	float Alpha = 1.f;

	UPROPERTY(EditAnywhere, Category = Alpha)
	FInputScaleBias AlphaScaleBias;

	UPROPERTY(EditAnywhere, Category = Alpha)
	FName AlphaCurveName;

#if WITH_EDITORONLY_DATA
	// The input pose of the last evaluation, before the control applied: editor modes place their widgets on it.
	FCSPose<FCompactHeapPose> ForwardedPose;
#endif

	// The alpha the node applies: both the input and the one computed at the last update.
	void SetAlpha(float InAlpha);
	float GetAlpha() const;

	virtual void Initialize_AnyThread(const FAnimationInitializeContext& Context) override;
	virtual void CacheBones_AnyThread(const FAnimationCacheBonesContext& Context) override;
	virtual void Update_AnyThread(const FAnimationUpdateContext& Context) final override;
	virtual void EvaluateComponentSpace_AnyThread(FComponentSpacePoseContext& Output) final override;
	virtual int32 GetLODThreshold() const override { return LODThreshold; }

	// The bones this node's controller expects to be valid.
	virtual bool IsValidToEvaluate(const USkeleton* Skeleton, const FBoneContainer& RequiredBones) { return false; }
	virtual void EvaluateSkeletalControl_AnyThread(FComponentSpacePoseContext& Output,
		TArray<FBoneTransform>& OutBoneTransforms)
	{
	}

protected:
	virtual void UpdateInternal(const FAnimationUpdateContext& Context) {}
	virtual void EvaluateComponentSpaceInternal(FComponentSpacePoseContext& Context) {}
	virtual void InitializeBoneReferences(const FBoneContainer& RequiredBones) {}

private:
	// The alpha from the alpha input type, scale and bias.
	float ComputeAlpha(const FAnimationUpdateContext& Context) const;

	TArray<FBoneTransform> BoneTransforms;
};
