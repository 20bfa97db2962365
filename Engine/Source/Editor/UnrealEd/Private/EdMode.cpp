/*
 * Supplies drawing hooks that draw nothing, for modes that have no visuals of their own.
 */
#include "EdMode.h"

FEdMode::FEdMode() = default;

FEdMode::~FEdMode() = default;

void FEdMode::Render(const FSceneView* View, FViewport* Viewport, FPrimitiveDrawInterface* PDI)
{
}

void FEdMode::DrawHUD(FEditorViewportClient* ViewportClient, FViewport* Viewport, const FSceneView* View,
	FCanvas* Canvas)
{
}
