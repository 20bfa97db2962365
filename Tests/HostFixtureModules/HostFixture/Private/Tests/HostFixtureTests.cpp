/*
 * Registers small automation tests with known outcomes: some pass, those named Failing fail in
 * different ways, and others produce output, crash or are kept out of a run by their flags. The
 * return value of RunTest is only part of a result: errors logged or added during the test count
 * as well, so several failing tests return true. Latent commands queued by RunTest run after it
 * has returned, so whatever they capture must outlive that call.
 */
#include "Async/Async.h"
#include "Misc/AutomationTest.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"

#include <cstdio>
#include <thread>

#if WITH_DEV_AUTOMATION_TESTS

namespace
{
	constexpr EAutomationTestFlags FixtureFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FHostFixturePassesTest, "HostFixture.Passes", FixtureFlags)
bool FHostFixturePassesTest::RunTest(const FString& Parameters)
{
	// A failed TestTrue records an error and carries on, so one run reports each of these
	// conditions that does not hold.
	TestTrue(TEXT("HostFixture is loaded"), FModuleManager::Get().IsModuleLoaded(TEXT("HostFixture")));
	TestTrue(TEXT("the engine has run a frame"), GFrameCounter >= 1);
	TestTrue(TEXT("the project file is the host's project"), FPaths::FileExists(FPaths::GetProjectFilePath()));
	TestTrue(TEXT("the project holds the Plugins folder"), FPaths::DirectoryExists(FPaths::ProjectPluginsDir()));
	TestEqual(TEXT("answer"), 6 * 7, 42);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FHostFixtureLatentTest, "HostFixture.Latent", FixtureFlags)
bool FHostFixtureLatentTest::RunTest(const FString& Parameters)
{
	const uint64 StartFrame = GFrameCounter;
	// Shared ownership keeps the flag alive for the two lambdas, which run after this function's
	// locals are gone.
	const TSharedRef<bool> bDelivered = MakeShared<bool>(false);
	// RunTest itself occupies the game thread, so waiting here for the task would block the thread
	// that has to run it.
	AsyncTask(ENamedThreads::GameThread, [bDelivered]() { *bDelivered = true; });
	// Polled once per frame until it returns true, so the test stays open until the task has run.
	ADD_LATENT_AUTOMATION_COMMAND(FFunctionLatentCommand([bDelivered]() { return *bDelivered; }));
	// Latent commands run in the order they were queued: the 0.05 second delay starts only after
	// the flag was seen.
	ADD_LATENT_AUTOMATION_COMMAND(FDelayedFunctionLatentCommand([this, StartFrame]()
	{ TestTrue(TEXT("later frames ran"), GFrameCounter > StartFrame); }, 0.05f));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FHostFixtureLatentErrorTest, "HostFixture.Failing.LatentError", FixtureFlags)
bool FHostFixtureLatentErrorTest::RunTest(const FString& Parameters)
{
	// The error comes after RunTest has returned true, so only a runner that keeps collecting
	// through latent commands sees it.
	ADD_LATENT_AUTOMATION_COMMAND(
		FDelayedFunctionLatentCommand([]() { UE_LOG(LogTemp, Error, TEXT("A problem in a later frame")); }, 0.0f));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FHostFixtureExpectedErrorTest, "HostFixture.ExpectedError", FixtureFlags)
bool FHostFixtureExpectedErrorTest::RunTest(const FString& Parameters)
{
	// Must come before the log call. The pattern matches as a part of the message, so "An
	// announced problem" fits.
	AddExpectedError(TEXT("announced problem"));
	UE_LOG(LogTemp, Error, TEXT("An announced problem"));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FHostFixtureWarningTest, "HostFixture.Warning", FixtureFlags)
bool FHostFixtureWarningTest::RunTest(const FString& Parameters)
{
	UE_LOG(LogTemp, Warning, TEXT("A warning does not fail a test"));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FHostFixtureAddErrorTest, "HostFixture.Failing.AddError", FixtureFlags)
bool FHostFixtureAddErrorTest::RunTest(const FString& Parameters)
{
	// 54 against 42 records an error, which fails the test despite the true below.
	TestEqual(TEXT("answer"), 6 * 9, 42);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FHostFixtureLogsErrorTest, "HostFixture.Failing.LogsError", FixtureFlags)
bool FHostFixtureLogsErrorTest::RunTest(const FString& Parameters)
{
	UE_LOG(LogTemp, Error, TEXT("An unannounced problem"));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FHostFixtureLogsErrorOnWorkerTest, "HostFixture.Failing.LogsErrorOnWorkerThread",
	FixtureFlags)
bool FHostFixtureLogsErrorOnWorkerTest::RunTest(const FString& Parameters)
{
	std::thread Worker([]() { UE_LOG(LogTemp, Error, TEXT("A problem on a worker thread")); });
	// Joining ensures that the worker has made its log call before the test returns.
	Worker.join();
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FHostFixtureEnsureTest, "HostFixture.Failing.Ensure", FixtureFlags)
bool FHostFixtureEnsureTest::RunTest(const FString& Parameters)
{
	// A length is never negative, so this is false at run time.
	const bool bNeverTrue = Parameters.Len() < 0;
	// An ensure reports only the first time it fails at a given place in a process, and execution
	// continues after it.
	ensureMsgf(bNeverTrue, TEXT("deliberate ensure"));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FHostFixtureReturnsFalseTest, "HostFixture.Failing.ReturnsFalse", FixtureFlags)
bool FHostFixtureReturnsFalseTest::RunTest(const FString& Parameters)
{
	return false;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FHostFixtureMissingExpectedErrorTest, "HostFixture.Failing.MissingExpectedError",
	FixtureFlags)
bool FHostFixtureMissingExpectedErrorTest::RunTest(const FString& Parameters)
{
	// No such error follows, and an expected error that does not occur is itself a failure.
	AddExpectedError(TEXT("a problem that never comes"));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FHostFixtureOutputOfFailingTest, "HostFixture.Output.Fails", FixtureFlags)
bool FHostFixtureOutputOfFailingTest::RunTest(const FString& Parameters)
{
	UE_LOG(LogTemp, Display, TEXT("A line of the failing test's log"));
	// As a program the test started would write it.
	std::fputs("A line written to standard output\n", stdout);
	return false;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FHostFixtureCrashTest, "HostFixture.Output.Crashes", FixtureFlags)
bool FHostFixtureCrashTest::RunTest(const FString& Parameters)
{
	UE_LOG(LogTemp, Display, TEXT("Logged before the crash"));
	// A simple test gets empty parameters, so the condition is false and the process ends here,
	// before the return.
	checkf(Parameters == TEXT("never"), TEXT("deliberate crash"));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FHostFixtureDisabledTest, "HostFixture.Disabled",
	FixtureFlags | EAutomationTestFlags::Disabled)
bool FHostFixtureDisabledTest::RunTest(const FString& Parameters)
{
	// Returning false makes a run that includes this disabled test show a failure.
	return false;
}

// Without EditorContext, a run in the editor does not select this test.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FHostFixtureClientOnlyTest, "HostFixture.ClientOnly",
	EAutomationTestFlags::ClientContext | EAutomationTestFlags::EngineFilter)
bool FHostFixtureClientOnlyTest::RunTest(const FString& Parameters)
{
	return false;
}

#endif
