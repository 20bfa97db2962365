// A force that follows a vector curve over time.
#pragma once

#include "CoreMinimal.h"
#include "Curves/CurveFloat.h"
#include "Curves/CurveVector.h"
#include "ExternalForces/BounzelPhysics_ExternalForce.h"
#include "BounzelPhysics_ExternalForce_Curve.generated.h"

/** 時間に沿ったベクターカーブの力。カーブの最後のキーまで進むと最初に戻る。
 A force read from a vector curve over time; the curve loops after its last key. */
USTRUCT(BlueprintType, meta = (DisplayName = "Curve"))
struct BOUNZELPHYSICS_API FBounzelPhysics_ExternalForce_Curve : public FBounzelPhysics_ExternalForce
{
	GENERATED_BODY()

	/** 時間（X 軸）に対する毎秒の力。
	 Force per second over time (the X axis). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "BounzelPhysics|ExternalForce")
	FRuntimeVectorCurve ForceCurve;

	/** 一回の評価の時間内でのカーブの読み方。
	 How the curve is read over the time of one evaluation. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "BounzelPhysics|ExternalForce")
	EExternalForceCurveEvaluateType CurveEvaluateType = EExternalForceCurveEvaluateType::Single;

	/** Average、Max、Min で一回の評価に読むサンプル数。
	 Samples per evaluation for Average, Max and Min. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "BounzelPhysics|ExternalForce",
		meta = (UIMin = "1", EditCondition = "CurveEvaluateType != EExternalForceCurveEvaluateType::Single"))
	int32 SubstepCount = 10;

	/** カーブの時間の進む速さ。
	 Speed of the curve's time. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "BounzelPhysics|ExternalForce")
	float TimeScale = 1.0f;

	/** ルートからの長さの割合（根元 0、先端 1）に対する倍率。
	 Factor over the bone's length rate from the root (0 at the root, 1 at the tip). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "BounzelPhysics|ExternalForce")
	FRuntimeFloatCurve ForceRateByBoneLengthRate;

	virtual void Initialize(const FAnimationInitializeContext& Context) override;
	virtual void PreApply(FAnimNode_BounzelPhysics& Node, FComponentSpacePoseContext& Output) override;
	virtual void Apply(FBounzelPhysicsModifyBone& Bone, FAnimNode_BounzelPhysics& Node,
		FComponentSpacePoseContext& Output, FTransform BoneTransform) override;

	// The loop length: the latest last key of the component curves seen so far (it never shrinks).
	void InitMaxCurveTime();

private:
	// Moves the curve's time to InTime, wrapped into the loop; returns the time to sample at.
	float AdvanceTime(float InTime);

	UPROPERTY()
	float Time = 0.0f;

	UPROPERTY()
	float PrevTime = 0.0f;

	UPROPERTY()
	float MaxCurveTime = 0.0f;
};
