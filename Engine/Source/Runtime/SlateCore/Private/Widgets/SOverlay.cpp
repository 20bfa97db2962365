/*
 * Keeps overlay slots sorted by ascending Z order, with declared slots numbered by position.
 */
#include "Widgets/SOverlay.h"

SOverlay::SOverlay() : Children(this)
{
}

void SOverlay::Construct(const FArguments& InArgs)
{
	Children.AddSlots(InArgs._Slots);
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		Children[Index].ZOrder = Index;
	}
}

SOverlay::FScopedWidgetSlotArguments SOverlay::AddSlot(int32 ZOrder)
{
	const int32 NewZOrder =
		ZOrder == INDEX_NONE ? (Children.Num() > 0 ? Children[Children.Num() - 1].GetZOrder() + 1 : 0) : ZOrder;
	return {FOverlaySlot(NewZOrder), [this](TUniquePtr<FOverlaySlot> Slot)
	{
		int32 InsertAt = Children.Num();
		// Walking back past strictly greater orders puts a new slot after its equals: adding 1 to
		// 0, 1, 2 inserts at index 2.
		while (InsertAt > 0 && Children[InsertAt - 1].GetZOrder() > Slot->GetZOrder())
		{
			--InsertAt;
		}
		Children.Insert(MoveTemp(Slot), InsertAt);
	}};
}
