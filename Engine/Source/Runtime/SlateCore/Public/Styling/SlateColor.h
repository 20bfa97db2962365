#pragma once

#include "CoreMinimal.h"
#include "Math/Color.h"

/** A colour given outright, or "whatever the foreground colour is" where the widget is painted. */
struct FSlateColor
{
	FSlateColor() = default;
	FSlateColor(const FLinearColor& InColor)
		: SpecifiedColor(InColor), ColorUseRule(ESlateColorStylingMode::UseColor_Specified)
	{
	}

	static FSlateColor UseForeground() { return FSlateColor(ESlateColorStylingMode::UseColor_Foreground); }
	static FSlateColor UseSubduedForeground()
	{
		return FSlateColor(ESlateColorStylingMode::UseColor_Foreground_Subdued);
	}

	bool IsColorSpecified() const { return ColorUseRule == ESlateColorStylingMode::UseColor_Specified; }
	/** The given colour; white for a colour that follows the foreground. */
	const FLinearColor& GetSpecifiedColor() const { return SpecifiedColor; }

	bool operator==(const FSlateColor& Other) const
	{
		return ColorUseRule == Other.ColorUseRule && SpecifiedColor == Other.SpecifiedColor;
	}
	bool operator!=(const FSlateColor& Other) const { return !(*this == Other); }

private:
	enum class ESlateColorStylingMode : uint8
	{
		UseColor_Specified,
		UseColor_Foreground,
		UseColor_Foreground_Subdued,
	};

	explicit FSlateColor(ESlateColorStylingMode InRule) : ColorUseRule(InRule) {}

	FLinearColor SpecifiedColor = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
	ESlateColorStylingMode ColorUseRule = ESlateColorStylingMode::UseColor_Foreground;
};
