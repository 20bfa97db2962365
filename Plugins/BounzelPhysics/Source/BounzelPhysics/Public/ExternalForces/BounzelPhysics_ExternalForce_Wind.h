// The scene's wind at every bone.
#pragma once

#include "CoreMinimal.h"
#include "Curves/CurveFloat.h"
#include "ExternalForces/BounzelPhysics_ExternalForce.h"
#include "BounzelPhysics_ExternalForce_Wind.generated.h"

class UWorld;

/** シーンの風をボーンごとに加える。
 Pushes every bone with the scene's wind at its position. */
USTRUCT(BlueprintType, meta = (DisplayName = "Wind"))
struct BOUNZELPHYSICS_API FBounzelPhysics_ExternalForce_Wind : public FBounzelPhysics_ExternalForce
{
	GENERATED_BODY()

	FBounzelPhysics_ExternalForce_Wind();

	/** ルートからの長さの割合（根元 0、先端 1）に対する倍率。
	 Factor over the bone's length rate from the root (0 at the root, 1 at the tip). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "BounzelPhysics|ExternalForce")
	FRuntimeFloatCurve ForceRateByBoneLengthRate;

	/** 風の向きをランダムにずらす円錐の角度（度）。
	 Half angle in degrees of the random cone around the wind direction. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "BounzelPhysics|ExternalForce",
		meta = (ClampMin = "0", Units = "Degrees"))
	float WindDirectionNoiseAngle = 0.0f;

	UPROPERTY()
	TObjectPtr<UWorld> World = nullptr;

	virtual void PreApply(FAnimNode_BounzelPhysics& Node, FComponentSpacePoseContext& Output) override;
	virtual void Apply(FBounzelPhysicsModifyBone& Bone, FAnimNode_BounzelPhysics& Node,
		FComponentSpacePoseContext& Output, FTransform BoneTransform) override;

	// Per modify bone, this evaluation's wind in simulation space; a speed of -1 for bones without wind.
	TArray<FVector> WindDirections;
	TArray<float> WindSpeeds;
};
