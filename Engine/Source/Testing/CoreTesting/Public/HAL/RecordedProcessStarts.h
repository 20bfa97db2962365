#pragma once

// Not part of the engine: the programs started through FPlatformProcess::CreateProc. They run as asked; the record lets
// a test tell at once that a call started none, instead of waiting for what a started program would have done.

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"

struct FRecordedProcessStart
{
	/** The program and parameters exactly as the caller passed them. */
	FString Program;
	FString Parms;
};

struct CORE_API FRecordedProcessStarts
{
	/** Every start asked for since start-up, oldest first, whether or not the program could be started. */
	static TArray<FRecordedProcessStart> Get();
};
