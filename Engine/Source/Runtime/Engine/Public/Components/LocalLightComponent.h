// A light with a position and a reach (point, spot and rect lights).
#pragma once

#include "CoreMinimal.h"
#include "Components/LightComponent.h"
#include "LocalLightComponent.generated.h"

UCLASS(Abstract)
class ENGINE_API ULocalLightComponent : public ULightComponent
{
	GENERATED_BODY()

public:
	UPROPERTY(BlueprintReadOnly, Interp, Category = Light)
	float AttenuationRadius = 1000.0f;
};
