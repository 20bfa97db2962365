// The modes active in one editor's viewports, with the transform widget's mode and coordinate system they share.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "InputCoreTypes.h"
#include "Tools/Modes.h"
#include "UnrealWidgetFwd.h"

class FCanvas;
class FEdMode;
class FEditorViewportClient;
class FPrimitiveDrawInterface;
class FSceneView;
class FViewport;
class FViewportClick;
struct HHitProxy;

/**
 * Activates modes by id through the editor mode registry and hands them the viewport's input and drawing, in the order
 * they were activated: the first mode that handles an input event ends its delivery.
 */
class UNREALED_API FEditorModeTools
{
public:
	FEditorModeTools() = default;
	virtual ~FEditorModeTools();
	UE_NONCOPYABLE(FEditorModeTools);

	void ActivateMode(FEditorModeID InID, bool bToggle = false);
	void DeactivateMode(FEditorModeID InID);
	void DeactivateAllModes();
	bool IsModeActive(FEditorModeID InID) const;
	FEdMode* GetActiveMode(FEditorModeID InID);

	void SetWidgetMode(UE::Widget::EWidgetMode InWidgetMode);
	UE::Widget::EWidgetMode GetWidgetMode() const { return WidgetMode; }
	ECoordSystem GetCoordSystem(bool bGetRawValue = false) const { return CoordSystem; }
	void SetCoordSystem(ECoordSystem NewCoordSystem) { CoordSystem = NewCoordSystem; }

	virtual bool InputKey(FEditorViewportClient* InViewportClient, FViewport* Viewport, FKey Key, EInputEvent Event);
	virtual bool InputDelta(FEditorViewportClient* InViewportClient, FViewport* InViewport, FVector& InDrag,
		FRotator& InRot, FVector& InScale);
	virtual bool StartTracking(FEditorViewportClient* InViewportClient, FViewport* InViewport);
	virtual bool EndTracking(FEditorViewportClient* InViewportClient, FViewport* InViewport);
	virtual bool HandleClick(FEditorViewportClient* InViewportClient, HHitProxy* HitProxy, const FViewportClick& Click);
	virtual void Render(const FSceneView* InView, FViewport* Viewport, FPrimitiveDrawInterface* PDI);
	virtual void DrawHUD(FEditorViewportClient* InViewportClient, FViewport* Viewport, const FSceneView* View,
		FCanvas* Canvas);

	FVector GetWidgetLocation() const;
	bool GetShowWidget() const;

private:
	TArray<TSharedRef<FEdMode>> ActiveModes;
	UE::Widget::EWidgetMode WidgetMode = UE::Widget::WM_Translate;
	ECoordSystem CoordSystem = COORD_World;
};
