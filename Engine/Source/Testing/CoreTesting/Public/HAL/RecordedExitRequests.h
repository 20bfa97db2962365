#pragma once

// Not part of the engine: the exit requests made through FPlatformMisc. Nothing ends the process on request; the host
// and tests read the record.

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Misc/Optional.h"

struct FRecordedExitRequest
{
	bool bForce = false;
	/** Set by RequestExitWithStatus only. */
	TOptional<uint8> ReturnCode;
	FString CallSite;
};

struct CORE_API FRecordedExitRequests
{
	/** Every request since start-up or the last Reset, oldest first. */
	static TArray<FRecordedExitRequest> Get();
	static bool IsExitRequested();
	static void Reset();
};
