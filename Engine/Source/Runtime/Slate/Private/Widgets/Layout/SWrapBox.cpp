#include "Widgets/Layout/SWrapBox.h"

SWrapBox::SWrapBox()
	: Children(this)
{
}

void SWrapBox::Construct(const FArguments& InArgs)
{
	PreferredSize = InArgs._PreferredSize;
	InnerSlotPadding = InArgs._InnerSlotPadding;
	bUseAllottedSize = InArgs._UseAllottedSize;
	Orientation = InArgs._Orientation;
	Children.AddSlots(InArgs._Slots);
}
