/*
 * Converts bytes to Base64 text and back, in a standard alphabet with padding or a URL-safe one
 * without. The string overloads turn their text into bytes and pass it to the byte versions.
 * Decoding is strict and builds its result aside, so the output argument changes only on success.
 */
#include "Misc/Base64.h"
#include "Containers/StringConv.h"

namespace
{
	const char* Alphabet(EBase64Mode Mode)
	{
		return Mode == EBase64Mode::UrlSafe ? "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"
											: "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
	}

	int32 SextetOf(TCHAR Char, EBase64Mode Mode)
	{
		const char* Letters = Alphabet(Mode);
		for (int32 Index = 0; Index < 64; ++Index)
		{
			if (static_cast<TCHAR>(Letters[Index]) == Char)
			{
				return Index;
			}
		}
		return -1;
	}
}

// For 4 bytes the standard form takes (4 + 2) / 3 * 4 = 8 characters, padding included, and the
// URL-safe one (16 + 2) / 3 = 6.
uint32 FBase64::GetEncodedDataSize(uint32 NumBytes, EBase64Mode Mode)
{
	return Mode == EBase64Mode::Standard ? (NumBytes + 2) / 3 * 4 : (NumBytes * 4 + 2) / 3;
}

// An upper bound: padding counts as data, so "TQ==" gives 3 although it decodes to 1 byte.
uint32 FBase64::GetDecodedDataSize(const FString& Source, EBase64Mode Mode)
{
	return static_cast<uint32>(Source.Len()) * 3 / 4;
}

FString FBase64::Encode(const uint8* Source, uint32 Length, EBase64Mode Mode)
{
	const char* Letters = Alphabet(Mode);
	FString Result;
	Result.Reserve(GetEncodedDataSize(Length, Mode));
	for (uint32 Offset = 0; Offset < Length; Offset += 3)
	{
		const uint32 Count = Length - Offset < 3 ? Length - Offset : 3;
		uint32 Group = static_cast<uint32>(Source[Offset]) << 16;
		Group |= Count > 1 ? static_cast<uint32>(Source[Offset + 1]) << 8 : 0;
		Group |= Count > 2 ? static_cast<uint32>(Source[Offset + 2]) : 0;
		for (uint32 Index = 0; Index < 4; ++Index)
		{
			// Count bytes fill Count + 1 characters: the single byte 0x4D gives the sextets 19 and
			// 16, "TQ", and standard mode adds "==".
			if (Index <= Count)
			{
				Result.AppendChar(static_cast<TCHAR>(Letters[(Group >> (18 - 6 * Index)) & 63]));
			}
			else if (Mode == EBase64Mode::Standard)
			{
				Result.AppendChar(TEXT('='));
			}
		}
	}
	return Result;
}

FString FBase64::Encode(const TArray<uint8>& Source, EBase64Mode Mode)
{
	return Encode(Source.GetData(), static_cast<uint32>(Source.Num()), Mode);
}

FString FBase64::Encode(const FString& Source, EBase64Mode Mode)
{
	const FTCHARToANSI Ansi(*Source);
	return Encode(reinterpret_cast<const uint8*>(Ansi.Get()), static_cast<uint32>(Ansi.Length()), Mode);
}

bool FBase64::Decode(const TCHAR* Source, uint32 Length, TArray<uint8>& OutDest, EBase64Mode Mode)
{
	uint32 Padding = 0;
	while (Padding < 2 && Length > Padding && Source[Length - Padding - 1] == TEXT('='))
	{
		++Padding;
	}
	// Standard text comes in whole groups of four; unpadded text never leaves a single character over.
	const uint32 Digits = Length - Padding;
	const bool bPaddedShape = Length % 4 == 0;
	const bool bUnpaddedShape = Padding == 0 && Digits % 4 != 1;
	// URL-safe mode takes "TQ" as well as "TQ==", while "TQ=" fails in both.
	if (Mode == EBase64Mode::Standard ? !bPaddedShape : !(bPaddedShape || bUnpaddedShape))
	{
		return false;
	}
	TArray<uint8> Bytes;
	Bytes.Reserve(static_cast<int32>(Digits * 3 / 4));
	uint32 Accumulator = 0;
	uint32 Bits = 0;
	for (uint32 Index = 0; Index < Digits; ++Index)
	{
		const int32 Sextet = SextetOf(Source[Index], Mode);
		if (Sextet < 0)
		{
			return false;
		}
		// Bits of bytes already emitted shift out at the top; just the lowest Bits bits still
		// matter.
		Accumulator = (Accumulator << 6) | static_cast<uint32>(Sextet);
		Bits += 6;
		if (Bits >= 8)
		{
			Bits -= 8;
			Bytes.Add(static_cast<uint8>(Accumulator >> Bits));
		}
	}
	// Bits left over must be zero, or the text is not what any byte sequence encodes to.
	if ((Accumulator & ((1u << Bits) - 1)) != 0)
	{
		return false;
	}
	OutDest = MoveTemp(Bytes);
	return true;
}

bool FBase64::Decode(const FString& Source, TArray<uint8>& OutDest, EBase64Mode Mode)
{
	return Decode(*Source, static_cast<uint32>(Source.Len()), OutDest, Mode);
}

bool FBase64::Decode(const FString& Source, FString& OutDest, EBase64Mode Mode)
{
	TArray<uint8> Bytes;
	if (!Decode(Source, Bytes, Mode))
	{
		return false;
	}
	FString Result;
	Result.Reserve(Bytes.Num());
	for (const uint8 Byte : Bytes)
	{
		// One byte becomes one character of value 0 to 255; no multi-byte sequences are put
		// together.
		Result.AppendChar(static_cast<TCHAR>(Byte));
	}
	OutDest = MoveTemp(Result);
	return true;
}
