/*
 * Runs background work on shared workers and on single-use threads. Enqueue starts the workers at
 * first use and queues the task for WorkerLoop; LaunchThread gives a task a thread that is joined
 * later. One mutex guards the queue, the thread list and the running count, and it is released
 * while a task runs, so tasks may enqueue more. TaskQueued wakes workers, TaskFinished wakes
 * WaitUntilIdle.
 */
#include "Async/StandInThreadPool.h"

#include <algorithm>
#include <chrono>

namespace UE::Core::Private
{
	FStandInThreadPool& FStandInThreadPool::Get()
	{
		static FStandInThreadPool Pool;
		return Pool;
	}

	FStandInThreadPool::~FStandInThreadPool()
	{
		std::list<FOwnThread> Remaining;
		{
			const std::lock_guard<std::mutex> Lock(Mutex);
			bStopping = true;
			// Dropped without being destroyed: their code may belong to a module that is unloaded already.
			new std::deque<TUniqueFunction<void()>>(MoveTemp(Tasks));
			// Taken out of the list so the joins can happen without the lock, which these threads
			// still need in order to finish.
			Remaining.swap(OwnThreads);
		}
		TaskQueued.notify_all();
		for (std::thread& Worker : Workers)
		{
			Worker.join();
		}
		for (FOwnThread& Own : Remaining)
		{
			Own.Thread.join();
		}
	}

	void FStandInThreadPool::Enqueue(TUniqueFunction<void()> Task)
	{
		{
			const std::lock_guard<std::mutex> Lock(Mutex);
			check(!bStopping);
			if (Workers.empty())
			{
				StartWorkers();
			}
			Tasks.push_back(MoveTemp(Task));
		}
		TaskQueued.notify_one();
	}

	void FStandInThreadPool::LaunchThread(TUniqueFunction<void()> Task)
	{
		JoinFinishedThreads();
		// Held until the thread is in the list: the new thread needs this mutex to report itself
		// done, so it cannot do so before it is listed.
		const std::lock_guard<std::mutex> Lock(Mutex);
		check(!bStopping);
		auto bDone = std::make_shared<std::atomic<bool>>(false);
		++NumRunning;
		std::thread Thread([this, bDone, Task = MoveTemp(Task)]() mutable
		{
			Task();
			// Destroys the captures before the count drops, so an idle pool has released them too.
			Task.Reset();
			{
				// Count and flag change under one lock, so a waiter that sees the pool idle also
				// finds this thread ready to join.
				const std::lock_guard<std::mutex> Lock(Mutex);
				--NumRunning;
				*bDone = true;
			}
			TaskFinished.notify_all();
		});
		OwnThreads.push_back(FOwnThread{MoveTemp(Thread), MoveTemp(bDone)});
	}

	bool FStandInThreadPool::WaitUntilIdle(double Seconds)
	{
		std::unique_lock<std::mutex> Lock(Mutex);
		const bool bIdle =
			TaskFinished.wait_for(Lock, std::chrono::duration<double>(Seconds), [this]() { return IsIdle(); });
		// JoinFinishedThreads takes the same mutex, which is not recursive.
		Lock.unlock();
		JoinFinishedThreads();
		return bIdle;
	}

	int32 FStandInThreadPool::GetNumWorkers() const
	{
		// With 8 cores this gives 7; with 2, or an unknown count reported as 0, it gives 2.
		return std::max(static_cast<int32>(std::thread::hardware_concurrency()) - 1, 2);
	}

	void FStandInThreadPool::StartWorkers()
	{
		const int32 Count = GetNumWorkers();
		for (int32 Index = 0; Index < Count; ++Index)
		{
			Workers.emplace_back([this]() { WorkerLoop(); });
		}
	}

	void FStandInThreadPool::WorkerLoop()
	{
		std::unique_lock<std::mutex> Lock(Mutex);
		while (true)
		{
			TaskQueued.wait(Lock, [this]() { return bStopping || !Tasks.empty(); });
			// Tested before the queue is read, so stopping wins over waiting tasks.
			if (bStopping)
			{
				return;
			}
			TUniqueFunction<void()> Task = MoveTemp(Tasks.front());
			Tasks.pop_front();
			// Raised under the same lock as the pop, so IsIdle cannot see an empty queue while
			// this task is still uncounted.
			++NumRunning;
			Lock.unlock();
			Task();
			Task.Reset();
			Lock.lock();
			--NumRunning;
			TaskFinished.notify_all();
		}
	}

	void FStandInThreadPool::JoinFinishedThreads()
	{
		std::list<FOwnThread> Finished;
		{
			const std::lock_guard<std::mutex> Lock(Mutex);
			for (auto It = OwnThreads.begin(); It != OwnThreads.end();)
			{
				// Fetched before the splice, which moves the node into Finished, where stepping on
				// from It would walk the wrong list.
				auto Next = std::next(It);
				if (It->bDone->load())
				{
					Finished.splice(Finished.end(), OwnThreads, It);
				}
				It = Next;
			}
		}
		for (FOwnThread& Own : Finished)
		{
			Own.Thread.join();
		}
	}

	bool FStandInThreadPool::IsIdle() const
	{
		return Tasks.empty() && NumRunning == 0;
	}
}
