/*
 * Builds a fake engine folder whose tools are links to fixture programs, runs packaging jobs
 * against it and reads back what they produced. Scenario files written beside the linked tools
 * hold their instructions, so a test sets them before it starts a job. Jobs advance only as
 * FVandelPackager::Tick() is called, which the TickPackager helpers do on the caller's thread. The
 * fake engine lives inside the test project's scratch folder, so that project must outlive it.
 */
#include "VandelTestPackaging.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "VandelPackager.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformMisc.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"
#include "Misc/AutomationTest.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Misc/StandInPaths.h"
#include "FixturePrograms.h"

namespace
{
	FString GetFixtureProgram(const char* Name)
	{
		return UTF8_TO_TCHAR(TestSupport::GetFixtureProgram(Name).string().c_str());
	}

	void WriteLines(const FString& File, const TArray<FString>& Lines)
	{
		// The last line gets a line break too, so an empty list still writes a file, holding just
		// one line break.
		FFileHelper::SaveStringToFile(FString::Join(Lines, TEXT("\n")) + TEXT("\n"), *File,
			FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);
	}
}

bool LinkProgram(const FString& Link, const FString& Target)
{
	// A link cannot be created over an existing file, so the old one goes first. The flags accept
	// a missing file, remove a read-only one and keep the deletion quiet.
	IFileManager::Get().Delete(*Link, false, true, true);
	return MakeSymbolicLink(Link, Target);
}

FString PlaceRecordingProgram(const FString& Dir, const FString& Name, const FString& ArgsFile)
{
	const FString Program = FPaths::Combine(Dir, Name);
	LinkProgram(Program, GetFixtureProgram("FakeRunUAT"));
	// The scenario is named RunUAT.scenario whatever Name is, so recording programs placed in the
	// same Dir share it and the last call decides the arguments file.
	FFileHelper::SaveStringToFile(TEXT("args ") + ArgsFile + TEXT("\n"), *FPaths::Combine(Dir, TEXT("RunUAT.scenario")),
		FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);
	return Program;
}

TOptional<FString> WaitForArguments(const FString& ArgsFile)
{
	FString Text;
	// Unset means that the file never appeared in time or could not be read; a file that exists
	// but is empty gives a set, empty string.
	if (!PumpUntil([&ArgsFile]() { return FPaths::FileExists(ArgsFile); })
		|| !FFileHelper::LoadFileToString(Text, *ArgsFile))
	{
		return {};
	}
	return Text;
}

FVandelFakeEngine::FVandelFakeEngine(FAutomationTestBase& InTest, const FVandelTestProject& Project)
	: Test(InTest)
	, ScratchDir(FPaths::ConvertRelativePathToFull(Project.GetScratchDir()))
	, EngineDir(FPaths::Combine(ScratchDir, TEXT("Engine")))
	, OldEngineDir(FPaths::EngineDir())
{
	// The packager finds its tools by PATH and by the engine folder, so both are redirected:
	// cmd.exe through Programs, the other two as links at their usual places below EngineDir.
	Programs.AddProgram("cmd.exe", TestSupport::GetFixtureProgram("FakeCmd"));
	LinkProgram(FPaths::Combine(EngineDir, TEXT("Build/BatchFiles/RunUAT.bat")), GetFixtureProgram("FakeRunUAT"));
	LinkProgram(FPaths::Combine(EngineDir, TEXT("Binaries/Win64/UnrealPak.exe")), GetFixtureProgram("FakeUnrealPak"));
	FStandInPaths::SetEngineDir(EngineDir);
	// GetProjectPath() follows the current project folder, so the test project has to be in place
	// before this constructor runs.
	FFileHelper::SaveStringToFile(TEXT("{ \"FileVersion\": 3 }"),
		*GetProjectPath(FString(ProjectName) + TEXT(".uproject")));
}

FVandelFakeEngine::~FVandelFakeEngine()
{
	// A job a failed test left running must not end in the next test.
	TickPackagerUntilIdle(Test);
	// Comes after the wait, so that a job still running keeps seeing the fake engine.
	FStandInPaths::SetEngineDir(OldEngineDir);
}

void FVandelFakeEngine::SetAutomationScenario(const TArray<FString>& Lines) const
{
	WriteLines(FPaths::Combine(EngineDir, TEXT("Build/BatchFiles/RunUAT.scenario")), Lines);
}

void FVandelFakeEngine::SetPakToolScenario(const TArray<FString>& Lines) const
{
	WriteLines(FPaths::Combine(EngineDir, TEXT("Binaries/Win64/UnrealPak.scenario")), Lines);
}

void FVandelFakeEngine::RemoveAutomationTool() const
{
	// Removes only the link; the fixture it points to stays for other tests.
	IFileManager::Get().Delete(*FPaths::Combine(EngineDir, TEXT("Build/BatchFiles/RunUAT.bat")));
}

void FVandelFakeEngine::SetBuildVersion(const FString& Json) const
{
	const FString File = FPaths::Combine(EngineDir, TEXT("Build/Build.version"));
	// An empty Json stands for an engine without a version file.
	if (Json.IsEmpty())
	{
		IFileManager::Get().Delete(*File);
		return;
	}
	FFileHelper::SaveStringToFile(Json, *File, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);
}

FString FVandelFakeEngine::GetProjectPath(const FString& RelativePath) const
{
	return FPaths::Combine(FPaths::ConvertRelativePathToFull(FPaths::ProjectDir()), RelativePath);
}

FString FVandelFakeEngine::GetPakDirPath(const FString& ChunkId, const FString& FileName) const
{
	// Chunk "7" and file "a.pak" give vandelcache/Paks/7/a.pak below the project folder.
	return GetProjectPath(FPaths::Combine(TEXT("vandelcache/Paks"), ChunkId, FileName));
}

FString FVandelFakeEngine::GetScratchPath(const FString& FileName) const
{
	return FPaths::Combine(ScratchDir, FileName);
}

FOnVandelTransferDone RecordDoneInto(const TSharedRef<FVandelDoneRecord>& Record)
{
	// The lambda holds its own reference to Record, so a late call still has a valid object to
	// write to.
	return FOnVandelTransferDone::CreateLambda([Record](bool bOk, const FString& Subject, const FString& Message)
	{
		++Record->Calls;
		Record->bOk = bOk;
		Record->Subject = Subject;
		Record->Message = Message;
	});
}

bool TickPackagerUntil(FAutomationTestBase& Test, const FString& What, TFunctionRef<bool()> Condition)
{
	const double Deadline = FPlatformTime::Seconds() + 60.0;
	// The condition is tested before the first tick, so one that already holds returns without
	// advancing the job. On a timeout the error is added here, and callers need only stop; What
	// should read as the event that did not happen.
	while (!Condition())
	{
		FVandelPackager::Tick();
		if (FPlatformTime::Seconds() > Deadline)
		{
			Test.AddError(FString::Printf(TEXT("within a minute of ticks, never: %s"), *What));
			return false;
		}
		FPlatformProcess::Sleep(0.005f);
	}
	return true;
}

bool TickPackagerUntilIdle(FAutomationTestBase& Test)
{
	return TickPackagerUntil(Test, TEXT("the packaging job ended"), []() { return !FVandelPackager::IsPackaging(); });
}

FString ReadTextFile(const FString& Path)
{
	FString Text;
	FFileHelper::LoadFileToString(Text, *Path);
	return Text;
}

// Parses the header line, then for each entry a line with mount path, tab and size, followed by
// the content and a line break. The file is read as bytes because sizes count bytes, which differ
// from characters in UTF-8 text.
TArray<FVandelFakePakEntry> ReadFakePak(const FString& PakFile)
{
	TArray<uint8> Bytes;
	TArray<FVandelFakePakEntry> Entries;
	const FString Magic = TEXT("FAKEPAK 1\n");
	if (!FFileHelper::LoadFileToArray(Bytes, *PakFile) || Bytes.Num() < Magic.Len())
	{
		return Entries;
	}
	int32 Position = Magic.Len();
	while (Position < Bytes.Num())
	{
		int32 LineEnd = Position;
		while (LineEnd < Bytes.Num() && Bytes[LineEnd] != '\n')
		{
			++LineEnd;
		}
		FString MountPath;
		FString Size;
		FString(FUTF8ToTCHAR(reinterpret_cast<const ANSICHAR*>(&Bytes[Position]), LineEnd - Position))
			.Split(TEXT("\t"), &MountPath, &Size);
		const int32 ContentSize = FCString::Atoi(*Size);
		// Content running past the end means a truncated file, and then the entries already read
		// are dropped too.
		if (LineEnd + 1 + ContentSize > Bytes.Num())
		{
			return {};
		}
		Entries.Add(
			{MountPath, FString(FUTF8ToTCHAR(reinterpret_cast<const ANSICHAR*>(&Bytes[LineEnd + 1]), ContentSize))});
		// Steps over the content and its closing line break. With "a.txt", a tab and "5" starting
		// at 10, LineEnd is 17, the content fills 18 to 22 and the next entry starts at 24.
		Position = LineEnd + 1 + ContentSize + 1;
	}
	return Entries;
}

#endif
