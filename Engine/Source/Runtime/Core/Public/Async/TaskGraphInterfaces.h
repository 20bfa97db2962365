#pragma once

#include "CoreTypes.h"

// The threads a task can be sent to. The game thread runs its tasks in the order they were posted, when the engine
// loop pumps its queue; every other name means the background thread pool.
namespace ENamedThreads
{
	enum Type : int32
	{
		GameThread,
		GameThread_Local,
		AnyThread,
		AnyHiPriThreadNormalTask,
		AnyHiPriThreadHiPriTask,
		AnyNormalThreadNormalTask,
		AnyNormalThreadHiPriTask,
		AnyBackgroundThreadNormalTask,
		AnyBackgroundHiPriTask,
	};
}
