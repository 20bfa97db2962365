// The actors that place one light in a level.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Info.h"
#include "Light.generated.h"

class ULightComponent;

UCLASS(Abstract, ClassGroup = Lights, ConversionRoot, meta = (ChildCanTick))
class ENGINE_API ALight : public AInfo
{
	GENERATED_BODY()

public:
	ULightComponent* GetLightComponent() const { return LightComponent; }

protected:
	/** The light, also the actor's root component. */
	UPROPERTY(Category = Light, VisibleAnywhere, BlueprintReadOnly,
		meta = (ExposeFunctionCategories = "Light,Rendering,Rendering|Components|LightComponent"))
	TObjectPtr<ULightComponent> LightComponent = nullptr;
};
