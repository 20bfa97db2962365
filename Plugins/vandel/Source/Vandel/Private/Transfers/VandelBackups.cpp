// Named copies of a chunk's .uasset files on the server: the backup upload and download run as the backup job, beside
// any transfer job; the list of a chunk's backups is a one-shot query.
#include "VandelUploader.h"

#include "HAL/FileManager.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"
#include "Misc/Paths.h"
#include "VandelFileQueue.h"
#include "VandelFileReplace.h"
#include "VandelLinks.h"
#include "VandelHttp.h"
#include "VandelJson.h"
#include "VandelListedFile.h"
#include "VandelLogin.h"
#include "VandelSafeName.h"
#include "VandelTransferRequests.h"

namespace
{
	const TCHAR* const BackupBusyText = TEXT("已有备份任务在进行中");
}

// Each reply handler keeps the serial of the job that sent the request. A job that runs as serial
// 1 leaves the counter at 2 when it ends and the next one runs as 3, so a late reply carrying 1 is
// ignored even while another job is busy.
bool FVandelUploader::IsCurrentBackup(int32 Serial)
{
	return bBackupBusy && Serial == BackupSerial;
}

void FVandelUploader::EndBackup(bool bOk, const FString& Message)
{
	// Copied first, because a callback that starts the next job replaces BackupState while these
	// values are still needed.
	const FString BackupName = BackupState.BackupName;
	const FOnVandelTransferDone OnDone = BackupState.OnDone;
	const FOnVandelTransferProgress OnProgress = BackupState.OnProgress;
	// Only an upload fills Files; a download fills RelPaths alone. That difference is what tells
	// the two kinds of job apart here.
	const EVandelTransferType Type =
		BackupState.Files.IsEmpty() ? EVandelTransferType::UAssetDownload : EVandelTransferType::UAssetUpload;
	// The state keeps its values until the next backup job, but not the callbacks: they belong to whoever started the
	// job, whose code may be gone before this module is. The flag and serial go first, so that a callback may start the
	// next job. Only a successful end reports its last progress.
	BackupState.OnDone.Unbind();
	BackupState.OnProgress.Unbind();
	bBackupBusy = false;
	++BackupSerial;
	OnDone.ExecuteIfBound(bOk, BackupName, Message);
	if (bOk)
	{
		OnProgress.ExecuteIfBound(Type, BackupName, 1.0f, Message);
	}
}

// One failed file is enough to end the job as failed, though the files that did transfer stay
// where they are. The message gives both counts and the first failures.
void FVandelUploader::EndBackupAfterAllFiles(const TCHAR* Action)
{
	const FVandelBackupState& State = BackupState;
	if (State.FailedList.IsEmpty())
	{
		EndBackup(true, FString::Printf(TEXT("%s完成: %s (%d 个文件) ✅"), Action, *State.BackupName, State.DoneCount));
		return;
	}
	EndBackup(false,
		FString::Printf(TEXT("%s未完成: %s (%d 个文件, 失败 %d 个)%s"), Action, *State.BackupName, State.DoneCount,
			State.FailedList.Num(), *Vandel::FormatFirstFailures(State.FailedList)));
}

// Refusals before the job starts hand ChunkId to OnDone, whereas EndBackup hands over the backup
// name. A caller that matches results by id has to expect both.
void FVandelUploader::BackupChunkUAssets(const FString& ChunkId, const FString& BackupName, const FString& ServerUrl,
	const FString& CookieFile, const FOnVandelTransferDone& OnDone, const FOnVandelTransferProgress& OnProgress)
{
	if (bBackupBusy)
	{
		OnDone.ExecuteIfBound(false, ChunkId, BackupBusyText);
		return;
	}
	bCancelled = false;
	if (!FVandelSafeName::IsSafeChunkId(ChunkId))
	{
		OnDone.ExecuteIfBound(false, ChunkId, Vandel::InvalidChunkIdText(ChunkId));
		return;
	}
	if (!FVandelSafeName::IsSafeFileName(BackupName))
	{
		OnDone.ExecuteIfBound(false, ChunkId, FString::Printf(TEXT("备份名称不合法: %s"), *BackupName));
		return;
	}
	FString Cookie;
	if (!ObtainCookieHeader(Cookie))
	{
		OnDone.ExecuteIfBound(false, ChunkId, Vandel::NoCookieText);
		return;
	}
	const FString Dir = FPaths::ConvertRelativePathToFull(GetChunkContentDir(ChunkId));
	TArray<FString> Files;
	TArray<FString> RelPaths;
	ScanChunkUAssets(ChunkId, Dir, Files, RelPaths);
	// Later code relies on this check: EndBackup recognises an upload by its non-empty Files, and
	// the upload progress divides by Total.
	if (Files.IsEmpty())
	{
		OnDone.ExecuteIfBound(false, ChunkId, FString::Printf(TEXT("未找到可备份的 uasset 文件: %s"), *Dir));
		return;
	}
	// A fresh state replaces the whole of the last job's, so no failures or counts carry over.
	BackupState = FVandelBackupState{BackupName, ServerUrl, Cookie, OnDone, OnProgress};
	// Files and RelPaths run in parallel: the same index gives the local path to read and the path
	// to send.
	BackupState.Files = MoveTemp(Files);
	BackupState.RelPaths = MoveTemp(RelPaths);
	BackupState.Total = BackupState.Files.Num();
	// The job is marked busy before the first progress report, so a callback that tries to start
	// another backup is refused.
	bBackupBusy = true;
	++BackupSerial;
	OnProgress.ExecuteIfBound(EVandelTransferType::UAssetUpload, BackupName, 0.0f,
		FString::Printf(TEXT("开始备份 %d 个文件..."), BackupState.Total));
	UploadNextBackupFile();
}

// Touches neither BackupState nor the busy flag, so a list can be fetched while a backup job runs.
// OnResult gets false for a failure, and for a missing cookie or unsuitable chunk id it is called
// before this method returns.
void FVandelUploader::ListBackups(const FString& ChunkId, const FString& ServerUrl, const FString& CookieFile,
	FOnBackupsListed OnResult)
{
	const FString Cookie = FVandelLogin::GetCookieHeader();
	if (Cookie.IsEmpty() || !FVandelSafeName::IsSafeChunkId(ChunkId))
	{
		OnResult(false, {});
		return;
	}
	Vandel::SendAdminGet(ServerUrl, TEXT("/admin/developer/list-backups?chunk_id=") + PercentEncode(ChunkId), Cookie,
		[OnResult = MoveTemp(OnResult)](int32 Status, const FString& Body)
	{
		// A list that cannot be read is a failure, never an empty list: the backup window checks names against it.
		TArray<FString> Names;
		const TSharedPtr<FJsonObject> Reply =
			Status == 200 ? Vandel::ParseJsonObject(Body, Vandel::MaxListReplyChars) : nullptr;
		if (!Reply.IsValid())
		{
			OnResult(false, Names);
			return;
		}
		// A valid reply without the field means that there are no backups; a field that is present
		// but not an array is a failure.
		if (!Reply->HasField(TEXT("backups")))
		{
			OnResult(true, Names);
			return;
		}
		const TArray<TSharedPtr<FJsonValue>>* Backups = nullptr;
		if (!Reply->TryGetArrayField(TEXT("backups"), Backups))
		{
			OnResult(false, Names);
			return;
		}
		for (const TSharedPtr<FJsonValue>& Value : *Backups)
		{
			// A single entry that is not a string fails the whole list, and the names gathered so
			// far are dropped.
			if (!Value.IsValid() || Value->Type != EJson::String)
			{
				OnResult(false, TArray<FString>());
				return;
			}
			Names.Add(Value->AsString());
		}
		OnResult(true, Names);
	});
}

void FVandelUploader::DownloadBackup(const FString& BackupName, const FString& ServerUrl, const FString& CookieFile,
	const FOnVandelTransferDone& OnDone, const FOnVandelTransferProgress& OnProgress)
{
	if (bBackupBusy)
	{
		OnDone.ExecuteIfBound(false, BackupName, BackupBusyText);
		return;
	}
	bCancelled = false;
	FString Cookie;
	if (!ObtainCookieHeader(Cookie))
	{
		OnDone.ExecuteIfBound(false, BackupName, Vandel::NoCookieText);
		return;
	}
	// The name becomes a folder under Content/MetaHumans, so a name such as ".." must be refused
	// before the path is built.
	if (!FVandelSafeName::IsSafeFileName(BackupName))
	{
		OnDone.ExecuteIfBound(false, BackupName, FString::Printf(TEXT("备份名称不合法: %s"), *BackupName));
		return;
	}
	// Files stays empty in a download, which EndBackup depends on.
	BackupState = FVandelBackupState{BackupName, ServerUrl, Cookie, OnDone, OnProgress};
	BackupState.LocalDir =
		FPaths::ConvertRelativePathToFull(FPaths::Combine(FPaths::ProjectContentDir(), TEXT("MetaHumans"), BackupName));
	IFileManager::Get().MakeDirectory(*BackupState.LocalDir, true);
	bBackupBusy = true;
	++BackupSerial;
	OnProgress.ExecuteIfBound(EVandelTransferType::UAssetDownload, BackupName, 0.0f, TEXT("正在获取备份文件列表..."));
	SendBackupListForDownload();
}

// First step of a download: the server's file list fills RelPaths, and only then does the file
// queue start.
void FVandelUploader::SendBackupListForDownload()
{
	const int32 Serial = BackupSerial;
	Vandel::SendAdminGet(BackupState.ServerUrl,
		TEXT("/admin/developer/list-backup-files?backup_name=") + PercentEncode(BackupState.BackupName),
		BackupState.CookieHeader, [Serial](int32 Status, const FString& Body)
	{
		// The job may have ended while the request was under way; its reply must not change the
		// state of a later one.
		if (!IsCurrentBackup(Serial))
		{
			return;
		}
		const TSharedPtr<FJsonObject> Reply =
			Status == 200 ? Vandel::ParseJsonObject(Body, Vandel::MaxListReplyChars) : nullptr;
		const TArray<TSharedPtr<FJsonValue>>* Files = nullptr;
		if (!Reply.IsValid() || !Reply->TryGetArrayField(TEXT("files"), Files)
			|| Vandel::HasValueOtherThanObject(*Files))
		{
			EndBackup(false,
				Status == 401 ? FString(Vandel::AuthFailedText)
							  : FString::Printf(TEXT("获取备份文件列表失败 (HTTP %d)"), Status));
			return;
		}
		FVandelBackupState& State = BackupState;
		State.RelPaths.Reset();
		for (const TSharedPtr<FJsonValue>& Value : *Files)
		{
			const TSharedPtr<FJsonObject>* Element = nullptr;
			FString Path;
			// Entries without a usable path are skipped without a failure and do not count towards
			// Total.
			if (Value->TryGetObject(Element) && (*Element)->TryGetStringField(TEXT("path"), Path) && !Path.IsEmpty())
			{
				State.RelPaths.Add(Path);
				// The list gives no MD5 or size unless the server adds them; where it does, downloads are checked.
				(*Element)->TryGetStringField(TEXT("md5"), State.ServerMd5.Add(Path));
				// If a path is listed twice, the later entry wins: a size of 10 from the first is
				// forgotten when the second gives none.
				State.ServerSize.Remove(Path);
				int64 Size = 0;
				if (Vandel::TryGetListedSize(**Element, Size))
				{
					State.ServerSize.Add(Path, Size);
				}
			}
		}
		State.Total = State.RelPaths.Num();
		// An empty list ends the job as failed, which also keeps a zero Total out of the progress
		// division.
		if (State.Total == 0)
		{
			EndBackup(false, TEXT("备份目录为空"));
			return;
		}
		State.Index = 0;
		DownloadNextBackupFile();
	});
}

// Holds the steps that RunFileQueue is given for uploads and downloads. Being nested, it can reach
// the uploader's private static state.
struct FVandelUploader::FBackupFiles
{
	// The queues hold addresses of BackupState's fields, not copies, so the same constant queues
	// serve each new job once its state has been assigned.
	static const FVandelFileQueue UploadQueue;
	static const FVandelFileQueue DownloadQueue;

	static void EndUploads() { EndBackupAfterAllFiles(TEXT("备份")); }

	static FHttpRequestPtr MakeUploadRequest(int32 Index)
	{
		const FVandelBackupState& State = BackupState;
		const FString& Full = State.Files[Index];
		const FHttpRequestPtr Request = MakeUploadPost(TEXT("/admin/developer/backup-upload"),
			{{TEXT("backup_name"), State.BackupName}, {TEXT("path"), State.RelPaths[Index]}}, Full, State.ServerUrl,
			State.CookieHeader);
		// A local file that cannot be read ends the whole backup at once, unlike a rejected
		// upload, which RecordUpload merely answers with false.
		if (!Request.IsValid())
		{
			EndBackup(false, FString::Printf(TEXT("备份失败: 读取文件失败 %s"), *Full));
		}
		return Request;
	}

	static void ReportUploadProgress(int32 Index, double Share)
	{
		const FVandelBackupState& State = BackupState;
		// With Index 2, Share 0.5 and Total 10 the fraction is 0.25: two whole files and half of
		// the third.
		const float Fraction = static_cast<float>((Index + Share) / State.Total);
		State.OnProgress.ExecuteIfBound(EVandelTransferType::UAssetUpload, State.BackupName, Fraction,
			FString::Printf(TEXT("备份 %d/%d: %s"), Index + 1, State.Total,
				*FPaths::GetCleanFilename(State.Files[Index])));
	}

	static bool RecordUpload(int32 Index, int32 Status, const FHttpResponsePtr&)
	{
		if (Status == 200)
		{
			return true;
		}
		UE_LOG(LogTemp, Warning, TEXT("[Vandel] 备份上传失败: %s (HTTP %d)"), *BackupState.RelPaths[Index], Status);
		return false;
	}

	/** A path that would leave the backup's folder is never written; it is named among the failures. */
	static bool RefusesPath(const FString& Rel)
	{
		if (FVandelSafeName::IsSafeRelativePath(Rel))
		{
			return false;
		}
		UE_LOG(LogTemp, Warning, TEXT("[Vandel] 备份文件路径不合法, 已跳过: %s"), *Rel);
		return true;
	}

	static void EndDownloads() { EndBackupAfterAllFiles(TEXT("下载备份")); }

	static FHttpRequestPtr MakeDownloadRequest(int32 Index)
	{
		const FVandelBackupState& State = BackupState;
		// Both values are percent-encoded, as a name may hold spaces, slashes or Chinese
		// characters that would otherwise break up the query.
		const FString Path = FString::Printf(TEXT("/admin/developer/get-backup-file?backup_name=%s&filename=%s"),
			*PercentEncode(State.BackupName), *PercentEncode(State.RelPaths[Index]));
		const FHttpRequestRef Request = Vandel::MakeRequest(TEXT("GET"), Vandel::JoinServerUrl(State.ServerUrl, Path));
		Vandel::AddAdminHeaders(Request, State.CookieHeader);
		return Request;
	}

	static void ReportDownloadProgress(int32 Index, double)
	{
		const FVandelBackupState& State = BackupState;
		// Counts only files before the current one, so the fourth of 12 files reports 3 / 12 =
		// 0.25 throughout. The cast prevents an integer division, which would give 0.
		const float Fraction = static_cast<float>(Index) / State.Total;
		State.OnProgress.ExecuteIfBound(EVandelTransferType::UAssetDownload, State.BackupName, Fraction,
			FString::Printf(TEXT("下载备份 %d/%d: %s"), Index + 1, State.Total, *State.RelPaths[Index]));
	}

	/**
	 * The one place a downloaded backup file reaches the backup's folder: the body, when it is the file the list
	 * described, replaces the local file. False, after a warning, when the reply brought no such file or the local file
	 * stays as it was.
	 */
	static bool RecordDownload(int32 Index, int32 Status, const FHttpResponsePtr& Response)
	{
		const FVandelBackupState& State = BackupState;
		const FString& Rel = State.RelPaths[Index];
		const FString Local = FPaths::Combine(State.LocalDir, Rel);
		// The status is tested first, so Response is used only after a 200. An empty body counts
		// as not fetched.
		const bool bFetched = Status == 200 && !Response->GetContent().IsEmpty();
		// Find gives null for a path that has no listed size, so the comparison is told which
		// values the list supplied.
		const bool bAsListed = bFetched
			&& Vandel::MatchesListedFile(Response->GetContent(), State.ServerMd5.Find(Rel), State.ServerSize.Find(Rel));
		// The order matters: the content is compared and the path checked for links before
		// anything is written, so a failed check leaves the local file untouched.
		if (bAsListed && Vandel::IsFreeOfLinks(State.LocalDir, Local)
			&& VandelFileReplace::ReplaceWithBytes(Local, Response->GetContent(),
				VandelFileReplace::EFlags::EvenIfReadOnly))
		{
			return true;
		}
		UE_LOG(LogTemp, Warning, TEXT("[Vandel] 下载备份文件失败: %s (HTTP %d)"), *Rel, Status);
		return false;
	}
};

// Files, index, done count, next turn, end, refusal, request, progress, result.
const FVandelFileQueue FVandelUploader::FBackupFiles::UploadQueue{&BackupState.RelPaths, &BackupState.Index,
	&BackupState.DoneCount, &UploadNextBackupFile, &EndUploads, nullptr, &MakeUploadRequest, &ReportUploadProgress,
	&RecordUpload};
// Only downloads have a refusal step, because their paths come from the server; upload paths come
// from the scan of the local chunk folder.
const FVandelFileQueue FVandelUploader::FBackupFiles::DownloadQueue{&BackupState.RelPaths, &BackupState.Index,
	&BackupState.DoneCount, &DownloadNextBackupFile, &EndDownloads, &RefusesPath, &MakeDownloadRequest,
	&ReportDownloadProgress, &RecordDownload};

// This method is also the queue's "next turn" entry, so the queue comes back through here to
// continue with the following file.
void FVandelUploader::UploadNextBackupFile()
{
	Vandel::RunFileQueue(GetBackupQueueJob(), FBackupFiles::UploadQueue);
}

void FVandelUploader::DownloadNextBackupFile()
{
	Vandel::RunFileQueue(GetBackupQueueJob(), FBackupFiles::DownloadQueue);
}
