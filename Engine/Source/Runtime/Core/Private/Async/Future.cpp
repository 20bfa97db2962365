/*
 * Implements the completion state shared by the two ends of a future. MarkComplete sets the flag
 * once, wakes the waiters and runs the stored continuation. The mutex guards both flag and
 * continuation, so a continuation is either stored before completion or run at once.
 */
#include "Async/Future.h"

#include <chrono>

namespace UE::Core::Private
{
	bool FFutureState::IsComplete() const
	{
		const std::lock_guard<std::mutex> Lock(Mutex);
		return bComplete;
	}

	bool FFutureState::WaitFor(double Seconds) const
	{
		std::unique_lock<std::mutex> Lock(Mutex);
		// A negative time means wait without limit.
		if (Seconds < 0.0)
		{
			Completed.wait(Lock, [this]() { return bComplete; });
			return true;
		}
		return Completed.wait_for(Lock, std::chrono::duration<double>(Seconds), [this]() { return bComplete; });
	}

	void FFutureState::SetContinuation(TUniqueFunction<void()> InContinuation)
	{
		{
			const std::lock_guard<std::mutex> Lock(Mutex);
			if (!bComplete)
			{
				Continuation = MoveTemp(InContinuation);
				return;
			}
		}
		// Called after the lock is released, since the continuation may query this same state and
		// the mutex is not recursive.
		InContinuation();
	}

	void FFutureState::MarkComplete()
	{
		TUniqueFunction<void()> Pending;
		{
			const std::lock_guard<std::mutex> Lock(Mutex);
			check(!bComplete);
			bComplete = true;
			// Moved out under the lock so that it can run without it, on the completing thread.
			Pending = MoveTemp(Continuation);
		}
		Completed.notify_all();
		if (Pending)
		{
			Pending();
		}
	}
}
