#include "Widgets/Input/SButton.h"

#include "Styling/CoreStyle.h"
#include "Styling/ISlateStyle.h"
#include "Widgets/Text/STextBlock.h"

void SButton::Construct(const FArguments& InArgs)
{
	OnClicked = InArgs._OnClicked;
	OnPressed = InArgs._OnPressed;
	OnReleased = InArgs._OnReleased;
	OnHovered = InArgs._OnHovered;
	OnUnhovered = InArgs._OnUnhovered;
	SetButtonStyle(InArgs._ButtonStyle);

	// A button given a text shows it in a text block of its own; otherwise it shows its content.
	// clang-format off
	const TSharedRef<SWidget> Content = InArgs._Text.IsSet()
		? StaticCastSharedRef<SWidget>(SNew(STextBlock).Text(InArgs._Text).TextStyle(InArgs._TextStyle))
		: InArgs._Content.Widget;
	// clang-format on

	SBorder::Construct(SBorder::FArguments()
			.HAlign(InArgs._HAlign)
			.VAlign(InArgs._VAlign)
			.Padding(InArgs._ContentPadding)
			.BorderImage(&Style->Normal)
			.BorderBackgroundColor(InArgs._ButtonColorAndOpacity)
			.ForegroundColor(InArgs._ForegroundColor)[Content]);
}

void SButton::SetButtonStyle(const FButtonStyle* InButtonStyle)
{
	Style = InButtonStyle ? InButtonStyle : &FCoreStyle::Get().GetWidgetStyle<FButtonStyle>(FName(TEXT("Button")));
	SetBorderImage(&Style->Normal);
}

FReply SButton::SimulateClick()
{
	// Hold this button for the whole click: the handler may remove it from its panel.
	const TSharedRef<SWidget> KeepAlive = AsShared();
	bIsPressed = true;
	OnPressed.ExecuteIfBound();
	bIsPressed = false;
	OnReleased.ExecuteIfBound();
	return OnClicked.IsBound() ? OnClicked.Execute() : FReply::Unhandled();
}

void SButton::SimulateHover(bool bHovered)
{
	if (bIsHovered == bHovered)
	{
		return;
	}
	bIsHovered = bHovered;
	(bHovered ? OnHovered : OnUnhovered).ExecuteIfBound();
}
