// The curl.exe fixture (Tests/Fixtures/FixtureCurl) for the cookie login.
#pragma once

#include "CoreMinimal.h"
#include "VandelTestEnvironment.h"
#include "Async/Future.h"
#include "HAL/ThreadSafeCounter.h"
#include "ScopedProgramsOnPath.h"

#if WITH_DEV_AUTOMATION_TESTS

enum class EVandelCurl : uint8
{
	/** Runs the machine's curl: a real cookie login against the test server. */
	Real,
	/** Ends at once without writing a cookie. */
	NoCookie,
	/** Never ends by itself. */
	Hang,
	/** No curl on PATH at all. */
	Missing,
};

/** What one run of curl.exe was given. */
struct FVandelCurlRun
{
	TArray<FString> Args;
	FString Stdin;
};

/** Makes "curl.exe" the fixture in Mode for one test, recording every run. */
class FVandelScopedCurl
{
public:
	FVandelScopedCurl(const FVandelTestProject& Project, EVandelCurl Mode);

	TArray<FVandelCurlRun> GetRuns() const;

private:
	FString RecordFile;
	TestSupport::FScopedProgramsOnPath Programs;
	TOptional<FVandelScopedEnvironmentVariable> NoOtherPrograms;
	FVandelScopedEnvironmentVariable ModeVariable;
	FVandelScopedEnvironmentVariable RecordVariable;
};

/**
 * The manual clock, moving on its own while it lives (a second of clock time every few milliseconds of real time),
 * so that waits bounded by the clock end quickly while the game thread is blocked.
 */
class FVandelRacingClock
{
public:
	/** The clock stands still until StartWhen holds (for up to ten seconds), so that a slow process start under load does not meet the bound first. */
	explicit FVandelRacingClock(TFunction<bool()> StartWhen = nullptr);
	~FVandelRacingClock();

private:
	FThreadSafeCounter bStop;
	TFuture<void> Runner;
};

#endif
