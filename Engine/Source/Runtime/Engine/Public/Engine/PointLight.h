/*
 * Adds a component pointer of the concrete type to the general light actor.
 */
#pragma once

#include "CoreMinimal.h"
#include "Engine/Light.h"
#include "PointLight.generated.h"

class UPointLightComponent;

UCLASS(ClassGroup = (Lights, PointLights), ComponentWrapperClass, MinimalAPI, meta = (ChildCanTick))
class APointLight : public ALight
{
	GENERATED_BODY()

public:
	ENGINE_API APointLight();

	/* Separate from the inherited LightComponent, which GetLightComponent returns; setting one
	   leaves the other unchanged. */
	UPROPERTY(Category = Light, VisibleAnywhere, BlueprintReadOnly)
	TObjectPtr<UPointLightComponent> PointLightComponent = nullptr;
};
