// Two-way sync of a chunk's .uasset files: the server's list against the chunk folder, the file selection, then one
// request per file. The download loop also serves the plug-in content download.
#include "VandelUploader.h"

#include "HAL/FileManager.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"
#include "Misc/Guid.h"
#include "Misc/Paths.h"
#include "Misc/SecureHash.h"
#include "VandelFileReplace.h"
#include "VandelHttp.h"
#include "VandelJson.h"
#include "VandelListedFile.h"
#include "VandelTransferRequests.h"

namespace
{
	const TCHAR* const DownloadFailureHint = TEXT("(文件被占用/只读, 请关闭占用该资产的窗口后重试)");

	/** The entries of Candidates that equal (without case) an entry of Allowed, in their order. */
	TArray<FString> KeepListed(const TArray<FString>& Candidates, const TArray<FString>& Allowed)
	{
		return Candidates.FilterByPredicate([&Allowed](const FString& Candidate) { return Allowed.Contains(Candidate); });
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

void FVandelUploader::StartSync(EVandelTransferType Type, const FString& ChunkId, const FString& ServerUrl, const FOnVandelTransferDone& OnDone, const FOnVandelTransferProgress& OnProgress, const TArray<FString>* OnlyFiles, TArray<FString>&& LocalFull, TArray<FString>&& LocalRel)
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

void FVandelUploader::UploadChunkUAssets(const FString& ChunkId, const FString& ServerUrl, const FString& CookieFile, const FOnVandelTransferDone& OnDone, const FOnVandelTransferProgress& OnProgress, const TArray<FString>* OnlyFiles)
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
		UE_LOG(LogTemp, Warning, TEXT("[Vandel] 目录是否存在: %d"), IFileManager::Get().DirectoryExists(*Folder) ? 1 : 0);
	}
	TArray<FString> LocalFull;
	TArray<FString> LocalRel;
	ScanChunkUAssets(ChunkId, Folder, LocalFull, LocalRel);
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
	UE_LOG(LogTemp, Display, TEXT("[Vandel] 相对路径示例: %s | %s | %s"), LocalRel.Num() > 0 ? *LocalRel[0] : TEXT("-"), LocalRel.Num() > 1 ? *LocalRel[1] : TEXT("-"), LocalRel.Num() > 2 ? *LocalRel[2] : TEXT("-"));
	StartSync(EVandelTransferType::UAssetUpload, ChunkId, ServerUrl, OnDone, OnProgress, OnlyFiles, MoveTemp(LocalFull), MoveTemp(LocalRel));
}

void FVandelUploader::DownloadChunkUAssets(const FString& ChunkId, const FString& ServerUrl, const FString& CookieFile, const FOnVandelTransferDone& OnDone, const FOnVandelTransferProgress& OnProgress, const TArray<FString>* OnlyFiles)
{
	// The local folder is looked at only when the server's list has arrived.
	if (AcceptChunkTransfer(ChunkId, OnDone))
	{
		StartSync(EVandelTransferType::UAssetDownload, ChunkId, ServerUrl, OnDone, OnProgress, OnlyFiles, {}, {});
	}
}

void FVandelUploader::SendUAssetList()
{
	const FHttpRequestRef Request = Vandel::MakeRequest(TEXT("GET"), JoinUrl(TransferState.ServerUrl, TEXT("/admin/developer/list-uasset?chunk_id=") + PercentEncode(TransferState.ChunkId)));
	Vandel::AddAdminHeaders(Request, TransferState.CookieHeader);
	const int32 Serial = TransferSerial;
	Vandel::SendRequest(Request, [Serial](int32 Status, const FString& Body)
	{
		if (!IsCurrentTransfer(Serial))
		{
			return;
		}
		const TSharedPtr<FJsonObject> Reply = Status == 200 ? Vandel::ParseJsonObject(Body, Vandel::MaxListReplyChars) : nullptr;
		// "files" of another type is no list at all: never read as an empty one.
		const TArray<TSharedPtr<FJsonValue>>* Files = nullptr;
		if (!Reply.IsValid() || !Reply->TryGetArrayField(TEXT("files"), Files))
		{
			FinishTransfer(false, Status == 401 ? FString(Vandel::AuthFailedText) : FString::Printf(TEXT("获取服务器文件列表失败 (HTTP %d)"), Status));
			return;
		}
		TransferState.ServerMd5.Reset();
		TransferState.ServerMtime.Reset();
		TransferState.ServerSize.Reset();
		Vandel::ForEachListedFile(*Reply, [](const FString& Path, const FJsonObject& Element)
		{
			FString Md5;
			Element.TryGetStringField(TEXT("md5"), Md5);
			// A later entry of the same path (without case) replaces the earlier one, its time and size included.
			TransferState.ServerMd5.Add(Path, Md5);
			TransferState.ServerMtime.Remove(Path);
			TransferState.ServerSize.Remove(Path);
			double Mtime = 0.0;
			if (Vandel::TryGetNumberMember(Element, TEXT("mtime"), Mtime))
			{
				TransferState.ServerMtime.Add(Path, Mtime);
			}
			int64 Size = 0;
			if (Vandel::TryGetListedSize(Element, Size))
			{
				TransferState.ServerSize.Add(Path, Size);
			}
		});
		if (TransferState.Type == EVandelTransferType::UAssetUpload)
		{
			CompareAndFilterUpload();
		}
		else
		{
			CompareAndFilterDownload();
		}
	});
}

void FVandelUploader::CompareAndFilterUpload()
{
	FVandelTransferState& State = TransferState;
	State.UpQueueFull.Reset();
	State.UpQueueRel.Reset();
	State.ServerDeleteList.Reset();
	State.DeleteIndex = 0;
	State.DeletedCount = 0;
	State.SkippedCount = 0;
	for (int32 Index = 0; Index < State.LocalRel.Num(); ++Index)
	{
		const FString& Full = State.LocalFull[Index];
		const FString& Rel = State.LocalRel[Index];
		const FString* ServerMd5 = State.ServerMd5.Find(Rel);
		const double* ServerMtime = State.ServerMtime.Find(Rel);
		bool bQueue = true;
		if (ServerMd5 && !ServerMd5->IsEmpty())
		{
			// Equal content, or a server copy at least as new as the local one, stays as it is.
			bQueue = !HashFileMd5(Full).Equals(*ServerMd5, ESearchCase::IgnoreCase) && (!ServerMtime || GetFileUnixTime(Full) > *ServerMtime);
		}
		if (bQueue)
		{
			State.UpQueueFull.Add(Full);
			State.UpQueueRel.Add(Rel);
		}
		else
		{
			++State.SkippedCount;
		}
	}

	TArray<FString> Extras;
	if (!State.bHasOnlyFiles)
	{
		const TSet<FString> Local(State.LocalRel);
		for (const TPair<FString, FString>& Entry : State.ServerMd5)
		{
			if (!Local.Contains(Entry.Key))
			{
				Extras.Add(Entry.Key);
			}
		}
	}

	const bool bHasWork = !State.UpQueueRel.IsEmpty() || !Extras.IsEmpty();
	if (SelectFilesDelegate.IsBound() && bHasWork)
	{
		TArray<double> ServerTimes;
		TArray<double> LocalTimes;
		for (int32 Index = 0; Index < State.UpQueueRel.Num(); ++Index)
		{
			ServerTimes.Add(State.ServerMtime.FindRef(State.UpQueueRel[Index]));
			LocalTimes.Add(GetFileUnixTime(State.UpQueueFull[Index]));
		}
		AskSelection(Vandel::PendingUploadSync, State.UpQueueRel, ServerTimes, LocalTimes, Extras, !State.bHasOnlyFiles);
		return;
	}
	if (!State.UpQueueRel.IsEmpty())
	{
		SetProgress(State.SkippedCount, 0.0f, FString::Printf(TEXT("需上传 %d 个, 跳过 %d 个%s"), State.UpQueueRel.Num(), State.SkippedCount, TEXT("")));
		State.CurrentIndex = 0;
		UploadNextUAsset();
		return;
	}
	FinishTransferNoProgress(true, State.bHasOnlyFiles
		? FString::Printf(TEXT("Chunk %s: 所选待上传文件已是最新, 无需上传"), *State.ChunkId)
		: FString::Printf(TEXT("Chunk %s: 全部 %d 个 uasset 已是最新, 无需上传 ✅"), *State.ChunkId, State.TotalSteps));
}

void FVandelUploader::CompareAndFilterDownload()
{
	FVandelTransferState& State = TransferState;
	State.DownQueueRel.Reset();
	State.SkippedCount = 0;
	State.LocalBaseDir = FPaths::ConvertRelativePathToFull(GetChunkContentDir(State.ChunkId));
	IFileManager::Get().MakeDirectory(*State.LocalBaseDir, true);

	TArray<FString> Candidates;
	State.ServerMd5.GenerateKeyArray(Candidates);
	if (State.bHasOnlyFiles)
	{
		Candidates = KeepListed(Candidates, State.OnlyFiles);
	}
	Candidates.Sort([](const FString& A, const FString& B) { return A.Compare(B, ESearchCase::IgnoreCase) < 0; });
	State.TotalSteps = Candidates.Num();
	for (const FString& Rel : Candidates)
	{
		const FString Local = FPaths::Combine(State.LocalBaseDir, Rel);
		const FString& ServerMd5 = State.ServerMd5.FindChecked(Rel);
		if (!IFileManager::Get().FileExists(*Local))
		{
			State.DownQueueRel.Add(Rel);
		}
		else if (ServerMd5.IsEmpty())
		{
			// Without a server hash nothing tells the copies apart: the local file stays, uncounted.
		}
		else if (HashFileMd5(Local).Equals(ServerMd5, ESearchCase::IgnoreCase))
		{
			++State.SkippedCount;
		}
		else if (const double* ServerMtime = State.ServerMtime.Find(Rel); ServerMtime && *ServerMtime > GetFileUnixTime(Local))
		{
			State.DownQueueRel.Add(Rel);
		}
		else
		{
			++State.SkippedCount;
		}
	}

	State.LocalDeleteList.Reset();
	TArray<FString> Extras;
	if (!State.bHasOnlyFiles)
	{
		TArray<FString> LocalFull;
		TArray<FString> LocalRel;
		ScanChunkUAssets(State.ChunkId, State.LocalBaseDir, LocalFull, LocalRel);
		Extras = LocalRel.FilterByPredicate([&State](const FString& Rel) { return !State.ServerMd5.Contains(Rel); });
	}

	if (State.DownQueueRel.IsEmpty())
	{
		FinishTransferNoProgress(true, State.bHasOnlyFiles
			? FString::Printf(TEXT("Chunk %s: 所选待更新文件已是最新, 无需下载"), *State.ChunkId)
			: FString::Printf(TEXT("Chunk %s: 本地已是最新, 无需下载 (%d 个) ✅"), *State.ChunkId, State.TotalSteps));
		return;
	}
	if (!SelectFilesDelegate.IsBound())
	{
		SetProgress(State.SkippedCount, 0.0f, FString::Printf(TEXT("需下载 %d 个, 跳过 %d 个%s"), State.DownQueueRel.Num(), State.SkippedCount, TEXT("")));
		State.CurrentIndex = 0;
		DownloadNextUAsset();
		return;
	}
	TArray<double> ServerTimes;
	TArray<double> LocalTimes;
	for (const FString& Rel : State.DownQueueRel)
	{
		const FString Local = FPaths::Combine(State.LocalBaseDir, Rel);
		ServerTimes.Add(State.ServerMtime.FindRef(Rel));
		LocalTimes.Add(IFileManager::Get().FileExists(*Local) ? GetFileUnixTime(Local) : 0.0);
	}
	AskSelection(Vandel::PendingDownloadSync, State.DownQueueRel, ServerTimes, LocalTimes, Extras, !State.bHasOnlyFiles);
}

void FVandelUploader::UploadNextUAsset()
{
	if (bCancelled)
	{
		return;
	}
	FVandelTransferState& State = TransferState;
	if (State.CurrentIndex >= State.UpQueueRel.Num())
	{
		if (State.ServerDeleteList.IsEmpty())
		{
			FinishUploadSync();
			return;
		}
		State.DeleteIndex = 0;
		SetProgress(State.SkippedCount + State.UpQueueRel.Num(), 0.0f, FString::Printf(TEXT("删除服务器多余文件 0/%d..."), State.ServerDeleteList.Num()));
		DeleteNextServerFile();
		return;
	}

	const FString Full = State.UpQueueFull[State.CurrentIndex];
	const FString Rel = State.UpQueueRel[State.CurrentIndex];
	const FString Boundary = FGuid::NewGuid().ToString(EGuidFormats::Digits);
	TArray<uint8> Body;
	if (!BuildMultipartBody({{TEXT("chunk_id"), State.ChunkId}, {TEXT("path"), Rel}}, {{TEXT("file"), Full}}, Boundary, Body))
	{
		FinishTransfer(false, FString::Printf(TEXT("Chunk %s: 读取 uasset 失败: %s"), *State.ChunkId, *Full));
		return;
	}
	const uint64 BodySize = Body.Num();
	const FHttpRequestRef Request = Vandel::MakeMultipartPost(JoinUrl(State.ServerUrl, TEXT("/admin/developer/upload-uasset")), State.CookieHeader, Boundary, MoveTemp(Body));
	const int32 Serial = TransferSerial;
	const int32 FileIndex = State.CurrentIndex;
	const FString FileName = FPaths::GetCleanFilename(Full);
	Request->OnRequestProgress64().BindLambda([Serial, FileIndex, FileName, BodySize](FHttpRequestPtr, uint64 BytesSent, uint64)
	{
		if (!IsCurrentTransfer(Serial))
		{
			return;
		}
		const FVandelTransferState& Current = TransferState;
		const float Share = BodySize > 0 ? static_cast<float>(static_cast<double>(BytesSent) / static_cast<double>(BodySize)) : 0.0f;
		SetProgress(FileIndex + Current.SkippedCount, Share, FString::Printf(TEXT("上传资产 %d/%d: %s"), Current.SkippedCount + FileIndex + 1, Current.TotalSteps, *FileName));
	});
	Request->OnProcessRequestComplete().BindLambda([Serial, Rel](FHttpRequestPtr, FHttpResponsePtr Response, bool bConnectedSuccessfully)
	{
		if (!IsCurrentTransfer(Serial))
		{
			return;
		}
		const int32 Status = Vandel::GetStatus(Response, bConnectedSuccessfully);
		if (Status == 401)
		{
			FinishTransfer(false, Vandel::AuthFailedText);
			return;
		}
		bool bStored = false;
		if (Status == 200)
		{
			const TSharedPtr<FJsonObject> Reply = Vandel::ParseJsonObject(Response->GetContentAsString());
			bStored = Reply.IsValid() && Reply->TryGetBoolField(TEXT("success"), bStored) && bStored;
		}
		if (bStored)
		{
			++TransferState.DoneCount;
		}
		else
		{
			UE_LOG(LogTemp, Warning, TEXT("[Vandel] 上传资产失败: %s (HTTP %d)"), *Rel, Status);
			++TransferState.FailedCount;
			TransferState.FailedList.Add(Rel);
		}
		++TransferState.CurrentIndex;
		UploadNextUAsset();
	});
	Request->ProcessRequest();
}

void FVandelUploader::DeleteNextServerFile()
{
	if (bCancelled)
	{
		return;
	}
	FVandelTransferState& State = TransferState;
	if (State.DeleteIndex >= State.ServerDeleteList.Num())
	{
		FinishUploadSync();
		return;
	}
	const FString Rel = State.ServerDeleteList[State.DeleteIndex];
	const FHttpRequestRef Request = Vandel::MakeRequest(TEXT("POST"), JoinUrl(State.ServerUrl, TEXT("/admin/developer/delete-uasset")));
	Request->SetHeader(TEXT("Content-Type"), TEXT("application/x-www-form-urlencoded"));
	Vandel::AddAdminHeaders(Request, State.CookieHeader);
	Request->SetContentAsString(FString::Printf(TEXT("chunk_id=%s&filename=%s"), *PercentEncode(State.ChunkId), *PercentEncode(Rel)));
	const int32 Serial = TransferSerial;
	const int32 Number = State.DeleteIndex + 1;
	Request->OnRequestProgress64().BindLambda([Serial, Number, Rel](FHttpRequestPtr, uint64, uint64)
	{
		if (!IsCurrentTransfer(Serial))
		{
			return;
		}
		const FVandelTransferState& Current = TransferState;
		SetProgress(Current.UpQueueRel.Num() + Current.SkippedCount, 0.0f, FString::Printf(TEXT("删除服务器多余文件 %d/%d: %s"), Number, Current.ServerDeleteList.Num(), *Rel));
	});
	Request->OnProcessRequestComplete().BindLambda([Serial, Rel](FHttpRequestPtr, FHttpResponsePtr Response, bool bConnectedSuccessfully)
	{
		if (!IsCurrentTransfer(Serial))
		{
			return;
		}
		const int32 Status = Vandel::GetStatus(Response, bConnectedSuccessfully);
		if (Status == 401)
		{
			FinishTransfer(false, Vandel::AuthFailedText);
			return;
		}
		if (Status == 200)
		{
			++TransferState.DeletedCount;
		}
		else
		{
			UE_LOG(LogTemp, Warning, TEXT("[Vandel] 删除服务器文件失败: %s (HTTP %d)"), *Rel, Status);
			++TransferState.FailedCount;
			TransferState.FailedList.Add(Rel);
		}
		++TransferState.DeleteIndex;
		DeleteNextServerFile();
	});
	Request->ProcessRequest();
}

void FVandelUploader::FinishUploadSync()
{
	const FVandelTransferState& State = TransferState;
	const bool bDeleted = !State.ServerDeleteList.IsEmpty();
	if (State.FailedCount > 0)
	{
		const FString Deleted = bDeleted ? FString::Printf(TEXT("删除 %d 个, "), State.DeletedCount) : FString();
		FinishTransfer(false, FString::Printf(TEXT("Chunk %s: 上传完成 %d 个, %s跳过 %d 个, 失败 %d 个%s"), *State.ChunkId, State.DoneCount, *Deleted, State.SkippedCount, State.FailedCount, *Vandel::FormatFirstFailures(State.FailedList)));
		return;
	}
	FinishTransfer(true, bDeleted
		? FString::Printf(TEXT("Chunk %s: 上传完成 %d 个, 删除 %d 个, 跳过 %d 个 ✅"), *State.ChunkId, State.DoneCount, State.DeletedCount, State.SkippedCount)
		: FString::Printf(TEXT("Chunk %s: 上传完成 %d 个, 跳过 %d 个 ✅"), *State.ChunkId, State.DoneCount, State.SkippedCount));
}

void FVandelUploader::DownloadNextUAsset()
{
	if (bCancelled)
	{
		return;
	}
	FVandelTransferState& State = TransferState;
	if (State.CurrentIndex >= State.DownQueueRel.Num())
	{
		FinishDownloads();
		return;
	}
	const FString Rel = State.DownQueueRel[State.CurrentIndex];
	const FString Local = FPaths::Combine(State.LocalBaseDir, Rel);
	const bool bPluginContent = State.Type == EVandelTransferType::PluginContent;
	const FString Path = bPluginContent
		? GetPluginContentFileUrl(Rel)
		: FString::Printf(TEXT("/admin/developer/get-uasset?chunk_id=%s&filename=%s"), *PercentEncode(State.ChunkId), *PercentEncode(Rel));
	const FHttpRequestRef Request = Vandel::MakeRequest(TEXT("GET"), JoinUrl(State.ServerUrl, Path));
	AddAuthHeaders(Request, State.CookieHeader);
	const int32 Serial = TransferSerial;
	const int32 FileIndex = State.CurrentIndex;
	const FString Text = FString::Printf(TEXT("下载%s %d/%d: %s"), bPluginContent ? TEXT("插件内容") : TEXT("资产"), State.SkippedCount + FileIndex + 1, State.TotalSteps, *Rel);
	Request->OnRequestProgress64().BindLambda([Serial, FileIndex, Text](FHttpRequestPtr, uint64, uint64)
	{
		if (IsCurrentTransfer(Serial))
		{
			SetProgress(FileIndex + TransferState.SkippedCount, 0.0f, Text);
		}
	});
	Request->OnProcessRequestComplete().BindLambda([Serial, Rel, Local](FHttpRequestPtr, FHttpResponsePtr Response, bool bConnectedSuccessfully)
	{
		if (!IsCurrentTransfer(Serial))
		{
			return;
		}
		const int32 Status = Vandel::GetStatus(Response, bConnectedSuccessfully);
		if (Status == 401)
		{
			FinishTransfer(false, Vandel::AuthFailedText);
			return;
		}
		FVandelTransferState& Current = TransferState;
		if (Status != 200 || Response->GetContent().IsEmpty())
		{
			UE_LOG(LogTemp, Warning, TEXT("[Vandel] 下载资产失败: %s (HTTP %d)"), *Rel, Status);
			++Current.FailedCount;
			Current.FailedList.Add(Rel);
		}
		else if (!Vandel::MatchesListedFile(Response->GetContent(), Current.ServerMd5.Find(Rel), Current.ServerSize.Find(Rel)))
		{
			UE_LOG(LogTemp, Warning, TEXT("[Vandel] 下载资产与服务器清单不符 (大小或 MD5), 未写入: %s"), *Rel);
			++Current.FailedCount;
			Current.FailedList.Add(Rel);
		}
		else if (!Vandel::IsFreeOfLinks(Current.LocalBaseDir, Local))
		{
			UE_LOG(LogTemp, Warning, TEXT("[Vandel] 下载目标经过符号链接, 未写入: %s"), *Rel);
			++Current.FailedCount;
			Current.FailedList.Add(Rel);
		}
		else if (!Vandel::ReplaceFileContent(Local, Response->GetContent()))
		{
			UE_LOG(LogTemp, Warning, TEXT("[Vandel] 下载资产被占用/写入失败: %s"), *Rel);
			++Current.FailedCount;
			Current.FailedList.Add(Rel);
			Current.bLocalWriteFailed = true;
		}
		else
		{
			++Current.DoneCount;
			FDateTime LastModified;
			if (FDateTime::ParseHttpDate(Response->GetHeader(TEXT("Last-Modified")), LastModified))
			{
				IFileManager::Get().SetTimeStamp(*Local, LastModified);
			}
		}
		++Current.CurrentIndex;
		DownloadNextUAsset();
	});
	Request->ProcessRequest();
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
		FinishTransfer(false, FString::Printf(TEXT("%s: 下载完成 %d 个, %s跳过 %d 个, 失败 %d 个%s%s"), *Label, State.DoneCount, *DeletedText, State.SkippedCount, State.FailedCount, Hint, *Vandel::FormatFirstFailures(State.FailedList)));
		return;
	}
	FinishTransfer(true, FString::Printf(TEXT("%s: 下载完成 %d 个, %s跳过 %d 个 ✅"), *Label, State.DoneCount, *DeletedText, State.SkippedCount));
}
