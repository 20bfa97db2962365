// Light from the distant parts of the scene, captured or from a cubemap.
#pragma once

#include "CoreMinimal.h"
#include "Components/LightComponentBase.h"
#include "SkyLightComponent.generated.h"

UCLASS(ClassGroup = Lights, meta = (BlueprintSpawnableComponent))
class ENGINE_API USkyLightComponent : public ULightComponentBase
{
	GENERATED_BODY()
};
