#pragma once

#include "CoreMinimal.h"

/** A font: the typeface within the default font family ("Regular", "Bold", ...) and a size in points. */
struct FSlateFontInfo
{
	FSlateFontInfo() = default;
	FSlateFontInfo(FName InTypefaceFontName, float InSize) : TypefaceFontName(InTypefaceFontName), Size(InSize) {}

	bool operator==(const FSlateFontInfo& Other) const
	{
		return TypefaceFontName == Other.TypefaceFontName && Size == Other.Size && LetterSpacing == Other.LetterSpacing;
	}
	bool operator!=(const FSlateFontInfo& Other) const { return !(*this == Other); }

	FName TypefaceFontName;
	float Size = 24.0f;
	int32 LetterSpacing = 0;
};
