// A viewport: the surface a view of a scene is drawn into.
#pragma once

#include "CoreMinimal.h"
#include "Math/IntPoint.h"

class FViewportClient;

/** Where a viewport client draws; its size is in pixels. */
class ENGINE_API FViewport
{
public:
	explicit FViewport(FViewportClient* InViewportClient) : ViewportClient(InViewportClient) {}
	virtual ~FViewport() = default;
	UE_NONCOPYABLE(FViewport);

	virtual FIntPoint GetSizeXY() const { return FIntPoint(int32(SizeX), int32(SizeY)); }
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
};
