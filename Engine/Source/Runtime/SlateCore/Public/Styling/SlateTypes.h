/*
 * Defines check box states and the style records for buttons and text blocks. A record is filled
 * by chained setters, stored in a style set and later found by its name together with its
 * TypeName. When that lookup fails, ISlateStyle::GetWidgetStyle falls back on the record's
 * GetDefault().
 */
#pragma once

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"
#include "Layout/Margin.h"
#include "Styling/SlateBrush.h"
#include "Styling/SlateColor.h"
#include "Styling/SlateWidgetStyle.h"

enum class ECheckBoxState : uint8
{
	Unchecked,
	Checked,
	Undetermined,
};

DECLARE_DELEGATE_OneParam(FOnCheckStateChanged, ECheckBoxState);

namespace ESlateCheckBoxType
{
	enum Type
	{
		CheckBox,
		ToggleButton,
	};
}

/** How a button looks in each of its states. */
struct SLATECORE_API FButtonStyle : public FSlateWidgetStyle
{
	static const FName TypeName;
	virtual const FName GetTypeName() const override { return TypeName; }
	static const FButtonStyle& GetDefault();

	/* Copies the FSlateBrush part of the argument, so a brush of a derived type may be passed and
	   need not outlive the call. */
	FButtonStyle& SetNormal(const FSlateBrush& InNormal)
	{
		Normal = InNormal;
		return *this;
	}
	FButtonStyle& SetHovered(const FSlateBrush& InHovered)
	{
		Hovered = InHovered;
		return *this;
	}
	FButtonStyle& SetPressed(const FSlateBrush& InPressed)
	{
		Pressed = InPressed;
		return *this;
	}
	FButtonStyle& SetNormalPadding(const FMargin& InPadding)
	{
		NormalPadding = InPadding;
		return *this;
	}
	FButtonStyle& SetPressedPadding(const FMargin& InPadding)
	{
		PressedPadding = InPadding;
		return *this;
	}

	FSlateBrush Normal;
	FSlateBrush Hovered;
	FSlateBrush Pressed;
	/* Has no chained setter; assign it directly, or it stays a default white image brush. */
	FSlateBrush Disabled;
	FMargin NormalPadding;
	FMargin PressedPadding;
};

/** How a text block looks: font and colour. */
struct SLATECORE_API FTextBlockStyle : public FSlateWidgetStyle
{
	static const FName TypeName;
	virtual const FName GetTypeName() const override { return TypeName; }
	static const FTextBlockStyle& GetDefault();

	FTextBlockStyle& SetFont(const FSlateFontInfo& InFont)
	{
		Font = InFont;
		return *this;
	}
	FTextBlockStyle& SetColorAndOpacity(const FSlateColor& InColorAndOpacity)
	{
		ColorAndOpacity = InColorAndOpacity;
		return *this;
	}

	FSlateFontInfo Font;
	/* Follows the foreground colour until set, since that is the default rule of FSlateColor. */
	FSlateColor ColorAndOpacity;
};
