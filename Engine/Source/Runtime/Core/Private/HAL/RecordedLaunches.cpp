/*
 * Answers requests to open a URL, file or folder by adding an entry to one process-wide record
 * that can be read back or cleared; nothing is started.
 */
#include "HAL/RecordedLaunches.h"
#include "HAL/PlatformProcess.h"
#include "ThreadSafeRecord.h"

namespace
{
	UE::Platform::Private::TThreadSafeRecord<FRecordedLaunch> Launches;
}

TArray<FRecordedLaunch> FRecordedLaunches::Get()
{
	return Launches.Get();
}

void FRecordedLaunches::Reset()
{
	Launches.Reset();
}

void FGenericPlatformProcess::LaunchURL(const TCHAR* URL, const TCHAR* Parms, FString* Error)
{
	Launches.Add({ERecordedLaunchKind::URL, URL, Parms});
	// Error is optional; emptying it keeps text from an earlier call from reading as a failure of
	// this one.
	if (Error)
	{
		Error->Reset();
	}
}

bool FGenericPlatformProcess::LaunchFileInDefaultExternalApplication(const TCHAR* FileName, const TCHAR* Parms,
	ELaunchVerb::Type Verb, bool bPromptToOpenOnFailure)
{
	Launches.Add({ERecordedLaunchKind::File, FileName, Parms, Verb});
	// Recording has no failure path, so bPromptToOpenOnFailure has no effect.
	return true;
}

void FGenericPlatformProcess::ExploreFolder(const TCHAR* FilePath)
{
	Launches.Add({ERecordedLaunchKind::Folder, FilePath, FString()});
}
