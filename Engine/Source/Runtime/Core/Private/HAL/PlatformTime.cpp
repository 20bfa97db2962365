/*
 * Serves elapsed seconds, cycles, and UTC and local ticks from either the system clocks or a
 * manual clock. One shared FManualClock holds the switch and the manual values; each reader checks
 * the switch first. UseManualClock has to come before Advance, and UseRealClock returns readers to
 * the system. Readers take no lock, while the functions that set the manual values do.
 */
#include "HAL/PlatformTime.h"
#include "HAL/StandInClock.h"
#include "HAL/ClockSource.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>

namespace
{
	constexpr int64 UnixEpochTicks = 621355968000000000;

	struct FManualClock
	{
		std::atomic<bool> bManual{false};
		std::atomic<double> Seconds{0.0};
		std::atomic<int64> UtcTicks{0};
		std::atomic<int64> LocalOffsetTicks{0};
		// Serialises the writers, so that Seconds and UtcTicks never drift apart.
		std::mutex WriteMutex;
	};

	// A local static is built on first use, so the clock also works when called during the
	// start-up of other files' globals.
	FManualClock& GetManualClock()
	{
		static FManualClock Clock;
		return Clock;
	}

	int64 RealUtcTicks()
	{
		const auto SinceEpoch = std::chrono::system_clock::now().time_since_epoch();
		return UnixEpochTicks
			+ std::chrono::duration_cast<std::chrono::nanoseconds>(SinceEpoch).count() / ETimespan::NanosecondsPerTick;
	}

	// Looks up the offset for the given moment, not for today, so daylight saving time is applied
	// as it was or will be then. An offset of 3600 seconds becomes one hour of ticks.
	int64 RealLocalOffsetTicks(int64 UtcTicks)
	{
		const time_t UnixSeconds = static_cast<time_t>((UtcTicks - UnixEpochTicks) / ETimespan::TicksPerSecond);
		struct tm Local;
		if (localtime_r(&UnixSeconds, &Local) == nullptr)
		{
			return 0;
		}
		return static_cast<int64>(Local.tm_gmtoff) * ETimespan::TicksPerSecond;
	}
}

double FPlatformTime::Seconds()
{
	const FManualClock& Clock = GetManualClock();
	if (Clock.bManual.load())
	{
		return Clock.Seconds.load();
	}
	// The steady clock ignores changes to the system time, so differences stay valid; the value
	// itself is no date.
	return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

uint32 FPlatformTime::Cycles()
{
	// Keeps the low 32 bits, so the count wraps around. Unsigned subtraction still gives the right
	// difference across one wrap.
	return static_cast<uint32>(Cycles64());
}

uint64 FPlatformTime::Cycles64()
{
	// Derived from Seconds, so cycles follow the manual clock too.
	return static_cast<uint64>(Seconds() / GetSecondsPerCycle64());
}

int64 UE::Core::Private::ReadUtcTicks()
{
	const FManualClock& Clock = GetManualClock();
	return Clock.bManual.load() ? Clock.UtcTicks.load() : RealUtcTicks();
}

int64 UE::Core::Private::ReadLocalTicks()
{
	const FManualClock& Clock = GetManualClock();
	if (Clock.bManual.load())
	{
		return Clock.UtcTicks.load() + Clock.LocalOffsetTicks.load();
	}
	const int64 UtcTicks = RealUtcTicks();
	// Both terms use the same reading, so the offset belongs to exactly the time it is added to.
	return UtcTicks + RealLocalOffsetTicks(UtcTicks);
}

void FStandInClock::UseManualClock(double StartSeconds, const FDateTime& StartUtc, const FTimespan& LocalOffset)
{
	FManualClock& Clock = GetManualClock();
	const std::lock_guard<std::mutex> Lock(Clock.WriteMutex);
	Clock.Seconds = StartSeconds;
	Clock.UtcTicks = StartUtc.GetTicks();
	Clock.LocalOffsetTicks = LocalOffset.GetTicks();
	// Switched on last: a reader that finds the manual clock newly on also finds its start values
	// in place.
	Clock.bManual = true;
}

void FStandInClock::UseRealClock()
{
	// The manual values stay stored but are not read until UseManualClock replaces them.
	GetManualClock().bManual = false;
}

bool FStandInClock::IsManual()
{
	return GetManualClock().bManual.load();
}

void FStandInClock::Advance(double DeltaSeconds)
{
	FManualClock& Clock = GetManualClock();
	checkf(Clock.bManual.load(), TEXT("Only the manual clock can be advanced"));
	checkf(DeltaSeconds >= 0.0 && std::isfinite(DeltaSeconds), TEXT("The clock cannot go back (%f)"), DeltaSeconds);
	// Each update below is a load followed by a store, so without the lock two simultaneous calls
	// could lose one step.
	const std::lock_guard<std::mutex> Lock(Clock.WriteMutex);
	Clock.Seconds = Clock.Seconds.load() + DeltaSeconds;
	Clock.UtcTicks = Clock.UtcTicks.load() + std::llround(DeltaSeconds * ETimespan::TicksPerSecond);
}
