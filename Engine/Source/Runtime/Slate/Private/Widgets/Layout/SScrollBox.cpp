/*
 * Takes over the declared slots and records scroll requests without moving anything.
 */
#include "Widgets/Layout/SScrollBox.h"

SScrollBox::SScrollBox() : Children(this)
{
}

void SScrollBox::Construct(const FArguments& InArgs)
{
	Orientation = InArgs._Orientation;
	Children.AddSlots(InArgs._Slots);
}

void SScrollBox::ScrollDescendantIntoView(const TSharedPtr<SWidget>& WidgetToFind, bool InAnimateScroll,
	EDescendantScrollDestination InDestination, float Padding)
{
	// A null widget is recorded too and still raises the count.
	LastScrolledIntoView = WidgetToFind;
	LastScrollDestination = InDestination;
	++ScrollIntoViewCount;
}
