// Refused: cannot bind non-const lvalue reference of type .SHorizontalBox::FSlot&.
// AddSlot returns the slot's scoped arguments, not the panel's slot: the slot joins when they go.
#include "CoreMinimal.h"
#include "Widgets/SBoxPanel.h"

void AddLater(SHorizontalBox& Box)
{
	SHorizontalBox::FSlot& Slot = Box.AddSlot();
	Slot.AutoWidth();
}
