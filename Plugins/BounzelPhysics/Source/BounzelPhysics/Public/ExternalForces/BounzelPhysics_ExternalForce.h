// The base of the external forces that push the simulated bones of a node.
#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNodeBase.h"
#include "BounzelPhysicsTypes.h"
#include "StructUtils/InstancedStruct.h"
#include "BounzelPhysics_ExternalForce.generated.h"

struct FAnimNode_BounzelPhysics;

/** 外力の向きを与える空間。
 Space in which a force's direction is given. */
UENUM(BlueprintType)
enum class EExternalForceSpace : uint8
{
	ComponentSpace,
	WorldSpace,
	BoneSpace,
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
	// Once per evaluation, before any step, enabled or not.
	virtual void PreApply(FAnimNode_BounzelPhysics& Node, FComponentSpacePoseContext& Output) {}
	// Per bone and step, after the damped velocity is formed and before it is integrated.
	virtual void ApplyToVelocity(FBounzelPhysicsModifyBone& Bone, FAnimNode_BounzelPhysics& Node, FComponentSpacePoseContext& Output, FVector& InOutVelocity) {}
	// Per bone and step, after integration and the world-move follow.
	virtual void Apply(FBounzelPhysicsModifyBone& Bone, FAnimNode_BounzelPhysics& Node, FComponentSpacePoseContext& Output, FTransform BoneTransform) {}
	// Once per step; the node removes one-shot forces after every force's PostApply of the step has returned.
	virtual void PostApply(FAnimNode_BounzelPhysics& Node, FComponentSpacePoseContext& Output) {}

	/** 有効なときだけノードが力を加える。
	 The node applies the force only while set. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "BounzelPhysics|ExternalForce", meta = (DisplayPriority = "1"))
	bool bIsEnabled = true;

	/** 力の向きの空間。
	 Space of the force direction. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "BounzelPhysics|ExternalForce", meta = (DisplayPriority = "1"))
	EExternalForceSpace ExternalForceSpace = EExternalForceSpace::WorldSpace;

	/** 一回のステップの後に取り除く。
	 Removed after one step. */
	UPROPERTY()
	bool bIsOneShot = false;
};
