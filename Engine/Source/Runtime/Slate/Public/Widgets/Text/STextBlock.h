/*
 * Holds a text and its display settings, nearly all as attributes that are evaluated when read, so
 * bound values are followed without calling a setter. Font and colour have two levels: the block's
 * own attribute wins if it is set, otherwise the value comes from the stored text style. The other
 * settings have no such fallback and are returned as they stand.
 */
#pragma once

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"
#include "Math/Vector2D.h"
#include "Styling/SlateColor.h"
#include "Styling/SlateTypes.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SLeafWidget.h"

/** A piece of text. Font and colour fall back to the text style when not given. */
class SLATE_API STextBlock : public SLeafWidget
{
public:
	/* Font and ColorAndOpacity are left out of the defaults on purpose of the lookup in the
	   getters: giving them a value here would make them count as set and hide the text style in
	   every block. */
	SLATE_BEGIN_ARGS(STextBlock)
		: _WrapTextAt(0.0f)
		, _AutoWrapText(false)
		, _Justification(ETextJustify::Left)
		, _MinDesiredWidth(0.0f)
		, _SimpleTextMode(false)
		{
		}
		SLATE_ATTRIBUTE(FText, Text)
		SLATE_STYLE_ARGUMENT(FTextBlockStyle, TextStyle)
		SLATE_ATTRIBUTE(FSlateFontInfo, Font)
		SLATE_ATTRIBUTE(FSlateColor, ColorAndOpacity)
		SLATE_ATTRIBUTE(FVector2D, ShadowOffset)
		SLATE_ATTRIBUTE(FLinearColor, ShadowColorAndOpacity)
		SLATE_ATTRIBUTE(FText, HighlightText)
		SLATE_ATTRIBUTE(float, WrapTextAt)
		SLATE_ATTRIBUTE(bool, AutoWrapText)
		SLATE_ATTRIBUTE(FMargin, Margin)
		SLATE_ATTRIBUTE(ETextJustify::Type, Justification)
		SLATE_ATTRIBUTE(float, MinDesiredWidth)
		SLATE_ARGUMENT(TOptional<ETextOverflowPolicy>, OverflowPolicy)
		SLATE_ARGUMENT(bool, SimpleTextMode)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	/* The reference points into BoundText, so it must not outlive the block, and a later SetText
	   or a new evaluation of a binding can change what it shows. Copy the FText to keep it. */
	const FText& GetText() const { return BoundText.Get(); }
	void SetText(TAttribute<FText> InText) { BoundText = MoveTemp(InText); }
	void SetHighlightText(TAttribute<FText> InText) { HighlightText = MoveTemp(InText); }
	void SetFont(const TAttribute<FSlateFontInfo>& InFont) { Font = InFont; }
	void SetColorAndOpacity(const TAttribute<FSlateColor>& InColorAndOpacity) { ColorAndOpacity = InColorAndOpacity; }
	void SetTextStyle(const FTextBlockStyle* InTextStyle);
	void SetWrapTextAt(const TAttribute<float>& InWrapTextAt) { WrapTextAt = InWrapTextAt; }
	void SetAutoWrapText(const TAttribute<bool>& InAutoWrapText) { AutoWrapText = InAutoWrapText; }
	void SetJustification(const TAttribute<ETextJustify::Type>& InJustification) { Justification = InJustification; }
	void SetMinDesiredWidth(const TAttribute<float>& InMinDesiredWidth) { MinDesiredWidth = InMinDesiredWidth; }
	void SetOverflowPolicy(TOptional<ETextOverflowPolicy> InOverflowPolicy) { OverflowPolicy = InOverflowPolicy; }

	/** Stand-in: what the text block shows now. */
	FSlateFontInfo GetFont() const { return Font.IsSet() ? Font.Get() : TextStyle.Font; }
	/* IsSet is true for a fixed value as well as for a binding, so either one hides the style's
	   colour. Assigning an empty attribute through SetColorAndOpacity brings the style's colour
	   back. */
	FSlateColor GetColorAndOpacity() const
	{
		return ColorAndOpacity.IsSet() ? ColorAndOpacity.Get() : TextStyle.ColorAndOpacity;
	}
	FText GetHighlightText() const { return HighlightText.Get(); }
	bool GetAutoWrapText() const { return AutoWrapText.Get(); }
	float GetWrapTextAt() const { return WrapTextAt.Get(); }
	ETextJustify::Type GetJustification() const { return Justification.Get(); }
	float GetMinDesiredWidth() const { return MinDesiredWidth.Get(); }
	TOptional<ETextOverflowPolicy> GetOverflowPolicy() const { return OverflowPolicy; }

private:
	TAttribute<FText> BoundText;
	/* Held by value, so reading the fallback does not depend on a style pointer staying valid. */
	FTextBlockStyle TextStyle;
	TAttribute<FSlateFontInfo> Font;
	TAttribute<FSlateColor> ColorAndOpacity;
	TAttribute<FText> HighlightText;
	TAttribute<float> WrapTextAt;
	TAttribute<bool> AutoWrapText;
	TAttribute<ETextJustify::Type> Justification;
	TAttribute<float> MinDesiredWidth;
	/* Unset when the block was given no policy of its own. */
	TOptional<ETextOverflowPolicy> OverflowPolicy;
};
