#pragma once

#include "CoreMinimal.h"
#include "RHIFeatureLevel.h"

class FCanvasItem;
class FHitProxyConsumer;
class FRenderTarget;
class UWorld;
struct FRecordedCanvasText;

enum ECanvasDrawMode
{
	CDM_DeferDrawing,
	CDM_ImmediateDrawing
};

/**
 * What HUD text and 2D items are drawn onto, in pixels divided by the DPI scale. The stand-in rasterises nothing: every
 * item drawn is recorded with what it draws, for tests to read through the testing module.
 */
class ENGINE_API FCanvas
{
public:
	FCanvas(FRenderTarget* InRenderTarget, FHitProxyConsumer* InHitProxyConsumer, UWorld* InWorld,
		ERHIFeatureLevel::Type InFeatureLevel, ECanvasDrawMode DrawMode = CDM_DeferDrawing, float InDPIScale = 1.0f);
	~FCanvas();
	UE_NONCOPYABLE(FCanvas);

	void DrawItem(FCanvasItem& Item);
	void DrawItem(FCanvasItem& Item, const FVector2D& InPosition);
	void DrawItem(FCanvasItem& Item, float X, float Y);

	/** The DPI scale the canvas draws at; 1 while it is scaled to its render target. */
	float GetDPIScale() const { return bScaledToRenderTarget ? 1.0f : DPIScale; }
	bool IsScaledToRenderTarget() const { return bScaledToRenderTarget; }
	void SetScaledToRenderTarget(bool bScale = true) { bScaledToRenderTarget = bScale; }
	FRenderTarget* GetRenderTarget() const { return RenderTarget; }

private:
	friend struct FRecordedCanvas;
	FRenderTarget* RenderTarget;
	float DPIScale;
	bool bScaledToRenderTarget = false;
	TArray<FRecordedCanvasText> RecordedTexts;
};
