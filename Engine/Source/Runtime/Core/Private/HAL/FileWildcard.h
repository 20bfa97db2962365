#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

namespace UE::FileWildcard
{
	/** Whether a file name matches a pattern of "*" (any run) and "?" (one character), without case, as on Windows; "*.*" matches every name. */
	bool Matches(const FString& Name, const FString& Pattern);
}
