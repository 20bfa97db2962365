/*
 * Converts 128-bit GUIDs to and from text and generates random ones. A GUID is treated as one
 * unsigned 128-bit number with A in the top 32 bits and D in the lowest. The short and base-36
 * forms encode that number, while the hexadecimal forms are printed by ToString and read back by
 * using ToString's own output as a template. Parse tries the forms in turn through ParseExact, and
 * the readers write OutGuid only on success. The only state is one random generator per thread, so
 * generating needs no lock.
 */
#include "Misc/Guid.h"

#include <random>

namespace
{
	using uint128 = unsigned __int128;

	// A character's position is its six-bit value, so reordering the letters would change the
	// meaning of texts already written. Upper and lower case are different digits here, which is
	// why ParseShort matches case.
	const char ShortAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
	const char Base36Alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
	// 36^24 is below 2^128 and 36^25 is above it, so 25 digits are the fewest that hold every
	// value.
	constexpr int32 Base36Length = 25;
	constexpr int32 ShortLength = 22;

	uint128 ToUint128(const FGuid& Guid)
	{
		return (static_cast<uint128>(Guid.A) << 96) | (static_cast<uint128>(Guid.B) << 64)
			| (static_cast<uint128>(Guid.C) << 32) | Guid.D;
	}

	FGuid FromUint128(uint128 Value)
	{
		// Each cast keeps the low 32 bits of the shifted value, so no masks are needed.
		return FGuid(static_cast<uint32>(Value >> 96), static_cast<uint32>(Value >> 64),
			static_cast<uint32>(Value >> 32), static_cast<uint32>(Value));
	}

	int32 HexValue(TCHAR Char)
	{
		if (Char >= TEXT('0') && Char <= TEXT('9'))
		{
			return Char - TEXT('0');
		}
		if (Char >= TEXT('a') && Char <= TEXT('f'))
		{
			return Char - TEXT('a') + 10;
		}
		if (Char >= TEXT('A') && Char <= TEXT('F'))
		{
			return Char - TEXT('A') + 10;
		}
		return -1;
	}

	// Returns the digit value of Char, or -1 when the alphabet lacks it; callers must test for
	// that before using the result.
	int32 AlphabetIndex(const char* Alphabet, int32 Size, TCHAR Char, bool bIgnoreCase)
	{
		for (int32 Index = 0; Index < Size; ++Index)
		{
			const TCHAR Letter = static_cast<TCHAR>(Alphabet[Index]);
			if (Letter == Char || (bIgnoreCase && FChar::ToUpper(Letter) == FChar::ToUpper(Char)))
			{
				return Index;
			}
		}
		return -1;
	}

	FString ToShort(const FGuid& Guid)
	{
		// 128 bits are 21 full sextets and 2 bits; the last character carries those 2 bits on the high side.
		const uint128 Value = ToUint128(Guid);
		FString Result;
		for (int32 Index = 0; Index < ShortLength; ++Index)
		{
			// Shift runs from 122 at index 0 down to 2 at index 20, then becomes -4 at index 21.
			// There the value is moved left instead: final bits 11 become 110000, which is 48 and
			// prints as 'w'.
			const int32 Shift = 128 - 6 * (Index + 1);
			const uint32 Sextet =
				Shift >= 0 ? static_cast<uint32>(Value >> Shift) & 63 : static_cast<uint32>(Value << -Shift) & 63;
			Result.AppendChar(static_cast<TCHAR>(ShortAlphabet[Sextet]));
		}
		return Result;
	}

	bool ParseShort(const FString& Text, FGuid& OutGuid)
	{
		if (Text.Len() != ShortLength)
		{
			return false;
		}
		uint128 Value = 0;
		for (int32 Index = 0; Index < ShortLength; ++Index)
		{
			const int32 Sextet = AlphabetIndex(ShortAlphabet, 64, Text[Index], false);
			if (Sextet < 0)
			{
				return false;
			}
			const int32 Shift = 128 - 6 * (Index + 1);
			// The last character may only carry the two bits that are left.
			if (Shift < 0 && (Sextet & ((1 << -Shift) - 1)) != 0)
			{
				return false;
			}
			// The last character is moved back by the same distance: 'w' is 48, and 48 >> 4
			// restores the final bits 11.
			Value |= Shift >= 0 ? static_cast<uint128>(Sextet) << Shift : static_cast<uint128>(Sextet) >> -Shift;
		}
		OutGuid = FromUint128(Value);
		return true;
	}

	FString ToBase36(const FGuid& Guid)
	{
		uint128 Value = ToUint128(Guid);
		// Filling with zeros first lets the loop stop as soon as the value runs out and still
		// keeps the fixed length. The value 37 gives 23 zeros followed by "11".
		FString Result = FString::ChrN(Base36Length, TEXT('0'));
		for (int32 Index = Base36Length - 1; Index >= 0 && Value != 0; --Index)
		{
			Result[Index] = static_cast<TCHAR>(Base36Alphabet[static_cast<int32>(Value % 36)]);
			Value /= 36;
		}
		return Result;
	}

	bool ParseBase36(const FString& Text, FGuid& OutGuid)
	{
		if (Text.Len() != Base36Length)
		{
			return false;
		}
		uint128 Value = 0;
		for (const TCHAR Char : Text)
		{
			const int32 Digit = AlphabetIndex(Base36Alphabet, 36, Char, true);
			// Tests for overflow before multiplying, since unsigned arithmetic would wrap
			// silently. With an 8-bit maximum of 255 and digit 10 the limit would be 6: 6 * 36 +
			// 10 = 226 fits, 7 * 36 + 10 = 262 does not. For an unknown character the limit is
			// meaningless, but the Digit < 0 test comes first.
			const uint128 Limit = (~static_cast<uint128>(0) - Digit) / 36;
			if (Digit < 0 || Value > Limit)
			{
				return false;
			}
			Value = Value * 36 + Digit;
		}
		OutGuid = FromUint128(Value);
		return true;
	}

	// Reads a hexadecimal form by its layout: the form of the all-ones GUID, where each F is a digit of the value.
	bool ParseHexLayout(const FString& Text, EGuidFormats Format, FGuid& OutGuid)
	{
		const FString Layout = FGuid(~0u, ~0u, ~0u, ~0u).ToString(Format);
		if (Text.Len() != Layout.Len())
		{
			return false;
		}
		uint128 Value = 0;
		for (int32 Index = 0; Index < Layout.Len(); ++Index)
		{
			// Everything else in the layout is literal punctuation, including the 0 and x of a
			// "0x" prefix. This works only because no form prints an F of its own.
			const bool bDigit = Layout[Index] == TEXT('F') || Layout[Index] == TEXT('f');
			if (!bDigit)
			{
				if (FChar::ToLower(Text[Index]) != FChar::ToLower(Layout[Index]))
				{
					return false;
				}
				continue;
			}
			const int32 Digit = HexValue(Text[Index]);
			if (Digit < 0)
			{
				return false;
			}
			// Every layout holds exactly 32 digits, so the shifts fill the 128 bits and push
			// nothing out.
			Value = (Value << 4) | static_cast<uint128>(Digit);
		}
		OutGuid = FromUint128(Value);
		return true;
	}

	std::mt19937_64& ThreadGenerator()
	{
		// Seeded once per thread, on first use, with eight words from the random device. The
		// generator changes with each draw and has no locking, so threads must not share one.
		thread_local std::mt19937_64 Generator = []()
		{
			std::random_device Device;
			std::seed_seq Seed{Device(), Device(), Device(), Device(), Device(), Device(), Device(), Device()};
			return std::mt19937_64(Seed);
		}();
		return Generator;
	}
}

FGuid::FGuid(const FString& InGuidStr)
{
	if (!Parse(InGuidStr, *this))
	{
		Invalidate();
	}
}

FGuid FGuid::NewGuid()
{
	std::mt19937_64& Generator = ThreadGenerator();
	FGuid Result;
	// A default-constructed GUID has to be invalid for the loop to start. The loop also draws
	// again if the random bits happen to form an invalid GUID.
	while (!Result.IsValid())
	{
		const uint64 High = Generator();
		const uint64 Low = Generator();
		Result = FGuid(static_cast<uint32>(High >> 32), static_cast<uint32>(High), static_cast<uint32>(Low >> 32),
			static_cast<uint32>(Low));
	}
	return Result;
}

FString FGuid::ToString(EGuidFormats Format) const
{
	switch (Format)
	{
	case EGuidFormats::DigitsLower:
		return FString::Printf(TEXT("%08x%08x%08x%08x"), A, B, C, D);
	case EGuidFormats::DigitsWithHyphens:
		// B and C are split into 16-bit halves to get groups of 8-4-4-4-12 digits: B = 0x12345678
		// prints as "1234-5678".
		return FString::Printf(TEXT("%08X-%04X-%04X-%04X-%04X%08X"), A, B >> 16, B & 0xFFFF, C >> 16, C & 0xFFFF, D);
	case EGuidFormats::DigitsWithHyphensLower:
		return FString::Printf(TEXT("%08x-%04x-%04x-%04x-%04x%08x"), A, B >> 16, B & 0xFFFF, C >> 16, C & 0xFFFF, D);
	case EGuidFormats::DigitsWithHyphensInBraces:
		return TEXT("{") + ToString(EGuidFormats::DigitsWithHyphens) + TEXT("}");
	case EGuidFormats::DigitsWithHyphensInParentheses:
		return TEXT("(") + ToString(EGuidFormats::DigitsWithHyphens) + TEXT(")");
	case EGuidFormats::HexValuesInBraces:
		return FString::Printf(TEXT("{0x%08X,0x%04X,0x%04X,{0x%02X,0x%02X,0x%02X,0x%02X,0x%02X,0x%02X,0x%02X,0x%02X}}"),
			A, B >> 16, B & 0xFFFF, C >> 24, (C >> 16) & 0xFF, (C >> 8) & 0xFF, C & 0xFF, D >> 24, (D >> 16) & 0xFF,
			(D >> 8) & 0xFF, D & 0xFF);
	case EGuidFormats::UniqueObjectGuid:
		return FString::Printf(TEXT("%08X-%08X-%08X-%08X"), A, B, C, D);
	case EGuidFormats::Short:
		return ToShort(*this);
	case EGuidFormats::Base36Encoded:
		return ToBase36(*this);
	case EGuidFormats::Digits:
	// A format value outside the listed ones prints as plain digits.
	default:
		return FString::Printf(TEXT("%08X%08X%08X%08X"), A, B, C, D);
	}
}

bool FGuid::ParseExact(const FString& GuidString, EGuidFormats Format, FGuid& OutGuid)
{
	switch (Format)
	{
	case EGuidFormats::Short:
		return ParseShort(GuidString, OutGuid);
	case EGuidFormats::Base36Encoded:
		return ParseBase36(GuidString, OutGuid);
	default:
		return ParseHexLayout(GuidString, Format, OutGuid);
	}
}

bool FGuid::Parse(const FString& GuidString, FGuid& OutGuid)
{
	// The forms differ in length or punctuation, so at most one of them reads a given text.
	const EGuidFormats Formats[] = {EGuidFormats::Digits, EGuidFormats::DigitsWithHyphens,
		EGuidFormats::DigitsWithHyphensInBraces, EGuidFormats::DigitsWithHyphensInParentheses,
		EGuidFormats::HexValuesInBraces, EGuidFormats::UniqueObjectGuid, EGuidFormats::Short,
		EGuidFormats::Base36Encoded};
	// The lowercase forms need no entry, because the hexadecimal reader accepts either case.
	for (const EGuidFormats Format : Formats)
	{
		if (ParseExact(GuidString, Format, OutGuid))
		{
			return true;
		}
	}
	return false;
}

uint32& FGuid::operator[](int32 Index)
{
	check(Index >= 0 && Index < 4);
	return Index == 0 ? A : Index == 1 ? B : Index == 2 ? C : D;
}

const uint32& FGuid::operator[](int32 Index) const
{
	// Casting const away is harmless because the other overload only picks a reference and writes
	// nothing.
	return const_cast<FGuid&>(*this)[Index];
}
