#pragma once

#include "CoreTypes.h"
#include "Misc/DateTime.h"
#include "Misc/Timespan.h"

/**
 * Stand-in only (not an engine API): the one clock behind FPlatformTime::Seconds, FPlatformTime::Cycles and
 * FDateTime::Now/UtcNow. It reads the real time by default; a manual clock moves only when advanced (directly or by
 * FStandInEngineLoop::Tick), so tests never sleep and always see the same dates.
 */
struct CORE_API FStandInClock
{
	/**
	 * Switches to the manual clock: Seconds reads StartSeconds, UtcNow reads StartUtc, and Now reads StartUtc plus
	 * LocalOffset (the manual clock's time zone).
	 */
	static void UseManualClock(double StartSeconds = 0.0, const FDateTime& StartUtc = FDateTime(2025, 1, 1),
		const FTimespan& LocalOffset = FTimespan::Zero());
	static void UseRealClock();
	static bool IsManual();

	// Moves the manual clock forward: Seconds and the calendar time move together. The clock must be manual.
	static void Advance(double DeltaSeconds);
};

// Stand-in only: a manual clock for one scope; the real clock comes back when it ends.
class FScopedManualClock
{
public:
	explicit FScopedManualClock(double StartSeconds = 0.0, const FDateTime& StartUtc = FDateTime(2025, 1, 1),
		const FTimespan& LocalOffset = FTimespan::Zero())
	{
		FStandInClock::UseManualClock(StartSeconds, StartUtc, LocalOffset);
	}
	~FScopedManualClock() { FStandInClock::UseRealClock(); }

	FScopedManualClock(const FScopedManualClock&) = delete;
	FScopedManualClock& operator=(const FScopedManualClock&) = delete;
};
