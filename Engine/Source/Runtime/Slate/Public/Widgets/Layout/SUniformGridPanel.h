/*
 * Keeps a list of slots, each carrying the column and row of its cell, and one padding attribute
 * for the panel. Slots come in through the declarative Slot(Column, Row) form or later through
 * AddSlot, and both kinds are exposed to the framework by GetChildren. The cell lives in the slot
 * itself, so it has nothing to do with the slot's place in the list.
 */
#pragma once

#include "CoreMinimal.h"
#include "Layout/BasicLayoutWidgetSlot.h"
#include "Layout/Children.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SPanel.h"

/** A grid of equally sized cells; each slot names its column and row. */
class SLATE_API SUniformGridPanel : public SPanel
{
public:
	class FSlot : public TSlotBase<FSlot>, public TAlignmentWidgetSlotMixin<FSlot>
	{
	public:
		using FSlotArguments = FSlot;

		FSlot(int32 InColumn, int32 InRow) : Column(InColumn), Row(InRow) {}

		int32 GetColumn() const { return Column; }
		int32 GetRow() const { return Row; }
		void SetColumn(int32 InColumn) { Column = InColumn; }
		void SetRow(int32 InRow) { Row = InRow; }

	private:
		// Neither the constructor nor the setters compare a cell with those of other slots, so two
		// slots may name the same one.
		int32 Column;
		int32 Row;
	};

	static FSlot::FSlotArguments Slot(int32 Column, int32 Row) { return FSlot(Column, Row); }

	SLATE_BEGIN_ARGS(SUniformGridPanel)
		: _SlotPadding(FMargin(0.0f))
		, _MinDesiredSlotWidth(0.0f)
		, _MinDesiredSlotHeight(0.0f)
		{
		}
		SLATE_SLOT_ARGUMENT(FSlot, Slots)
		SLATE_ATTRIBUTE(FMargin, SlotPadding)
		SLATE_ATTRIBUTE(float, MinDesiredSlotWidth)
		SLATE_ATTRIBUTE(float, MinDesiredSlotHeight)
	SLATE_END_ARGS()

	SUniformGridPanel();

	void Construct(const FArguments& InArgs);

	virtual FChildren* GetChildren() override { return &Children; }

	using FScopedWidgetSlotArguments = TPanelChildren<FSlot>::FScopedWidgetSlotArguments;

	// clang-format off
	FScopedWidgetSlotArguments AddSlot(int32 Column, int32 Row) { return Children.InsertScoped<FSlot>(FSlot(Column, Row), INDEX_NONE); }
	// clang-format on
	bool RemoveSlot(const TSharedRef<SWidget>& SlotWidget) { return Children.Remove(SlotWidget) != INDEX_NONE; }
	void ClearChildren() { Children.Empty(); }
	// SlotIndex is a position in the child list, not a cell number: if the first slot added is
	// Slot(2, 1), it is found at index 0. The index must be in range.
	FSlot& GetSlot(int32 SlotIndex) { return Children[SlotIndex]; }

	void SetSlotPadding(TAttribute<FMargin> InSlotPadding) { SlotPadding = MoveTemp(InSlotPadding); }
	FMargin GetSlotPadding() const { return SlotPadding.Get(); }

private:
	TPanelChildren<FSlot> Children;
	TAttribute<FMargin> SlotPadding;
};
