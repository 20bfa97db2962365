/*
 * Hands work to the game thread through the engine's task system.
 */
#include "HttpGameThread.h"

#include "Async/Async.h"

namespace UE::Http::Private
{
	void PostToGameThread(TUniqueFunction<void()> Work)
	{
		AsyncTask(ENamedThreads::GameThread, MoveTemp(Work));
	}
}
