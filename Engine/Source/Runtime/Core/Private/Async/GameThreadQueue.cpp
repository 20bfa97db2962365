#include "Async/GameThreadQueue.h"
#include "CoreGlobals.h"

namespace UE::Core::Private
{
	FGameThreadQueue& FGameThreadQueue::Get()
	{
		// Never destroyed: tasks left at exit may hold code of modules that are unloaded already.
		static FGameThreadQueue* Queue = new FGameThreadQueue();
		return *Queue;
	}

	void FGameThreadQueue::Post(TUniqueFunction<void()> Task)
	{
		check(Task);
		const std::lock_guard<std::mutex> Lock(Mutex);
		Tasks.push_back(MoveTemp(Task));
	}

	int32 FGameThreadQueue::Pump()
	{
		checkf(IsInGameThread(), TEXT("The game thread's queue is pumped on the game thread only"));
		if (bPumping)
		{
			return 0;
		}
		std::deque<TUniqueFunction<void()>> Batch;
		{
			const std::lock_guard<std::mutex> Lock(Mutex);
			Batch.swap(Tasks);
		}
		bPumping = true;
		for (TUniqueFunction<void()>& Task : Batch)
		{
			Task();
			// Release what the task captured before the next one runs, as the engine's task graph does.
			Task.Reset();
		}
		bPumping = false;
		return static_cast<int32>(Batch.size());
	}

	int32 FGameThreadQueue::Num() const
	{
		const std::lock_guard<std::mutex> Lock(Mutex);
		return static_cast<int32>(Tasks.size());
	}
}
