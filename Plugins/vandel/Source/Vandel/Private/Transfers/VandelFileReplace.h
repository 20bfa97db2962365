#pragma once

#include "CoreMinimal.h"

namespace Vandel
{
	/**
	 * Makes Bytes the whole content of Target without ever leaving it half written: the bytes go to a temporary file
	 * beside Target, which then replaces it (a read-only Target included). On any failure the old Target stays as it
	 * was and the temporary file is removed. Creates Target's folder.
	 */
	bool ReplaceFileContent(const FString& Target, const TArray<uint8>& Bytes);
}
