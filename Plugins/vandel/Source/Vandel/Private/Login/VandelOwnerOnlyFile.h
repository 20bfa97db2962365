#pragma once

#include "CoreMinimal.h"

namespace Vandel
{
	/**
	 * Makes Path a file that only its owner may read and write, creating it empty (and its folder) when missing, so
	 * that what is written into it next is never readable by others. Where the platform has no such permissions there
	 * is nothing to do. False when the file cannot be made so.
	 */
	bool PrepareOwnerOnlyFile(const FString& Path);
}
