// The packaging tool chain for the module's automation tests: a fake engine folder whose automation tool and pak tool
// play scenarios (Tests/Fixtures/FakeRunUAT, FakeUnrealPak), and the batch runner (Tests/Fixtures/FakeCmd) as
// "cmd.exe" on PATH.
#pragma once

#include "CoreMinimal.h"
#include "VandelTestEnvironment.h"
#include "VandelTransferTypes.h"
#include "ScopedProgramsOnPath.h"

#if WITH_DEV_AUTOMATION_TESTS

class FAutomationTestBase;

/** One entry of a pak written by the fake pak tool. */
struct FVandelFakePakEntry
{
	FString MountPath;
	FString Content;
};

/**
 * A project file "<ProjectName>.uproject" in the test project, an engine folder of its own (the engine's folder for
 * the test's duration) and "cmd.exe" on PATH. Scenario lines are those of the fake tools (see their sources).
 */
class FVandelFakeEngine
{
public:
	static constexpr const TCHAR* ProjectName = TEXT("Lumen");

	FVandelFakeEngine(FAutomationTestBase& InTest, const FVandelTestProject& Project);
	~FVandelFakeEngine();

	FVandelFakeEngine(const FVandelFakeEngine&) = delete;
	FVandelFakeEngine& operator=(const FVandelFakeEngine&) = delete;

	void SetAutomationScenario(const TArray<FString>& Lines) const;
	void SetPakToolScenario(const TArray<FString>& Lines) const;
	void RemoveAutomationTool() const;
	/** Writes Build/Build.version; an empty text removes it. */
	void SetBuildVersion(const FString& Json) const;

	const FString& GetEngineDir() const { return EngineDir; }
	/** The full path of a file in the test project. */
	FString GetProjectPath(const FString& RelativePath) const;
	/** The full path of a file in the chunk's folder "vandelcache/Paks/<chunk>". */
	FString GetPakDirPath(const FString& ChunkId, const FString& FileName) const;
	/** A scratch file for scenarios ("args", "waitfor"). */
	FString GetScratchPath(const FString& FileName) const;

private:
	FAutomationTestBase& Test;
	FString ScratchDir;
	FString EngineDir;
	FString OldEngineDir;
	TestSupport::FScopedProgramsOnPath Programs;
};

/** What the done callback of one request received. */
struct FVandelDoneRecord
{
	int32 Calls = 0;
	bool bOk = false;
	FString Subject;
	FString Message;
};

/** A done callback that records into Record. */
FOnVandelTransferDone RecordDoneInto(const TSharedRef<FVandelDoneRecord>& Record);

/** Ticks the packager until Condition holds; false (with an error) when it never did within a generous bound. */
bool TickPackagerUntil(FAutomationTestBase& Test, const FString& What, TFunctionRef<bool()> Condition);

/** Ticks the packager until its job has ended; false (with an error) when it still runs after a generous bound. */
bool TickPackagerUntilIdle(FAutomationTestBase& Test);

/** The entries of a pak written by the fake pak tool, in its order; empty when it is missing or not such a pak. */
TArray<FVandelFakePakEntry> ReadFakePak(const FString& PakFile);

/** The file's text; empty when it is missing. */
FString ReadTextFile(const FString& Path);

/** Makes Link start Target (a symbolic link); false when it cannot. */
bool LinkProgram(const FString& Link, const FString& Target);

/**
 * Places a fixture program named Name in Dir that writes its arguments, one a line, into ArgsFile when it runs
 * (the fake automation tool, playing the scenario beside it). Returns the program's path.
 */
FString PlaceRecordingProgram(const FString& Dir, const FString& Name, const FString& ArgsFile);

/** The arguments the recording program was started with; unset when it did not run within a bounded time. */
TOptional<FString> WaitForArguments(const FString& ArgsFile);

#endif
