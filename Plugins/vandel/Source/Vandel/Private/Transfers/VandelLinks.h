#pragma once

#include "CoreMinimal.h"

namespace Vandel
{
	/** Whether Path itself is a symbolic link (whatever it points at, if anything). */
	bool IsLink(const FString& Path);

	/**
	 * Whether Target (a path below Folder) can be written without going through a symbolic link: neither Target nor
	 * any folder between Folder and Target is a link, so that a write or delete there stays inside Folder.
	 */
	bool IsFreeOfLinks(const FString& Folder, const FString& Target);
}
