/*
 * Holds the active editor modes in order of activation and passes viewport input, tracking, clicks
 * and drawing on to them. Modes are created through FEditorModeRegistry on activation and dropped
 * on deactivation, so a mode's state does not survive being switched off unless it is held
 * elsewhere. Key and drag input stops at the first mode that handles it, while tracking, clicks
 * and drawing reach every active mode.
 */
#include "EditorModeManager.h"

#include "EdMode.h"
#include "EditorModeRegistry.h"

FEditorModeTools::~FEditorModeTools()
{
	// Gives modes that are still active their Exit call before the list is destroyed.
	DeactivateAllModes();
}

void FEditorModeTools::ActivateMode(FEditorModeID InID, bool bToggle)
{
	// Activating an active mode again either switches it off, with bToggle, or leaves it as it is;
	// Enter is not called a second time.
	if (IsModeActive(InID))
	{
		if (bToggle)
		{
			DeactivateMode(InID);
		}
		return;
	}
	const TSharedPtr<FEdMode> Mode = FEditorModeRegistry::Get().CreateMode(InID, *this);
	// An ID without a registered factory yields no mode, and the request is dropped.
	if (!Mode.IsValid())
	{
		return;
	}
	// Added before Enter runs, so the mode already counts as active when its Enter code asks.
	ActiveModes.Add(Mode.ToSharedRef());
	Mode->Enter();
}

void FEditorModeTools::DeactivateMode(FEditorModeID InID)
{
	const int32 Index =
		ActiveModes.IndexOfByPredicate([InID](const TSharedRef<FEdMode>& Mode) { return Mode->GetID() == InID; });
	if (Index == INDEX_NONE)
	{
		return;
	}
	// This reference of its own keeps the mode alive until the function returns, even after it has
	// left the list.
	const TSharedRef<FEdMode> Mode = ActiveModes[Index];
	// Exit runs while the mode is still listed, so IsModeActive and GetActiveMode still find it
	// from within Exit.
	Mode->Exit();
	ActiveModes.RemoveAt(Index);
}

void FEditorModeTools::DeactivateAllModes()
{
	while (ActiveModes.Num() > 0)
	{
		// Works from the most recently activated mode back to the first.
		DeactivateMode(ActiveModes.Last()->GetID());
	}
}

bool FEditorModeTools::IsModeActive(FEditorModeID InID) const
{
	return ActiveModes.ContainsByPredicate([InID](const TSharedRef<FEdMode>& Mode) { return Mode->GetID() == InID; });
}

FEdMode* FEditorModeTools::GetActiveMode(FEditorModeID InID)
{
	for (const TSharedRef<FEdMode>& Mode : ActiveModes)
	{
		if (Mode->GetID() == InID)
		{
			return &Mode.Get();
		}
	}
	return nullptr;
}

void FEditorModeTools::SetWidgetMode(UE::Widget::EWidgetMode InWidgetMode)
{
	WidgetMode = InWidgetMode;
}

bool FEditorModeTools::InputKey(FEditorViewportClient* InViewportClient, FViewport* Viewport, FKey Key,
	EInputEvent Event)
{
	// Loops over a copy because a handler may activate or deactivate modes, which would change the
	// array under the loop. The copy's references also keep a mode alive that switches itself off
	// while handling the key.
	for (const TSharedRef<FEdMode>& Mode : TArray<TSharedRef<FEdMode>>(ActiveModes))
	{
		if (Mode->InputKey(InViewportClient, Viewport, Key, Event))
		{
			return true;
		}
	}
	return false;
}

bool FEditorModeTools::InputDelta(FEditorViewportClient* InViewportClient, FViewport* InViewport, FVector& InDrag,
	FRotator& InRot, FVector& InScale)
{
	for (const TSharedRef<FEdMode>& Mode : TArray<TSharedRef<FEdMode>>(ActiveModes))
	{
		// The drag, rotation and scale are passed by reference, so a mode that returns false may
		// still have changed what the next one sees.
		if (Mode->InputDelta(InViewportClient, InViewport, InDrag, InRot, InScale))
		{
			return true;
		}
	}
	return false;
}

bool FEditorModeTools::StartTracking(FEditorViewportClient* InViewportClient, FViewport* InViewport)
{
	bool bHandled = false;
	for (const TSharedRef<FEdMode>& Mode : TArray<TSharedRef<FEdMode>>(ActiveModes))
	{
		// The |= evaluates the call even when bHandled is already true, so no mode misses the
		// start of tracking.
		bHandled |= Mode->StartTracking(InViewportClient, InViewport);
	}
	return bHandled;
}

bool FEditorModeTools::EndTracking(FEditorViewportClient* InViewportClient, FViewport* InViewport)
{
	bool bHandled = false;
	for (const TSharedRef<FEdMode>& Mode : TArray<TSharedRef<FEdMode>>(ActiveModes))
	{
		bHandled |= Mode->EndTracking(InViewportClient, InViewport);
	}
	return bHandled;
}

bool FEditorModeTools::HandleClick(FEditorViewportClient* InViewportClient, HHitProxy* HitProxy,
	const FViewportClick& Click)
{
	bool bHandled = false;
	for (const TSharedRef<FEdMode>& Mode : TArray<TSharedRef<FEdMode>>(ActiveModes))
	{
		bHandled |= Mode->HandleClick(InViewportClient, HitProxy, Click);
	}
	return bHandled;
}

void FEditorModeTools::Render(const FSceneView* InView, FViewport* Viewport, FPrimitiveDrawInterface* PDI)
{
	for (const TSharedRef<FEdMode>& Mode : ActiveModes)
	{
		Mode->Render(InView, Viewport, PDI);
	}
}

void FEditorModeTools::DrawHUD(FEditorViewportClient* InViewportClient, FViewport* Viewport, const FSceneView* View,
	FCanvas* Canvas)
{
	for (const TSharedRef<FEdMode>& Mode : ActiveModes)
	{
		Mode->DrawHUD(InViewportClient, Viewport, View, Canvas);
	}
}

FVector FEditorModeTools::GetWidgetLocation() const
{
	for (const TSharedRef<FEdMode>& Mode : ActiveModes)
	{
		// The earliest activated mode that draws a widget decides the location. The zero vector
		// returned otherwise looks like a real position, so GetShowWidget is what tells whether
		// there is a widget.
		if (Mode->ShouldDrawWidget())
		{
			return Mode->GetWidgetLocation();
		}
	}
	return FVector::ZeroVector;
}

bool FEditorModeTools::GetShowWidget() const
{
	return ActiveModes.ContainsByPredicate([](const TSharedRef<FEdMode>& Mode) { return Mode->ShouldDrawWidget(); });
}
