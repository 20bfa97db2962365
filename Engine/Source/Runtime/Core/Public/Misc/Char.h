/*
 * Classifies and converts single characters by comparing their codes with fixed values, without
 * locale or state, so the functions can also run at compile time.
 */
#pragma once

#include "HAL/Platform.h"

// Character classification as the engine does it: ASCII rules, everything else is neither letter nor digit.
template <typename CharType>
struct TChar
{
	static constexpr bool IsUpper(CharType C) { return C >= 'A' && C <= 'Z'; }
	static constexpr bool IsLower(CharType C) { return C >= 'a' && C <= 'z'; }
	static constexpr bool IsAlpha(CharType C) { return IsUpper(C) || IsLower(C); }
	static constexpr bool IsDigit(CharType C) { return C >= '0' && C <= '9'; }
	static constexpr bool IsAlnum(CharType C) { return IsAlpha(C) || IsDigit(C); }
	static constexpr bool IsHexDigit(CharType C)
	{
		return IsDigit(C) || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F');
	}
	static constexpr bool IsOctDigit(CharType C) { return C >= '0' && C <= '7'; }
	static constexpr bool IsPunct(CharType C)
	{
		// The four ASCII runs around the digits and letters; space (32) and DEL (127) stay out.
		return (C >= 33 && C <= 47) || (C >= 58 && C <= 64) || (C >= 91 && C <= 96) || (C >= 123 && C <= 126);
	}
	static constexpr bool IsWhitespace(CharType C)
	{
		return C == ' ' || C == '\t' || C == '\n' || C == '\r' || C == '\v' || C == '\f'
			|| static_cast<uint32>(C) == 0x3000u || static_cast<uint32>(C) == 0xA0u;
	}
	static constexpr bool IsLinebreak(CharType C) { return C == '\n' || C == '\r' || C == '\v' || C == '\f'; }
	// The cast makes a negative char a large value, so codes above 127 count as printable in a
	// signed 8-bit type too.
	static constexpr bool IsPrint(CharType C) { return static_cast<uint32>(C) >= 32 && C != 127; }
	static constexpr CharType ToUpper(CharType C) { return IsLower(C) ? static_cast<CharType>(C - ('a' - 'A')) : C; }
	static constexpr CharType ToLower(CharType C) { return IsUpper(C) ? static_cast<CharType>(C + ('a' - 'A')) : C; }
	// Does not check its input: '7' gives 55 - 48 = 7, but 'A' gives 17, so test with IsDigit
	// first.
	static constexpr int32 ConvertCharDigitToInt(CharType C) { return static_cast<int32>(C) - '0'; }
};

typedef TChar<TCHAR> FChar;
typedef TChar<ANSICHAR> FCharAnsi;
typedef TChar<WIDECHAR> FCharWide;
