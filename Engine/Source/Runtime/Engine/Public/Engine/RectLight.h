/*
 * Gives the general light actor a pointer typed for rectangular lights.
 */
#pragma once

#include "CoreMinimal.h"
#include "Engine/Light.h"
#include "RectLight.generated.h"

class URectLightComponent;

UCLASS(ClassGroup = (Lights, RectLights), ComponentWrapperClass, MinimalAPI, meta = (ChildCanTick))
class ARectLight : public ALight
{
	GENERATED_BODY()

public:
	/* MinimalAPI does not export ordinary methods, so the constructor needs its own ENGINE_API to
	   link from other modules. */
	ENGINE_API ARectLight();

	UPROPERTY(Category = Light, VisibleAnywhere, BlueprintReadOnly)
	TObjectPtr<URectLightComponent> RectLightComponent = nullptr;
};
