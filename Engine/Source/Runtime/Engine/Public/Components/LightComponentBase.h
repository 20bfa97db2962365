// What every light component has: brightness, colour and the settings of its lighting.
#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "LightComponentBase.generated.h"

UCLASS(Abstract, HideCategories = (Trigger, Activation, "Components|Activation", Physics))
class ENGINE_API ULightComponentBase : public USceneComponent
{
	GENERATED_BODY()

public:
	// Interp makes the value editable and lets a Sequencer track drive it over time, which is why
	// EditAnywhere is absent here but present on the flags below.
	UPROPERTY(BlueprintReadOnly, Interp, Category = Light)
	float Intensity = 3.1415926535897932f;

	/** The colour as authored (sRGB). */
	UPROPERTY(BlueprintReadOnly, Interp, Category = Light)
	FColor LightColor = FColor::White;

	UPROPERTY(BlueprintReadOnly, Interp, Category = Light)
	float IndirectLightingIntensity = 1.0f;

	UPROPERTY(BlueprintReadOnly, Interp, Category = Light)
	float VolumetricScatteringIntensity = 1.0f;

	// A bit-field takes no in-class initialiser before C++20, so a default other than zero has to
	// be set in the constructor.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Light)
	uint32 bTransmission : 1;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Light)
	uint32 CastShadows : 1;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = RayTracing)
	int32 SamplesPerPixel = 1;

	ULightComponentBase();
};
