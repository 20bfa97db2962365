// Extra gravity, optionally along the owning character's gravity.
#pragma once

#include "CoreMinimal.h"
#include "Curves/CurveFloat.h"
#include "ExternalForces/BounzelPhysics_ExternalForce.h"
#include "BounzelPhysics_ExternalForce_Gravity.generated.h"

class ACharacter;

/** 追加の重力（加速度）。所有するキャラクターの重力の向きと倍率を使える。
 Extra gravity (an acceleration); may follow the owning character's gravity direction and scale. */
USTRUCT(BlueprintType, meta = (DisplayName = "Gravity"))
struct BOUNZELPHYSICS_API FBounzelPhysics_ExternalForce_Gravity : public FBounzelPhysics_ExternalForce
{
	GENERATED_BODY()

	FBounzelPhysics_ExternalForce_Gravity();

	/** ルートからの長さの割合（根元 0、先端 1）に対する倍率。
	 Factor over the bone's length rate from the root (0 at the root, 1 at the tip). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "BounzelPhysics|ExternalForce")
	FRuntimeFloatCurve ForceRateByBoneLengthRate;

	/** キャラクターに設定された重力の向きを使う。
	 Use the gravity direction set on the owning character. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "BounzelPhysics|ExternalForce")
	bool bUseCharacterGravityDirection = false;

	/** キャラクターに設定された重力の倍率を使う。
	 Use the gravity scale set on the owning character. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "BounzelPhysics|ExternalForce")
	bool bUseCharacterGravityScale = false;

	/** 重力の向きを上書きする（ワールド空間）。
	 Gravity direction used instead of straight down (world space). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "BounzelPhysics|ExternalForce",
		meta = (EditCondition = "bUseOverrideGravityDirection"))
	FVector OverrideGravityDirection = FVector::ZeroVector;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "BounzelPhysics|ExternalForce",
		meta = (InlineEditConditionToggle))
	bool bUseOverrideGravityDirection = false;

	UPROPERTY()
	TObjectPtr<ACharacter> OwnerCharacter = nullptr;

protected:
	virtual void Initialize(const FAnimationInitializeContext& Context) override;
	virtual void PreApply(FAnimNode_BounzelPhysics& Node, FComponentSpacePoseContext& Output) override;
	virtual void ApplyToVelocity(FBounzelPhysicsModifyBone& Bone, FAnimNode_BounzelPhysics& Node,
		FComponentSpacePoseContext& Output, FVector& InOutVelocity) override;
	virtual void Apply(FBounzelPhysicsModifyBone& Bone, FAnimNode_BounzelPhysics& Node,
		FComponentSpacePoseContext& Output, FTransform BoneTransform) override
	{
	}
};
