#pragma once

#include "CoreTypes.h"

#include <cstring>

// The engine's raw memory helpers.
struct FMemory
{
	// Negative, zero or positive as the first differing byte of Buf1 is below, equal to or above that of Buf2.
	static FORCEINLINE int32 Memcmp(const void* Buf1, const void* Buf2, SIZE_T Count)
	{
		return std::memcmp(Buf1, Buf2, Count);
	}
};
