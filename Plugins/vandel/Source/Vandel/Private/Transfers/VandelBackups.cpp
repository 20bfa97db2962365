// Named copies of a chunk's .uasset files on the server: the backup upload and download run as the backup job, beside
// any transfer job; the list of a chunk's backups is a one-shot query.
#include "VandelUploader.h"

#include "HAL/FileManager.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"
#include "Misc/Guid.h"
#include "Misc/Paths.h"
#include "VandelFileReplace.h"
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

bool FVandelUploader::IsCurrentBackup(int32 Serial)
{
	return bBackupBusy && Serial == BackupSerial;
}

void FVandelUploader::EndBackup(bool bOk, const FString& Message)
{
	const FString BackupName = BackupState.BackupName;
	const FOnVandelTransferDone OnDone = BackupState.OnDone;
	const FOnVandelTransferProgress OnProgress = BackupState.OnProgress;
	const EVandelTransferType Type = BackupState.Files.IsEmpty() ? EVandelTransferType::UAssetDownload : EVandelTransferType::UAssetUpload;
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

void FVandelUploader::EndBackupAfterAllFiles(const TCHAR* Action)
{
	const FVandelBackupState& State = BackupState;
	if (State.FailedList.IsEmpty())
	{
		EndBackup(true, FString::Printf(TEXT("%s完成: %s (%d 个文件) ✅"), Action, *State.BackupName, State.DoneCount));
		return;
	}
	EndBackup(false, FString::Printf(TEXT("%s未完成: %s (%d 个文件, 失败 %d 个)%s"), Action, *State.BackupName, State.DoneCount, State.FailedList.Num(), *Vandel::FormatFirstFailures(State.FailedList)));
}

void FVandelUploader::BackupChunkUAssets(const FString& ChunkId, const FString& BackupName, const FString& ServerUrl, const FString& CookieFile, const FOnVandelTransferDone& OnDone, const FOnVandelTransferProgress& OnProgress)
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
	if (Files.IsEmpty())
	{
		OnDone.ExecuteIfBound(false, ChunkId, FString::Printf(TEXT("未找到可备份的 uasset 文件: %s"), *Dir));
		return;
	}
	BackupState = FVandelBackupState();
	BackupState.BackupName = BackupName;
	BackupState.ServerUrl = ServerUrl;
	BackupState.CookieHeader = Cookie;
	BackupState.OnDone = OnDone;
	BackupState.OnProgress = OnProgress;
	BackupState.Files = MoveTemp(Files);
	BackupState.RelPaths = MoveTemp(RelPaths);
	BackupState.Total = BackupState.Files.Num();
	bBackupBusy = true;
	++BackupSerial;
	OnProgress.ExecuteIfBound(EVandelTransferType::UAssetUpload, BackupName, 0.0f, FString::Printf(TEXT("开始备份 %d 个文件..."), BackupState.Total));
	UploadNextBackupFile();
}

void FVandelUploader::UploadNextBackupFile()
{
	if (bCancelled)
	{
		return;
	}
	FVandelBackupState& State = BackupState;
	if (State.Index >= State.Files.Num())
	{
		EndBackupAfterAllFiles(TEXT("备份"));
		return;
	}
	const FString Full = State.Files[State.Index];
	const FString Rel = State.RelPaths[State.Index];
	const FString Boundary = FGuid::NewGuid().ToString(EGuidFormats::Digits);
	TArray<uint8> Body;
	if (!BuildMultipartBody({{TEXT("backup_name"), State.BackupName}, {TEXT("path"), Rel}}, {{TEXT("file"), Full}}, Boundary, Body))
	{
		EndBackup(false, FString::Printf(TEXT("备份失败: 读取文件失败 %s"), *Full));
		return;
	}
	const uint64 BodySize = Body.Num();
	const FHttpRequestRef Request = Vandel::MakeMultipartPost(JoinUrl(State.ServerUrl, TEXT("/admin/developer/backup-upload")), State.CookieHeader, Boundary, MoveTemp(Body));
	const int32 Serial = BackupSerial;
	const int32 FileIndex = State.Index;
	const int32 Total = State.Total;
	const FString FileName = FPaths::GetCleanFilename(Full);
	Request->OnRequestProgress64().BindLambda([Serial, FileIndex, Total, FileName, BodySize](FHttpRequestPtr, uint64 BytesSent, uint64)
	{
		if (!IsCurrentBackup(Serial))
		{
			return;
		}
		const double Share = BodySize > 0 ? static_cast<double>(BytesSent) / static_cast<double>(BodySize) : 0.0;
		const float Fraction = static_cast<float>((FileIndex + Share) / Total);
		BackupState.OnProgress.ExecuteIfBound(EVandelTransferType::UAssetUpload, BackupState.BackupName, Fraction, FString::Printf(TEXT("备份 %d/%d: %s"), FileIndex + 1, Total, *FileName));
	});
	Request->OnProcessRequestComplete().BindLambda([Serial, Rel](FHttpRequestPtr, FHttpResponsePtr Response, bool bConnectedSuccessfully)
	{
		if (!IsCurrentBackup(Serial))
		{
			return;
		}
		const int32 Status = Vandel::GetStatus(Response, bConnectedSuccessfully);
		if (Status == 401)
		{
			EndBackup(false, Vandel::AuthFailedText);
			return;
		}
		if (Status == 200)
		{
			++BackupState.DoneCount;
		}
		else
		{
			UE_LOG(LogTemp, Warning, TEXT("[Vandel] 备份上传失败: %s (HTTP %d)"), *Rel, Status);
			BackupState.FailedList.Add(Rel);
		}
		++BackupState.Index;
		UploadNextBackupFile();
	});
	Request->ProcessRequest();
}

void FVandelUploader::ListBackups(const FString& ChunkId, const FString& ServerUrl, const FString& CookieFile, FOnBackupsListed OnResult)
{
	const FString Cookie = FVandelLogin::GetCookieHeader();
	if (Cookie.IsEmpty() || !FVandelSafeName::IsSafeChunkId(ChunkId))
	{
		OnResult(false, {});
		return;
	}
	const FHttpRequestRef Request = Vandel::MakeRequest(TEXT("GET"), JoinUrl(ServerUrl, TEXT("/admin/developer/list-backups?chunk_id=") + PercentEncode(ChunkId)));
	Vandel::AddAdminHeaders(Request, Cookie);
	Vandel::SendRequest(Request, [OnResult = MoveTemp(OnResult)](int32 Status, const FString& Body)
	{
		TArray<FString> Names;
		const bool bOversize = Vandel::IsOversizeReply(Body, Vandel::MaxListReplyChars);
		const TSharedPtr<FJsonObject> Reply = Status == 200 && !bOversize ? Vandel::ParseJsonObject(Body, Vandel::MaxListReplyChars) : nullptr;
		if (!Reply.IsValid() || !Reply->HasField(TEXT("backups")))
		{
			OnResult(Status == 200 && !bOversize, Names);
			return;
		}
		// "backups" of another type is no list: a failure, never an empty success.
		const TArray<TSharedPtr<FJsonValue>>* Backups = nullptr;
		if (!Reply->TryGetArrayField(TEXT("backups"), Backups))
		{
			OnResult(false, Names);
			return;
		}
		for (const TSharedPtr<FJsonValue>& Value : *Backups)
		{
			Names.Add(Value.IsValid() ? Value->AsString() : FString());
		}
		OnResult(true, Names);
	});
}

void FVandelUploader::DownloadBackup(const FString& BackupName, const FString& ServerUrl, const FString& CookieFile, const FOnVandelTransferDone& OnDone, const FOnVandelTransferProgress& OnProgress)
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
	if (!FVandelSafeName::IsSafeFileName(BackupName))
	{
		OnDone.ExecuteIfBound(false, BackupName, FString::Printf(TEXT("备份名称不合法: %s"), *BackupName));
		return;
	}
	BackupState = FVandelBackupState();
	BackupState.BackupName = BackupName;
	BackupState.ServerUrl = ServerUrl;
	BackupState.CookieHeader = Cookie;
	BackupState.OnDone = OnDone;
	BackupState.OnProgress = OnProgress;
	BackupState.LocalDir = FPaths::ConvertRelativePathToFull(FPaths::Combine(FPaths::ProjectContentDir(), TEXT("MetaHumans"), BackupName));
	IFileManager::Get().MakeDirectory(*BackupState.LocalDir, true);
	bBackupBusy = true;
	++BackupSerial;
	OnProgress.ExecuteIfBound(EVandelTransferType::UAssetDownload, BackupName, 0.0f, TEXT("正在获取备份文件列表..."));
	SendBackupListForDownload();
}

void FVandelUploader::SendBackupListForDownload()
{
	const FHttpRequestRef Request = Vandel::MakeRequest(TEXT("GET"), JoinUrl(BackupState.ServerUrl, TEXT("/admin/developer/list-backup-files?backup_name=") + PercentEncode(BackupState.BackupName)));
	Vandel::AddAdminHeaders(Request, BackupState.CookieHeader);
	const int32 Serial = BackupSerial;
	Vandel::SendRequest(Request, [Serial](int32 Status, const FString& Body)
	{
		if (!IsCurrentBackup(Serial))
		{
			return;
		}
		const TSharedPtr<FJsonObject> Reply = Status == 200 ? Vandel::ParseJsonObject(Body, Vandel::MaxListReplyChars) : nullptr;
		const TArray<TSharedPtr<FJsonValue>>* Files = nullptr;
		if (!Reply.IsValid() || !Reply->TryGetArrayField(TEXT("files"), Files))
		{
			EndBackup(false, Status == 401 ? FString(Vandel::AuthFailedText) : FString::Printf(TEXT("获取备份文件列表失败 (HTTP %d)"), Status));
			return;
		}
		FVandelBackupState& State = BackupState;
		State.RelPaths.Reset();
		for (const TSharedPtr<FJsonValue>& Value : *Files)
		{
			const TSharedPtr<FJsonObject>* Element = nullptr;
			FString Path;
			if (Value.IsValid() && Value->TryGetObject(Element) && (*Element)->TryGetStringField(TEXT("path"), Path) && !Path.IsEmpty())
			{
				State.RelPaths.Add(Path);
				// The list gives no MD5 or size unless the server adds them; where it does, downloads are checked.
				(*Element)->TryGetStringField(TEXT("md5"), State.ServerMd5.Add(Path));
				State.ServerSize.Remove(Path);
				int64 Size = 0;
				if (Vandel::TryGetListedSize(**Element, Size))
				{
					State.ServerSize.Add(Path, Size);
				}
			}
		}
		State.Total = State.RelPaths.Num();
		if (State.Total == 0)
		{
			EndBackup(false, TEXT("备份目录为空"));
			return;
		}
		State.Index = 0;
		DownloadNextBackupFile();
	});
}

void FVandelUploader::DownloadNextBackupFile()
{
	if (bCancelled)
	{
		return;
	}
	FVandelBackupState& State = BackupState;
	while (State.Index < State.RelPaths.Num() && !FVandelSafeName::IsSafeRelativePath(State.RelPaths[State.Index]))
	{
		// A path that would leave the backup's folder is never written; it is named among the failures.
		UE_LOG(LogTemp, Warning, TEXT("[Vandel] 备份文件路径不合法, 已跳过: %s"), *State.RelPaths[State.Index]);
		State.FailedList.Add(State.RelPaths[State.Index]);
		++State.Index;
	}
	if (State.Index >= State.RelPaths.Num())
	{
		EndBackupAfterAllFiles(TEXT("下载备份"));
		return;
	}
	const FString Rel = State.RelPaths[State.Index];
	const FString Local = FPaths::Combine(State.LocalDir, Rel);
	const FString Path = FString::Printf(TEXT("/admin/developer/get-backup-file?backup_name=%s&filename=%s"), *PercentEncode(State.BackupName), *PercentEncode(Rel));
	const FHttpRequestRef Request = Vandel::MakeRequest(TEXT("GET"), JoinUrl(State.ServerUrl, Path));
	Vandel::AddAdminHeaders(Request, State.CookieHeader);
	const int32 Serial = BackupSerial;
	const float Fraction = static_cast<float>(State.Index) / State.Total;
	const FString Text = FString::Printf(TEXT("下载备份 %d/%d: %s"), State.Index + 1, State.Total, *Rel);
	Request->OnRequestProgress64().BindLambda([Serial, Fraction, Text](FHttpRequestPtr, uint64, uint64)
	{
		if (IsCurrentBackup(Serial))
		{
			BackupState.OnProgress.ExecuteIfBound(EVandelTransferType::UAssetDownload, BackupState.BackupName, Fraction, Text);
		}
	});
	Request->OnProcessRequestComplete().BindLambda([Serial, Rel, Local](FHttpRequestPtr, FHttpResponsePtr Response, bool bConnectedSuccessfully)
	{
		if (!IsCurrentBackup(Serial))
		{
			return;
		}
		const int32 Status = Vandel::GetStatus(Response, bConnectedSuccessfully);
		if (Status == 401)
		{
			EndBackup(false, Vandel::AuthFailedText);
			return;
		}
		const bool bFetched = Status == 200 && !Response->GetContent().IsEmpty();
		const bool bAsListed = bFetched && Vandel::MatchesListedFile(Response->GetContent(), BackupState.ServerMd5.Find(Rel), BackupState.ServerSize.Find(Rel));
		if (bAsListed && Vandel::IsFreeOfLinks(BackupState.LocalDir, Local) && Vandel::ReplaceFileContent(Local, Response->GetContent()))
		{
			++BackupState.DoneCount;
		}
		else
		{
			UE_LOG(LogTemp, Warning, TEXT("[Vandel] 下载备份文件失败: %s (HTTP %d)"), *Rel, Status);
			BackupState.FailedList.Add(Rel);
		}
		++BackupState.Index;
		DownloadNextBackupFile();
	});
	Request->ProcessRequest();
}
