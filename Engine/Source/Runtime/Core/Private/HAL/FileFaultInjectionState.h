#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Misc/DateTime.h"
#include "Misc/Optional.h"

/** What the file layer asks about the faults tests injected; FullPath is a full path with "/" separators. */
namespace UE::FileFaultInjection
{
	bool IsInUse(const FString& FullPath);
	bool IsUnreadable(const FString& FullPath);
	/** Waits while the file's reads are held; counts the opening. */
	void WaitIfReadsHeld(const FString& FullPath);
	/** The number of bytes a write may add before it fails (its own or its nearest folder's); -1 when writes do not fail. */
	int64 GetWriteLimit(const FString& FullPath);
	/** Whether this move onto FullPath is to fail; the fault is used up. */
	bool TakeMoveFailure(const FString& FullPath);
	bool FailsDirectoryCreation(const FString& FullPath);
	TOptional<FDateTime> GetCreationTime(const FString& FullPath);
}
