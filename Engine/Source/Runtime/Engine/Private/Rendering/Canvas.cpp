/*
 * Draws straight lines into the texels of a render target. A world creates its canvas on first
 * request and then reuses it; SetStandInTarget binds that canvas to a target and takes over its
 * size, or unbinds it and zeroes the size when given null. K2_DrawLine turns a line into a
 * rectangle of texels and writes them to the bound target.
 */
#include "Engine/Canvas.h"

#include "Engine/World.h"
#include "Testing/StandInRendering.h"
#include "TextureResource.h"

namespace
{
	// The texel indices i with Low <= i + 0.5 < High.
	void CoveredRange(double Low, double High, int32& OutFirst, int32& OutEnd)
	{
		// For 2 to 5 this gives ceil(1.5) = 2 and ceil(4.5) = 5, so texels 2, 3 and 4. The end is
		// exclusive, so ranges that share an edge do not overlap.
		OutFirst = FMath::CeilToInt(static_cast<float>(Low - 0.5));
		OutEnd = FMath::CeilToInt(static_cast<float>(High - 0.5));
	}
}

UCanvas* UWorld::GetCanvasForDrawMaterialToRenderTarget()
{
	if (!CanvasForDrawMaterialToRenderTarget)
	{
		CanvasForDrawMaterialToRenderTarget = NewObject<UCanvas>(this);
	}
	return CanvasForDrawMaterialToRenderTarget;
}

void UCanvas::SetStandInTarget(FTextureRenderTargetResource* InTarget)
{
	Target = InTarget;
	SizeX = Target ? static_cast<int32>(Target->GetSizeX()) : 0;
	SizeY = Target ? static_cast<int32>(Target->GetSizeY()) : 0;
	ClipX = static_cast<float>(SizeX);
	ClipY = static_cast<float>(SizeY);
}

void UCanvas::K2_DrawLine(FVector2D ScreenPositionA, FVector2D ScreenPositionB, float Thickness,
	FLinearColor RenderColor)
{
	// Counted before the checks, so refused lines and lines without a target count too.
	FStandInRendering::CountLine();
	const bool bVertical = ScreenPositionA.X == ScreenPositionB.X;
	const bool bHorizontal = ScreenPositionA.Y == ScreenPositionB.Y;
	if (!ensureMsgf(bVertical || bHorizontal, TEXT("Only vertical and horizontal lines are drawn here")) || !Target)
	{
		return;
	}
	// Across the line: the thickness ends at the line's coordinate; along it: from the lower end to the upper one.
	const FVector2D Across = bVertical ? FVector2D(ScreenPositionA.X, 0.0) : FVector2D(ScreenPositionA.Y, 0.0);
	const double AlongLow =
		bVertical ? FMath::Min(ScreenPositionA.Y, ScreenPositionB.Y) : FMath::Min(ScreenPositionA.X, ScreenPositionB.X);
	const double AlongHigh =
		bVertical ? FMath::Max(ScreenPositionA.Y, ScreenPositionB.Y) : FMath::Max(ScreenPositionA.X, ScreenPositionB.X);
	int32 AcrossFirst = 0;
	int32 AcrossEnd = 0;
	int32 AlongFirst = 0;
	int32 AlongEnd = 0;
	// A vertical line at X = 10 with thickness 2 spans 8 to 10 and fills columns 8 and 9.
	CoveredRange(Across.X - Thickness, Across.X, AcrossFirst, AcrossEnd);
	CoveredRange(AlongLow, AlongHigh, AlongFirst, AlongEnd);
	for (int32 AcrossIndex = AcrossFirst; AcrossIndex < AcrossEnd; ++AcrossIndex)
	{
		for (int32 AlongIndex = AlongFirst; AlongIndex < AlongEnd; ++AlongIndex)
		{
			// WriteTexel ignores positions outside the target, so the ranges need no clipping
			// here.
			Target->WriteTexel(bVertical ? AcrossIndex : AlongIndex, bVertical ? AlongIndex : AcrossIndex, RenderColor);
		}
	}
}
