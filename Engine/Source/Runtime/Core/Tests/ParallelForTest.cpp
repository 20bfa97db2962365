#include "CoreMinimal.h"
#include "Async/Async.h"
#include "Async/ParallelFor.h"
#include "Misc/StandInEngineLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

TEST(ParallelFor, CallsEveryIndexOnceAcrossSeveralThreads)
{
	constexpr int32 Num = 64;
	std::vector<std::atomic<int32>> Calls(Num);
	std::mutex Mutex;
	std::set<std::thread::id> Threads;
	ParallelFor(Num, [&](int32 Index)
	{
		++Calls[Index];
		// Long enough that the workers take some indexes before the calling thread has run them all.
		std::this_thread::sleep_for(std::chrono::milliseconds(2));
		const std::lock_guard<std::mutex> Lock(Mutex);
		Threads.insert(std::this_thread::get_id());
	});
	for (int32 Index = 0; Index < Num; ++Index)
	{
		EXPECT_EQ(Calls[Index].load(), 1) << "index " << Index;
	}
	EXPECT_GT(Threads.size(), 1u);
}

TEST(ParallelFor, SingleThreadFlagAndEmptyRanges)
{
	const std::thread::id Caller = std::this_thread::get_id();
	TArray<int32> Order;
	ParallelFor(5, [&](int32 Index)
	{
		EXPECT_EQ(std::this_thread::get_id(), Caller);
		Order.Add(Index);
	}, EParallelForFlags::ForceSingleThread);
	EXPECT_EQ(Order, (TArray<int32>{0, 1, 2, 3, 4}));

	int32 Calls = 0;
	ParallelFor(0, [&](int32) { ++Calls; });
	ParallelFor(-3, [&](int32) { ++Calls; });
	EXPECT_EQ(Calls, 0);
}

// Loops started from every worker at once: their helper tasks wait behind them, so each loop must end on its own thread.
TEST(ParallelFor, EndsWhenEveryWorkerRunsALoopOfItsOwn)
{
	constexpr int32 Loops = 16;
	constexpr int32 Num = 100;
	std::atomic<int32> Total{0};
	std::vector<TFuture<void>> Futures;
	for (int32 Loop = 0; Loop < Loops; ++Loop)
	{
		Futures.push_back(
			Async(EAsyncExecution::ThreadPool, [&Total]() { ParallelFor(Num, [&Total](int32) { ++Total; }); }));
	}
	for (TFuture<void>& Future : Futures)
	{
		ASSERT_TRUE(Future.WaitFor(FTimespan::FromSeconds(30.0)));
	}
	EXPECT_EQ(Total.load(), Loops * Num);
}

TEST(ParallelFor, SpreadsOverEveryBackgroundWorkerAndItsCaller)
{
	const int32 Threads = FStandInEngineLoop::GetNumBackgroundWorkers() + 1;
	std::atomic<int32> Running{0};
	std::atomic<bool> bReleased{false};
	std::atomic<int32> MostAtOnce{0};
	const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
	ParallelFor(Threads * 4, [&](int32)
	{
		const int32 Now = ++Running;
		int32 Most = MostAtOnce.load();
		while (Now > Most && !MostAtOnce.compare_exchange_weak(Most, Now))
		{
		}
		// Each index waits until every thread holds one (bounded, should fewer take part).
		while (!bReleased && Running.load() < Threads && std::chrono::steady_clock::now() < Deadline)
		{
			std::this_thread::yield();
		}
		bReleased = true;
		--Running;
	});
	EXPECT_EQ(MostAtOnce.load(), Threads);
}
