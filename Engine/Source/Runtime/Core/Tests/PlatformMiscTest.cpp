/*
 * Tests how FPlatformMisc looks up and sets environment variables under Windows names on Linux,
 * and how it records requests to exit. The environment and the exit record are shared by the whole
 * process. The tests therefore set variables through scoped objects and reset the record before
 * and after using it.
 */
#include "CoreMinimal.h"
#include "HAL/PlatformMisc.h"
#include "HAL/PlatformProcess.h"
#include "HAL/RecordedExitRequests.h"

#include "CoreTestText.h"
#include "FixturePrograms.h"
#include "ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

using TestSupport::FScopedEnvironmentVariable;

TEST(FPlatformMisc, WindowsFoldersComeFromTheXdgFoldersWhenUnset)
{
	struct FCase
	{
		const char* Description;
		// Given to APPDATA, LOCALAPPDATA and TEMP alike; nullopt means that the variable is not
		// set.
		std::optional<std::string> Own;
		std::optional<std::string> XdgDataHome;
		std::optional<std::string> TmpDir;
		// Trailing slashes are dropped, so /xdg/data/ gives /xdg/data. Without a usable
		// XDG_DATA_HOME the folder is .local/share below HOME.
		const char* ExpectedAppData;
		const char* ExpectedTemp;
	};
	const FCase Cases[] = {
		{"unset", std::nullopt, "/xdg/data", "/xdg/tmp", "/xdg/data", "/xdg/tmp"},
		{"empty counts as unset", "", "/xdg/data/", "/xdg/tmp//", "/xdg/data", "/xdg/tmp"},
		{"relative XDG values are ignored", std::nullopt, "relative/data", "relative/tmp", "/home/tester/.local/share",
			"/tmp"},
		{"no XDG values", std::nullopt, std::nullopt, std::nullopt, "/home/tester/.local/share", "/tmp"},
		{"set wins", "/win/folder", "/xdg/data", "/xdg/tmp", "/win/folder", "/win/folder"},
	};
	// Fixed for all the cases, since the fallback for the data folders is built from it.
	const FScopedEnvironmentVariable Home("HOME", "/home/tester");
	for (const FCase& Case : Cases)
	{
		const FScopedEnvironmentVariable AppData("APPDATA", Case.Own);
		const FScopedEnvironmentVariable LocalAppData("LOCALAPPDATA", Case.Own);
		const FScopedEnvironmentVariable Temp("TEMP", Case.Own);
		const FScopedEnvironmentVariable XdgDataHome("XDG_DATA_HOME", Case.XdgDataHome);
		const FScopedEnvironmentVariable TmpDir("TMPDIR", Case.TmpDir);
		EXPECT_EQ(ToUtf8(FPlatformMisc::GetEnvironmentVariable(TEXT("APPDATA"))), Case.ExpectedAppData)
			<< Case.Description;
		EXPECT_EQ(ToUtf8(FPlatformMisc::GetEnvironmentVariable(TEXT("LOCALAPPDATA"))), Case.ExpectedAppData)
			<< Case.Description;
		EXPECT_EQ(ToUtf8(FPlatformMisc::GetEnvironmentVariable(TEXT("TEMP"))), Case.ExpectedTemp) << Case.Description;
	}
}

TEST(FPlatformMisc, EnvironmentNamesIgnoreCaseAndUnsetOnesAreEmpty)
{
	// This name and the next differ only in case and exist side by side, so an exact match has to
	// win over one that ignores case.
	const FScopedEnvironmentVariable Exact("UeProbeVariable", "exact");
	const FScopedEnvironmentVariable Other("UEPROBEVARIABLE", "upper");
	const FScopedEnvironmentVariable Mixed("UeOnlyMixedCase", "中文 value");
	EXPECT_EQ(ToUtf8(FPlatformMisc::GetEnvironmentVariable(TEXT("UeProbeVariable"))), "exact");
	EXPECT_EQ(ToUtf8(FPlatformMisc::GetEnvironmentVariable(TEXT("UEPROBEVARIABLE"))), "upper");
	// No variable set here has this spelling, so only the search that ignores case can find it.
	EXPECT_EQ(ToUtf8(FPlatformMisc::GetEnvironmentVariable(TEXT("ueonlymixedcase"))), "中文 value");
	EXPECT_EQ(ToUtf8(FPlatformMisc::GetEnvironmentVariable(TEXT("UeSurelyUnsetVariable"))), "");
	EXPECT_EQ(ToUtf8(FPlatformMisc::GetEnvironmentVariable(TEXT(""))), "");
}

TEST(FPlatformMisc, SetEnvironmentVarReachesStartedProcessesAndEmptyRemoves)
{
	// Starts from an unset variable, whatever the environment of the test run holds.
	const FScopedEnvironmentVariable Restore("UE_PROBE_SETTING", std::nullopt);
	const FString FixtureEcho(UTF8_TO_TCHAR(TestSupport::GetFixtureProgram("FixtureEcho").c_str()));
	FString StdOut;

	FPlatformMisc::SetEnvironmentVar(TEXT("UE_PROBE_SETTING"), TEXT("on 中"));
	EXPECT_EQ(ToUtf8(FPlatformMisc::GetEnvironmentVariable(TEXT("UE_PROBE_SETTING"))), "on 中");
	// The child prints the value from its own environment, which shows that it was really set and
	// not just remembered by FPlatformMisc.
	ASSERT_TRUE(FPlatformProcess::ExecProcess(*FixtureEcho, TEXT("--env UE_PROBE_SETTING"), nullptr, &StdOut, nullptr));
	EXPECT_EQ(ToUtf8(StdOut), "on 中\n");

	FPlatformMisc::SetEnvironmentVar(TEXT("UE_PROBE_SETTING"), TEXT(""));
	// Asks the test helper, because FPlatformMisc returns an empty string for an unset variable
	// and could not show that it is gone.
	EXPECT_FALSE(TestSupport::GetEnvironmentVariable("UE_PROBE_SETTING").has_value());
}

TEST(FPlatformMisc, ExitRequestsAreRecordedNotPerformed)
{
	FRecordedExitRequests::Reset();
	EXPECT_FALSE(FRecordedExitRequests::IsExitRequested());

	FPlatformMisc::RequestExit(false, TEXT("Restart"));
	FPlatformMisc::RequestExitWithStatus(true, 3);

	EXPECT_TRUE(FRecordedExitRequests::IsExitRequested());
	const TArray<FRecordedExitRequest> Requests = FRecordedExitRequests::Get();
	ASSERT_EQ(Requests.Num(), 2);
	EXPECT_FALSE(Requests[0].bForce);
	// RequestExit carries no status, so the code stays unset, which is not the same as a status of
	// zero.
	EXPECT_FALSE(Requests[0].ReturnCode.IsSet());
	EXPECT_EQ(ToUtf8(Requests[0].CallSite), "Restart");
	EXPECT_TRUE(Requests[1].bForce);
	// If no code had been recorded, Get would fall back to 0 and the comparison with 3 would fail.
	EXPECT_EQ(Requests[1].ReturnCode.Get(0), 3);
	EXPECT_TRUE(Requests[1].CallSite.IsEmpty());
	FRecordedExitRequests::Reset();
	EXPECT_FALSE(FRecordedExitRequests::IsExitRequested());
}
