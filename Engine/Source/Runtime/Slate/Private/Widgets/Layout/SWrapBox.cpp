/*
 * Stores the wrapping settings and hands the declared slots to the child list.
 */
#include "Widgets/Layout/SWrapBox.h"

SWrapBox::SWrapBox() : Children(this)
{
}

void SWrapBox::Construct(const FArguments& InArgs)
{
	PreferredSize = InArgs._PreferredSize;
	bUseAllottedSize = InArgs._UseAllottedSize;
	Children.AddSlots(InArgs._Slots);
}
