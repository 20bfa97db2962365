#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "InputCoreTypes.h"
#include "Math/IntPoint.h"

class FEditorModeTools;
class FEditorViewportClient;
class FPreviewScene;
class FSceneView;
class FViewport;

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
	explicit FEditorViewportClient(FEditorModeTools* InModeTools = nullptr, FPreviewScene* InPreviewScene = nullptr)
		: ModeTools(InModeTools), PreviewScene(InPreviewScene)
	{
	}
	virtual ~FEditorViewportClient() = default;

	FEditorModeTools* GetModeTools() const { return ModeTools; }
	FPreviewScene* GetPreviewScene() const { return PreviewScene; }
	// Redraws the viewport at the next frame; its child views too, and its hit proxies are drawn again, when asked.
	void Invalidate(bool bInvalidateChildViews = true, bool bInvalidateHitProxies = true);

	FViewport* Viewport = nullptr;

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
	FEditorModeTools* ModeTools;
	FPreviewScene* PreviewScene;
	FViewportCameraTransform ViewTransformPerspective;
	FViewportCameraTransform ViewTransformOrthographic;
	ELevelViewportType ViewportType = LVT_Perspective;

private:
	// The stand-in redraws nothing by itself; tests read the requests through the testing module.
	friend struct FEditorViewportClientTesting;
	int32 NumInvalidations = 0;
	bool bLastInvalidatedChildViews = false;
	bool bLastInvalidatedHitProxies = false;
};

/** Where the cursor was in a viewport. */
class UNREALED_API FViewportCursorLocation
{
public:
	FViewportCursorLocation(const FSceneView* View, FEditorViewportClient* InViewportClient, int32 X, int32 Y)
		: ViewportClient(InViewportClient), CursorPos(X, Y)
	{
	}
	virtual ~FViewportCursorLocation() = default;

	const FIntPoint& GetCursorPos() const { return CursorPos; }
	FEditorViewportClient* GetViewportClient() const { return ViewportClient; }

private:
	FEditorViewportClient* ViewportClient;
	FIntPoint CursorPos;
};

/** A click in a viewport: which key, what happened to it and where. */
class UNREALED_API FViewportClick : public FViewportCursorLocation
{
public:
	FViewportClick(const FSceneView* View, FEditorViewportClient* ViewportClient, FKey InKey, EInputEvent InEvent,
		int32 X, int32 Y)
		: FViewportCursorLocation(View, ViewportClient, X, Y), Key(InKey), Event(InEvent)
	{
	}

	const FKey& GetKey() const { return Key; }
	EInputEvent GetEvent() const { return Event; }
	const FIntPoint& GetClickPos() const { return GetCursorPos(); }

private:
	FKey Key;
	EInputEvent Event;
};
