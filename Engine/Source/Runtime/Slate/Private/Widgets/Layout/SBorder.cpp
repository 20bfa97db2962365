/*
 * Copies the declared arguments into the border and its single child slot, looking up a default
 * brush when none was given.
 */
#include "Widgets/Layout/SBorder.h"

#include "Styling/CoreStyle.h"
#include "Styling/ISlateStyle.h"

void SBorder::Construct(const FArguments& InArgs)
{
	// A brush explicitly set to null counts as set and is kept.
	BorderImage = InArgs._BorderImage.IsSet()
		? InArgs._BorderImage
		: TAttribute<const FSlateBrush*>(FCoreStyle::Get().GetBrush(FName(TEXT("Border"))));
	BorderBackgroundColor = InArgs._BorderBackgroundColor;
	ColorAndOpacity = InArgs._ColorAndOpacity;
	ForegroundColor = InArgs._ForegroundColor;
	ChildSlot.HAlign(InArgs._HAlign).VAlign(InArgs._VAlign).Padding(InArgs._Padding)[InArgs._Content.Widget];
}
