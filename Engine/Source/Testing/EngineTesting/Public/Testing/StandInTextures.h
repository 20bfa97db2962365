#pragma once

// Not part of the engine: the pixels of a transient texture, and texture creation made to fail, for tests.

#include "CoreMinimal.h"

class UTexture2D;

struct ENGINE_API FStandInTextures
{
	/** While set, creating a transient texture gives null, as when the renderer has no memory left. */
	static void SetFailCreation(bool bFail);
	/** The texture's pixels: B, G, R, A, row after row from the top. */
	static const TArray64<uint8>& GetPixels(const UTexture2D& Texture);

private:
	friend class UTexture2D;
	static bool ShouldFailCreation();
};
