/*
 * Builds a button on top of SBorder and leaves padding and tint to it: the content padding is the
 * border's slot padding, and the button colour is the border's background colour. The button
 * itself adds a style pointer, the click and hover delegates, and the pressed and hovered flags.
 * Handlers given at construction can be replaced later through the setters.
 */
#pragma once

#include "CoreMinimal.h"
#include "Input/Reply.h"
#include "Styling/SlateTypes.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/Layout/SBorder.h"

/** A clickable button with content or a text of its own. */
class SLATE_API SButton : public SBorder
{
public:
	/* The default padding is 4 on the left and right and 2 at the top and bottom. */
	SLATE_BEGIN_ARGS(SButton)
		: _HAlign(HAlign_Fill)
		, _VAlign(VAlign_Fill)
		, _ContentPadding(FMargin(4.0f, 2.0f))
		, _ClickMethod(EButtonClickMethod::DownAndUp)
		, _ButtonColorAndOpacity(FLinearColor(1.0f, 1.0f, 1.0f, 1.0f))
		, _ForegroundColor(FSlateColor::UseForeground())
		, _IsFocusable(true)
		{
		}
		SLATE_DEFAULT_SLOT(FArguments, Content)
		SLATE_STYLE_ARGUMENT(FButtonStyle, ButtonStyle)
		SLATE_STYLE_ARGUMENT(FTextBlockStyle, TextStyle)
		SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
		SLATE_ARGUMENT(EVerticalAlignment, VAlign)
		SLATE_ATTRIBUTE(FMargin, ContentPadding)
		SLATE_ATTRIBUTE(FText, Text)
		SLATE_EVENT(FOnClicked, OnClicked)
		SLATE_EVENT(FSimpleDelegate, OnPressed)
		SLATE_EVENT(FSimpleDelegate, OnReleased)
		SLATE_EVENT(FSimpleDelegate, OnHovered)
		SLATE_EVENT(FSimpleDelegate, OnUnhovered)
		SLATE_ARGUMENT(EButtonClickMethod, ClickMethod)
		SLATE_ATTRIBUTE(FVector2D, DesiredSizeScale)
		SLATE_ATTRIBUTE(FSlateColor, ButtonColorAndOpacity)
		SLATE_ATTRIBUTE(FSlateColor, ForegroundColor)
		SLATE_ARGUMENT(bool, IsFocusable)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	/* A delegate holds one binding, so this replaces the earlier click handler instead of adding a
	   second. */
	void SetOnClicked(FOnClicked InOnClicked) { OnClicked = MoveTemp(InOnClicked); }
	void SetOnHovered(FSimpleDelegate InOnHovered) { OnHovered = MoveTemp(InOnHovered); }
	void SetOnUnhovered(FSimpleDelegate InOnUnhovered) { OnUnhovered = MoveTemp(InOnUnhovered); }
	/* Goes straight to the border's child slot; a bound attribute stays bound there. */
	void SetContentPadding(TAttribute<FMargin> InContentPadding) { SetPadding(MoveTemp(InContentPadding)); }
	void SetButtonStyle(const FButtonStyle* InButtonStyle);
	void SetButtonColorAndOpacity(TAttribute<FSlateColor> InColorAndOpacity)
	{
		SetBorderBackgroundColor(MoveTemp(InColorAndOpacity));
	}

	bool IsPressed() const { return bIsPressed; }
	bool IsHovered() const { return bIsHovered; }

	/** Delivers a click as the mouse would: pressed, released, clicked. */
	FReply SimulateClick();
	/** Stand-in: the pointer entering (true) or leaving (false) the button. */
	void SimulateHover(bool bHovered);

	/** Stand-in: the style and tint as they read now. */
	const FButtonStyle& GetButtonStyle() const { return *Style; }
	/* Reads the border's value, so a colour set through SetBorderBackgroundColor shows up here
	   too. */
	FSlateColor GetButtonColorAndOpacity() const { return GetBorderBackgroundColor(); }

private:
	/* Not owned: the style object must outlive the button. GetButtonStyle dereferences this
	   pointer, so it must be non-null before that call. */
	const FButtonStyle* Style = nullptr;
	FOnClicked OnClicked;
	FSimpleDelegate OnPressed;
	FSimpleDelegate OnReleased;
	FSimpleDelegate OnHovered;
	FSimpleDelegate OnUnhovered;
	bool bIsPressed = false;
	bool bIsHovered = false;
};
