#include "EditMode/BounzelPhysicsEditMode.h"

void FBounzelPhysicsEditMode::Render(const FSceneView* View, FViewport* Viewport, FPrimitiveDrawInterface* PDI)
{
	FAnimNodeEditMode::Render(View, Viewport, PDI);
}

void FBounzelPhysicsEditMode::DrawHUD(FEditorViewportClient* ViewportClient, FViewport* Viewport,
	const FSceneView* View, FCanvas* Canvas)
{
	FAnimNodeEditMode::DrawHUD(ViewportClient, Viewport, View, Canvas);
}
