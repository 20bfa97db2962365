// A program that the editor starts (file browser, game client), stood in for by a fixture that records its arguments.
#pragma once

#include "CoreMinimal.h"

#if WITH_DEV_AUTOMATION_TESTS

/**
 * Places a fixture program named Name in Dir that writes its arguments, one a line, into ArgsFile when it runs
 * (the fake automation tool, playing the scenario beside it). Returns the program's path.
 */
FString PlaceRecordingProgram(const FString& Dir, const FString& Name, const FString& ArgsFile);

/** The arguments the recording program was started with; unset when it did not run within a bounded time. */
TOptional<FString> WaitForArguments(const FString& ArgsFile);

/** The same program, but every run adds one line to RunsFile: its arguments, separated by spaces. */
FString PlaceRunRecordingProgram(const FString& Dir, const FString& Name, const FString& RunsFile);

/** Every run recorded in RunsFile, once one of them is Line; empty when none was within a bounded time. */
TArray<FString> WaitForRun(const FString& RunsFile, const FString& Line);

#endif
