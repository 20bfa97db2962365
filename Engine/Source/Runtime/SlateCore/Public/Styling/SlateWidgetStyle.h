#pragma once

#include "CoreMinimal.h"

/** The base of the style records a style set holds for whole widgets (button styles, text styles). */
struct FSlateWidgetStyle
{
	virtual ~FSlateWidgetStyle() = default;
	virtual const FName GetTypeName() const = 0;
};
