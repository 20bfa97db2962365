/*
 * Keeps the one transfer slot and the one backup slot of the uploader, with the steps by which a
 * transfer is accepted, reports progress, ends or is cancelled. All of it is static state: a job
 * fills TransferState, raises the serial and sets the busy flag, and its callbacks compare their
 * captured serial before they touch anything. The rest are helpers for login headers, multipart
 * bodies and the paths of chunk content.
 */
#include "VandelUploader.h"

#include "HAL/FileManager.h"
#include "Interfaces/IHttpRequest.h"
#include "Misc/FileHelper.h"
#include "Misc/Guid.h"
#include "Misc/Paths.h"
#include "Content/VandelChunkCategory.h"
#include "Login/VandelServerAddress.h"
#include "VandelBackgroundWork.h"
#include "VandelFileQueue.h"
#include "VandelHttp.h"
#include "VandelLogin.h"
#include "VandelMultipartParts.h"
#include "VandelSafeName.h"
#include "VandelTransferRequests.h"

FVandelTransferState FVandelUploader::TransferState;
FVandelBackupState FVandelUploader::BackupState;
bool FVandelUploader::bUploading = false;
bool FVandelUploader::bBackupBusy = false;
bool FVandelUploader::bCancelled = false;
bool FVandelUploader::bAwaitingSelection = false;
// Raised whenever a transfer starts, ends or is cancelled, so a serial captured by a callback
// matches only during its own job. BackupSerial does the same for backups.
int32 FVandelUploader::TransferSerial = 0;
int32 FVandelUploader::BackupSerial = 0;

bool FVandelUploader::IsUploading()
{
	return bUploading;
}

bool FVandelUploader::IsBackupBusy()
{
	return bBackupBusy;
}

void FVandelUploader::Tick()
{
}

// A running transfer or backup is dropped without a call to its done delegate, unlike in
// EndTransfer. Replies still on their way find a changed serial and are ignored.
void FVandelUploader::CancelAllTransfers()
{
	bCancelled = true;
	bAwaitingSelection = false;
	Vandel::GetCheckGenerations().CancelAll();
	if (bUploading)
	{
		TransferState = FVandelTransferState();
		bUploading = false;
		++TransferSerial;
	}
	if (bBackupBusy)
	{
		BackupState = FVandelBackupState();
		bBackupBusy = false;
		++BackupSerial;
	}
}

void FVandelUploader::SetProgress(int32 Step, float SubFraction, const FString& Text)
{
	float Fraction = 0.0f;
	if (TransferState.TotalSteps > 0)
	{
		// Step counts the steps already finished and SubFraction the share of the current one:
		// step 2 of 4, half done, gives 2.5 / 4 = 0.625. While TotalSteps is still 0 the progress
		// stays at 0.
		Fraction = (FMath::Clamp(SubFraction, 0.0f, 1.0f) + Step) / TransferState.TotalSteps;
	}
	TransferState.OnProgress.ExecuteIfBound(TransferState.Type, TransferState.ChunkId,
		FMath::Clamp(Fraction, 0.0f, 1.0f), Text);
}

void FVandelUploader::FinishTransfer(bool bOk, const FString& Message)
{
	EndTransfer(bOk, Message, true);
}

void FVandelUploader::FinishTransferNoProgress(bool bOk, const FString& Message)
{
	EndTransfer(bOk, Message, false);
}

// Message must not refer to a member of TransferState, because the reset would empty it before it
// is reported.
void FVandelUploader::EndTransfer(bool bOk, const FString& Message, bool bReportProgress)
{
	// What the callbacks need is copied out first, since the reset clears the type, the id and the
	// delegates.
	const EVandelTransferType Type = TransferState.Type;
	const FString ChunkId = TransferState.ChunkId;
	const FOnVandelTransferDone OnDone = TransferState.OnDone;
	const FOnVandelTransferProgress OnProgress = TransferState.OnProgress;
	// Reset before the callbacks run, so that they may start the next job at once.
	TransferState = FVandelTransferState();
	bUploading = false;
	++TransferSerial;
	if (bReportProgress)
	{
		// The final progress goes out before OnDone. A failure sets it back to 0, with the same
		// message.
		OnProgress.ExecuteIfBound(Type, ChunkId, bOk ? 1.0f : 0.0f, Message);
	}
	OnDone.ExecuteIfBound(bOk, ChunkId, Message);
}

bool FVandelUploader::AcceptChunkTransfer(const FString& ChunkId, const FOnVandelTransferDone& OnDone)
{
	// Tested before bCancelled is cleared, so that a refused second call cannot undo the cancel
	// flag under a running job. Acceptance does not set bUploading; the caller does that once its
	// state is filled.
	if (bUploading)
	{
		OnDone.ExecuteIfBound(false, ChunkId, TEXT("已有上传任务在进行中"));
		return false;
	}
	bCancelled = false;
	if (!FVandelSafeName::IsSafeChunkId(ChunkId))
	{
		OnDone.ExecuteIfBound(false, ChunkId, Vandel::InvalidChunkIdText(ChunkId));
		return false;
	}
	return true;
}

Vandel::FCheckGenerations& Vandel::GetCheckGenerations()
{
	static FCheckGenerations Generations;
	return Generations;
}

bool FVandelUploader::IsCurrentTransfer(int32 Serial)
{
	// Both parts are needed: the flag rules out callbacks when no job runs, the serial those of an
	// earlier job while a new one runs.
	return bUploading && Serial == TransferSerial;
}

FVandelQueueJob FVandelUploader::GetTransferQueueJob()
{
	// The pointers stay valid across jobs because TransferState is static, but a reset clears what
	// they point to. Late queue callbacks therefore have to test the serial first.
	return {bCancelled, TransferSerial, &IsCurrentTransfer, [](const FString& Message)
	{ FinishTransfer(false, Message); }, &TransferState.FailedCount, &TransferState.FailedList};
}

FVandelQueueJob FVandelUploader::GetBackupQueueJob()
{
	return {bCancelled, BackupSerial, &IsCurrentBackup, [](const FString& Message) { EndBackup(false, Message); },
		nullptr, &BackupState.FailedList};
}

FString FVandelUploader::GetPakPath(const FString& ChunkId)
{
	// The id becomes a folder and a part of the file name, so it must have passed the chunk id
	// check. Chunk 12 gives vandelcache/Paks/12/pakchunk12-Windows.pak under the project folder.
	return FPaths::Combine(FPaths::ConvertRelativePathToFull(FPaths::ProjectDir()), TEXT("vandelcache"), TEXT("Paks"),
		ChunkId, FString::Printf(TEXT("pakchunk%s-Windows.pak"), *ChunkId));
}

bool FVandelUploader::RefreshCookieHeader()
{
	return ObtainCookieHeader(TransferState.CookieHeader);
}

bool FVandelUploader::ObtainCookieHeader(FString& OutCookie)
{
	OutCookie = FVandelLogin::GetCookieHeader();
	if (!OutCookie.IsEmpty())
	{
		return true;
	}
	// EnsureCookie runs only when no cookie is at hand. The header is then read again and tested,
	// as success alone does not prove that it is filled.
	if (!FVandelLogin::EnsureCookie())
	{
		return false;
	}
	OutCookie = FVandelLogin::GetCookieHeader();
	return !OutCookie.IsEmpty();
}

void FVandelUploader::AddAuthHeaders(const FRequestRef& Request, const FString& CookieHeader)
{
	Vandel::AddAdminHeaders(Request, CookieHeader);
	const FString& Token = FVandelLogin::GetSession().Token;
	// The token has its own permission check for the target address, separate from the cookie's,
	// so either may be sent without the other.
	if (!Token.IsEmpty() && Vandel::MaySendSecretTo(Request->GetURL(), Vandel::SessionTokenSecret))
	{
		Request->SetHeader(TEXT("X-Session-Token"), Token);
	}
}

// Works on UTF-8 bytes, not characters, and encodes slashes too: a b/é becomes a%20b%2F%C3%A9. The
// value therefore fits into a query as one piece.
FString FVandelUploader::PercentEncode(const FString& Value)
{
	const FTCHARToUTF8 Utf8(*Value, Value.Len());
	FString Encoded;
	for (int32 Index = 0; Index < Utf8.Length(); ++Index)
	{
		const uint8 Byte = static_cast<uint8>(Utf8.Get()[Index]);
		const bool bUnreserved = (Byte >= 'A' && Byte <= 'Z') || (Byte >= 'a' && Byte <= 'z')
			|| (Byte >= '0' && Byte <= '9') || Byte == '-' || Byte == '.' || Byte == '_' || Byte == '~';
		Encoded += bUnreserved ? FString::Chr(static_cast<TCHAR>(Byte)) : FString::Printf(TEXT("%%%02X"), Byte);
	}
	return Encoded;
}

bool FVandelUploader::BuildMultipartBody(const TArray<TPair<FString, FString>>& Fields,
	const TArray<TPair<FString, FString>>& Files, const FString& Boundary, TArray<uint8>& OutBody)
{
	OutBody.Reset();
	Vandel::AppendMultipartFields(OutBody, Boundary, Fields);
	for (const TPair<FString, FString>& File : Files)
	{
		Vandel::AppendMultipartFileHeader(OutBody, Boundary, File.Key, File.Value);
		TArray<uint8> Bytes;
		if (!FFileHelper::LoadFileToArray(Bytes, *File.Value))
		{
			UE_LOG(LogTemp, Error, TEXT("[Vandel] 读取文件失败: %s"), *File.Value);
			// Discards the parts already appended, so a failed call never leaves a half-built body
			// behind.
			OutBody.Reset();
			return false;
		}
		OutBody.Append(Bytes);
		Vandel::AppendMultipartFileEnd(OutBody);
	}
	Vandel::AppendMultipartClose(OutBody, Boundary);
	return true;
}

// Loads the whole file into memory and returns null when it cannot be read. The request is not
// started, so the caller can still bind its callbacks before sending it.
TSharedPtr<IHttpRequest, ESPMode::ThreadSafe> FVandelUploader::MakeUploadPost(const TCHAR* Path,
	const TArray<TPair<FString, FString>>& Fields, const FString& FilePath, const FString& ServerUrl,
	const FString& CookieHeader)
{
	const FString Boundary = FGuid::NewGuid().ToString(EGuidFormats::Digits);
	TArray<uint8> Body;
	if (!BuildMultipartBody(Fields, {{TEXT("file"), FilePath}}, Boundary, Body))
	{
		return nullptr;
	}
	return Vandel::MakeMultipartPost(Vandel::JoinServerUrl(ServerUrl, Path), CookieHeader, Boundary, MoveTemp(Body));
}

FString FVandelUploader::GetChunkContentDir(const FString& ChunkId)
{
	return FPaths::Combine(FPaths::ProjectContentDir(), Vandel::GetChunkCategoryFolder(ChunkId), ChunkId);
}

void FVandelUploader::ScanChunkUAssets(const FString& ChunkId, const FString& Dir, TArray<FString>& OutFull,
	TArray<FString>& OutRel)
{
	TArray<FString> Found;
	IFileManager::Get().FindFilesRecursive(Found, *Dir, TEXT("*.uasset"), true, false);
	KeepChunkContent(ChunkId, Dir, Found, OutFull, OutRel);
}

// OutFull and OutRel are filled in step: the same index names the same file in both.
void FVandelUploader::KeepChunkContent(const FString& ChunkId, const FString& Dir, const TArray<FString>& Found,
	TArray<FString>& OutFull, TArray<FString>& OutRel)
{
	OutFull.Reset();
	OutRel.Reset();
	for (const FString& Full : Found)
	{
		// For chunk 12 this drops 12/a.uasset, 12_Table.uasset and 12.uasset, but keeps
		// 120.uasset: the character after the id decides.
		const FString Relative = MakeRelative(Full, Dir);
		// The chunk's own label and DataTable live beside its content and are not synced as content.
		const bool bChunkOwn = Relative.StartsWith(ChunkId + TEXT("/")) || Relative.StartsWith(ChunkId + TEXT("_"))
			|| Relative.Equals(ChunkId + TEXT(".uasset"), ESearchCase::IgnoreCase);
		if (!bChunkOwn)
		{
			OutFull.Add(Full);
			OutRel.Add(Relative);
		}
	}
}

FString FVandelUploader::MakeRelative(const FString& Full, const FString& Base)
{
	if (!Full.StartsWith(Base))
	{
		// A file outside Base has no relative path, so its bare name stands in for it.
		return FPaths::GetCleanFilename(Full);
	}
	FString Relative = Full.RightChop(Base.Len());
	// Base may come with or without a slash at its end; either way the result starts with a name.
	while (Relative.StartsWith(TEXT("/")) || Relative.StartsWith(TEXT("\\")))
	{
		Relative.RightChopInline(1);
	}
	return Relative;
}

// Reads the live state, so it has to be called before the transfer is ended. Plug-in content has a
// fixed label because that job sets no chunk id.
FString FVandelUploader::GetTransferLabel()
{
	if (TransferState.Type == EVandelTransferType::PluginContent)
	{
		return TEXT("插件内容");
	}
	return FString::Printf(TEXT("Chunk %s"), *TransferState.ChunkId);
}
