/*
 * Builds the matrices of a view from its init options and projects world points through them.
 * Vectors multiply from the left, so the move by minus the view origin applies first, then the
 * rotation, then the projection.
 */
#include "SceneView.h"

#include "Math/TranslationMatrix.h"

FViewMatrices::FViewMatrices(const FSceneViewInitOptions& InitOptions)
	: ViewMatrix(FTranslationMatrix(-InitOptions.ViewOrigin) * InitOptions.ViewRotationMatrix)
	, ProjectionMatrix(InitOptions.ProjectionMatrix)
	, ViewProjectionMatrix(ViewMatrix * ProjectionMatrix)
	, ViewOrigin(InitOptions.ViewOrigin)
{
}

FSceneView::FSceneView(const FSceneViewInitOptions& InitOptions)
	: ViewMatrices(InitOptions)
	, UnscaledViewRect(InitOptions.GetConstrainedViewRect())
	, UnconstrainedViewRect(InitOptions.GetViewRect())
{
}

FVector4 FSceneView::WorldToScreen(const FVector& WorldPoint) const
{
	return ViewMatrices.GetViewProjectionMatrix().TransformFVector4(FVector4(WorldPoint, 1.0));
}

FPlane FSceneView::Project(const FVector& WorldPoint) const
{
	FPlane Result(WorldToScreen(WorldPoint));
	// Avoids a division by zero for points in the plane of the eye.
	if (Result.W == 0.0)
	{
		Result.W = UE_KINDA_SMALL_NUMBER;
	}
	const double RHW = 1.0 / Result.W;
	// W is returned undivided: clip position (2, 4, 1, 2) gives (1, 2, 0.5, 2).
	return FPlane(Result.X * RHW, Result.Y * RHW, Result.Z * RHW, Result.W);
}
