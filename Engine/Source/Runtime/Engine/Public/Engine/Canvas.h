#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Canvas.generated.h"

class FTextureRenderTargetResource;

/**
 * Draws into a render target between BeginDrawCanvasToRenderTarget and EndDrawCanvasToRenderTarget. Lines are
 * rasterised here only when they are vertical or horizontal (what texel-addressing code draws): a vertical line at x of
 * thickness t covers the columns c with x - t <= c + 0.5 < x and the rows r with min(y) <= r + 0.5 < max(y), and writes
 * the colour as is, without blending (horizontal lines likewise with the axes swapped). Other lines are refused with an
 * ensure.
 */
UCLASS(Transient, BlueprintType)
class ENGINE_API UCanvas : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY()
	int32 SizeX = 0;

	UPROPERTY()
	int32 SizeY = 0;

	UPROPERTY()
	float ClipX = 0.f;

	UPROPERTY()
	float ClipY = 0.f;

	UFUNCTION(BlueprintCallable, Category = Canvas, meta = (DisplayName = "Draw Line"))
	void K2_DrawLine(FVector2D ScreenPositionA, FVector2D ScreenPositionB, float Thickness = 1.0f,
		FLinearColor RenderColor = FLinearColor::White);

	// Stand-in only: binds the canvas to a target (null to unbind).
	void SetStandInTarget(FTextureRenderTargetResource* InTarget);

private:
	FTextureRenderTargetResource* Target = nullptr;
};
