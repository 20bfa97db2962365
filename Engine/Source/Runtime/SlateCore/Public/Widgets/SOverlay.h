#pragma once

#include "CoreMinimal.h"
#include "Layout/BasicLayoutWidgetSlot.h"
#include "Layout/Children.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SPanel.h"

/** Children drawn on top of each other, later slots (higher Z order) in front. */
class SLATECORE_API SOverlay : public SPanel
{
public:
	class FOverlaySlot : public TBasicLayoutWidgetSlot<FOverlaySlot>
	{
	public:
		using FSlotArguments = FOverlaySlot;

		explicit FOverlaySlot(int32 InZOrder = 0) : ZOrder(InZOrder) {}

		int32 GetZOrder() const { return ZOrder; }

	private:
		friend class SOverlay;
		int32 ZOrder;
	};

	static FOverlaySlot::FSlotArguments Slot() { return FOverlaySlot(); }

	SLATE_BEGIN_ARGS(SOverlay)
		{
		}
		SLATE_SLOT_ARGUMENT(FOverlaySlot, Slots)
	SLATE_END_ARGS()

	SOverlay();

	void Construct(const FArguments& InArgs);

	virtual FChildren* GetChildren() override { return &Children; }

	using FScopedWidgetSlotArguments = TPanelChildren<FOverlaySlot>::FScopedWidgetSlotArguments;

	/** Adds a slot in front of the others, or at ZOrder when one is given. */
	FScopedWidgetSlotArguments AddSlot(int32 ZOrder = INDEX_NONE);
	bool RemoveSlot(const TSharedRef<SWidget>& Widget) { return Children.Remove(Widget) != INDEX_NONE; }
	void ClearChildren() { Children.Empty(); }
	int32 GetNumWidgets() const { return Children.Num(); }

private:
	TPanelChildren<FOverlaySlot> Children;
};
