#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "InputScaleBias.generated.h"

/** Maps an input alpha: Input * Scale + Bias, clamped to 0..1. */
USTRUCT(BlueprintType)
struct ENGINE_API FInputScaleBias
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Settings)
	float Scale = 1.f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Settings)
	float Bias = 0.f;

	float ApplyTo(float Value) const { return FMath::Clamp(Value * Scale + Bias, 0.f, 1.f); }
};

/** How a node's alpha is given. */
UENUM(BlueprintType)
enum class EAnimAlphaInputType : uint8
{
	Float UMETA(DisplayName = "Float Value"),
	Bool UMETA(DisplayName = "Bool Value"),
	Curve UMETA(DisplayName = "Anim Curve Value"),
};
