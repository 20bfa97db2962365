#include "Async/ParallelFor.h"

#include "Async/StandInThreadPool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace UE::Core::Private
{
	namespace
	{
		/**
		 * What the threads of one loop share. A helper task that starts after every index was taken finds none left
		 * and never calls Body, whose callable may be gone by then: only this state is kept alive for it.
		 */
		struct FParallelForState
		{
			FParallelForState(int32 InNum, TFunctionRef<void(int32)> InBody) : Num(InNum), Body(InBody) {}

			/** Takes indexes until none is left; the caller returns only when every taken index has run. */
			void RunIndexes()
			{
				int32 Ran = 0;
				for (int32 Index = NextIndex++; Index < Num; Index = NextIndex++)
				{
					Body(Index);
					++Ran;
				}
				if (Ran == 0)
				{
					return;
				}
				const std::lock_guard<std::mutex> Lock(Mutex);
				Completed += Ran;
				if (Completed == Num)
				{
					AllDone.notify_all();
				}
			}

			void WaitForAll()
			{
				std::unique_lock<std::mutex> Lock(Mutex);
				AllDone.wait(Lock, [this]() { return Completed == Num; });
			}

			const int32 Num;
			const TFunctionRef<void(int32)> Body;
			std::atomic<int32> NextIndex{0};
			std::mutex Mutex;
			std::condition_variable AllDone;
			int32 Completed = 0;
		};
	}

	void ParallelForImpl(int32 Num, TFunctionRef<void(int32)> Body, EParallelForFlags Flags)
	{
		if (Num <= 0)
		{
			return;
		}
		if (Num == 1 || EnumHasAnyFlags(Flags, EParallelForFlags::ForceSingleThread))
		{
			for (int32 Index = 0; Index < Num; ++Index)
			{
				Body(Index);
			}
			return;
		}
		// The calling thread takes indexes too, so the loop ends even when every worker is busy with other tasks.
		const auto State = std::make_shared<FParallelForState>(Num, Body);
		FStandInThreadPool& Pool = FStandInThreadPool::Get();
		const int32 Helpers = std::min(Pool.GetNumWorkers(), Num - 1);
		for (int32 Helper = 0; Helper < Helpers; ++Helper)
		{
			Pool.Enqueue([State]() { State->RunIndexes(); });
		}
		State->RunIndexes();
		State->WaitForAll();
	}
}
