#pragma once

#include "CoreMinimal.h"

/** How a level viewport looks at the level: one of the orthographic views or the perspective view. */
enum ELevelViewportType : int
{
	LVT_OrthoXY = 0,
	LVT_OrthoXZ = 1,
	LVT_OrthoYZ = 2,
	LVT_Perspective = 3,
	LVT_OrthoFreelook = 4,
	LVT_OrthoNegativeXY = 5,
	LVT_OrthoNegativeXZ = 6,
	LVT_OrthoNegativeYZ = 7,
	LVT_None = 255,
};

/** Where a viewport's camera is and where it looks. */
struct FViewportCameraTransform
{
	void SetLocation(const FVector& Position) { ViewLocation = Position; }
	void SetRotation(const FRotator& Rotation) { ViewRotation = Rotation; }
	const FVector& GetLocation() const { return ViewLocation; }
	const FRotator& GetRotation() const { return ViewRotation; }

private:
	FVector ViewLocation = FVector::ZeroVector;
	FRotator ViewRotation = FRotator::ZeroRotator;
};

/**
 * The client of an editor viewport. It keeps one camera for the perspective view and one shared by the orthographic
 * views; the current view type picks which one the view location reads and writes.
 */
class UNREALED_API FEditorViewportClient
{
public:
	virtual ~FEditorViewportClient() = default;

	ELevelViewportType GetViewportType() const { return ViewportType; }
	void SetViewportType(ELevelViewportType InViewportType) { ViewportType = InViewportType; }
	bool IsPerspective() const { return ViewportType == LVT_Perspective; }
	bool IsOrtho() const { return !IsPerspective(); }

	FViewportCameraTransform& GetViewTransform()
	{
		return IsPerspective() ? ViewTransformPerspective : ViewTransformOrthographic;
	}
	const FViewportCameraTransform& GetViewTransform() const
	{
		return IsPerspective() ? ViewTransformPerspective : ViewTransformOrthographic;
	}
	FVector GetViewLocation() const { return GetViewTransform().GetLocation(); }
	void SetViewLocation(const FVector& NewLocation) { GetViewTransform().SetLocation(NewLocation); }

protected:
	FViewportCameraTransform ViewTransformPerspective;
	FViewportCameraTransform ViewTransformOrthographic;
	ELevelViewportType ViewportType = LVT_Perspective;
};
