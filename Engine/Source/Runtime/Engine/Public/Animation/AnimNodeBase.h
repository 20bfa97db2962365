#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimTypes.h"
#include "BonePose.h"
#include "EngineLogs.h"
#include "Engine/EngineTypes.h"
#include "AnimNodeBase.generated.h"

struct FAnimInstanceProxy;
struct FAnimNode_Base;
class UAnimInstance;

/** What every anim-graph context carries: the proxy of the anim instance being evaluated. */
struct FAnimationBaseContext
{
	FAnimInstanceProxy* AnimInstanceProxy = nullptr;

	FAnimationBaseContext() = default;
	explicit FAnimationBaseContext(FAnimInstanceProxy* InAnimInstanceProxy) : AnimInstanceProxy(InAnimInstanceProxy) {}

	FAnimInstanceProxy* GetAnimInstanceProxy() const { return AnimInstanceProxy; }
	UObject* GetAnimInstanceObject() const;
};

struct FAnimationInitializeContext : public FAnimationBaseContext
{
	using FAnimationBaseContext::FAnimationBaseContext;
};

struct FAnimationCacheBonesContext : public FAnimationBaseContext
{
	using FAnimationBaseContext::FAnimationBaseContext;
};

/** The update pass: the frame's delta time and the weight the node contributes with. */
struct FAnimationUpdateContext : public FAnimationBaseContext
{
	FAnimationUpdateContext() = default;
	FAnimationUpdateContext(FAnimInstanceProxy* InAnimInstanceProxy, float InDeltaTime, float InCurrentWeight = 1.f)
		: FAnimationBaseContext(InAnimInstanceProxy), CurrentWeight(InCurrentWeight), DeltaTime(InDeltaTime)
	{
	}

	FAnimationUpdateContext FractionalWeight(float WeightMultiplier) const
	{
		return FAnimationUpdateContext(AnimInstanceProxy, DeltaTime, CurrentWeight * WeightMultiplier);
	}
	float GetDeltaTime() const { return DeltaTime; }
	float GetFinalBlendWeight() const { return CurrentWeight; }

private:
	float CurrentWeight = 1.f;
	float DeltaTime = 0.f;
};

/** A local-space pose being evaluated. */
struct ENGINE_API FPoseContext : public FAnimationBaseContext
{
	FCompactPose Pose;

	explicit FPoseContext(FAnimInstanceProxy* InAnimInstanceProxy);
	void ResetToRefPose() { Pose.ResetToRefPose(); }
	bool ContainsNaN() const;
};

/** A component-space pose being evaluated; its component-space transforms are computed when first asked for. */
struct ENGINE_API FComponentSpacePoseContext : public FAnimationBaseContext
{
	FCSPose<FCompactPose> Pose;

	explicit FComponentSpacePoseContext(FAnimInstanceProxy* InAnimInstanceProxy);
	void ResetToRefPose();
	bool ContainsNaN() const;
};

/** What a node reports about itself for debugging. */
struct ENGINE_API FNodeDebugData
{
	explicit FNodeDebugData(const UAnimInstance* InAnimInstance = nullptr) : AnimInstance(InAnimInstance) {}

	void AddDebugItem(FString DebugData, bool bPoseSource = false) { Items.Add(MoveTemp(DebugData)); }
	FString GetNodeName(const FAnimNode_Base* Node) const;
	const TArray<FString>& GetItems() const { return Items; }

private:
	const UAnimInstance* AnimInstance;
	TArray<FString> Items;
};

/** A link from a node to the node that provides its input pose. Unlinked, the input is the reference pose. */
USTRUCT(BlueprintInternalUseOnly)
struct ENGINE_API FPoseLinkBase
{
	GENERATED_BODY()

	// Index of the linked node in the anim instance's nodes; INDEX_NONE when unlinked.
	UPROPERTY()
	int32 LinkID = INDEX_NONE;

	void SetLinkNode(FAnimNode_Base* NewLinkNode) { LinkedNode = NewLinkNode; }
	FAnimNode_Base* GetLinkNode() const { return LinkedNode; }

	void Initialize(const FAnimationInitializeContext& Context);
	void CacheBones(const FAnimationCacheBonesContext& Context);
	void Update(const FAnimationUpdateContext& Context);
	void GatherDebugData(FNodeDebugData& DebugData);

protected:
	FAnimNode_Base* LinkedNode = nullptr;
};

USTRUCT(BlueprintInternalUseOnly)
struct ENGINE_API FPoseLink : public FPoseLinkBase
{
	GENERATED_BODY()

	void Evaluate(FPoseContext& Output);
};

USTRUCT(BlueprintInternalUseOnly)
struct ENGINE_API FComponentSpacePoseLink : public FPoseLinkBase
{
	GENERATED_BODY()

	void EvaluateComponentSpace(FComponentSpacePoseContext& Output);
};

/**
 * The base of anim-graph nodes. A node is initialised, caches its bones (again whenever the required bones change),
 * is updated once per frame with the frame's delta time and then evaluated, in local or component space. The update
 * and the evaluation may run on a worker thread; one node is never on two threads at once.
 */
USTRUCT()
struct ENGINE_API FAnimNode_Base
{
	GENERATED_BODY()

	virtual ~FAnimNode_Base() = default;

	virtual void Initialize_AnyThread(const FAnimationInitializeContext& Context) {}
	virtual void CacheBones_AnyThread(const FAnimationCacheBonesContext& Context) {}
	virtual void Update_AnyThread(const FAnimationUpdateContext& Context) {}
	virtual void Evaluate_AnyThread(FPoseContext& Output);
	virtual void EvaluateComponentSpace_AnyThread(FComponentSpacePoseContext& Output);
	virtual void GatherDebugData(FNodeDebugData& DebugData) {}

	virtual bool HasPreUpdate() const { return false; }
	virtual void PreUpdate(const UAnimInstance* InAnimInstance) {}
	virtual bool NeedsDynamicReset() const { return false; }
	virtual void ResetDynamics(ETeleportType InTeleportType) {}
	virtual bool NeedsOnInitializeAnimInstance() const { return false; }
	virtual void OnInitializeAnimInstance(const FAnimInstanceProxy* InProxy, const UAnimInstance* InAnimInstance) {}
	// The node runs only at levels of detail up to this one; INDEX_NONE for every level.
	virtual int32 GetLODThreshold() const { return INDEX_NONE; }

	bool IsLODEnabled(FAnimInstanceProxy* AnimInstanceProxy) const;
};
