/*
 * Copies the text and layout arguments into the widget, with the style resolved by SetTextStyle.
 */
#include "Widgets/Text/STextBlock.h"

#include "Styling/CoreStyle.h"
#include "Styling/ISlateStyle.h"

void STextBlock::Construct(const FArguments& InArgs)
{
	BoundText = InArgs._Text;
	SetTextStyle(InArgs._TextStyle);
	Font = InArgs._Font;
	ColorAndOpacity = InArgs._ColorAndOpacity;
	HighlightText = InArgs._HighlightText;
	WrapTextAt = InArgs._WrapTextAt;
	AutoWrapText = InArgs._AutoWrapText;
	Justification = InArgs._Justification;
	MinDesiredWidth = InArgs._MinDesiredWidth;
	OverflowPolicy = InArgs._OverflowPolicy;
}

void STextBlock::SetTextStyle(const FTextBlockStyle* InTextStyle)
{
	// The style is copied, so InTextStyle need not outlive this call; null selects the core
	// style's "NormalText".
	TextStyle =
		InTextStyle ? *InTextStyle : FCoreStyle::Get().GetWidgetStyle<FTextBlockStyle>(FName(TEXT("NormalText")));
}
