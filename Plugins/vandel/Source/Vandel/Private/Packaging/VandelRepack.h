#pragma once

#include "CoreMinimal.h"

namespace Vandel
{
	struct FRepackResult
	{
		bool bOk = false;
		/** The text for the packaging job's done callback. */
		FString Message;
	};

	/**
	 * Repacks the cooked files of a chunk into "pakchunk<chunk>-Windows.pak" in PakOutputDir, mounted under the client
	 * project's content: writes the pak tool's response file "repack_<chunk>.txt" (the chunk's cooked files and at most
	 * one shader archive) and runs the engine's pak tool on it, waiting until it ends. Blocks the calling thread.
	 */
	FRepackResult RepackCookedChunk(const FString& ChunkId, const FString& PakOutputDir);
}
