#pragma once

#include "CoreMinimal.h"

namespace Vandel
{
	/**
	 * Up to twelve reasons from a failed automation log: the text after "Error: " of each error line (no two equal
	 * without case) and every "Failure - " line that mentions an error; without either, the log's last ten lines.
	 */
	TArray<FString> CollectFailureReasons(const FString& LogText);

	/**
	 * The message of an automation run that ended with ExitCode: what the logs in PakOutputDir say went wrong. Keeps a
	 * copy of the log it read as "uat_<chunk>_failed_<time>.log". A log older than JobStartUtc belongs to an earlier
	 * run and is not read.
	 */
	FString DiagnosePackageFailure(const FString& PakOutputDir, const FString& ChunkId, int32 ExitCode,
		const FDateTime& JobStartUtc);
}
