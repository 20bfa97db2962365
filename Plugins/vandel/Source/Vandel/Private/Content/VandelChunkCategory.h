#pragma once

#include "CoreMinimal.h"

namespace Vandel
{
	/**
	 * The content folder of a chunk's category, picked by the first character of its id without case: "2" public_scene,
	 * "3" public_asset, "5" custom_scene, "6" pet, "7" custom7, "8" custom8, "9" custom9, anything else MetaHumans.
	 */
	FString GetChunkCategoryFolder(const FString& ChunkId);
}
