// A point light limited to a cone.
#pragma once

#include "CoreMinimal.h"
#include "Components/PointLightComponent.h"
#include "SpotLightComponent.generated.h"

// Inherits the source size, falloff and attenuation settings of the point light and adds only the
// two cone angles, 0 and 44 degrees by default.
UCLASS(ClassGroup = Lights, meta = (BlueprintSpawnableComponent))
class ENGINE_API USpotLightComponent : public UPointLightComponent
{
	GENERATED_BODY()

public:
	/** Degrees. */
	UPROPERTY(BlueprintReadOnly, Interp, Category = Light)
	float InnerConeAngle = 0.0f;

	/** Degrees. */
	UPROPERTY(BlueprintReadOnly, Interp, Category = Light)
	float OuterConeAngle = 44.0f;
};
