#pragma once

#include "CoreMinimal.h"

class FCanvas;
class UFont;

/** Stand-in only: one text item as a canvas drew it. */
struct FRecordedCanvasText
{
	FVector2D Position = FVector2D::ZeroVector;
	FText Text;
	const UFont* Font = nullptr;
	FLinearColor Color = FLinearColor::White;
	// A zero offset: drawn without a shadow.
	FVector2D ShadowOffset = FVector2D::ZeroVector;
	FLinearColor ShadowColor = FLinearColor::Black;
	FVector2D Scale = FVector2D(1.0, 1.0);
};

/** Stand-in only: what was drawn onto a canvas, in drawing order. */
struct ENGINE_API FRecordedCanvas
{
	static void AddText(FCanvas& Canvas, const FRecordedCanvasText& Text);
	static const TArray<FRecordedCanvasText>& GetTexts(const FCanvas& Canvas);
	static void Clear(FCanvas& Canvas);
};
