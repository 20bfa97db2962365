#pragma once

#include "CoreMinimal.h"
#include "HAL/PlatformProcess.h"
#include "Misc/DateTime.h"
#include "VandelTransferTypes.h"
#include "VandelPackager.generated.h"

/** 打包阶段 */
UENUM()
enum class EVandelStage : uint8
{
	Idle = 0,
	Cooking = 1,
	Staging = 2,
	Packaging = 3,
	Done = 4,
	Failed = 5,
};

/**
 * Cooks one chunk of the open project with the engine's automation tool, in a batch process of its own, and repacks the
 * cooked files under the client project's mount point with the pak tool. One job at a time; the job advances when Tick
 * is called, which the module does on the core ticker. Game thread only.
 */
class VANDEL_API FVandelPackager
{
public:
	/**
	 * Writes the chunk's batch file and starts it, then returns; OnDone is called once, when the job ends (from Tick) or
	 * at once when it is refused.
	 */
	static void PackageChunk(const FString& ChunkId, bool bIterate, bool bCookAll, const FOnVandelTransferDone& OnDone);
	/** Follows the running job: log tail, end of the process, failure diagnosis or repack. */
	static void Tick();

	static bool IsPackaging() { return bPackaging; }
	static bool HasLastResult() { return bHasLastResult; }
	static bool LastResultFailed() { return bLastResultFailed; }
	static FString GetLastResultMessage() { return LastResultMessage; }
	static void ClearLastResult();
	/** Drops the running job's done callback, whose code is about to be unloaded; the job still runs to its end. */
	static void ReleaseDoneCallback();

	static EVandelStage GetStage() { return Stage; }
	static int32 GetStageIndex() { return static_cast<int32>(Stage); }
	/** The stages shown to the user: cook, stage, pak and done. */
	static int32 GetTotalStages() { return 4; }
	static FString GetStageName();
	/** Percent, 0 to 100. */
	static float GetProgress() { return Progress; }
	static int32 GetCookedCount() { return CookedCount; }
	static int32 GetTotalCount() { return TotalCount; }
	static FString GetCurrentChunkId() { return CurrentChunkId; }

private:
	static FString GetStagingDir(const FString& ChunkId);
	static FString GetPakOutputDir(const FString& ChunkId);
	/** Reads what the automation tool added to its log since the last call; with bFinal also an unfinished last line. */
	static void ReadPipeOutput(bool bFinal = false);
	static void ParseOutputLine(const FString& Line);
	static void FinishFailedRun(int32 ExitCode);
	static void ExtractPakFromStaging(const FString& ChunkId, const FOnVandelTransferDone& OnDone);

	static bool bPackaging;
	static bool bHasLastResult;
	static bool bLastResultFailed;
	static FString LastResultMessage;
	static FProcHandle PackageProc;
	static EVandelStage Stage;
	static float Progress;
	static int32 CookedCount;
	static int32 TotalCount;
	static int64 LastLogSize;
	static FString CurrentChunkId;
	static FString StagingDir;
	static FString PakOutputDir;
	static FOnVandelTransferDone CurrentCallback;
	/** When the running job started (UTC): logs older than that belong to an earlier job. */
	static FDateTime JobStartUtc;
};
