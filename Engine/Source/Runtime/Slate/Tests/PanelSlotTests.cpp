/*
 * Checks how slots reach a uniform grid, a wrap box and a scroll box after those panels exist.
 * Each part adds slots through the chained argument object, then reads them back from the panel.
 * The grid part also inspects the moment before the slot joins.
 */
#include "CoreMinimal.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/Layout/SUniformGridPanel.h"
#include "Widgets/Layout/SWrapBox.h"

#include <gtest/gtest.h>

// A slot added after construction joins its panel with all of its arguments once the statement that made it ends.
TEST(PanelSlots, AddedSlotsJoinWithTheirArgumentsAtTheEndOfTheStatement)
{
	const TSharedRef<SImage> Cell = SNew(SImage);
	const TSharedRef<SUniformGridPanel> Grid = SNew(SUniformGridPanel);
	SUniformGridPanel::FSlot* GridSlot = nullptr;
	{
		SUniformGridPanel::FScopedWidgetSlotArguments Arguments = Grid->AddSlot(2, 1);
		Arguments.HAlign(HAlign_Right).Expose(GridSlot)[Cell];
		// Naming the argument object keeps it alive until the closing brace, so the grid can be
		// seen while it is still empty.
		EXPECT_EQ(Grid->GetChildren()->Num(), 0);
	}
	ASSERT_EQ(Grid->GetChildren()->Num(), 1);
	EXPECT_EQ(GridSlot, &Grid->GetSlot(0));
	EXPECT_EQ(Grid->GetSlot(0).GetColumn(), 2);
	EXPECT_EQ(Grid->GetSlot(0).GetRow(), 1);
	EXPECT_EQ(Grid->GetSlot(0).GetHorizontalAlignment(), HAlign_Right);
	EXPECT_EQ(Cell->GetParentWidget(), StaticCastSharedRef<SWidget>(Grid).ToSharedPtr());

	const TSharedRef<SWrapBox> Wrap = SNew(SWrapBox);
	Wrap->AddSlot().ForceNewLine(true).Padding(2.0f)[SNew(SImage)];
	Wrap->AddSlot()[SNew(SImage)];
	ASSERT_EQ(Wrap->NumSlots(), 2);
	EXPECT_TRUE(Wrap->GetSlot(0).GetForceNewLine());
	EXPECT_EQ(Wrap->GetSlot(0).GetPadding(), FMargin(2.0f));
	EXPECT_FALSE(Wrap->GetSlot(1).GetForceNewLine());

	const TSharedRef<SImage> First = SNew(SImage);
	const TSharedRef<SScrollBox> Scroll = SNew(SScrollBox) + SScrollBox::Slot()[SNew(SImage)];
	// Index 0 puts this slot ahead of the declared one, and AddSlot appends, so First leads three
	// slots.
	Scroll->InsertSlot(0).VAlign(VAlign_Bottom)[First];
	Scroll->AddSlot()[SNew(SImage)];
	ASSERT_EQ(Scroll->NumSlots(), 3);
	EXPECT_EQ(Scroll->GetSlot(0).GetWidget(), StaticCastSharedRef<SWidget>(First));
	EXPECT_EQ(Scroll->GetSlot(0).GetVerticalAlignment(), VAlign_Bottom);
}
