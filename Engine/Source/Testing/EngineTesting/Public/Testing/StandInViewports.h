#pragma once

// Not part of the engine: what a viewport shows, and how its read-back fails, set by tests.

#include "CoreMinimal.h"
#include "UnrealClient.h"

struct ENGINE_API FStandInViewports
{
	enum class EReadBack : uint8
	{
		/** The pixels as shown. */
		Whole,
		/** The read-back reports failure. */
		Fail,
		/** The read-back succeeds with fewer pixels than asked for, as after a resize between size query and read. */
		Short,
	};

	/** Sizes the viewport and sets what it shows: Size.X * Size.Y pixels, rows from the top. */
	static void SetPixels(FViewport& Viewport, FIntPoint Size, const TArray<FColor>& Pixels);
	/** Sizes the viewport without anything to read back. */
	static void SetSize(FViewport& Viewport, FIntPoint Size);
	static void SetReadBack(FViewport& Viewport, EReadBack ReadBack);
};
