#pragma once

#include "CoreTypes.h"
#include "Misc/EnumClassFlags.h"
#include "Templates/Function.h"

enum class EParallelForFlags
{
	None = 0,
	// Runs every index on the calling thread, in order.
	ForceSingleThread = 1,
	// The indexes take very different times: hand them out one at a time.
	Unbalanced = 2,
	PumpRenderingThread = 4,
	BackgroundPriority = 8,
};

ENUM_CLASS_FLAGS(EParallelForFlags)

namespace UE::Core::Private
{
	CORE_API void ParallelForImpl(int32 Num, TFunctionRef<void(int32)> Body, EParallelForFlags Flags);
}

/**
 * Calls Body once for each index in [0, Num), spread over the worker threads and the calling thread, and returns when
 * every call has returned. The order of the calls is not defined.
 */
inline void ParallelFor(int32 Num, TFunctionRef<void(int32)> Body, EParallelForFlags Flags = EParallelForFlags::None)
{
	UE::Core::Private::ParallelForImpl(Num, Body, Flags);
}
