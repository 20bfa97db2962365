/*
 * Gives callers static access to whichever style set Get() returns at the time of the call. The
 * lookups by property name hold no data of their own and pass name and specifier straight on, so a
 * result fetched before SetAppStyleSet does not follow a later change of style. Brushes come back
 * as pointers and colours, margins and widget styles as references, while fonts and slate colours
 * are returned by value.
 */
#pragma once

#include "CoreMinimal.h"
#include "Styling/ISlateStyle.h"

/** The application's style set. It starts as the core style; an application may install its own. */
class SLATECORE_API FAppStyle
{
public:
	static const ISlateStyle& Get();
	static const FName GetAppStyleSetName();
	static void SetAppStyleSetName(const FName& InName);
	static void SetAppStyleSet(const ISlateStyle& InStyle);

	static const FSlateBrush* GetBrush(const FName PropertyName, const ANSICHAR* Specifier = nullptr)
	{
		return Get().GetBrush(PropertyName, Specifier);
	}
	/* Pass nullptr as DefaultBrush to tell a missing brush from a present one; with the default
	   argument, a missing name yields the "no brush" brush instead. */
	static const FSlateBrush* GetOptionalBrush(const FName PropertyName, const ANSICHAR* Specifier = nullptr,
		const FSlateBrush* const DefaultBrush = ISlateStyle::GetNoBrush())
	{
		return Get().GetOptionalBrush(PropertyName, Specifier, DefaultBrush);
	}
	static const FSlateBrush* GetNoBrush() { return ISlateStyle::GetNoBrush(); }
	static const FLinearColor& GetColor(const FName PropertyName, const ANSICHAR* Specifier = nullptr)
	{
		return Get().GetColor(PropertyName, Specifier);
	}
	static const FSlateColor GetSlateColor(const FName PropertyName, const ANSICHAR* Specifier = nullptr)
	{
		return Get().GetSlateColor(PropertyName, Specifier);
	}
	static const FSlateFontInfo GetFontStyle(const FName PropertyName, const ANSICHAR* Specifier = nullptr)
	{
		return Get().GetFontStyle(PropertyName, Specifier);
	}
	static const FMargin& GetMargin(const FName PropertyName, const ANSICHAR* Specifier = nullptr)
	{
		return Get().GetMargin(PropertyName, Specifier);
	}
	static float GetFloat(const FName PropertyName, const ANSICHAR* Specifier = nullptr)
	{
		return Get().GetFloat(PropertyName, Specifier);
	}

	/* WidgetStyleType needs a static TypeName and a static GetDefault(), because the ISlateStyle
	   template uses both. */
	template <typename WidgetStyleType>
	static const WidgetStyleType& GetWidgetStyle(FName PropertyName, const ANSICHAR* Specifier = nullptr)
	{
		return Get().GetWidgetStyle<WidgetStyleType>(PropertyName, Specifier);
	}
};
