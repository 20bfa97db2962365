// A light emitted from a rectangle, optionally shaped by a texture and barn doors.
#pragma once

#include "CoreMinimal.h"
#include "Components/LocalLightComponent.h"
#include "RectLightComponent.generated.h"

class UTexture;

UCLASS(ClassGroup = Lights, meta = (BlueprintSpawnableComponent))
class ENGINE_API URectLightComponent : public ULocalLightComponent
{
	GENERATED_BODY()

public:
	UPROPERTY(BlueprintReadOnly, Interp, Category = Light)
	float SourceWidth = 64.0f;

	UPROPERTY(BlueprintReadOnly, Interp, Category = Light)
	float SourceHeight = 64.0f;

	/** Degrees. */
	UPROPERTY(BlueprintReadOnly, Interp, Category = Light)
	float BarnDoorAngle = 88.0f;

	UPROPERTY(BlueprintReadOnly, Interp, Category = Light)
	float BarnDoorLength = 20.0f;

	UPROPERTY(BlueprintReadOnly, Category = Light)
	TObjectPtr<UTexture> SourceTexture = nullptr;
};
