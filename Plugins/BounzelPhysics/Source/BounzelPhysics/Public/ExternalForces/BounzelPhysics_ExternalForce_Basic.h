// A constant force, applied at every evaluation or in pulses.
#pragma once

#include "CoreMinimal.h"
#include "Curves/CurveFloat.h"
#include "ExternalForces/BounzelPhysics_ExternalForce.h"
#include "BounzelPhysics_ExternalForce_Basic.generated.h"

/** 一定の力。間隔を指定すると一定時間ごとに一度だけ加える。
 A constant force; with an interval, applied once each time the interval has passed. */
USTRUCT(BlueprintType, meta = (DisplayName = "Basic"))
struct BOUNZELPHYSICS_API FBounzelPhysics_ExternalForce_Basic : public FBounzelPhysics_ExternalForce
{
	GENERATED_BODY()

	/** 毎秒の力（向きと大きさ）。
	 Force per second (direction and magnitude). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "BounzelPhysics|ExternalForce")
	FVector ForceDir = FVector::ZeroVector;

	/** ルートからの長さの割合（根元 0、先端 1）に対する倍率。
	 Factor over the bone's length rate from the root (0 at the root, 1 at the tip). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "BounzelPhysics|ExternalForce")
	FRuntimeFloatCurve ForceRateByBoneLengthRate;

	/** パルスの間隔（秒）。0 以下なら毎評価加える。
	 Seconds between pulses; 0 or less applies the force at every evaluation. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "BounzelPhysics|ExternalForce")
	float Interval = 0.0f;

	virtual void PreApply(FAnimNode_BounzelPhysics& Node, FComponentSpacePoseContext& Output) override;
	virtual void Apply(FBounzelPhysicsModifyBone& Bone, FAnimNode_BounzelPhysics& Node,
		FComponentSpacePoseContext& Output, FTransform BoneTransform) override;

private:
	UPROPERTY()
	float Time = 0.0f;

	UPROPERTY()
	float PrevTime = 0.0f;
};
