/*
 * Declares the directional light actor, which adds only a constructor to what ALight provides.
 */
#pragma once

#include "CoreMinimal.h"
#include "Engine/Light.h"
#include "DirectionalLight.generated.h"

UCLASS(ClassGroup = (Lights, DirectionalLights), ComponentWrapperClass, MinimalAPI, meta = (ChildCanTick))
class ADirectionalLight : public ALight
{
	GENERATED_BODY()

public:
	ENGINE_API ADirectionalLight();
};
