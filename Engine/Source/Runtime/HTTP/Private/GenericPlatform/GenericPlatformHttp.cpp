/*
 * Percent-encodes and decodes URL text and looks up query parameters. Both conversions work on
 * UTF-8 bytes, and GetUrlParameter cuts the query apart before it decodes the pieces.
 */
#include "GenericPlatform/GenericPlatformHttp.h"

#include <string>

namespace
{
	bool IsUnreserved(uint8 Byte)
	{
		return (Byte >= 'A' && Byte <= 'Z') || (Byte >= 'a' && Byte <= 'z') || (Byte >= '0' && Byte <= '9')
			|| Byte == '-' || Byte == '.' || Byte == '_' || Byte == '~';
	}

	// INDEX_NONE marks a character that is no hex digit, which UrlDecode uses to leave broken
	// escapes alone.
	int32 HexValue(ANSICHAR Char)
	{
		if (Char >= '0' && Char <= '9')
		{
			return Char - '0';
		}
		if (Char >= 'A' && Char <= 'F')
		{
			return Char - 'A' + 10;
		}
		if (Char >= 'a' && Char <= 'f')
		{
			return Char - 'a' + 10;
		}
		return INDEX_NONE;
	}
}

FString FGenericPlatformHttp::UrlEncode(const FString& UnencodedString)
{
	static const TCHAR Digits[] = TEXT("0123456789ABCDEF");
	const FTCHARToUTF8 Utf8(*UnencodedString, UnencodedString.Len());
	FString Encoded;
	for (int32 Index = 0; Index < Utf8.Length(); ++Index)
	{
		// Unsigned, so that bytes above 127 index Digits correctly: 0xE9 gives 14 and 9, written
		// "%E9".
		const uint8 Byte = static_cast<uint8>(Utf8.Get()[Index]);
		if (IsUnreserved(Byte))
		{
			Encoded.AppendChar(static_cast<TCHAR>(Byte));
			continue;
		}
		Encoded.AppendChar(TEXT('%'));
		Encoded.AppendChar(Digits[Byte >> 4]);
		Encoded.AppendChar(Digits[Byte & 0xF]);
	}
	return Encoded;
}

FString FGenericPlatformHttp::UrlDecode(const FString& EncodedString)
{
	// Escapes are ASCII, so they can be decoded on the UTF-8 bytes, which keeps multi-byte sequences whole.
	const FTCHARToUTF8 Utf8(*EncodedString, EncodedString.Len());
	const ANSICHAR* Text = Utf8.Get();
	const int32 Length = Utf8.Length();
	std::string Bytes;
	for (int32 Index = 0; Index < Length; ++Index)
	{
		// Both digits must lie inside the text, so a trailing "%2" is copied as it stands. "%41"
		// gives 4 * 16 + 1 = 65, an "A".
		if (Text[Index] == '%' && Index + 2 < Length && HexValue(Text[Index + 1]) != INDEX_NONE
			&& HexValue(Text[Index + 2]) != INDEX_NONE)
		{
			Bytes.push_back(static_cast<char>(HexValue(Text[Index + 1]) * 16 + HexValue(Text[Index + 2])));
			Index += 2;
			continue;
		}
		Bytes.push_back(Text[Index] == '+' ? ' ' : Text[Index]);
	}
	return FString(FUTF8ToTCHAR(Bytes.data(), static_cast<int32>(Bytes.size())));
}

TOptional<FString> FGenericPlatformHttp::GetUrlParameter(const FString& Url, const FString& ParameterName)
{
	FString QueryAndFragment;
	if (!Url.Split(TEXT("?"), nullptr, &QueryAndFragment, ESearchCase::CaseSensitive))
	{
		return TOptional<FString>();
	}
	// Split leaves its outputs alone when it finds no separator, so Query is preset for a URL
	// without a fragment.
	FString Query = QueryAndFragment;
	QueryAndFragment.Split(TEXT("#"), &Query, nullptr, ESearchCase::CaseSensitive);
	TArray<FString> Pairs;
	Query.ParseIntoArray(Pairs, TEXT("&"), true);
	for (const FString& Pair : Pairs)
	{
		// Preset likewise: "flag" without "=" is found with an empty value, unlike an absent name,
		// which returns unset.
		FString Name = Pair;
		FString Value;
		Pair.Split(TEXT("="), &Name, &Value, ESearchCase::CaseSensitive);
		// Decoding after the split keeps an escaped "&" or "=" inside its value. The first match
		// wins.
		if (UrlDecode(Name).Equals(ParameterName, ESearchCase::CaseSensitive))
		{
			return UrlDecode(Value);
		}
	}
	return TOptional<FString>();
}

FString FGenericPlatformHttp::GetDefaultUserAgent()
{
	return TEXT("UnrealEditor/5.7.0 Linux");
}
