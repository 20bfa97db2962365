#pragma once

#include "CoreTypes.h"
#include "Async/Future.h"
#include "Async/TaskGraphInterfaces.h"
#include "Templates/Function.h"

#include <type_traits>

enum class EAsyncExecution
{
	// The background thread pool.
	TaskGraph,
	// The game thread's queue.
	TaskGraphMainThread,
	// A thread of its own.
	Thread,
	ThreadIfForkSafe,
	// The background thread pool.
	ThreadPool,
	LargeThreadPool,
};

namespace UE::Core::Private
{
	CORE_API void LaunchAsync(EAsyncExecution Execution, TUniqueFunction<void()> Task);
}

// Runs Function on the named thread: the game thread's queue (FIFO, run when the engine loop pumps) or the pool.
CORE_API void AsyncTask(ENamedThreads::Type Thread, TUniqueFunction<void()> Function);

/**
 * Runs Callable where Execution says and returns the future of its result. CompletionCallback, when set, runs on the
 * same thread right after the result is stored.
 */
template <typename CallableType>
auto Async(EAsyncExecution Execution, CallableType&& Callable, TUniqueFunction<void()> CompletionCallback = nullptr)
{
	using ResultType = std::invoke_result_t<std::decay_t<CallableType>&>;
	TPromise<ResultType> Promise;
	TFuture<ResultType> Future = Promise.GetFuture();
	UE::Core::Private::LaunchAsync(Execution,
		[Promise = MoveTemp(Promise), Function = std::decay_t<CallableType>(Forward<CallableType>(Callable)),
			Completion = MoveTemp(CompletionCallback)]() mutable
	{
		UE::Core::Private::SetPromiseFrom(Promise, Function);
		if (Completion)
		{
			Completion();
		}
	});
	return Future;
}
