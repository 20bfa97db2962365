#pragma once

#include "CoreMinimal.h"

namespace Vandel
{
	/**
	 * Makes Bytes the whole content of Target without ever leaving it half written: the bytes go to a temporary file
	 * beside Target, which then replaces it (a read-only Target included). A symbolic link at Target is replaced, never
	 * written or re-moded through. On any failure the old Target stays as it was and the temporary file is removed.
	 * Creates Target's folder. With bOwnerOnly the new file is readable by its owner only (for secrets).
	 */
	bool ReplaceFileContent(const FString& Target, const TArray<uint8>& Bytes, bool bOwnerOnly = false);

	/**
	 * Whether Target (a path below Folder) can be written without going through a symbolic link: neither Target nor
	 * any folder between Folder and Target is a link, so that a write or delete there stays inside Folder.
	 */
	bool IsFreeOfLinks(const FString& Folder, const FString& Target);
}
