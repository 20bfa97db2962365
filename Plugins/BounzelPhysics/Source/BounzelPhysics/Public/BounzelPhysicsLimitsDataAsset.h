// A reusable set of collision limits.
#pragma once

#include "CoreMinimal.h"
#include "BounzelPhysicsCollisionLimits.h"
#include "Engine/DataAsset.h"
#include "BounzelPhysicsLimitsDataAsset.generated.h"

/** 再利用できるコリジョンリミットのセット。
 A reusable set of collision limits. */
UCLASS(BlueprintType)
class BOUNZELPHYSICS_API UBounzelPhysicsLimitsDataAsset : public UDataAsset
{
	GENERATED_BODY()

public:
	/** アセットの球コリジョン。
	 The asset's spheres. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Spherical Limits")
	TArray<FSphericalLimit> SphericalLimits;

	/** アセットのカプセルコリジョン。
	 The asset's capsules. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Capsule Limits")
	TArray<FCapsuleLimit> CapsuleLimits;

	/** アセットのボックスコリジョン。
	 The asset's boxes. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Box Limits")
	TArray<FBoxLimit> BoxLimits;

	/** アセットの平面コリジョン。
	 The asset's planes. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Planar Limits")
	TArray<FPlanarLimit> PlanarLimits;
};
