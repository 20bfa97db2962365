/*
 * Decodes the start of a byte buffer as UTF-8.
 */
#include "VandelUtf8.h"

FString Vandel::Utf8ToString(const TArray<uint8>& Bytes, int32 Length)
{
	// Clamped to the buffer: with 4 bytes, Length 10 reads 4 and -1 reads none.
	const FUTF8ToTCHAR Converted(reinterpret_cast<const ANSICHAR*>(Bytes.GetData()),
		FMath::Clamp(Length, 0, Bytes.Num()));
	return FString::ConstructFromPtrSize(Converted.Get(), Converted.Length());
}
