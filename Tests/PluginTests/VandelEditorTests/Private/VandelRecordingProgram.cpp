/*
 * Puts a fake automation tool under a chosen name where the editor will start it, then reads back
 * what the tool wrote. The tool takes its single step from a scenario file beside it, and the
 * waiting functions pump until its output appears.
 */
#include "VandelRecordingProgram.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "VandelTestEnvironment.h"
#include "VandelTestPackaging.h"

namespace
{
	/** The fake automation tool as Name in Dir, playing the one step Step FILE. */
	FString PlaceProgram(const FString& Dir, const FString& Name, const FString& Step, const FString& File)
	{
		const FString Program = FPaths::Combine(Dir, Name);
		LinkProgram(Program, FPaths::ConvertRelativePathToFull(FPaths::Combine(FPaths::BaseDir(), TEXT("FakeRunUAT"))));
		// Dir holds one scenario, so placing a second program there replaces the first one's step.
		FFileHelper::SaveStringToFile(Step + TEXT(" ") + File + TEXT("\n"),
			*FPaths::Combine(Dir, TEXT("RunUAT.scenario")), FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);
		return Program;
	}
}

FString PlaceRecordingProgram(const FString& Dir, const FString& Name, const FString& ArgsFile)
{
	return PlaceProgram(Dir, Name, TEXT("args"), ArgsFile);
}

FString PlaceRunRecordingProgram(const FString& Dir, const FString& Name, const FString& RunsFile)
{
	return PlaceProgram(Dir, Name, TEXT("runs"), RunsFile);
}

TOptional<FString> WaitForArguments(const FString& ArgsFile)
{
	FString Text;
	if (!PumpUntil([&ArgsFile]() { return FPaths::FileExists(ArgsFile); })
		|| !FFileHelper::LoadFileToString(Text, *ArgsFile))
	{
		return {};
	}
	return Text;
}

TArray<FString> WaitForRun(const FString& RunsFile, const FString& Line)
{
	const auto ReadRuns = [&RunsFile]()
	{
		FString Text;
		TArray<FString> Runs;
		// A file not yet written leaves Text empty, which counts as no runs.
		FFileHelper::LoadFileToString(Text, *RunsFile);
		Text.ParseIntoArrayLines(Runs);
		return Runs;
	};
	if (!PumpUntil([&ReadRuns, &Line]() { return ReadRuns().Contains(Line); }))
	{
		return {};
	}
	// Read afresh, so runs added after the match may be included.
	return ReadRuns();
}

#endif
