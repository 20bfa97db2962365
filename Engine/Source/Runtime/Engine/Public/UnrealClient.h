// Render targets and viewports: the surfaces a view of a scene is drawn into.
#pragma once

#include "CoreMinimal.h"
#include "Math/IntPoint.h"
#include "Math/IntRect.h"
#include "RHITypes.h"

class FViewportClient;

/** A surface that can be drawn into and read back. */
class ENGINE_API FRenderTarget
{
public:
	virtual ~FRenderTarget();

	virtual FIntPoint GetSizeXY() const = 0;

	/**
	 * The pixels of InSrcRect (the whole surface for an empty rectangle), B, G, R, A, row after row from the top;
	 * false when they cannot be read.
	 */
	virtual bool ReadPixels(TArray<FColor>& OutImageData,
		FReadSurfaceDataFlags InFlags = FReadSurfaceDataFlags(RCM_UNorm, CubeFace_MAX),
		FIntRect InSrcRect = FIntRect(0, 0, 0, 0));
};

/** Where a viewport client draws; its size is in pixels. */
class ENGINE_API FViewport : public FRenderTarget
{
public:
	explicit FViewport(FViewportClient* InViewportClient) : ViewportClient(InViewportClient) {}
	virtual ~FViewport() override = default;
	UE_NONCOPYABLE(FViewport);

	virtual FIntPoint GetSizeXY() const override { return FIntPoint(int32(SizeX), int32(SizeY)); }
	FViewportClient* GetClient() const { return ViewportClient; }
	// Asks for a redraw (and new hit proxies) at the next frame.
	void Invalidate() { ++NumInvalidations; }
	void InvalidateHitProxy() { ++NumInvalidations; }
	void InvalidateDisplay() { ++NumInvalidations; }

protected:
	FViewportClient* ViewportClient;
	uint32 SizeX = 0;
	uint32 SizeY = 0;
	// The stand-in draws nothing between frames; it counts the redraws asked for.
	int32 NumInvalidations = 0;

private:
	// What a viewport shows is set by tests through Testing/StandInViewports.h.
	friend struct FStandInViewports;
};
