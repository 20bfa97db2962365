#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"

enum class EBase64Mode : uint8
{
	// "+" and "/", padded with "=".
	Standard,
	// "-" and "_", without padding; padding is accepted when decoding.
	UrlSafe,
};

/** Base64 text of bytes (RFC 4648). Decoding refuses any text that is not exactly an encoding. */
struct CORE_API FBase64
{
	static FString Encode(const uint8* Source, uint32 Length, EBase64Mode Mode = EBase64Mode::Standard);
	static FString Encode(const TArray<uint8>& Source, EBase64Mode Mode = EBase64Mode::Standard);
	// The string's characters as single bytes (the engine's ANSI conversion).
	static FString Encode(const FString& Source, EBase64Mode Mode = EBase64Mode::Standard);

	static bool Decode(const TCHAR* Source, uint32 Length, TArray<uint8>& OutDest,
		EBase64Mode Mode = EBase64Mode::Standard);
	static bool Decode(const FString& Source, TArray<uint8>& OutDest, EBase64Mode Mode = EBase64Mode::Standard);
	// Decoded bytes taken as single-byte characters.
	static bool Decode(const FString& Source, FString& OutDest, EBase64Mode Mode = EBase64Mode::Standard);

	static uint32 GetEncodedDataSize(uint32 NumBytes, EBase64Mode Mode = EBase64Mode::Standard);
	// An upper bound for padded text, exact for unpadded text.
	static uint32 GetDecodedDataSize(const FString& Source, EBase64Mode Mode = EBase64Mode::Standard);
};
