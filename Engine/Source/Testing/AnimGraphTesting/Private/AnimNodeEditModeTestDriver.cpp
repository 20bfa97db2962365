/*
 * Drives anim node edit modes without a window by sending selection, input and drawing through
 * ModeTools. ActiveModeId is the shared state: SelectNode sets it once a mode is active, GetMode
 * looks the mode up by it, and DeselectNode clears it. A held drag must run BeginDrag, DragDelta,
 * EndDrag in that order.
 */
#include "Testing/AnimNodeEditModeTestDriver.h"

#include "AnimGraphNode_Base.h"

FAnimNodeEditModeTestDriver::FAnimNodeEditModeTestDriver(UDebugSkelMeshComponent* PreviewMeshComponent,
	FIntPoint ViewportSize)
	: PreviewScene(PreviewMeshComponent), ViewportClient(&ModeTools, &PreviewScene), Viewport(nullptr, ViewportSize)
{
	ModeTools.SetPreviewScene(&PreviewScene);
	// Connected here because Viewport is constructed after ViewportClient.
	ViewportClient.Viewport = &Viewport;
}

FAnimNodeEditModeTestDriver::~FAnimNodeEditModeTestDriver()
{
	// Exits the mode while the scene, tools and viewport it may use still exist.
	DeselectNode();
}

IAnimNodeEditMode* FAnimNodeEditModeTestDriver::SelectNode(UAnimGraphNode_Base* EditorNode, FAnimNode_Base* RuntimeNode)
{
	// Leaves ActiveModeId at none, so the early return below reports no active mode.
	DeselectNode();
	const FEditorModeID ModeId = EditorNode->GetEditorMode();
	ModeTools.ActivateMode(ModeId);
	if (!ModeTools.IsModeActive(ModeId))
	{
		return nullptr;
	}
	ActiveModeId = ModeId;
	IAnimNodeEditMode* Mode = GetMode();
	Mode->EnterMode(EditorNode, RuntimeNode);
	return Mode;
}

IAnimNodeEditMode* FAnimNodeEditModeTestDriver::ReenterNode(UAnimGraphNode_Base* EditorNode,
	FAnimNode_Base* RuntimeNode)
{
	IAnimNodeEditMode* Mode = GetMode();
	if (!Mode)
	{
		return nullptr;
	}
	// Exits and enters without deactivating, so the same mode object carries on with the new
	// nodes.
	Mode->ExitMode();
	Mode->EnterMode(EditorNode, RuntimeNode);
	return Mode;
}

void FAnimNodeEditModeTestDriver::DeselectNode()
{
	if (IAnimNodeEditMode* Mode = GetMode())
	{
		Mode->ExitMode();
		ModeTools.DeactivateMode(ActiveModeId);
	}
	ActiveModeId = NAME_None;
}

IAnimNodeEditMode* FAnimNodeEditModeTestDriver::GetMode() const
{
	if (ActiveModeId == NAME_None)
	{
		return nullptr;
	}
	// The cast is unchecked: a mode selected here must implement IAnimNodeEditMode. The const_cast
	// lets this const getter call GetActiveMode.
	return static_cast<IAnimNodeEditMode*>(const_cast<FAssetEditorModeManager&>(ModeTools).GetActiveMode(ActiveModeId));
}

bool FAnimNodeEditModeTestDriver::PressKey(const FKey& Key, EInputEvent Event)
{
	return ModeTools.InputKey(&ViewportClient, &Viewport, Key, Event);
}

bool FAnimNodeEditModeTestDriver::Click(HHitProxy* HitProxy)
{
	// Delivered as a left button release at position 0, 0; the target comes from HitProxy, not
	// from the coordinates.
	const FViewportClick Click(nullptr, &ViewportClient, EKeys::LeftMouseButton, IE_Released, 0, 0);
	return ModeTools.HandleClick(&ViewportClient, HitProxy, Click);
}

bool FAnimNodeEditModeTestDriver::Drag(FVector Translation, FRotator Rotation, FVector Scale)
{
	// If no mode starts tracking, neither the delta nor the end is sent.
	if (!BeginDrag())
	{
		return false;
	}
	// The result tells whether the movement was handled; what EndDrag returns is not reported.
	const bool bHandled = DragDelta(Translation, Rotation, Scale);
	EndDrag();
	return bHandled;
}

bool FAnimNodeEditModeTestDriver::BeginDrag()
{
	return ModeTools.StartTracking(&ViewportClient, &Viewport);
}

bool FAnimNodeEditModeTestDriver::DragDelta(FVector Translation, FRotator Rotation, FVector Scale)
{
	return ModeTools.InputDelta(&ViewportClient, &Viewport, Translation, Rotation, Scale);
}

bool FAnimNodeEditModeTestDriver::EndDrag()
{
	return ModeTools.EndTracking(&ViewportClient, &Viewport);
}

void FAnimNodeEditModeTestDriver::Render(const FSceneView* View, FPrimitiveDrawInterface* PDI)
{
	ModeTools.Render(View, &Viewport, PDI);
}

void FAnimNodeEditModeTestDriver::DrawHUD(const FSceneView* View, FCanvas* Canvas)
{
	ModeTools.DrawHUD(&ViewportClient, &Viewport, View, Canvas);
}
