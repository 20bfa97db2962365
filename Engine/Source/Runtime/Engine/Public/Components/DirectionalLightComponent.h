// A light from infinitely far away, such as the sun.
#pragma once

#include "CoreMinimal.h"
#include "Components/LightComponent.h"
#include "DirectionalLightComponent.generated.h"

UCLASS(ClassGroup = Lights, meta = (BlueprintSpawnableComponent))
class ENGINE_API UDirectionalLightComponent : public ULightComponent
{
	GENERATED_BODY()

public:
	/** Degrees. */
	UPROPERTY(BlueprintReadOnly, Interp, Category = Light)
	float LightSourceAngle = 0.5357f;

	/** Degrees. */
	UPROPERTY(BlueprintReadOnly, Interp, Category = Light)
	float LightSourceSoftAngle = 0.0f;

	UDirectionalLightComponent();
};
