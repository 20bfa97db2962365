/*
 * Routes a callable to the game thread's queue, the shared workers or a thread of its own.
 * AsyncTask chooses by named thread, LaunchAsync by kind of execution. Work for the game thread
 * waits until that queue is pumped, so blocking the game thread on its result would hang.
 */
#include "Async/Async.h"
#include "Async/GameThreadQueue.h"
#include "Async/StandInThreadPool.h"

void AsyncTask(ENamedThreads::Type Thread, TUniqueFunction<void()> Function)
{
	if (Thread == ENamedThreads::GameThread || Thread == ENamedThreads::GameThread_Local)
	{
		UE::Core::Private::FGameThreadQueue::Get().Post(MoveTemp(Function));
		return;
	}
	UE::Core::Private::FStandInThreadPool::Get().Enqueue(MoveTemp(Function));
}

namespace UE::Core::Private
{
	void LaunchAsync(EAsyncExecution Execution, TUniqueFunction<void()> Task)
	{
		switch (Execution)
		{
		case EAsyncExecution::TaskGraphMainThread:
			FGameThreadQueue::Get().Post(MoveTemp(Task));
			return;
		case EAsyncExecution::Thread:
		case EAsyncExecution::ThreadIfForkSafe:
			FStandInThreadPool::Get().LaunchThread(MoveTemp(Task));
			return;
		case EAsyncExecution::TaskGraph:
		case EAsyncExecution::ThreadPool:
		case EAsyncExecution::LargeThreadPool:
		// The pool kinds share one set of workers, and unlisted values go there too.
		default:
			FStandInThreadPool::Get().Enqueue(MoveTemp(Task));
			return;
		}
	}
}
