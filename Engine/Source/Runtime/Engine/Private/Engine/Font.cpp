/*
 * Measures text with one fixed cell size derived from LegacyFontSize. The string queries all end
 * in the pointer overload of GetStringHeightAndWidth, which adds up GetCharSize widths line by
 * line.
 */
#include "Engine/Font.h"

namespace
{
	bool IsLineBreak(TCHAR Ch)
	{
		return Ch == TEXT('\n') || Ch == TEXT('\r');
	}
}

void UFont::GetCharSize(TCHAR InCh, float& Width, float& Height) const
{
	Height = GetMaxCharHeight();
	// Line breaks and the terminator have no width. Other characters take 0.6 of the font size,
	// rounded: size 12 gives 7.2, so 7.
	Width = IsLineBreak(InCh) || InCh == 0 ? 0.f : FMath::RoundToFloat(0.6f * float(LegacyFontSize));
}

int32 UFont::GetStringSize(const TCHAR* Text) const
{
	int32 Height = 0;
	int32 Width = 0;
	GetStringHeightAndWidth(Text, Height, Width);
	return Width;
}

int32 UFont::GetStringHeightSize(const TCHAR* Text) const
{
	int32 Height = 0;
	int32 Width = 0;
	GetStringHeightAndWidth(Text, Height, Width);
	return Height;
}

void UFont::GetStringHeightAndWidth(const FString& InString, int32& Height, int32& Width) const
{
	GetStringHeightAndWidth(*InString, Height, Width);
}

void UFont::GetStringHeightAndWidth(const TCHAR* Text, int32& Height, int32& Width) const
{
	Height = 0;
	Width = 0;
	if (!Text || !*Text)
	{
		return;
	}
	int32 NumLines = 1;
	float LineWidth = 0.f;
	float MaxLineWidth = 0.f;
	for (const TCHAR* Ch = Text; *Ch; ++Ch)
	{
		// Only a newline starts a new line; a carriage return merely adds zero width.
		if (*Ch == TEXT('\n'))
		{
			++NumLines;
			LineWidth = 0.f;
			continue;
		}
		float CharWidth = 0.f;
		float CharHeight = 0.f;
		GetCharSize(*Ch, CharWidth, CharHeight);
		LineWidth += CharWidth;
		MaxLineWidth = FMath::Max(MaxLineWidth, LineWidth);
	}
	Width = FMath::CeilToInt(MaxLineWidth);
	// At size 12, two characters, a newline and three more measure 21 wide and 24 high.
	Height = FMath::CeilToInt(GetMaxCharHeight()) * NumLines;
}

float UFont::GetMaxCharHeight() const
{
	return float(LegacyFontSize);
}
