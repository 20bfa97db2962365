// What a server list says of a file to download, and the check of the downloaded bytes against it.
#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"

namespace Vandel
{
	/** The element's "size" as a whole number of bytes (fraction dropped); false when it is not a non-negative JSON number. */
	bool TryGetListedSize(const FJsonObject& Element, int64& OutSize);

	/**
	 * Whether Bytes are the file the list entry described: of its size and MD5 (compared without case) wherever the
	 * entry gives them. A null or empty Md5 and a null Size say nothing.
	 */
	bool MatchesListedFile(const TArray<uint8>& Bytes, const FString* Md5, const int64* Size);
}
