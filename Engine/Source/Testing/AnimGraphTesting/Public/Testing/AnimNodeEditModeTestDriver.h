#pragma once

// Not part of the engine: an animation Blueprint editor's preview viewport without a window. The driver selects a
// node (activating and entering the mode its GetEditorMode names, as the Blueprint editor does) and delivers clicks,
// keys, widget drags and frames to the modes through the editor's mode tools.

#include "CoreMinimal.h"
#include "AnimNodeEditMode.h"
#include "AssetEditorModeManager.h"
#include "EditorViewportClient.h"
#include "IPersonaPreviewScene.h"
#include "UnrealClient.h"

class FCanvas;
class FPrimitiveDrawInterface;
class FSceneView;
class UAnimGraphNode_Base;
class UDebugSkelMeshComponent;
struct FAnimNode_Base;
struct HHitProxy;

class ANIMGRAPHTESTING_API FAnimNodeEditModeTestDriver
{
public:
	explicit FAnimNodeEditModeTestDriver(UDebugSkelMeshComponent* PreviewMeshComponent,
		FIntPoint ViewportSize = FIntPoint(800, 600));
	~FAnimNodeEditModeTestDriver();
	UE_NONCOPYABLE(FAnimNodeEditModeTestDriver);

	// Selects the node in the graph: the mode registered under its GetEditorMode is activated and entered with the
	// two nodes. Null when no mode is registered under that id.
	IAnimNodeEditMode* SelectNode(UAnimGraphNode_Base* EditorNode, FAnimNode_Base* RuntimeNode);
	// The preview instance was rebuilt (a compile) while the node stays selected: the active mode is exited and entered
	// again with the new preview's node, as the Blueprint editor does. Null when no mode is active.
	IAnimNodeEditMode* ReenterNode(UAnimGraphNode_Base* EditorNode, FAnimNode_Base* RuntimeNode);
	// Selects nothing: the mode is exited and deactivated.
	void DeselectNode();
	IAnimNodeEditMode* GetMode() const;

	bool PressKey(const FKey& Key, EInputEvent Event = IE_Pressed);
	// A left click on what HitProxy was drawn for (null: empty space).
	bool Click(HHitProxy* HitProxy);
	// Grabs the widget, moves it by one delta of the mode tools' current widget mode and lets go.
	bool Drag(FVector Translation, FRotator Rotation, FVector Scale);
	// The same in steps, for tests of what happens while the widget is held.
	bool BeginDrag();
	bool DragDelta(FVector Translation, FRotator Rotation, FVector Scale);
	bool EndDrag();

	// One frame of the viewport: the modes draw into PDI, then onto Canvas.
	void Render(const FSceneView* View, FPrimitiveDrawInterface* PDI);
	void DrawHUD(const FSceneView* View, FCanvas* Canvas);

	FAssetEditorModeManager& GetModeTools() { return ModeTools; }
	FEditorViewportClient& GetViewportClient() { return ViewportClient; }
	FViewport& GetViewport() { return Viewport; }

private:
	class FTestPreviewScene : public IPersonaPreviewScene
	{
	public:
		explicit FTestPreviewScene(UDebugSkelMeshComponent* InComponent) : Component(InComponent) {}
		virtual UDebugSkelMeshComponent* GetPreviewMeshComponent() const override { return Component; }

	private:
		UDebugSkelMeshComponent* Component;
	};

	class FTestViewport : public FViewport
	{
	public:
		FTestViewport(FViewportClient* InClient, FIntPoint Size) : FViewport(InClient)
		{
			SizeX = Size.X;
			SizeY = Size.Y;
		}
	};

	FTestPreviewScene PreviewScene;
	FAssetEditorModeManager ModeTools;
	FEditorViewportClient ViewportClient;
	FTestViewport Viewport;
	FEditorModeID ActiveModeId;
};

/** Not part of the engine: how often a mode called down to the base class's drawing. */
class FAnimNodeEditModeTesting
{
public:
	static int32 GetNumBaseRenders(const FAnimNodeEditMode& Mode) { return Mode.NumBaseRenders; }
	static int32 GetNumBaseHUDDraws(const FAnimNodeEditMode& Mode) { return Mode.NumBaseHUDDraws; }
	static bool IsManipulating(const FAnimNodeEditMode& Mode) { return Mode.bManipulating; }
};
