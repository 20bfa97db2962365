#pragma once

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"
#include "Layout/Margin.h"
#include "Math/Vector2D.h"
#include "Styling/SlateBrush.h"
#include "Styling/SlateColor.h"
#include "Styling/SlateWidgetStyle.h"

/** A named set of brushes, colours, fonts and widget styles. */
class SLATECORE_API ISlateStyle
{
public:
	virtual ~ISlateStyle() = default;

	virtual const FName& GetStyleSetName() const = 0;

	/** The brush of that name; a missing name is logged and gives the default brush. */
	virtual const FSlateBrush* GetBrush(const FName PropertyName, const ANSICHAR* Specifier = nullptr) const = 0;
	/** The brush of that name, or DefaultBrush (the "no brush" brush unless given) without a warning. */
	virtual const FSlateBrush* GetOptionalBrush(const FName PropertyName, const ANSICHAR* Specifier = nullptr,
		const FSlateBrush* const DefaultBrush = GetNoBrush()) const = 0;
	virtual const FSlateBrush* GetDefaultBrush() const = 0;
	virtual const FLinearColor& GetColor(const FName PropertyName, const ANSICHAR* Specifier = nullptr) const = 0;
	virtual const FSlateColor GetSlateColor(const FName PropertyName, const ANSICHAR* Specifier = nullptr) const = 0;
	virtual const FSlateFontInfo GetFontStyle(const FName PropertyName, const ANSICHAR* Specifier = nullptr) const = 0;
	virtual const FMargin& GetMargin(const FName PropertyName, const ANSICHAR* Specifier = nullptr) const = 0;
	virtual float GetFloat(const FName PropertyName, const ANSICHAR* Specifier = nullptr) const = 0;
	virtual FVector2D GetVector(const FName PropertyName, const ANSICHAR* Specifier = nullptr) const = 0;

	static const FSlateBrush* GetNoBrush();

	/** The widget style of that name; a missing one is logged and gives the type's default style. */
	template <typename WidgetStyleType>
	const WidgetStyleType& GetWidgetStyle(FName PropertyName, const ANSICHAR* Specifier = nullptr) const
	{
		const FSlateWidgetStyle* Found =
			GetWidgetStyleInternal(WidgetStyleType::TypeName, Join(PropertyName, Specifier), true);
		return Found ? *static_cast<const WidgetStyleType*>(Found) : WidgetStyleType::GetDefault();
	}

	template <typename WidgetStyleType>
	bool HasWidgetStyle(FName PropertyName, const ANSICHAR* Specifier = nullptr) const
	{
		return GetWidgetStyleInternal(WidgetStyleType::TypeName, Join(PropertyName, Specifier), false) != nullptr;
	}

protected:
	virtual const FSlateWidgetStyle* GetWidgetStyleInternal(const FName DesiredTypeName, const FName StyleName,
		bool bWarnIfNotFound) const = 0;

	static FName Join(FName First, const ANSICHAR* Second);
};
