// Two-way sync of a chunk's .uasset files: the server's list against the chunk folder, the file selection, then one
// request per file (VandelChunkSyncFiles.cpp), and the summary at the end.
#include "VandelUploader.h"

#include "HAL/FileManager.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"
#include "Misc/Paths.h"
#include "Misc/SecureHash.h"
#include "VandelBackgroundWork.h"
#include "VandelHttp.h"
#include "VandelLinks.h"
#include "VandelJson.h"
#include "VandelListedFile.h"
#include "VandelTransferRequests.h"

namespace
{
	const TCHAR* const DownloadFailureHint = TEXT("(文件被占用/只读, 请关闭占用该资产的窗口后重试)");

	/** The entries of Candidates that equal (without case) an entry of Allowed, in their order. */
	TArray<FString> KeepListed(const TArray<FString>& Candidates, const TArray<FString>& Allowed)
	{
		return Candidates.FilterByPredicate(
			[&Allowed](const FString& Candidate) { return Allowed.Contains(Candidate); });
	}

	/** What the background read of the list needs to know of the job. */
	struct FSyncListInput
	{
		bool bUpload = false;
		TArray<FString> LocalFull;
		TArray<FString> LocalRel;
		FString ChunkId;
		FString LocalBaseDir;
		TOptional<TArray<FString>> OnlyFiles;
	};
}

/** A sync's decisions, taken off the game thread: what to move, what was skipped, what only exists on the other side. */
struct FVandelSyncPlan
{
	/** The download's chunk folder. */
	FString LocalBaseDir;
	/** The download's listed files in the job (after OnlyFiles), in name order without case: its step count. */
	int32 TotalSteps = 0;
	int32 SkippedCount = 0;
	/**
	 * Files to move (relative paths; the upload's full paths beside them), with the server's and the local time of
	 * each for the file selection.
	 */
	TArray<FString> Queue;
	TArray<FString> QueueFull;
	TArray<double> ServerTimes;
	TArray<double> LocalTimes;
	/**
	 * Files only on the other side: the server's for an upload, the chunk's local assets for a download; only looked
	 * for when the whole chunk is synced.
	 */
	TArray<FString> Extras;
};

namespace
{
	/** The server's list read off the game thread, with what the comparison made of it. */
	struct FListedSync
	{
		/** False when the reply is no list at all ("files" missing or of another type). */
		bool bIsList = false;
		/** The list keyed by path without case: a later entry replaces the earlier one, its time and size included. */
		TMap<FString, FString> ServerMd5;
		TMap<FString, double> ServerMtime;
		TMap<FString, int64> ServerSize;
		/** Relative path to the local file's MD5 text, for each listed file with a server hash and a local copy. */
		TMap<FString, FString> LocalMd5;
		FVandelSyncPlan Plan;
	};

	/** Parses the list reply into Listed's maps; false when the reply is no list. */
	bool ReadList(int32 Status, const FString& Body, FListedSync& Listed)
	{
		const TSharedPtr<FJsonObject> Reply =
			Status == 200 ? Vandel::ParseJsonObject(Body, Vandel::MaxListReplyChars) : nullptr;
		// "files" of another type is no list at all: never read as an empty one.
		const TArray<TSharedPtr<FJsonValue>>* Files = nullptr;
		if (!Reply.IsValid() || !Reply->TryGetArrayField(TEXT("files"), Files))
		{
			return false;
		}
		return Vandel::ForEachListedFile(*Reply, [&Listed](const FString& Path, const FJsonObject& Element)
		{
			FString Md5;
			Element.TryGetStringField(TEXT("md5"), Md5);
			Listed.ServerMd5.Add(Path, Md5);
			Listed.ServerMtime.Remove(Path);
			Listed.ServerSize.Remove(Path);
			double Mtime = 0.0;
			if (Vandel::TryGetNumberMember(Element, TEXT("mtime"), Mtime))
			{
				Listed.ServerMtime.Add(Path, Mtime);
			}
			int64 Size = 0;
			if (Vandel::TryGetListedSize(Element, Size))
			{
				Listed.ServerSize.Add(Path, Size);
			}
		});
	}

	/**
	 * The MD5 of each local file that the list gives a hash for, taken across the worker threads; false when all
	 * transfers were cancelled after the cancel count was CancelCount.
	 */
	bool HashListedLocalFiles(const FSyncListInput& Input, uint32 CancelCount, FListedSync& Listed)
	{
		TArray<FString> Rels;
		TArray<FString> Paths;
		if (Input.bUpload)
		{
			for (int32 Index = 0; Index < Input.LocalRel.Num(); ++Index)
			{
				const FString* Md5 = Listed.ServerMd5.Find(Input.LocalRel[Index]);
				if (Md5 && !Md5->IsEmpty())
				{
					Rels.Add(Input.LocalRel[Index]);
					Paths.Add(Input.LocalFull[Index]);
				}
			}
		}
		else
		{
			for (const TPair<FString, FString>& Entry : Listed.ServerMd5)
			{
				const FString Local = FPaths::Combine(Input.LocalBaseDir, Entry.Key);
				const bool bWanted = !Input.OnlyFiles.IsSet() || Input.OnlyFiles->Contains(Entry.Key);
				if (bWanted && !Entry.Value.IsEmpty() && IFileManager::Get().FileExists(*Local))
				{
					Rels.Add(Entry.Key);
					Paths.Add(Local);
				}
			}
		}
		const TOptional<TArray<FString>> Hashes = Vandel::HashFilesMd5(Paths, CancelCount);
		if (!Hashes.IsSet())
		{
			return false;
		}
		for (int32 Index = 0; Index < Rels.Num(); ++Index)
		{
			Listed.LocalMd5.Add(Rels[Index], (*Hashes)[Index]);
		}
		return true;
	}

	/**
	 * Decides each local file of an upload sync: unlisted, listed without a hash, or of other content and newer than
	 * the server's copy (or without a server time) is uploaded; equal content, or a server copy at least as new, is
	 * skipped. Server-only files are the extras when the whole chunk is synced.
	 */
	void PlanUpload(const FSyncListInput& Input, FListedSync& Listed)
	{
		FVandelSyncPlan& Plan = Listed.Plan;
		for (int32 Index = 0; Index < Input.LocalRel.Num(); ++Index)
		{
			const FString& Full = Input.LocalFull[Index];
			const FString& Rel = Input.LocalRel[Index];
			const FString* ServerMd5 = Listed.ServerMd5.Find(Rel);
			const double* ServerMtime = Listed.ServerMtime.Find(Rel);
			const bool bListed = ServerMd5 && !ServerMd5->IsEmpty();
			if (bListed && Listed.LocalMd5.FindRef(Rel).Equals(*ServerMd5, ESearchCase::IgnoreCase))
			{
				++Plan.SkippedCount;
				continue;
			}
			const double LocalTime = FVandelUploader::GetFileUnixTime(Full);
			if (bListed && ServerMtime && LocalTime <= *ServerMtime)
			{
				++Plan.SkippedCount;
				continue;
			}
			Plan.Queue.Add(Rel);
			Plan.QueueFull.Add(Full);
			Plan.ServerTimes.Add(ServerMtime ? *ServerMtime : 0.0);
			Plan.LocalTimes.Add(LocalTime);
		}
		if (Input.OnlyFiles.IsSet())
		{
			return;
		}
		const TSet<FString> Local(Input.LocalRel);
		for (const TPair<FString, FString>& Entry : Listed.ServerMd5)
		{
			if (!Local.Contains(Entry.Key))
			{
				Plan.Extras.Add(Entry.Key);
			}
		}
	}

	/**
	 * Decides each listed file of a download sync: missing locally or newer on the server with other content is
	 * fetched; equal content, or a local copy at least as new, is skipped; a local copy the server has no hash for
	 * stays, uncounted. LocalRel are the chunk's local assets, for the extras.
	 */
	void PlanDownload(const FSyncListInput& Input, const TArray<FString>& LocalRel, FListedSync& Listed)
	{
		FVandelSyncPlan& Plan = Listed.Plan;
		Plan.LocalBaseDir = Input.LocalBaseDir;
		IFileManager::Get().MakeDirectory(*Plan.LocalBaseDir, true);
		TArray<FString> Candidates;
		Listed.ServerMd5.GenerateKeyArray(Candidates);
		if (Input.OnlyFiles.IsSet())
		{
			Candidates = KeepListed(Candidates, *Input.OnlyFiles);
		}
		Candidates.Sort([](const FString& A, const FString& B) { return A.Compare(B, ESearchCase::IgnoreCase) < 0; });
		Plan.TotalSteps = Candidates.Num();
		for (const FString& Rel : Candidates)
		{
			const FString Local = FPaths::Combine(Plan.LocalBaseDir, Rel);
			const FString& ServerMd5 = Listed.ServerMd5.FindChecked(Rel);
			const double* ServerMtime = Listed.ServerMtime.Find(Rel);
			const bool bExists = IFileManager::Get().FileExists(*Local);
			if (bExists && ServerMd5.IsEmpty())
			{
				// Without a server hash nothing tells the copies apart: the local file stays, uncounted.
				continue;
			}
			const double LocalTime = bExists ? FVandelUploader::GetFileUnixTime(Local) : 0.0;
			const bool bFetch = !bExists
				|| (!Listed.LocalMd5.FindRef(Rel).Equals(ServerMd5, ESearchCase::IgnoreCase) && ServerMtime
					&& *ServerMtime > LocalTime);
			if (!bFetch)
			{
				++Plan.SkippedCount;
				continue;
			}
			Plan.Queue.Add(Rel);
			Plan.ServerTimes.Add(ServerMtime ? *ServerMtime : 0.0);
			Plan.LocalTimes.Add(LocalTime);
		}
		Plan.Extras =
			LocalRel.FilterByPredicate([&Listed](const FString& Rel) { return !Listed.ServerMd5.Contains(Rel); });
	}
}

FString FVandelUploader::HashFileMd5(const FString& Path)
{
	return LexToString(FMD5Hash::HashFile(*Path));
}

double FVandelUploader::GetFileUnixTime(const FString& Path)
{
	const FDateTime Stamp = IFileManager::Get().GetTimeStamp(*Path);
	return static_cast<double>(Stamp.ToUnixTimestamp()) + Stamp.GetMillisecond() * 0.001;
}

void FVandelUploader::StartSync(EVandelTransferType Type, const FString& ChunkId, const FString& ServerUrl,
	const FOnVandelTransferDone& OnDone, const FOnVandelTransferProgress& OnProgress, const TArray<FString>* OnlyFiles,
	TArray<FString>&& LocalFull, TArray<FString>&& LocalRel)
{
	TransferState = FVandelTransferState();
	TransferState.Type = Type;
	TransferState.ChunkId = ChunkId;
	TransferState.ServerUrl = ServerUrl;
	TransferState.OnDone = OnDone;
	TransferState.OnProgress = OnProgress;
	if (OnlyFiles)
	{
		TransferState.OnlyFiles = *OnlyFiles;
		TransferState.bHasOnlyFiles = true;
	}
	TransferState.LocalFull = MoveTemp(LocalFull);
	TransferState.LocalRel = MoveTemp(LocalRel);
	TransferState.TotalSteps = TransferState.LocalRel.Num();
	++TransferSerial;
	if (!RefreshCookieHeader())
	{
		FinishTransfer(false, Vandel::NoCookieText);
		return;
	}
	bUploading = true;
	SendUAssetList();
}

void FVandelUploader::UploadChunkUAssets(const FString& ChunkId, const FString& ServerUrl, const FString& CookieFile,
	const FOnVandelTransferDone& OnDone, const FOnVandelTransferProgress& OnProgress, const TArray<FString>* OnlyFiles)
{
	if (!AcceptChunkTransfer(ChunkId, OnDone))
	{
		return;
	}
	const FString Folder = FPaths::ConvertRelativePathToFull(GetChunkContentDir(ChunkId));
	TArray<FString> Found;
	IFileManager::Get().FindFilesRecursive(Found, *Folder, TEXT("*.uasset"), true, false);
	UE_LOG(LogTemp, Display, TEXT("[Vandel] 扫描上传目录: %s, 找到 %d 个 uasset"), *Folder, Found.Num());
	if (Found.IsEmpty())
	{
		UE_LOG(LogTemp, Warning, TEXT("[Vandel] 目录是否存在: %d"),
			IFileManager::Get().DirectoryExists(*Folder) ? 1 : 0);
	}
	// The count above and the scan share one walk of the folder: a chunk's folder holds thousands of files.
	TArray<FString> LocalFull;
	TArray<FString> LocalRel;
	KeepChunkContent(ChunkId, Folder, Found, LocalFull, LocalRel);
	UE_LOG(LogTemp, Display, TEXT("[Vandel] 过滤嵌套后待处理 %d 个 uasset"), LocalFull.Num());
	if (LocalFull.IsEmpty())
	{
		UE_LOG(LogTemp, Warning, TEXT("[Vandel] 全部被嵌套过滤跳过 (扫描到 %d 个)"), Found.Num());
		OnDone.ExecuteIfBound(false, ChunkId, FString::Printf(TEXT("未找到 uasset 文件: %s"), *Folder));
		return;
	}
	if (OnlyFiles)
	{
		for (int32 Index = LocalRel.Num() - 1; Index >= 0; --Index)
		{
			if (!OnlyFiles->Contains(LocalRel[Index]))
			{
				LocalFull.RemoveAt(Index);
				LocalRel.RemoveAt(Index);
			}
		}
	}
	UE_LOG(LogTemp, Display, TEXT("[Vandel] 相对路径示例: %s | %s | %s"), LocalRel.Num() > 0 ? *LocalRel[0] : TEXT("-"),
		LocalRel.Num() > 1 ? *LocalRel[1] : TEXT("-"), LocalRel.Num() > 2 ? *LocalRel[2] : TEXT("-"));
	StartSync(EVandelTransferType::UAssetUpload, ChunkId, ServerUrl, OnDone, OnProgress, OnlyFiles, MoveTemp(LocalFull),
		MoveTemp(LocalRel));
}

void FVandelUploader::DownloadChunkUAssets(const FString& ChunkId, const FString& ServerUrl, const FString& CookieFile,
	const FOnVandelTransferDone& OnDone, const FOnVandelTransferProgress& OnProgress, const TArray<FString>* OnlyFiles)
{
	// The local folder is looked at only when the server's list has arrived.
	if (AcceptChunkTransfer(ChunkId, OnDone))
	{
		StartSync(EVandelTransferType::UAssetDownload, ChunkId, ServerUrl, OnDone, OnProgress, OnlyFiles, {}, {});
	}
}

void FVandelUploader::SendUAssetList()
{
	const int32 Serial = TransferSerial;
	Vandel::SendAdminGet(TransferState.ServerUrl,
		TEXT("/admin/developer/list-uasset?chunk_id=") + PercentEncode(TransferState.ChunkId),
		TransferState.CookieHeader, [Serial](int32 Status, const FString& Body)
	{
		if (!IsCurrentTransfer(Serial))
		{
			return;
		}
		const FVandelTransferState& State = TransferState;
		FSyncListInput Input;
		Input.bUpload = State.Type == EVandelTransferType::UAssetUpload;
		Input.LocalFull = State.LocalFull;
		Input.LocalRel = State.LocalRel;
		Input.ChunkId = State.ChunkId;
		Input.LocalBaseDir = FPaths::ConvertRelativePathToFull(GetChunkContentDir(State.ChunkId));
		if (State.bHasOnlyFiles)
		{
			Input.OnlyFiles = State.OnlyFiles;
		}
		// A chunk's list, hashes and folder would hold the editor for seconds: all are read in the background.
		const uint32 CancelCount = Vandel::GetCheckGenerations().GetCancelCount();
		Vandel::RunOffGameThread<FListedSync>(
			[Status, Body, CancelCount, Input = MoveTemp(Input)]()
		{
			FListedSync Listed;
			Listed.bIsList = ReadList(Status, Body, Listed);
			// A cancelled sync's result is dropped on arrival: nothing more to read for it.
			if (!Listed.bIsList || !HashListedLocalFiles(Input, CancelCount, Listed))
			{
				return Listed;
			}
			if (Input.bUpload)
			{
				PlanUpload(Input, Listed);
			}
			else
			{
				TArray<FString> LocalFull;
				TArray<FString> LocalRel;
				if (!Input.OnlyFiles.IsSet())
				{
					ScanChunkUAssets(Input.ChunkId, Input.LocalBaseDir, LocalFull, LocalRel);
				}
				PlanDownload(Input, LocalRel, Listed);
			}
			return Listed;
		}, [Serial, Status](FListedSync&& Listed)
		{
			if (!IsCurrentTransfer(Serial))
			{
				return;
			}
			if (!Listed.bIsList)
			{
				FinishTransfer(false,
					Status == 401 ? FString(Vandel::AuthFailedText)
								  : FString::Printf(TEXT("获取服务器文件列表失败 (HTTP %d)"), Status));
				return;
			}
			TransferState.ServerMd5 = MoveTemp(Listed.ServerMd5);
			TransferState.ServerMtime = MoveTemp(Listed.ServerMtime);
			TransferState.ServerSize = MoveTemp(Listed.ServerSize);
			if (TransferState.Type == EVandelTransferType::UAssetUpload)
			{
				CompareAndFilterUpload(MoveTemp(Listed.Plan));
			}
			else
			{
				CompareAndFilterDownload(MoveTemp(Listed.Plan));
			}
		});
	});
}

void FVandelUploader::CompareAndFilterUpload(FVandelSyncPlan&& Plan)
{
	FVandelTransferState& State = TransferState;
	State.UpQueueFull = MoveTemp(Plan.QueueFull);
	State.UpQueueRel = MoveTemp(Plan.Queue);
	State.ServerDeleteList.Reset();
	State.DeleteIndex = 0;
	State.DeletedCount = 0;
	State.SkippedCount = Plan.SkippedCount;
	const bool bHasWork = !State.UpQueueRel.IsEmpty() || !Plan.Extras.IsEmpty();
	if (SelectFilesDelegate.IsBound() && bHasWork)
	{
		AskSelection(Vandel::PendingUploadSync, State.UpQueueRel, Plan.ServerTimes, Plan.LocalTimes, Plan.Extras,
			!State.bHasOnlyFiles);
		return;
	}
	if (!State.UpQueueRel.IsEmpty())
	{
		SetProgress(State.SkippedCount, 0.0f,
			FString::Printf(TEXT("需上传 %d 个, 跳过 %d 个%s"), State.UpQueueRel.Num(), State.SkippedCount, TEXT("")));
		State.CurrentIndex = 0;
		UploadNextUAsset();
		return;
	}
	FinishTransferNoProgress(true,
		State.bHasOnlyFiles ? FString::Printf(TEXT("Chunk %s: 所选待上传文件已是最新, 无需上传"), *State.ChunkId)
							: FString::Printf(TEXT("Chunk %s: 全部 %d 个 uasset 已是最新, 无需上传 ✅"), *State.ChunkId,
								  State.TotalSteps));
}

void FVandelUploader::CompareAndFilterDownload(FVandelSyncPlan&& Plan)
{
	FVandelTransferState& State = TransferState;
	State.LocalBaseDir = MoveTemp(Plan.LocalBaseDir);
	State.DownQueueRel = MoveTemp(Plan.Queue);
	State.SkippedCount = Plan.SkippedCount;
	State.TotalSteps = Plan.TotalSteps;
	State.LocalDeleteList.Reset();
	if (State.DownQueueRel.IsEmpty())
	{
		FinishTransferNoProgress(true,
			State.bHasOnlyFiles ? FString::Printf(TEXT("Chunk %s: 所选待更新文件已是最新, 无需下载"), *State.ChunkId)
								: FString::Printf(TEXT("Chunk %s: 本地已是最新, 无需下载 (%d 个) ✅"), *State.ChunkId,
									  State.TotalSteps));
		return;
	}
	if (!SelectFilesDelegate.IsBound())
	{
		SetProgress(State.SkippedCount, 0.0f,
			FString::Printf(TEXT("需下载 %d 个, 跳过 %d 个%s"), State.DownQueueRel.Num(), State.SkippedCount,
				TEXT("")));
		State.CurrentIndex = 0;
		DownloadNextUAsset();
		return;
	}
	AskSelection(Vandel::PendingDownloadSync, State.DownQueueRel, Plan.ServerTimes, Plan.LocalTimes, Plan.Extras,
		!State.bHasOnlyFiles);
}

void FVandelUploader::FinishUploadSync()
{
	const FVandelTransferState& State = TransferState;
	const bool bDeleted = !State.ServerDeleteList.IsEmpty();
	if (State.FailedCount > 0)
	{
		const FString Deleted = bDeleted ? FString::Printf(TEXT("删除 %d 个, "), State.DeletedCount) : FString();
		FinishTransfer(false,
			FString::Printf(TEXT("Chunk %s: 上传完成 %d 个, %s跳过 %d 个, 失败 %d 个%s"), *State.ChunkId,
				State.DoneCount, *Deleted, State.SkippedCount, State.FailedCount,
				*Vandel::FormatFirstFailures(State.FailedList)));
		return;
	}
	FinishTransfer(true,
		bDeleted ? FString::Printf(TEXT("Chunk %s: 上传完成 %d 个, 删除 %d 个, 跳过 %d 个 ✅"), *State.ChunkId,
					   State.DoneCount, State.DeletedCount, State.SkippedCount)
				 : FString::Printf(TEXT("Chunk %s: 上传完成 %d 个, 跳过 %d 个 ✅"), *State.ChunkId, State.DoneCount,
					   State.SkippedCount));
}

void FVandelUploader::FinishDownloads()
{
	FVandelTransferState& State = TransferState;
	int32 Deleted = 0;
	for (const FString& Rel : State.LocalDeleteList)
	{
		const FString Local = FPaths::Combine(State.LocalBaseDir, Rel);
		if (Vandel::IsFreeOfLinks(State.LocalBaseDir, Local) && IFileManager::Get().Delete(*Local, false, false, true))
		{
			++Deleted;
		}
		else
		{
			// The user asked for it to go: a local extra that stays is a failure like a file not written.
			++State.FailedCount;
			State.FailedList.Add(Rel);
			State.bLocalWriteFailed = true;
		}
	}
	const FString Label = GetTransferLabel();
	const FString DeletedText = Deleted > 0 ? FString::Printf(TEXT("删除本地多余 %d 个, "), Deleted) : FString();
	if (State.FailedCount > 0)
	{
		// The hint about locked files only where a local write failed, not for a time-out or a server error.
		const TCHAR* const Hint = State.bLocalWriteFailed ? DownloadFailureHint : TEXT("");
		FinishTransfer(false,
			FString::Printf(TEXT("%s: 下载完成 %d 个, %s跳过 %d 个, 失败 %d 个%s%s"), *Label, State.DoneCount,
				*DeletedText, State.SkippedCount, State.FailedCount, Hint,
				*Vandel::FormatFirstFailures(State.FailedList)));
		return;
	}
	FinishTransfer(true,
		FString::Printf(TEXT("%s: 下载完成 %d 个, %s跳过 %d 个 ✅"), *Label, State.DoneCount, *DeletedText,
			State.SkippedCount));
}
