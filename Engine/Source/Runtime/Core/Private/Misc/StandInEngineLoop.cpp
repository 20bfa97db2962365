/*
 * Runs engine frames on demand on the game thread and gives access to the queues behind them. Tick
 * advances a manual clock, counts the frame, runs the core ticker, broadcasts the tick delegate
 * and pumps the queued tasks. RunUntil repeats such frames until a predicate holds or a time limit
 * passes.
 */
#include "Misc/StandInEngineLoop.h"
#include "Async/GameThreadQueue.h"
#include "Async/StandInThreadPool.h"
#include "Containers/Ticker.h"
#include "CoreGlobals.h"
#include "HAL/StandInClock.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace
{
	bool GIsTicking = false;
}

int32 FStandInEngineLoop::PumpGameThread()
{
	return UE::Core::Private::FGameThreadQueue::Get().Pump();
}

int32 FStandInEngineLoop::GetNumQueuedGameThreadTasks()
{
	return UE::Core::Private::FGameThreadQueue::Get().Num();
}

void FStandInEngineLoop::Tick(float DeltaSeconds)
{
	checkf(IsInGameThread(), TEXT("The engine loop runs on the game thread"));
	// A callback that calls Tick from inside a frame gets a report and no second frame.
	if (!ensureMsgf(!GIsTicking, TEXT("A frame cannot start inside a frame")))
	{
		return;
	}
	TGuardValue<bool> Ticking(GIsTicking, true);
	if (FStandInClock::IsManual())
	{
		// Advanced before the callbacks, so they already see this frame's time.
		FStandInClock::Advance(DeltaSeconds);
	}
	++GFrameCounter;
	FTSTicker::GetCoreTicker().Tick(DeltaSeconds);
	OnEngineTick().Broadcast(DeltaSeconds);
	// Pumped last, so tasks queued by the ticker or the delegate are waiting by then.
	PumpGameThread();
}

bool FStandInEngineLoop::RunUntil(TFunctionRef<bool()> Predicate, double TimeoutSeconds, float DeltaSeconds)
{
	using FClock = std::chrono::steady_clock;
	// The limit is measured in real time, even when the engine clock is manual.
	const FClock::time_point Deadline =
		FClock::now() + std::chrono::duration_cast<FClock::duration>(std::chrono::duration<double>(TimeoutSeconds));
	// Tested before the deadline, so a condition that already holds succeeds even with a zero
	// timeout.
	while (!Predicate())
	{
		const FClock::time_point FrameStart = FClock::now();
		if (FrameStart >= Deadline)
		{
			return false;
		}
		Tick(DeltaSeconds);
		// Real frames last their delta time; manual frames only leave the workers a moment.
		const FClock::duration FrameLength = FStandInClock::IsManual()
			? std::chrono::milliseconds(1)
			: std::chrono::duration_cast<FClock::duration>(std::chrono::duration<double>(DeltaSeconds));
		// Never sleeps past the deadline: with a 100 ms frame and 30 ms left, it wakes after 30
		// ms.
		std::this_thread::sleep_until(std::min(FrameStart + FrameLength, Deadline));
	}
	return true;
}

bool FStandInEngineLoop::WaitForBackgroundTasks(double TimeoutSeconds)
{
	return UE::Core::Private::FStandInThreadPool::Get().WaitUntilIdle(TimeoutSeconds);
}

int32 FStandInEngineLoop::GetNumBackgroundWorkers()
{
	return UE::Core::Private::FStandInThreadPool::Get().GetNumWorkers();
}

FOnStandInEngineTick& FStandInEngineLoop::OnEngineTick()
{
	// Never destroyed, for the same reason as the core ticker.
	static FOnStandInEngineTick* Delegate = new FOnStandInEngineTick();
	return *Delegate;
}
