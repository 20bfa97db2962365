#pragma once

#include "CoreMinimal.h"
#include "Templates/SharedPointer.h"
#include "VandelTransferTypes.h"

class IHttpRequest;

/** The one transfer job (pak upload, chunk sync, plug-in content download); its default value is the idle state. */
struct VANDEL_API FVandelTransferState
{
	EVandelTransferType Type = EVandelTransferType::PakUpload;
	/** Subject of the job; empty for the plug-in content download. */
	FString ChunkId;
	FString ServerUrl;
	/** "Cookie" header of every request of the job, fetched once at its start. */
	FString CookieHeader;
	FOnVandelTransferDone OnDone;
	FOnVandelTransferProgress OnProgress;
	/** Local files of the job (full paths); the pak upload keeps its one pak here. */
	TArray<FString> LocalFull;
	/** The same files relative to the chunk folder. */
	TArray<FString> LocalRel;
	TArray<FString> UpQueueFull;
	TArray<FString> UpQueueRel;
	TArray<FString> DownQueueRel;
	TArray<FString> ServerDeleteList;
	TArray<FString> LocalDeleteList;
	TMap<FString, FString> ServerMd5;
	TMap<FString, double> ServerMtime;
	TArray<FString> OnlyFiles;
	bool bHasOnlyFiles = false;
	int32 CurrentIndex = 0;
	/** Steps of the whole job: the denominator of every progress fraction. */
	int32 TotalSteps = 0;
	int32 DoneCount = 0;
	int32 SkippedCount = 0;
	int32 FailedCount = 0;
	TArray<FString> FailedList;
	int32 DeleteIndex = 0;
	int32 DeletedCount = 0;
	FString LocalBaseDir;
};

/** The one backup job, kept apart from the transfer job so that both can run at once. */
struct VANDEL_API FVandelBackupState
{
	FString BackupName;
	FString ServerUrl;
	FString CookieHeader;
	FOnVandelTransferDone OnDone;
	FOnVandelTransferProgress OnProgress;
	TArray<FString> Files;
	TArray<FString> RelPaths;
	int32 Index = 0;
	int32 Total = 0;
	int32 DoneCount = 0;
	FString LocalDir;
};

/**
 * Every file transfer between the editor and the content server. One transfer job and one backup job run at a time;
 * a job advances only when a reply or progress report of its request arrives, and a reply for a job that has ended or
 * was cancelled changes nothing. Game thread only.
 */
class VANDEL_API FVandelUploader
{
public:
	static bool IsUploading();
	static bool IsBackupBusy();
	/** Jobs advance on their replies alone; the editor's timer calls this anyway. */
	static void Tick();
	/** Ends the running transfer and backup jobs at once, without any callback. */
	static void CancelAllTransfers();

	/**
	 * Uploads the chunk's packaged pak: asks the server whether it holds one already, asks the user before replacing
	 * it, and posts it as a multipart form. CookieFile is not read: the cookie comes from the login.
	 */
	static void UploadChunk(const FString& ChunkId, const FString& ServerUrl, const FString& CookieFile, const FOnVandelTransferDone& OnDone, const FOnVandelTransferProgress& OnProgress);

private:
	using FRequestRef = TSharedRef<IHttpRequest, ESPMode::ThreadSafe>;

	static void SetProgress(int32 Step, float SubFraction, const FString& Text);
	static void FinishTransfer(bool bOk, const FString& Message);
	static void FinishTransferNoProgress(bool bOk, const FString& Message);
	static void EndTransfer(bool bOk, const FString& Message, bool bReportProgress);
	/** Whether the reply of a request sent by transfer job Serial may still act. */
	static bool IsCurrentTransfer(int32 Serial);

	static FString GetPakPath(const FString& ChunkId);
	static bool RefreshCookieHeader();
	static void AddAuthHeaders(const FRequestRef& Request, const FString& CookieHeader);
	static FString JoinUrl(const FString& Base, const FString& Path);
	static FString PercentEncode(const FString& Value);
	static bool BuildMultipartBody(const TArray<TPair<FString, FString>>& Fields, const TArray<TPair<FString, FString>>& Files, const FString& Boundary, TArray<uint8>& OutBody);
	static void AppendUtf8(TArray<uint8>& Body, const FString& Text);
	static FString GetChunkContentDir(const FString& ChunkId);
	static void ScanChunkUAssets(const FString& ChunkId, const FString& Dir, TArray<FString>& OutFull, TArray<FString>& OutRel);
	static FString MakeRelative(const FString& Full, const FString& Base);
	static FString GetTransferLabel();

	static void SendPakCheckExists();
	static void SendPakUpload();

	static FVandelTransferState TransferState;
	static FVandelBackupState BackupState;
	static bool bUploading;
	static bool bBackupBusy;
	static bool bCancelled;
	static bool bAwaitingSelection;
	/** Counts transfer jobs and cancels: a request remembers the value of its job. */
	static int32 TransferSerial;
	static int32 BackupSerial;
};
