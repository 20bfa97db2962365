#pragma once

#include "CoreTypes.h"
#include "Templates/Function.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace UE::Core::Private
{
	/**
	 * The background threads: a small pool that runs tasks in the order they arrive, and threads of their own for
	 * EAsyncExecution::Thread. At exit, tasks not yet started are dropped and every thread is joined; the host waits
	 * for the pool (FStandInEngineLoop::WaitForBackgroundTasks) before it unloads modules.
	 */
	class FStandInThreadPool
	{
	public:
		static FStandInThreadPool& Get();
		~FStandInThreadPool();

		void Enqueue(TUniqueFunction<void()> Task);
		void LaunchThread(TUniqueFunction<void()> Task);
		// Waits until no task is queued or running; false when Seconds passed first.
		bool WaitUntilIdle(double Seconds);
		// The pool's workers: one fewer than the cores, as the engine's task graph has, and at least two.
		int32 GetNumWorkers() const;

	private:
		struct FOwnThread
		{
			std::thread Thread;
			std::shared_ptr<std::atomic<bool>> bDone;
		};

		void StartWorkers();
		void WorkerLoop();
		void JoinFinishedThreads();
		bool IsIdle() const;

		std::mutex Mutex;
		std::condition_variable TaskQueued;
		std::condition_variable TaskFinished;
		std::deque<TUniqueFunction<void()>> Tasks;
		std::vector<std::thread> Workers;
		std::list<FOwnThread> OwnThreads;
		int32 NumRunning = 0;
		bool bStopping = false;
	};
}
