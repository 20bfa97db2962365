// The sky light's actor: an information actor, not one of the light actors.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Info.h"
#include "SkyLight.generated.h"

class USkyLightComponent;

UCLASS(ClassGroup = Lights, MinimalAPI)
class ASkyLight : public AInfo
{
	GENERATED_BODY()

public:
	ENGINE_API ASkyLight();

	USkyLightComponent* GetLightComponent() const { return LightComponent; }

private:
	UPROPERTY(Category = Light, VisibleAnywhere, BlueprintReadOnly, meta = (AllowPrivateAccess = "true"))
	TObjectPtr<USkyLightComponent> LightComponent = nullptr;
};
