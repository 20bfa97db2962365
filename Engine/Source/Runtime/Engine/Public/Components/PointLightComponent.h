// A light that shines in every direction from a point (or a sphere, or a capsule).
#pragma once

#include "CoreMinimal.h"
#include "Components/LocalLightComponent.h"
#include "PointLightComponent.generated.h"

UCLASS(ClassGroup = Lights, meta = (BlueprintSpawnableComponent))
class ENGINE_API UPointLightComponent : public ULocalLightComponent
{
	GENERATED_BODY()

public:
	UPROPERTY(BlueprintReadOnly, Interp, Category = Light)
	float SourceRadius = 0.0f;

	UPROPERTY(BlueprintReadOnly, Interp, Category = Light)
	float SoftSourceRadius = 0.0f;

	UPROPERTY(BlueprintReadOnly, Interp, Category = Light)
	float SourceLength = 0.0f;

	UPROPERTY(BlueprintReadOnly, Interp, Category = Light)
	float LightFalloffExponent = 8.0f;

	UPROPERTY(BlueprintReadOnly, Category = Light)
	uint32 bUseInverseSquaredFalloff : 1;

	UPointLightComponent();
};
