/*
 * Checks how work reaches the game thread and how time drives it. The thread running the tests
 * acts as the game thread: a task posted with AsyncTask waits in a queue until that thread pumps
 * it, directly or through an engine frame. A frame advances the manual clock, then runs tickers,
 * tick hooks and queued tasks in that order. The queue, the core ticker and the hooks are shared
 * by the whole process, so each test has to drain or remove what it adds, because the callbacks
 * refer to its local variables.
 */
#include "CoreMinimal.h"
#include "Async/Async.h"
#include "Async/Future.h"
#include "Containers/Ticker.h"
#include "HAL/PlatformTime.h"
#include "HAL/StandInClock.h"
#include "Misc/StandInEngineLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
	// An upper bound that keeps a broken test from hanging; a passing one goes on as soon as its
	// result arrives.
	constexpr double WaitSeconds = 10.0;

	class FTickerOwner : public TSharedFromThis<FTickerOwner>
	{
	public:
		// Returning true asks to be called again, so the ticker can only disappear because its
		// owner does.
		bool OnTick(float DeltaTime)
		{
			++Calls;
			return true;
		}
		int32 Calls = 0;
	};
}

TEST(GameThreadQueue, RunsTasksInPostOrderAcrossThreads)
{
	TArray<FString> Order;
	// Order needs no lock, since the posted lambdas touch it only while the queue is pumped. Name
	// is captured as a bare pointer, which works because the callers pass string literals.
	auto Post = [&Order](const TCHAR* Name)
	{ AsyncTask(ENamedThreads::GameThread, [&Order, Name]() { Order.Add(Name); }); };
	Post(TEXT("main 1"));
	// Joining before the next post fixes the order across threads; without it the two threads
	// would race.
	std::thread([&]() { Post(TEXT("worker 1")); }).join();
	Post(TEXT("main 2"));
	std::thread([&]() { Post(TEXT("worker 2")); }).join();
	EXPECT_TRUE(Order.IsEmpty());

	EXPECT_EQ(FStandInEngineLoop::PumpGameThread(), 4);
	EXPECT_EQ(Order, (TArray<FString>{TEXT("main 1"), TEXT("worker 1"), TEXT("main 2"), TEXT("worker 2")}));
}

TEST(GameThreadQueue, KeepsEachThreadsOrderUnderConcurrentPosting)
{
	constexpr int32 NumThreads = 4;
	constexpr int32 PerThread = 500;
	std::mutex SeenMutex;
	std::vector<std::vector<int32>> Seen(NumThreads);
	std::vector<std::thread> Threads;
	for (int32 ThreadIndex = 0; ThreadIndex < NumThreads; ++ThreadIndex)
	{
		Threads.emplace_back([&, ThreadIndex]()
		{
			for (int32 Index = 0; Index < PerThread; ++Index)
			{
				// Both indices are captured by value because they change or go out of scope before
				// the task runs. Seen is captured by reference and must outlive the pump below.
				AsyncTask(ENamedThreads::GameThread, [&, ThreadIndex, Index]()
				{
					EXPECT_TRUE(IsInGameThread());
					Seen[ThreadIndex].push_back(Index);
				});
			}
		});
	}
	for (std::thread& Thread : Threads)
	{
		Thread.join();
	}
	// All posters have been joined, so the count is final: 4 threads with 500 tasks each make
	// 2000.
	EXPECT_EQ(FStandInEngineLoop::GetNumQueuedGameThreadTasks(), NumThreads * PerThread);
	EXPECT_EQ(FStandInEngineLoop::PumpGameThread(), NumThreads * PerThread);
	// Only the order within one thread is guaranteed. How the threads interleave is left open and
	// not checked.
	for (const std::vector<int32>& ThreadSeen : Seen)
	{
		ASSERT_EQ(static_cast<int32>(ThreadSeen.size()), PerThread);
		for (int32 Index = 0; Index < PerThread; ++Index)
		{
			EXPECT_EQ(ThreadSeen[Index], Index);
		}
	}
}

TEST(GameThreadQueue, NeverReentrantAndLaterPostsWaitForTheNextPump)
{
	TArray<FString> Order;
	AsyncTask(ENamedThreads::GameThread, [&Order]()
	{
		Order.Add(TEXT("first"));
		AsyncTask(ENamedThreads::GameThread, [&Order]() { Order.Add(TEXT("posted by first")); });
		// A pump called from inside a task runs nothing and returns 0, although "second" is still
		// waiting.
		EXPECT_EQ(FStandInEngineLoop::PumpGameThread(), 0);
	});
	AsyncTask(ENamedThreads::GameThread, [&Order]() { Order.Add(TEXT("second")); });

	// Only the two tasks queued when the pump began are run. The one posted meanwhile waits for
	// the next pump, so tasks that keep reposting themselves cannot trap a frame.
	EXPECT_EQ(FStandInEngineLoop::PumpGameThread(), 2);
	EXPECT_EQ(Order, (TArray<FString>{TEXT("first"), TEXT("second")}));
	EXPECT_EQ(FStandInEngineLoop::PumpGameThread(), 1);
	EXPECT_EQ(Order.Last(), TEXT("posted by first"));
	EXPECT_EQ(FStandInEngineLoop::PumpGameThread(), 0);
}

TEST(Ticker, DelaysCountTickedTime)
{
	FTSTicker Ticker;
	TArray<float> Deltas;
	Ticker.AddTicker(FTickerDelegate::CreateLambda(
						 [&Deltas](float DeltaTime)
	{
		Deltas.Add(DeltaTime);
		// True after the first call keeps the ticker; at the second call 2 < 2 is false and
		// removes it.
		return Deltas.Num() < 2;
	}),
		1.0f);

	Ticker.Tick(0.5f);
	EXPECT_TRUE(Deltas.IsEmpty());
	// 0.5 + 0.5 reaches the one-second delay. The callback receives this tick's 0.5 and not the
	// accumulated 1.0, and the count then starts again: 0.75 is too little, and another 0.25
	// completes it.
	Ticker.Tick(0.5f);
	EXPECT_EQ(Deltas, TArray<float>{0.5f});
	Ticker.Tick(0.75f);
	EXPECT_EQ(Deltas.Num(), 1);
	Ticker.Tick(0.25f);
	EXPECT_EQ(Deltas, (TArray<float>{0.5f, 0.25f}));
	// Returning false removed it.
	Ticker.Tick(5.0f);
	EXPECT_EQ(Deltas.Num(), 2);
}

TEST(Ticker, AddedDuringATickRunsFromTheNextAndRemovalTakesEffectAtOnce)
{
	FTSTicker Ticker;
	TArray<FString> Calls;
	// Declared ahead of the first ticker because that lambda captures it by reference; it is
	// filled in before the first tick.
	FTSTicker::FDelegateHandle Victim;
	Ticker.AddTicker(TEXT("Adder"), 0.0f, [&](float)
	{
		Calls.Add(TEXT("adder"));
		Ticker.AddTicker(TEXT("Added"), 0.0f, [&](float)
		{
			Calls.Add(TEXT("added"));
			return true;
		});
		FTSTicker::RemoveTicker(Victim);
		return false;
	});
	Victim = Ticker.AddTicker(TEXT("Victim"), 0.0f, [&](float)
	{
		Calls.Add(TEXT("victim"));
		return true;
	});
	EXPECT_TRUE(Victim.IsValid());

	Ticker.Tick(0.1f);
	// Victim was due in this same tick but was removed before its turn, and the newly added ticker
	// has to wait for the next one.
	EXPECT_EQ(Calls, TArray<FString>{TEXT("adder")});
	EXPECT_FALSE(Victim.IsValid());
	Ticker.Tick(0.1f);
	EXPECT_EQ(Calls, (TArray<FString>{TEXT("adder"), TEXT("added")}));
}

TEST(Ticker, WeaklyBoundTickerGoesWithItsOwner)
{
	FTSTicker Ticker;
	TSharedPtr<FTickerOwner> Owner = MakeShared<FTickerOwner>();
	const FTSTicker::FDelegateHandle Handle =
		Ticker.AddTicker(FTickerDelegate::CreateSP(Owner.ToSharedRef(), &FTickerOwner::OnTick));
	Ticker.Tick(0.0f);
	EXPECT_EQ(Owner->Calls, 1);
	// Drops the last strong reference. The delegate holds only a weak one, so the next tick finds
	// the owner gone and discards the ticker, which invalidates the handle.
	Owner.Reset();
	Ticker.Tick(0.0f);
	EXPECT_FALSE(Handle.IsValid());
}

TEST(EngineLoop, FrameAdvancesTheManualClockAndRunsTickersHooksAndTasks)
{
	const FScopedManualClock Clock(10.0, FDateTime(2025, 1, 1));
	TArray<FString> Order;
	const FTSTicker::FDelegateHandle Ticker =
		FTSTicker::GetCoreTicker().AddTicker(TEXT("Test"), 0.0f, [&Order](float DeltaTime)
	{
		// Recording the time inside the callback shows that the clock moves from 10 to 10.25
		// before tickers run.
		Order.Add(FString::Printf(TEXT("ticker %.2f at %.2f"), DeltaTime, FPlatformTime::Seconds()));
		AsyncTask(ENamedThreads::GameThread, [&Order]() { Order.Add(TEXT("task from ticker")); });
		return true;
	});
	const FDelegateHandle Hook =
		FStandInEngineLoop::OnEngineTick().AddLambda([&Order](float DeltaTime) { Order.Add(TEXT("hook")); });
	const uint64 FramesBefore = GFrameCounter;

	FStandInEngineLoop::Tick(0.25f);

	// The ticker and the hook capture the local Order and live in process-wide lists, so they have
	// to be removed before the test returns.
	FTSTicker::RemoveTicker(Ticker);
	FStandInEngineLoop::OnEngineTick().Remove(Hook);
	EXPECT_EQ(GFrameCounter, FramesBefore + 1);
	EXPECT_EQ(FPlatformTime::Seconds(), 10.25);
	EXPECT_EQ(FDateTime::UtcNow(), FDateTime(2025, 1, 1) + FTimespan::FromSeconds(0.25));
	EXPECT_EQ(Order, (TArray<FString>{TEXT("ticker 0.25 at 10.25"), TEXT("hook"), TEXT("task from ticker")}));
}

TEST(EngineLoop, RunUntilDeliversBackgroundResultsAndGivesUpAtItsTimeout)
{
	// The engine's usual round trip: work in the background, result posted back to the game thread.
	bool bDelivered = false;
	AsyncTask(ENamedThreads::AnyBackgroundThreadNormalTask, [&bDelivered]()
	{
		EXPECT_FALSE(IsInGameThread());
		AsyncTask(ENamedThreads::GameThread, [&bDelivered]() { bDelivered = true; });
	});
	// RunUntil has to pump the queue while it waits, since the posted result can run only on this
	// thread.
	EXPECT_TRUE(FStandInEngineLoop::RunUntil([&bDelivered]() { return bDelivered; }, WaitSeconds));

	const FScopedManualClock Clock;
	// Each frame advances the manual clock by zero, so the timeout must be measured in real time
	// or this would never return. The next check confirms the manual clock stood still.
	EXPECT_FALSE(FStandInEngineLoop::RunUntil([]() { return false; }, 0.05, 0.0f));
	EXPECT_EQ(FPlatformTime::Seconds(), 0.0);
}

TEST(Futures, ResultsFromEveryKindOfExecution)
{
	// The -1 would reveal that the pooled function ran on the game thread.
	TFuture<int32> Pooled = Async(EAsyncExecution::ThreadPool, []() { return IsInGameThread() ? -1 : 42; });
	TFuture<FString> Threaded = Async(EAsyncExecution::Thread, []() { return FString(TEXT("own thread")); });
	std::atomic<bool> bCompletionCalled{false};
	TFuture<void> Done =
		Async(EAsyncExecution::TaskGraph, []() {}, [&bCompletionCalled]() { bCompletionCalled = true; });
	TFuture<bool> OnGameThread = Async(EAsyncExecution::TaskGraphMainThread, []() { return IsInGameThread(); });

	EXPECT_EQ(Pooled.Get(), 42);
	EXPECT_EQ(Threaded.Get(), TEXT("own thread"));
	Done.Wait();
	EXPECT_TRUE(Done.IsReady());
	// A finished future does not show that the completion callback has run, so the background work
	// is awaited before the flag is read.
	EXPECT_TRUE(FStandInEngineLoop::WaitForBackgroundTasks(WaitSeconds));
	EXPECT_TRUE(bCompletionCalled);

	// Calling Get here would block for good, because the only thread able to run this task would
	// be the one waiting.
	EXPECT_FALSE(OnGameThread.IsReady());
	FStandInEngineLoop::PumpGameThread();
	ASSERT_TRUE(OnGameThread.IsReady());
	EXPECT_TRUE(OnGameThread.Get());
}

TEST(Futures, PromisesContinuationsAndBoundedWaits)
{
	TPromise<int32> Promise;
	TFuture<int32> Future = Promise.GetFuture();
	EXPECT_FALSE(Future.WaitFor(FTimespan::FromMilliseconds(1)));

	// Next hands the callback the plain value, while Then hands it the finished future. Each uses
	// up the future it is called on, which leaves Future invalid. The value 21 becomes "42", whose
	// length is 2.
	TFuture<FString> Text = MoveTemp(Future).Next([](int32 Value) { return FString::Printf(TEXT("%d"), Value * 2); });
	TFuture<int32> Length = MoveTemp(Text).Then([](TFuture<FString> Previous) { return Previous.Get().Len(); });
	EXPECT_FALSE(Future.IsValid());
	EXPECT_FALSE(Length.IsReady());

	std::thread([&Promise]() { Promise.SetValue(21); }).join();
	ASSERT_TRUE(Length.WaitFor(FTimespan::FromSeconds(WaitSeconds)));
	// Consume moves the value out and leaves the future invalid, unlike Get, which can be called
	// again.
	EXPECT_EQ(Length.Consume(), 2);
	EXPECT_FALSE(Length.IsValid());

	TPromise<void> Signal;
	TFuture<void> Waiter = Signal.GetFuture();
	bool bRanAtOnce = false;
	Signal.SetValue();
	// The signal is already set, so the continuation runs inside this call and the flag can be
	// checked straight away.
	TFuture<void> After = MoveTemp(Waiter).Then([&bRanAtOnce](TFuture<void>) { bRanAtOnce = true; });
	EXPECT_TRUE(bRanAtOnce);
	EXPECT_TRUE(After.IsReady());
}

TEST(Futures, MoveOnlyResultsAndCaptures)
{
	TUniquePtr<int32> Captured = MakeUnique<int32>(7);
	// The lambda must be mutable, or its captured pointer would be const and could not be moved
	// out. Holding a move-only capture makes the lambda move-only too, so Async may not copy it.
	TFuture<TUniquePtr<int32>> Future =
		Async(EAsyncExecution::ThreadPool, [Captured = MoveTemp(Captured)]() mutable { return MoveTemp(Captured); });
	const TUniquePtr<int32> Result = Future.Consume();
	ASSERT_TRUE(Result.IsValid());
	EXPECT_EQ(*Result, 7);
}
