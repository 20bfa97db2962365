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

SOverlay::FOverlaySlot& SOverlay::AddSlot(int32 ZOrder)
{
	const int32 NewZOrder =
		ZOrder == INDEX_NONE ? (Children.Num() > 0 ? Children[Children.Num() - 1].GetZOrder() + 1 : 0) : ZOrder;
	int32 InsertAt = Children.Num();
	while (InsertAt > 0 && Children[InsertAt - 1].GetZOrder() > NewZOrder)
	{
		--InsertAt;
	}
	return Children.Insert(MakeUnique<FOverlaySlot>(NewZOrder), InsertAt);
}
