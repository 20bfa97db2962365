/*
 * Declares a panel that owns a list of slots and notes scroll requests instead of carrying them
 * out. Slots come from the declaration or from the add and insert methods, and all of them end up
 * in Children. ScrollDescendantIntoView writes a separate record of the last target, its
 * destination and a running count, which the getters read back.
 */
#pragma once

#include "CoreMinimal.h"
#include "Layout/BasicLayoutWidgetSlot.h"
#include "Layout/Children.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SPanel.h"

/** A list of slots that scrolls. Nothing is laid out headless; scroll requests are remembered for tests. */
class SLATE_API SScrollBox : public SPanel
{
public:
	// The slot type is its own argument type, so a declared slot is configured directly.
	class FSlot : public TBasicLayoutWidgetSlot<FSlot>
	{
	public:
		using FSlotArguments = FSlot;
	};

	static FSlot::FSlotArguments Slot() { return FSlot(); }

	SLATE_BEGIN_ARGS(SScrollBox)
		: _Orientation(Orient_Vertical)
		, _ScrollBarVisibility(EVisibility::Visible)
		, _ScrollBarAlwaysVisible(false)
		, _ConsumeMouseWheel(EConsumeMouseWheel::WhenScrollingPossible)
		, _AllowOverscroll(true)
		{
		}
		SLATE_SLOT_ARGUMENT(FSlot, Slots)
		SLATE_ARGUMENT(EOrientation, Orientation)
		SLATE_ARGUMENT(EVisibility, ScrollBarVisibility)
		SLATE_ARGUMENT(bool, ScrollBarAlwaysVisible)
		SLATE_ARGUMENT(EConsumeMouseWheel, ConsumeMouseWheel)
		SLATE_ARGUMENT(bool, AllowOverscroll)
	SLATE_END_ARGS()

	SScrollBox();

	void Construct(const FArguments& InArgs);

	// Points at the panel's own member, so it is valid only as long as the panel.
	virtual FChildren* GetChildren() override { return &Children; }

	using FScopedWidgetSlotArguments = TPanelChildren<FSlot>::FScopedWidgetSlotArguments;

	// clang-format off
	FScopedWidgetSlotArguments AddSlot() { return InsertSlot(INDEX_NONE); }
	// AddSlot passes INDEX_NONE here to say that no position was chosen.
	FScopedWidgetSlotArguments InsertSlot(int32 Index) { return Children.InsertScoped<FSlot>(FSlot(), Index); }
	void RemoveSlot(const TSharedRef<SWidget>& WidgetToRemove) { Children.Remove(WidgetToRemove); }
	// Leaves the scroll record alone: the count and last destination survive.
	void ClearChildren() { Children.Empty(); }
	int32 NumSlots() const { return Children.Num(); }
	// SlotIndex must lie between 0 and NumSlots() - 1.
	FSlot& GetSlot(int32 SlotIndex) { return Children[SlotIndex]; }

	EOrientation GetOrientation() const { return Orientation; }
	void ScrollDescendantIntoView(const TSharedPtr<SWidget>& WidgetToFind, bool InAnimateScroll = true, EDescendantScrollDestination InDestination = EDescendantScrollDestination::IntoView, float Padding = 0.0f);
	// clang-format on

	/** Stand-in: the widget last asked to be scrolled into view, and where to. */
	TSharedPtr<SWidget> GetLastScrolledIntoView() const { return LastScrolledIntoView.Pin(); }
	EDescendantScrollDestination GetLastScrollDestination() const { return LastScrollDestination; }
	// Never reset, so compare it before and after an action instead of expecting 1.
	int32 GetScrollIntoViewCount() const { return ScrollIntoViewCount; }

private:
	TPanelChildren<FSlot> Children;
	EOrientation Orientation = Orient_Vertical;
	// Weak, so the record does not keep a removed widget alive; the getter then returns null.
	TWeakPtr<SWidget> LastScrolledIntoView;
	EDescendantScrollDestination LastScrollDestination = EDescendantScrollDestination::IntoView;
	// Tells repeated requests apart: two calls for the same widget leave the other fields equal
	// but give 2 here.
	int32 ScrollIntoViewCount = 0;
};
