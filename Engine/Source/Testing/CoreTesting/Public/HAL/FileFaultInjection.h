#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Misc/DateTime.h"

/**
 * Stand-in only: makes the file layer fail the way files fail on Windows, for tests (which run as root, so
 * permissions cannot do it). Paths may be relative or use "\"; they are matched as full paths without case.
 * Plug-in code never calls this.
 */
struct CORE_API FFileFaultInjection
{
	/** Another program holds the file: opening it for writing, deleting it and moving onto or away from it fail. */
	static void MarkInUse(const FString& Path);
	/** Opening the file for reading (and so copying from it) fails. */
	static void MarkUnreadable(const FString& Path);
	/**
	 * Writing to the file fails once BytesBeforeFailure bytes were written, as on a full disk. Given a folder, every
	 * file written in it or below it fails so.
	 */
	static void FailWrites(const FString& Path, int64 BytesBeforeFailure = 0);
	/**
	 * The next move onto this path fails after IFileManager::Move has removed the file that was there (it removes an
	 * existing destination, then moves): the old file is gone and the source stays where it was. Only that one move
	 * fails, as when another program holds the name for a moment.
	 */
	static void FailMoveAfterRemoval(const FString& Path);
	/** Creating this folder fails. */
	static void FailDirectoryCreation(const FString& Path);
	/**
	 * Opening the file for reading waits until ReleaseHeldReads, as a slow disk would; every opening of it is counted,
	 * before and after the release.
	 */
	static void HoldReads(const FString& Path);
	/** The openings for reading of files given to HoldReads, waiting or done, since the last ClearAll. */
	static int32 GetNumHeldFileReads();
	/** Lets every waiting and later opening of a held file go on. */
	static void ReleaseHeldReads();
	/** The creation time the file's stat data reports (a real file's creation time cannot be set). */
	static void SetCreationTime(const FString& Path, FDateTime CreationTime);

	static void Clear(const FString& Path);
	static void ClearAll();
};
