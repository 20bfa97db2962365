/*
 * Picks automation tests by name prefix, then either prints their names or runs them one after
 * another and reports the outcome. Both public functions go through SelectTests, so a listing and
 * a run with the same prefixes agree on the tests and their order. In a run, a test is started,
 * its latent commands are driven by engine frames, and it is stopped before its result line is
 * printed. A prefix that selects nothing makes a run fail, while a listing ignores it.
 */
#include "HostAutomation.h"
#include "HostEngineLoop.h"
#include "HostOutput.h"
#include "HostOutputCapture.h"
#include "Misc/AutomationTest.h"
#include "Misc/StandInEngineLoop.h"

namespace
{
	// How long a test's latent commands may take, in real time.
	constexpr double LatentCommandTimeoutSeconds = 300.0;

	bool HasPrefix(const FAutomationTestInfo& Test, const FString& Prefix)
	{
		// StartsWith ignores case by default and compares characters, not dotted segments, so
		// "Vandel" also selects a test named "VandelEditor.X".
		return Test.GetFullTestPath().StartsWith(Prefix);
	}

	// The tests whose full name starts with one of Prefixes (ignoring case), sorted by that name; each prefix that
	// selects nothing is reported.
	TArray<FAutomationTestInfo> SelectTests(const TArray<FString>& Prefixes, TArray<FString>& OutUnmatchedPrefixes)
	{
		TArray<FAutomationTestInfo> AllTests;
		FAutomationTestFramework::Get().GetValidTestNames(AllTests);
		AllTests.Sort([](const FAutomationTestInfo& A, const FAutomationTestInfo& B)
		{ return A.GetFullTestPath().Compare(B.GetFullTestPath(), ESearchCase::IgnoreCase) < 0; });

		TArray<FAutomationTestInfo> Selected;
		for (const FAutomationTestInfo& Test : AllTests)
		{
			if (Prefixes.IsEmpty()
				|| Prefixes.ContainsByPredicate([&Test](const FString& Prefix) { return HasPrefix(Test, Prefix); }))
			{
				Selected.Add(Test);
			}
		}
		OutUnmatchedPrefixes.Reset();
		for (const FString& Prefix : Prefixes)
		{
			// Prefixes are checked against the finished selection, so overlapping ones both count:
			// with "A" and "A.B", the test "A.B.C" is added once yet satisfies both.
			if (!Selected.ContainsByPredicate(
					[&Prefix](const FAutomationTestInfo& Test) { return HasPrefix(Test, Prefix); }))
			{
				OutUnmatchedPrefixes.Add(Prefix);
			}
		}
		return Selected;
	}

	void PrintProblems(const FAutomationTestExecutionInfo& ExecutionInfo)
	{
		for (const FAutomationExecutionEntry& Entry : ExecutionInfo.GetEntries())
		{
			if (Entry.Event.Type != EAutomationEventType::Info)
			{
				const TCHAR* Kind = Entry.Event.Type == EAutomationEventType::Error ? TEXT("Error") : TEXT("Warning");
				PrintLine(FString::Printf(TEXT("    %s: %s"), Kind, *Entry.Event.Message));
			}
		}
		// Only failed tests get here, so without a recorded error the test's own return value is
		// left as the reason to print.
		if (ExecutionInfo.GetErrorTotal() == 0)
		{
			PrintLine(TEXT("    Error: the test returned false"));
		}
	}

	void PrintOutput(const TArray<FString>& Output)
	{
		if (Output.IsEmpty())
		{
			return;
		}
		PrintLine(TEXT("    Output:"));
		for (const FString& Line : Output)
		{
			PrintLine(TEXT("      ") + Line);
		}
	}

	bool RunOneTest(const FAutomationTestInfo& Test, bool bShowAllOutput)
	{
		TOptional<FHostOutputCapture> Capture;
		if (!bShowAllOutput)
		{
			Capture.Emplace();
		}
		FAutomationTestFramework& Framework = FAutomationTestFramework::Get();
		const FString Command = Test.GetTestParameter().IsEmpty()
			? Test.GetTestName()
			: Test.GetTestName() + TEXT(" ") + Test.GetTestParameter();
		Framework.StartTestByName(Command, 0, Test.GetFullTestPath());
		// Whatever is still queued when time runs out fails the test in StopTest.
		FStandInEngineLoop::RunUntil([&Framework]() { return Framework.ExecuteLatentCommands(); },
			LatentCommandTimeoutSeconds, HostFrameSeconds);
		FAutomationTestExecutionInfo ExecutionInfo;
		const bool bPassed = Framework.StopTest(ExecutionInfo);
		// One frame between tests delivers what the test left for the game thread before the next one starts.
		FStandInEngineLoop::Tick(HostFrameSeconds);
		// Finish comes after the extra frame, so what that frame writes still belongs to this
		// test. With bShowAllOutput there is no capture and the list stays empty.
		const TArray<FString> Output = Capture.IsSet() ? Capture->Finish() : TArray<FString>();
		PrintLine(FString::Printf(TEXT("[%s] %s"), bPassed ? TEXT("PASS") : TEXT("FAIL"), *Test.GetFullTestPath()));
		if (!bPassed)
		{
			PrintProblems(ExecutionInfo);
			PrintOutput(Output);
		}
		return bPassed;
	}
}

void ListAutomationTests(const TArray<FString>& Prefixes)
{
	TArray<FString> Unmatched;
	for (const FAutomationTestInfo& Test : SelectTests(Prefixes, Unmatched))
	{
		PrintLine(Test.GetFullTestPath());
	}
}

bool RunAutomationTests(const TArray<FString>& Prefixes, bool bShowAllOutput)
{
	TArray<FString> Unmatched;
	const TArray<FAutomationTestInfo> Tests = SelectTests(Prefixes, Unmatched);
	int32 Passed = 0;
	int32 Failed = 0;
	for (const FAutomationTestInfo& Test : Tests)
	{
		// Both operands are variables, so the conditional yields the chosen counter itself and the
		// increment lands on it.
		++(RunOneTest(Test, bShowAllOutput) ? Passed : Failed);
	}
	for (const FString& Prefix : Unmatched)
	{
		PrintLine(FString::Printf(TEXT("No test matches \"%s\""), *Prefix));
	}
	PrintLine(FString::Printf(TEXT("%d passed, %d failed"), Passed, Failed));
	return Failed == 0 && Unmatched.IsEmpty();
}
