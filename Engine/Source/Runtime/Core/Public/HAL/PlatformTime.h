#pragma once

#include "CoreTypes.h"

/**
 * The engine's clock: monotonic seconds from an arbitrary origin. It reads the same clock as FDateTime::Now/UtcNow,
 * which tests and the host can replace with a manual one (HAL/StandInClock.h).
 */
struct CORE_API FPlatformTime
{
	static double Seconds();

	// Cycle counters count microseconds; differences of the 32-bit one stay correct across its wrap.
	static uint32 Cycles();
	static uint64 Cycles64();
	static double GetSecondsPerCycle() { return 1.0e-6; }
	static double GetSecondsPerCycle64() { return 1.0e-6; }

	static float ToMilliseconds(uint32 CycleDiff)
	{
		return static_cast<float>(CycleDiff * GetSecondsPerCycle() * 1000.0);
	}
	static double ToMilliseconds64(uint64 CycleDiff)
	{
		return static_cast<double>(CycleDiff) * GetSecondsPerCycle64() * 1000.0;
	}
	static float ToSeconds(uint32 CycleDiff) { return static_cast<float>(CycleDiff * GetSecondsPerCycle()); }
	static double ToSeconds64(uint64 CycleDiff) { return static_cast<double>(CycleDiff) * GetSecondsPerCycle64(); }
};
