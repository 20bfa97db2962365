// A light that lights the scene directly (not the sky light).
#pragma once

#include "CoreMinimal.h"
#include "Components/LightComponentBase.h"
#include "LightComponent.generated.h"

UCLASS(Abstract)
class ENGINE_API ULightComponent : public ULightComponentBase
{
	GENERATED_BODY()

public:
	/** The colour temperature in Kelvin, used when bUseTemperature is set. */
	UPROPERTY(BlueprintReadOnly, Interp, Category = Light)
	float Temperature = 6500.0f;

	UPROPERTY(BlueprintReadOnly, Category = Light)
	uint32 bUseTemperature : 1;

	ULightComponent();
};
