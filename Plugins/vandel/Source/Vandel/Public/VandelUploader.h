#pragma once

#include "CoreMinimal.h"
#include "Templates/SharedPointer.h"
#include "VandelTransferTypes.h"

class IHttpRequest;
struct FVandelSyncPlan;
struct FVandelQueueJob;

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
	/** Sizes in bytes that the server's list gives, so that a download is kept only when it has that size. */
	TMap<FString, int64> ServerSize;
	TArray<FString> OnlyFiles;
	bool bHasOnlyFiles = false;
	int32 CurrentIndex = 0;
	/** Steps of the whole job: the denominator of every progress fraction. */
	int32 TotalSteps = 0;
	int32 DoneCount = 0;
	int32 SkippedCount = 0;
	int32 FailedCount = 0;
	TArray<FString> FailedList;
	/** A download could not be written locally (as opposed to not fetched or not as listed). */
	bool bLocalWriteFailed = false;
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
	/** MD5 texts and sizes that the server's list of a backup gives, checked against each download. */
	TMap<FString, FString> ServerMd5;
	TMap<FString, int64> ServerSize;
	/** Relative paths of the files that could not be stored or written, so that the end can name them. */
	TArray<FString> FailedList;
};

// ---- Chunk asset sync, file selection, status check, backups and plug-in content: callback types ----

/**
 * Asks the editor which candidate files a job should move: (Type, Files, ChunkId, ServerTimes, LocalTimes, Checked,
 * bRemoveExtras, bWholeChunk). Checked (all true) and bRemoveExtras (false) are only the starting state of the choice;
 * the answer always comes back through FVandelUploader::SubmitSelection, from inside the handler or later.
 */
DECLARE_DELEGATE_EightParams(FOnVandelSelectFiles, EVandelTransferType, const TArray<FString>&, const FString&,
	const TArray<double>&, const TArray<double>&, TArray<bool>&, bool&, bool);

/** (FilesToDownload, ManifestFileCount); (-1, 0) when the manifest could not be read or the check was cancelled. */
DECLARE_DELEGATE_TwoParams(FOnVandelPluginContentChecked, int32, int32);

// ---- end of the sync, status, backup and plug-in content callback types ----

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
	/**
	 * Ends the running transfer and backup jobs and the pending status and plug-in content checks at once. Only the
	 * pending checks are called back (as failed), so that their callers stop waiting; nothing else is.
	 */
	static void CancelAllTransfers();

	/**
	 * Uploads the chunk's packaged pak: asks the server whether it holds one already, asks the user before replacing
	 * it, and posts it as a multipart form. CookieFile is not read: the cookie comes from the login.
	 */
	static void UploadChunk(const FString& ChunkId, const FString& ServerUrl, const FString& CookieFile,
		const FOnVandelTransferDone& OnDone, const FOnVandelTransferProgress& OnProgress);

	// ---- Chunk asset sync, file selection, status check, backups and plug-in content ----

	/** The server's MD5 (hexadecimal text as given) and time stamp (Unix seconds) of one file of a chunk. */
	struct FOrskUAssetManifestEntry
	{
		FString Md5;
		double Mtime = 0.0;
	};

	/** (bOk, bUpToDate, ToUpload, ToUpdate, Summary) of a chunk status check. */
	using FOnChunkStatusChecked =
		TFunction<void(bool, bool, const TArray<FString>&, const TArray<FString>&, const FString&)>;
	/** (bOk, Manifest keyed by relative path, Error). */
	using FOnUAssetManifestFetched =
		TFunction<void(bool, const TMap<FString, FOrskUAssetManifestEntry>&, const FString&)>;
	/** (bOk, BackupNames). */
	using FOnBackupsListed = TFunction<void(bool, const TArray<FString>&)>;

	/** Registers the editor's file-selection handler, replacing the earlier one; an unbound handler unregisters. */
	static void SetSelectFilesDelegate(const FOnVandelSelectFiles& Handler);
	static bool IsAwaitingSelection();
	/** Answers the pending file selection (tick states in candidate order); does nothing when none is pending. */
	static void SubmitSelection(const TArray<bool>& Checked, bool bRemoveExtras);

	/**
	 * Brings the server's copy of the chunk's .uasset files up to the local state (newer and missing files; with the
	 * user's consent, server-only files removed). OnlyFiles, when given, limits the job to those relative paths.
	 */
	static void UploadChunkUAssets(const FString& ChunkId, const FString& ServerUrl, const FString& CookieFile,
		const FOnVandelTransferDone& OnDone, const FOnVandelTransferProgress& OnProgress,
		const TArray<FString>* OnlyFiles);
	/** Brings the local chunk folder up to the server state; the counterpart of UploadChunkUAssets. */
	static void DownloadChunkUAssets(const FString& ChunkId, const FString& ServerUrl, const FString& CookieFile,
		const FOnVandelTransferDone& OnDone, const FOnVandelTransferProgress& OnProgress,
		const TArray<FString>* OnlyFiles);
	/** MD5 of the whole file as 32 hexadecimal digits; empty when it cannot be read. */
	static FString HashFileMd5(const FString& Path);
	/** The file's modification time in Unix seconds, with its milliseconds. */
	static double GetFileUnixTime(const FString& Path);

	/**
	 * Compares the server's list of the chunk with its local folder. OnResult runs once, on the game thread: with the
	 * result, or as failed when CancelAllTransfers ends the check first.
	 */
	static void CheckChunkUpToDate(const FString& ChunkId, const FString& ServerUrl, const FString& CookieFile,
		const FOnChunkStatusChecked& OnResult);
	/** The server's manifest of the chunk's .uasset files; CookieHeader is sent as the "Cookie" header unchanged. */
	static void FetchUAssetManifest(const FString& ChunkId, const FString& ServerUrl, const FString& CookieHeader,
		FOnUAssetManifestFetched OnResult);

	/** Uploads every .uasset file of the chunk under BackupName (the backup job: runs beside a transfer). */
	static void BackupChunkUAssets(const FString& ChunkId, const FString& BackupName, const FString& ServerUrl,
		const FString& CookieFile, const FOnVandelTransferDone& OnDone, const FOnVandelTransferProgress& OnProgress);
	/** The chunk's backup names; no job state, never refused because a job runs. */
	static void ListBackups(const FString& ChunkId, const FString& ServerUrl, const FString& CookieFile,
		FOnBackupsListed OnResult);
	/** Downloads every file of the backup into Content/MetaHumans/<BackupName>. */
	static void DownloadBackup(const FString& BackupName, const FString& ServerUrl, const FString& CookieFile,
		const FOnVandelTransferDone& OnDone, const FOnVandelTransferProgress& OnProgress);

	/**
	 * Counts the plug-in content files that are missing or different locally, hashing on a background thread.
	 * OnChecked runs once: with the result, or as failed when CancelAllTransfers ends the check first.
	 */
	static void CheckPluginContent(const FString& ServerUrl, const FString& CookieFile,
		const FOnVandelPluginContentChecked& OnChecked);
	/** Downloads the out-of-date plug-in content files that the user picks (a transfer job of type PluginContent). */
	static void DownloadPluginContent(const FString& ServerUrl, const FString& CookieFile,
		const FOnVandelTransferDone& OnDone, const FOnVandelTransferProgress& OnProgress);
	static FString GetPluginContentDir();
	static FString GetPluginContentManifestUrl();
	static FString GetPluginContentFileUrl(const FString& RelPath);

	// ---- end of the sync, status, backup and plug-in content operations ----

private:
	using FRequestRef = TSharedRef<IHttpRequest, ESPMode::ThreadSafe>;

	static void SetProgress(int32 Step, float SubFraction, const FString& Text);
	static void FinishTransfer(bool bOk, const FString& Message);
	static void FinishTransferNoProgress(bool bOk, const FString& Message);
	static void EndTransfer(bool bOk, const FString& Message, bool bReportProgress);
	/** Whether the reply of a request sent by transfer job Serial may still act. */
	static bool IsCurrentTransfer(int32 Serial);
	/** The transfer job and the backup job as their per-file request loops see them now. */
	static FVandelQueueJob GetTransferQueueJob();
	static FVandelQueueJob GetBackupQueueJob();
	/** The per-file steps of the chunk sync's and the backups' request loops, and their queues. */
	struct FChunkSyncFiles;
	struct FBackupFiles;

	static FString GetPakPath(const FString& ChunkId);
	static bool RefreshCookieHeader();
	static void AddAuthHeaders(const FRequestRef& Request, const FString& CookieHeader);
	static FString PercentEncode(const FString& Value);
	static bool BuildMultipartBody(const TArray<TPair<FString, FString>>& Fields,
		const TArray<TPair<FString, FString>>& Files, const FString& Boundary, TArray<uint8>& OutBody);
	/** A multipart POST to the server's Path of Fields and the file at FilePath as "file"; null when the file cannot be read. */
	static TSharedPtr<IHttpRequest, ESPMode::ThreadSafe> MakeUploadPost(const TCHAR* Path,
		const TArray<TPair<FString, FString>>& Fields, const FString& FilePath, const FString& ServerUrl,
		const FString& CookieHeader);
	static FString GetChunkContentDir(const FString& ChunkId);
	static void ScanChunkUAssets(const FString& ChunkId, const FString& Dir, TArray<FString>& OutFull,
		TArray<FString>& OutRel);
	/** The files of Found (found below Dir) that are chunk content, not the chunk's own nested files. */
	static void KeepChunkContent(const FString& ChunkId, const FString& Dir, const TArray<FString>& Found,
		TArray<FString>& OutFull, TArray<FString>& OutRel);
	static FString MakeRelative(const FString& Full, const FString& Base);
	static FString GetTransferLabel();

	static void SendPakCheckExists();
	static void SendPakUpload();

	// ---- Chunk asset sync, file selection, status check, backups and plug-in content: steps and state ----

	/** Reads the login's cookie header into OutCookie, trying one cookie login when it is empty. */
	static bool ObtainCookieHeader(FString& OutCookie);
	/** Refuses a chunk's transfer job while a transfer runs or for an unsafe chunk id (the done callback says why). */
	static bool AcceptChunkTransfer(const FString& ChunkId, const FOnVandelTransferDone& OnDone);
	/** Fills the job record of a sync, then checks the cookie and asks for the server's list. */
	static void StartSync(EVandelTransferType Type, const FString& ChunkId, const FString& ServerUrl,
		const FOnVandelTransferDone& OnDone, const FOnVandelTransferProgress& OnProgress,
		const TArray<FString>* OnlyFiles, TArray<FString>&& LocalFull, TArray<FString>&& LocalRel);
	static void SendUAssetList();
	/** Takes up the upload sync's decisions, all taken off the game thread. */
	static void CompareAndFilterUpload(FVandelSyncPlan&& Plan);
	/** Takes up the download sync's decisions, all taken off the game thread. */
	static void CompareAndFilterDownload(FVandelSyncPlan&& Plan);
	/** Stores the pending selection and calls the handler; the job then waits for SubmitSelection. */
	static void AskSelection(uint8 Kind, const TArray<FString>& Files, const TArray<double>& ServerTimes,
		const TArray<double>& LocalTimes, const TArray<FString>& Extras, bool bWholeChunk);
	static void UploadNextUAsset();
	static void DeleteNextServerFile();
	static void FinishUploadSync();
	static void DownloadNextUAsset();
	static void FinishDownloads();
	static void OnPluginManifestReply(int32 Status, const FString& Body);
	static void UploadNextBackupFile();
	static void SendBackupListForDownload();
	static void DownloadNextBackupFile();
	/** Whether the reply of a request sent by backup job Serial may still act. */
	static bool IsCurrentBackup(int32 Serial);
	/** Ends the backup job: flag cleared, then the done callback and, on success, the last progress report. */
	static void EndBackup(bool bOk, const FString& Message);
	/** Ends a backup job whose files were all tried: success, or a failure naming the files that failed. */
	static void EndBackupAfterAllFiles(const TCHAR* Action);

	static FOnVandelSelectFiles SelectFilesDelegate;
	/** The job a pending selection belongs to: 1 upload sync, 2 download sync, 3 plug-in content download. */
	static uint8 PendingKind;
	/** Files only on the other side, removed when the answer asks for it. */
	static TArray<FString> PendingExtras;

	// ---- end of the sync, status, backup and plug-in content steps and state ----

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
