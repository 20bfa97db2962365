// The legacy editor mode: what a mode of the level or an asset editor's viewport does with input and drawing.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "InputCoreTypes.h"
#include "Tools/Modes.h"
#include "UObject/GCObject.h"
#include "UnrealWidgetFwd.h"

class FCanvas;
class FEditorModeTools;
class FEditorViewportClient;
class FPrimitiveDrawInterface;
class FSceneView;
class FViewport;
class FViewportClick;
struct HHitProxy;

/** What every viewport draws for an editor mode besides the mode's own drawing (grid, pivot). */
class UNREALED_API FEditorCommonDrawHelper
{
public:
	virtual ~FEditorCommonDrawHelper() = default;
	virtual void Draw(const FSceneView* View, FPrimitiveDrawInterface* PDI) {}
};

/** The transform widget's side of a legacy mode: where the widget stands and how it is oriented. */
class UNREALED_API FLegacyEdModeWidgetHelper
{
public:
	virtual ~FLegacyEdModeWidgetHelper() = default;

	virtual bool AllowWidgetMove() { return true; }
	virtual bool CanCycleWidgetMode() const { return true; }
	virtual bool ShowModeWidgets() const { return true; }
	virtual FVector GetWidgetLocation() const { return FVector::ZeroVector; }
	virtual bool ShouldDrawWidget() const { return false; }
	virtual bool UsesTransformWidget() const { return true; }
	virtual bool UsesTransformWidget(UE::Widget::EWidgetMode CheckMode) const { return true; }
	virtual bool GetCustomDrawingCoordinateSystem(FMatrix& InMatrix, void* InData) { return false; }
	virtual bool GetCustomInputCoordinateSystem(FMatrix& InMatrix, void* InData) { return false; }
	virtual void Render(const FSceneView* View, FViewport* Viewport, FPrimitiveDrawInterface* PDI) {}
	virtual void DrawHUD(FEditorViewportClient* ViewportClient, FViewport* Viewport, const FSceneView* View,
		FCanvas* Canvas)
	{
	}
};

/** An editor mode of the legacy kind, created by its factory each time it is activated and owned by its tools. */
class UNREALED_API FEdMode : public TSharedFromThis<FEdMode>,
							 public FGCObject,
							 public FEditorCommonDrawHelper,
							 public FLegacyEdModeWidgetHelper
{
public:
	FEdMode();
	virtual ~FEdMode() override;

	virtual bool InputKey(FEditorViewportClient* ViewportClient, FViewport* Viewport, FKey Key, EInputEvent Event)
	{
		return false;
	}
	virtual bool InputDelta(FEditorViewportClient* InViewportClient, FViewport* InViewport, FVector& InDrag,
		FRotator& InRot, FVector& InScale)
	{
		return false;
	}
	virtual bool StartTracking(FEditorViewportClient* InViewportClient, FViewport* InViewport) { return false; }
	virtual bool EndTracking(FEditorViewportClient* InViewportClient, FViewport* InViewport) { return false; }
	virtual void Tick(FEditorViewportClient* ViewportClient, float DeltaTime) {}
	virtual bool HandleClick(FEditorViewportClient* InViewportClient, HHitProxy* HitProxy, const FViewportClick& Click)
	{
		return false;
	}
	virtual void Enter() {}
	virtual void Exit() {}

	virtual void Render(const FSceneView* View, FViewport* Viewport, FPrimitiveDrawInterface* PDI) override;
	virtual void DrawHUD(FEditorViewportClient* ViewportClient, FViewport* Viewport, const FSceneView* View,
		FCanvas* Canvas) override;

	virtual void AddReferencedObjects(FReferenceCollector& Collector) override {}
	virtual FString GetReferencerName() const override { return TEXT("FEdMode"); }

	FEditorModeID GetID() const { return Info.ID; }
	const FEditorModeInfo& GetModeInfo() const { return Info; }
	FEditorModeTools* GetModeManager() const { return Owner; }

	/** Set by the tools that activate the mode. */
	FEditorModeInfo Info;
	FEditorModeTools* Owner = nullptr;
};
