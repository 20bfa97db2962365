#include "VandelRecordingProgram.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "VandelTestEnvironment.h"
#include "VandelTestPackaging.h"

FString PlaceRecordingProgram(const FString& Dir, const FString& Name, const FString& ArgsFile)
{
	const FString Program = FPaths::Combine(Dir, Name);
	LinkProgram(Program, FPaths::ConvertRelativePathToFull(FPaths::Combine(FPaths::BaseDir(), TEXT("FakeRunUAT"))));
	FFileHelper::SaveStringToFile(TEXT("args ") + ArgsFile + TEXT("\n"), *FPaths::Combine(Dir, TEXT("RunUAT.scenario")),
		FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);
	return Program;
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

#endif
