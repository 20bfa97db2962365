#pragma once

#include "CoreMinimal.h"
#include "Math/IntRect.h"

/** Where a view looks from and how it projects: the rotation takes world axes to view axes, then the projection. */
struct ENGINE_API FSceneViewProjectionData
{
	FVector ViewOrigin = FVector::ZeroVector;
	FMatrix ViewRotationMatrix = FMatrix::Identity;
	FMatrix ProjectionMatrix = FMatrix::Identity;

	void SetViewRectangle(const FIntRect& InViewRect)
	{
		ViewRect = InViewRect;
		ConstrainedViewRect = InViewRect;
	}
	const FIntRect& GetViewRect() const { return ViewRect; }
	const FIntRect& GetConstrainedViewRect() const { return ConstrainedViewRect; }

protected:
	FIntRect ViewRect;
	FIntRect ConstrainedViewRect;
};

/** What a scene view is made from. */
struct ENGINE_API FSceneViewInitOptions : public FSceneViewProjectionData
{
};

/** The matrices of a view: world to view, view to clip space, and both in one. */
struct ENGINE_API FViewMatrices
{
	FViewMatrices() = default;
	explicit FViewMatrices(const FSceneViewInitOptions& InitOptions);

	const FMatrix& GetViewMatrix() const { return ViewMatrix; }
	const FMatrix& GetProjectionMatrix() const { return ProjectionMatrix; }
	const FMatrix& GetViewProjectionMatrix() const { return ViewProjectionMatrix; }
	const FVector& GetViewOrigin() const { return ViewOrigin; }

private:
	FMatrix ViewMatrix = FMatrix::Identity;
	FMatrix ProjectionMatrix = FMatrix::Identity;
	FMatrix ViewProjectionMatrix = FMatrix::Identity;
	FVector ViewOrigin = FVector::ZeroVector;
};

/** One view of a scene as it is drawn into a viewport. */
class ENGINE_API FSceneView
{
public:
	explicit FSceneView(const FSceneViewInitOptions& InitOptions);

	/** The point in clip space, before the division by W. */
	FVector4 WorldToScreen(const FVector& WorldPoint) const;
	/** The point in normalised screen space (X and Y from -1 to 1, Y up), divided by W; W as it was. */
	FPlane Project(const FVector& WorldPoint) const;

	FViewMatrices ViewMatrices;
	FIntRect UnscaledViewRect;
	FIntRect UnconstrainedViewRect;
};
