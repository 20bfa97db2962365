// The base of the external forces that push the simulated bones of a node.
#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNodeBase.h"
#include "Animation/BoneReference.h"
#include "BounzelPhysicsTypes.h"
#include "StructUtils/InstancedStruct.h"
#include "BounzelPhysics_ExternalForce.generated.h"

struct FAnimNode_BounzelPhysics;
class FPrimitiveDrawInterface;

/** 外力の向きを与える空間。
 Space in which a force's direction is given. */
UENUM(BlueprintType)
enum class EExternalForceSpace : uint8
{
	ComponentSpace,
	WorldSpace,
	BoneSpace,
};

/** カーブの評価方法。
 How a force curve is sampled over the time of one evaluation. */
UENUM(BlueprintType)
enum class EExternalForceCurveEvaluateType : uint8
{
	Single,
	Average,
	Max,
	Min,
};

/** 外力の基底。
 Base of the external forces. */
USTRUCT(BlueprintType)
struct BOUNZELPHYSICS_API FBounzelPhysics_ExternalForce
{
	GENERATED_BODY()

	virtual ~FBounzelPhysics_ExternalForce() = default;

	// The force an element of a node's ExternalForces holds; null for an empty element or a struct of another kind.
	static FBounzelPhysics_ExternalForce* FromInstancedStruct(FInstancedStruct& Element);

	virtual void Initialize(const FAnimationInitializeContext& Context) {}
	// Once per evaluation, before any step, enabled or not: the component transform and this evaluation's random scale.
	virtual void PreApply(FAnimNode_BounzelPhysics& Node, FComponentSpacePoseContext& Output);
	// Per bone and step, after the damped velocity is formed and before it is integrated.
	virtual void ApplyToVelocity(FBounzelPhysicsModifyBone& Bone, FAnimNode_BounzelPhysics& Node,
		FComponentSpacePoseContext& Output, FVector& InOutVelocity)
	{
	}
	// Per bone and step, after integration and the world-move follow.
	virtual void Apply(FBounzelPhysicsModifyBone& Bone, FAnimNode_BounzelPhysics& Node,
		FComponentSpacePoseContext& Output, FTransform BoneTransform)
	{
	}
	// Once per step. A one-shot force is removed by the node once every force's PostApply of the step has returned,
	// never from inside its own, so nothing runs on a freed force and no force is skipped.
	virtual void PostApply(FAnimNode_BounzelPhysics& Node, FComponentSpacePoseContext& Output) {}

	// In game the debug console variable must be on as well.
	virtual bool IsDebugEnabled(bool bIsEditMode) const;
	// An arrow along the vector last applied to Bone, from the bone in world space.
	virtual void AnimDrawDebug(FBounzelPhysicsModifyBone& Bone, FAnimNode_BounzelPhysics& Node,
		const FComponentSpacePoseContext& Output);
	// The same arrow in the animation editor's viewport, at the bone's simulated location.
	virtual void AnimDrawDebugForEditMode(const FBounzelPhysicsModifyBone& Bone, const FAnimNode_BounzelPhysics& Node,
		FPrimitiveDrawInterface* PDI);

	/** 有効なときだけノードが力を加える。
	 The node applies the force only while set. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "BounzelPhysics|ExternalForce",
		meta = (DisplayPriority = "1"))
	bool bIsEnabled = true;

	/** 力のデバッグ矢印を描く。
	 Draws debug arrows for this force. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "BounzelPhysics|ExternalForce",
		meta = (DisplayPriority = "1"))
	bool bDrawDebug = false;

	/** 空でなければ、これらのボーンだけに力を加える。
	 When not empty, only these bones are pushed. */
	UPROPERTY(EditAnywhere, Category = "BounzelPhysics|ExternalForce", meta = (DisplayPriority = "1"))
	TArray<FBoneReference> ApplyBoneFilter;

	/** これらのボーンには力を加えない。
	 These bones are never pushed. */
	UPROPERTY(EditAnywhere, Category = "BounzelPhysics|ExternalForce", meta = (DisplayPriority = "1"))
	TArray<FBoneReference> IgnoreBoneFilter;

	/** 力の向きの空間。
	 Space of the force direction. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "BounzelPhysics|ExternalForce",
		meta = (DisplayPriority = "1", EditCondition = "bCanSelectForceSpace", EditConditionHides))
	EExternalForceSpace ExternalForceSpace = EExternalForceSpace::WorldSpace;

	/** 評価ごとに選ばれる力の倍率の範囲。
	 Range of the force scale drawn at every evaluation. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "BounzelPhysics|ExternalForce",
		meta = (DisplayPriority = "1"))
	FFloatInterval RandomForceScaleRange = FFloatInterval(1.0f, 1.0f);

	/** 実行時にこの力を追加したオブジェクト。
	 The object that added this force at run time. */
	UPROPERTY()
	TObjectPtr<UObject> ExternalOwner = nullptr;

	/** 一回のステップの後に取り除く。
	 Removed after one step. */
	UPROPERTY()
	bool bIsOneShot = false;

	float DebugArrowLength = 5.0f;
	float DebugArrowSize = 1.0f;
	FVector DebugArrowOffset = FVector::ZeroVector;
	// Per bone name, the vector last applied to that bone.
	TMap<FName, FVector> DebugForceMap;

protected:
	// False for bones outside a non-empty ApplyBoneFilter and for bones in IgnoreBoneFilter.
	bool CanApply(const FBounzelPhysicsModifyBone& Bone) const;

	/** この評価で選ばれた倍率。
	 The scale drawn for this evaluation. */
	UPROPERTY()
	float RandomizedForceScale = 0.0f;

	/** この評価の力（シミュレーション空間）。
	 This evaluation's force, in simulation space. */
	UPROPERTY()
	FVector Force = FVector::ZeroVector;

	/** この評価のコンポーネントのワールド変換。
	 The component's world transform of this evaluation. */
	UPROPERTY()
	FTransform ComponentTransform = FTransform::Identity;

	/** エディタで ExternalForceSpace を選べる。
	 Whether the editor offers ExternalForceSpace. */
	UPROPERTY(VisibleAnywhere, Category = "BounzelPhysics|ExternalForce", meta = (DisplayPriority = "1"))
	bool bCanSelectForceSpace = true;
};
