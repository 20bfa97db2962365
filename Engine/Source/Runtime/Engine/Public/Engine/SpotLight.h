/*
 * Extends the general light actor so that spot light members are reachable without a cast.
 */
#pragma once

#include "CoreMinimal.h"
#include "Engine/Light.h"
#include "SpotLight.generated.h"

class USpotLightComponent;

UCLASS(ClassGroup = (Lights, SpotLights), ComponentWrapperClass, MinimalAPI, meta = (ChildCanTick))
class ASpotLight : public ALight
{
	GENERATED_BODY()

public:
	ENGINE_API ASpotLight();

	/* Null until assigned; GetLightComponent reads the inherited pointer, not this one. */
	UPROPERTY(Category = Light, VisibleAnywhere, BlueprintReadOnly)
	TObjectPtr<USpotLightComponent> SpotLightComponent = nullptr;
};
