#pragma once

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"

class ISlateStyle;

/** The style every application starts with: default fonts, brushes, colours and widget styles. */
class SLATECORE_API FCoreStyle
{
public:
	static const ISlateStyle& Get();
	static FSlateFontInfo GetDefaultFontStyle(const FName InTypefaceFontName, const float InSize);
};
