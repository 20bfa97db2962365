#pragma once

#include "CoreMinimal.h"
#include "Styling/SlateBrush.h"

/** A brush that fills its area with one colour. */
struct FSlateColorBrush : public FSlateBrush
{
	explicit FSlateColorBrush(const FLinearColor& InColor)
		: FSlateBrush(ESlateBrushDrawType::Image, FName(TEXT("WhiteTexture")), FMargin(0.0f), FSlateColor(InColor),
			  FVector2D(8.0, 8.0))
	{
	}
};
