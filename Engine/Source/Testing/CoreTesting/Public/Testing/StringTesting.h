#pragma once

// Not part of the engine: a string's characters as a standard string, so that a test compares them exactly (FString's
// own comparison ignores case) and a failure prints both sides.

#include "Containers/UnrealString.h"

#include <string>

inline std::u16string ToStdString(const FString& String)
{
	return std::u16string(*String, String.Len());
}
