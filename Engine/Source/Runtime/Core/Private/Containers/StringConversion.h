// The conversions behind the engine's converter classes, for Core's own code.
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

#include <string>

namespace UE::String
{
	// UTF-8 to UTF-16 and back. Invalid sequences become U+FFFD; lone surrogates are encoded as three bytes.
	std::u16string Utf8ToUtf16(const ANSICHAR* Utf8, int32 Length);
	std::string Utf16ToUtf8(const TCHAR* Utf16, int32 Length);
	// ANSI conversion keeps the low byte of each character, as the engine's lossy conversion does ('?' above 0xFF).
	std::string Utf16ToAnsi(const TCHAR* Utf16, int32 Length);

	inline FString Utf8ToString(const ANSICHAR* Utf8, int32 Length)
	{
		const std::u16string Utf16 = Utf8ToUtf16(Utf8, Length);
		return FString::ConstructFromPtrSize(Utf16.data(), static_cast<int32>(Utf16.size()));
	}
}
