#pragma once

#include "CoreTypes.h"
#include "Delegates/Delegate.h"
#include "Templates/Function.h"

// Broadcast once per frame on the game thread, with the frame's delta time.
DECLARE_MULTICAST_DELEGATE_OneParam(FOnStandInEngineTick, float);

/**
 * Stand-in only (not an engine API): the engine loop of the headless editor, driven by the host and by tests.
 * Everything that the engine delivers "on the game thread" arrives through here: AsyncTask(GameThread) and the
 * HTTP completions through the game thread's queue, tickers through the core ticker, and the Slate stand-in's
 * active timers and deferred window destruction through OnEngineTick.
 */
struct CORE_API FStandInEngineLoop
{
	/**
	 * Runs the game-thread tasks posted before this call, in the order they were posted; tasks they post wait for the
	 * next pump. Returns how many ran. Game thread only; from inside a task it runs nothing (never re-entrant).
	 */
	static int32 PumpGameThread();
	static int32 GetNumQueuedGameThreadTasks();

	/**
	 * One frame: advances the manual clock by DeltaSeconds (when the clock is manual), increments GFrameCounter,
	 * ticks the core ticker, broadcasts OnEngineTick and pumps the game thread's queue. Game thread only; a frame
	 * started from inside a frame is refused (an ensure) and does nothing.
	 */
	static void Tick(float DeltaSeconds);

	/**
	 * Runs frames of DeltaSeconds until Predicate holds or TimeoutSeconds of real time have passed; returns whether
	 * Predicate held. On the real clock each frame lasts DeltaSeconds of real time, so tickers see real time.
	 */
	static bool RunUntil(TFunctionRef<bool()> Predicate, double TimeoutSeconds, float DeltaSeconds = 1.0f / 60.0f);

	// Waits (at most TimeoutSeconds) until no background task is queued or running; false on time-out.
	static bool WaitForBackgroundTasks(double TimeoutSeconds);
	// The background threads that run tasks; ParallelFor spreads its indexes over them and its calling thread.
	static int32 GetNumBackgroundWorkers();

	// Where per-frame work of other stand-in modules hooks in (Slate active timers, deferred window destruction).
	static FOnStandInEngineTick& OnEngineTick();
};
