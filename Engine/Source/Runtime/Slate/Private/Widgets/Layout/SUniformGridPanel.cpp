#include "Widgets/Layout/SUniformGridPanel.h"

SUniformGridPanel::SUniformGridPanel()
	: Children(this)
{
}

void SUniformGridPanel::Construct(const FArguments& InArgs)
{
	SlotPadding = InArgs._SlotPadding;
	MinDesiredSlotWidth = InArgs._MinDesiredSlotWidth;
	MinDesiredSlotHeight = InArgs._MinDesiredSlotHeight;
	Children.AddSlots(InArgs._Slots);
}
