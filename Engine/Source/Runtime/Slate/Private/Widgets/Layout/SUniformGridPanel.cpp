/*
 * Ties the child list to the panel, then fills it from the declared slots.
 */
#include "Widgets/Layout/SUniformGridPanel.h"

SUniformGridPanel::SUniformGridPanel() : Children(this)
{
}

void SUniformGridPanel::Construct(const FArguments& InArgs)
{
	SlotPadding = InArgs._SlotPadding;
	Children.AddSlots(InArgs._Slots);
}
