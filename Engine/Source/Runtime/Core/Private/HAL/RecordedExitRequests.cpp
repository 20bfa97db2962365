/*
 * Turns exit requests into entries of a process-wide record that callers can read back or clear;
 * nothing here ends the process. Both request functions go through Record, which logs the call
 * site and then stores the entry.
 */
#include "HAL/RecordedExitRequests.h"
#include "HAL/PlatformMisc.h"
#include "Logging/LogMacros.h"
#include "ThreadSafeRecord.h"

namespace
{
	UE::Platform::Private::TThreadSafeRecord<FRecordedExitRequest> ExitRequests;

	void Record(FRecordedExitRequest Request)
	{
		UE_LOG(LogCore, Log, TEXT("Exit requested%s%s."), Request.CallSite.IsEmpty() ? TEXT("") : TEXT(" by "),
			*Request.CallSite);
		ExitRequests.Add(MoveTemp(Request));
	}
}

TArray<FRecordedExitRequest> FRecordedExitRequests::Get()
{
	return ExitRequests.Get();
}

bool FRecordedExitRequests::IsExitRequested()
{
	return !ExitRequests.Get().IsEmpty();
}

void FRecordedExitRequests::Reset()
{
	ExitRequests.Reset();
}

void FGenericPlatformMisc::RequestExit(bool Force, const TCHAR* CallSite)
{
	// NullOpt marks a request without a status, which keeps it distinct from an explicit return
	// code of 0.
	Record({Force, NullOpt, CallSite});
}

void FGenericPlatformMisc::RequestExitWithStatus(bool Force, uint8 ReturnCode, const TCHAR* CallSite)
{
	Record({Force, ReturnCode, CallSite});
}
