// What the parts of the screenshot window share: its status colours and the chunk's shots folder.
#pragma once

#include "CoreMinimal.h"
#include "Misc/Paths.h"

namespace VandelShotStyle
{
	inline const FLinearColor Working(0.3f, 0.6f, 0.9f, 1.0f);
	inline const FLinearColor Success(0.25f, 0.85f, 0.35f, 1.0f);
	inline const FLinearColor Warning(1.0f, 0.65f, 0.2f, 1.0f);
	inline const FLinearColor Error(1.0f, 0.35f, 0.35f, 1.0f);

	/** The project's cache folder of the plug-in. */
	inline FString CacheDir()
	{
		return FPaths::Combine(FPaths::ProjectDir(), TEXT("vandelcache"));
	}

	/** Where a chunk's captures and downloaded server pictures are kept. */
	inline FString ShotsDir(const FString& ChunkId)
	{
		return FPaths::Combine(CacheDir(), TEXT("Shots"), ChunkId);
	}
}
