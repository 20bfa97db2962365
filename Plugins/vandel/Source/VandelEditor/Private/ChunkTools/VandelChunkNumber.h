// The number at the start of a chunk id, as the DataTable choice and the chunk label read it.
#pragma once

#include "CoreMinimal.h"

struct FVandelChunkNumber
{
	/** The id's leading decimal digits as a number (0 when it starts with none), held at MAX_int32 when longer. */
	static int32 Parse(const FString& ChunkId);
};
