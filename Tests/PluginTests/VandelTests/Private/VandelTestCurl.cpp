#include "VandelTestCurl.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "VandelJson.h"
#include "Async/Async.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformMisc.h"
#include "HAL/PlatformProcess.h"
#include "FixturePrograms.h"
#include "HAL/StandInClock.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

namespace
{
	const TCHAR* ModeName(EVandelCurl Mode)
	{
		switch (Mode)
		{
		case EVandelCurl::NoCookie:
			return TEXT("nocookie");
		case EVandelCurl::Hang:
			return TEXT("hang");
		// Real and Missing end up here; the empty name leaves FIXTURE_CURL_MODE unset.
		default:
			return TEXT("");
		}
	}
}

FVandelScopedCurl::FVandelScopedCurl(const FVandelTestProject& Project, EVandelCurl Mode)
	: RecordFile(FPaths::Combine(Project.GetScratchDir(), TEXT("curl-runs.jsonl")))
	, ModeVariable(TEXT("FIXTURE_CURL_MODE"), ModeName(Mode))
	, RecordVariable(TEXT("FIXTURE_CURL_RECORD"), RecordFile)
{
	if (Mode == EVandelCurl::Missing)
	{
		// Nothing else on PATH either, so that no curl of the machine is found.
		NoOtherPrograms.Emplace(TEXT("PATH"), UTF8_TO_TCHAR(Programs.GetDir().string().c_str()));
		return;
	}
	Programs.AddProgram("curl.exe", TestSupport::GetFixtureProgram("Fixtures/Curl/curl.exe"));
}

TArray<FVandelCurlRun> FVandelScopedCurl::GetRuns() const
{
	TArray<FString> Lines;
	FFileHelper::LoadFileToStringArray(Lines, *RecordFile);
	TArray<FVandelCurlRun> Runs;
	for (const FString& Line : Lines)
	{
		const TSharedPtr<FJsonObject> Record = Vandel::ParseJsonObject(Line);
		// Lines that are not JSON objects are skipped, and without a record file the result is
		// empty.
		if (Record.IsValid())
		{
			FVandelCurlRun& Run = Runs.AddDefaulted_GetRef();
			Record->TryGetStringArrayField(TEXT("args"), Run.Args);
			Record->TryGetStringField(TEXT("stdin"), Run.Stdin);
		}
	}
	return Runs;
}

FVandelRacingClock::FVandelRacingClock(TFunction<bool()> StartWhen)
{
	FStandInClock::UseManualClock();
	Runner = Async(EAsyncExecution::Thread, [this, StartWhen = MoveTemp(StartWhen)]()
	{
		// StartWhen is called on this thread, not the game thread. 2000 waits of 5 ms make up the
		// ten seconds; a null StartWhen skips them.
		for (int32 Waits = 0; StartWhen && Waits < 2000 && bStop.GetValue() == 0 && !StartWhen(); ++Waits)
		{
			FPlatformProcess::Sleep(0.005f);
		}
		while (bStop.GetValue() == 0)
		{
			// At one second per 5 ms step, a 60-second bound passes in roughly 0.3 s.
			FStandInClock::Advance(1.0);
			FPlatformProcess::Sleep(0.005f);
		}
	});
}

FVandelRacingClock::~FVandelRacingClock()
{
	bStop.Set(1);
	// The thread reads bStop and advances the clock, so it must end before the members go and the
	// real clock returns.
	Runner.Wait();
	FStandInClock::UseRealClock();
}

#endif
