// Engine text as UTF-8, so that GoogleTest shows it in failure messages.
#pragma once

#include "CoreMinimal.h"

#include <string>

inline std::string ToUtf8(const FString& Text)
{
	return std::string(TCHAR_TO_UTF8(*Text));
}
