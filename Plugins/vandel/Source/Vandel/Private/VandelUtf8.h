#pragma once

#include "CoreMinimal.h"

namespace Vandel
{
	/** The text of the first Length bytes of Bytes, read as UTF-8 (tool output, logs and protected data are UTF-8). */
	FString Utf8ToString(const TArray<uint8>& Bytes, int32 Length);
}
