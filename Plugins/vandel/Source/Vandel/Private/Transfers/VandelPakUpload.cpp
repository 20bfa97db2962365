/*
 * Sends one locally built pak to the server as a transfer of a single step. The chunk id and file
 * are checked first and the shared TransferState is filled; then the server is asked whether it
 * already has the pak, the user confirms an overwrite, and the file is streamed from disk as a
 * multipart body. Each stage starts the next from its reply callback, which first compares its
 * captured serial with the current one, so a reply arriving after a cancel changes nothing. Once
 * the state is filled, success and failure both end in FinishTransfer.
 */
#include "VandelUploader.h"

#include "HAL/FileManager.h"
#include "Interfaces/IHttpRequest.h"
#include "Misc/Guid.h"
#include "Misc/MessageDialog.h"
#include "Misc/Paths.h"
#include "VandelHttp.h"
#include "VandelJson.h"
#include "VandelMultipartStream.h"
#include "VandelTransferRequests.h"

namespace
{
	constexpr int32 MaxReplyExcerpt = 300;

	// Must give the same name as GetPakPath: the existence check sends this one, while the upload
	// sends the file name taken from the path. Chunk 12 gives pakchunk12-Windows.pak in both.
	FString GetPakFileName(const FString& ChunkId)
	{
		return FString::Printf(TEXT("pakchunk%s-Windows.pak"), *ChunkId);
	}

	/** The ending of an upload whose pak could not be opened or read through. */
	FString GetPakReadFailure(const FString& ChunkId, const FString& PakPath)
	{
		UE_LOG(LogTemp, Error, TEXT("[Vandel] 读取文件失败: %s"), *PakPath);
		return FString::Printf(TEXT("Chunk %s: 读取 pak 文件失败"), *ChunkId);
	}
}

void FVandelUploader::UploadChunk(const FString& ChunkId, const FString& ServerUrl, const FString& CookieFile,
	const FOnVandelTransferDone& OnDone, const FOnVandelTransferProgress& OnProgress)
{
	// A refusal has already been reported to OnDone, so nothing is left to do here. Passing also
	// means that the id may become part of the path below.
	if (!AcceptChunkTransfer(ChunkId, OnDone))
	{
		return;
	}
	const FString PakPath = GetPakPath(ChunkId);
	if (!IFileManager::Get().FileExists(*PakPath))
	{
		OnDone.ExecuteIfBound(false, ChunkId, FString::Printf(TEXT("pak 文件不存在: %s（请先打包）"), *PakPath));
		return;
	}

	// The refusals above call OnDone directly, because FinishTransfer reports through the
	// delegates that are stored only from here on.
	TransferState = FVandelTransferState();
	TransferState.Type = EVandelTransferType::PakUpload;
	TransferState.ChunkId = ChunkId;
	TransferState.ServerUrl = ServerUrl;
	TransferState.OnDone = OnDone;
	TransferState.OnProgress = OnProgress;
	TransferState.LocalFull.Add(PakPath);
	TransferState.TotalSteps = 1;
	++TransferSerial;
	if (!RefreshCookieHeader())
	{
		FinishTransfer(false, Vandel::NoCookieText);
		return;
	}
	// Must be set before the request goes out: IsCurrentTransfer needs both this flag and the
	// serial, and would otherwise discard the reply.
	bUploading = true;
	SetProgress(0, 0.0f, FString::Printf(TEXT("正在检查服务器版本 (Chunk %s)..."), *ChunkId));
	SendPakCheckExists();
}

void FVandelUploader::SendPakCheckExists()
{
	const FString& ChunkId = TransferState.ChunkId;
	const FHttpRequestRef Request = Vandel::MakeRequest(TEXT("POST"),
		Vandel::JoinServerUrl(TransferState.ServerUrl, TEXT("/admin/developer/check-file-exists")));
	Request->SetHeader(TEXT("Content-Type"), TEXT("application/x-www-form-urlencoded"));
	Vandel::AddAdminHeaders(Request, TransferState.CookieHeader);
	// Both values pass the chunk id check, so they need no encoding.
	Request->SetContentAsString(FString::Printf(TEXT("filename=%s&chunk_id=%s"), *GetPakFileName(ChunkId), *ChunkId));
	const int32 Serial = TransferSerial;
	Vandel::SendRequest(Request, [Serial](int32 Status, const FString& Body)
	{
		if (!IsCurrentTransfer(Serial))
		{
			return;
		}
		if (Status != 200)
		{
			FinishTransfer(false,
				Status == 401 ? Vandel::AuthFailedText : TEXT("无法检查服务器版本，请检查网络/服务器"));
			return;
		}
		const TSharedPtr<FJsonObject> Reply = Vandel::ParseJsonObject(Body);
		bool bExists = false;
		// Only a readable reply whose "exists" is true brings up the question; any other reply
		// with status 200 goes straight on to the upload.
		if (Reply.IsValid() && Reply->TryGetBoolField(TEXT("exists"), bExists) && bExists)
		{
			const FString& ChunkId = TransferState.ChunkId;
			const FText Question = FText::FromString(
				FString::Printf(TEXT("服务器已存在 pakchunk%s-Windows.pak (Chunk %s)。\n\n是否覆盖旧版本？"), *ChunkId,
					*ChunkId));
			if (FMessageDialog::Open(EAppMsgType::YesNo, Question) != EAppReturnType::Yes)
			{
				FinishTransfer(false, FString::Printf(TEXT("Chunk %s: 已取消上传，未覆盖服务器版本"), *ChunkId));
				return;
			}
		}
		SendPakUpload();
	});
}

void FVandelUploader::SendPakUpload()
{
	const FString ChunkId = TransferState.ChunkId;
	// UploadChunk put exactly one path into LocalFull, so index 0 is present.
	const FString PakPath = TransferState.LocalFull[0];
	const FString PakFileName = FPaths::GetCleanFilename(PakPath);
	// A fresh GUID for each request makes it practically impossible for the boundary to occur
	// inside the pak. The stream and the Content-Type header must use the same value.
	const FString Boundary = FGuid::NewGuid().ToString(EGuidFormats::Digits);
	// The pak is read from disk while it is sent: it may be far larger than what memory should hold at once.
	const TSharedPtr<FVandelMultipartStream, ESPMode::ThreadSafe> Body =
		FVandelMultipartStream::Open({{TEXT("filename"), PakFileName}, {TEXT("chunk_id"), ChunkId}}, TEXT("pak_file"),
			PakPath, Boundary);
	if (!Body.IsValid())
	{
		FinishTransfer(false, GetPakReadFailure(ChunkId, PakPath));
		return;
	}

	const FHttpRequestRef Request = Vandel::MakeRequest(TEXT("POST"),
		Vandel::JoinServerUrl(TransferState.ServerUrl, TEXT("/admin/developer/confirm-overwrite")));
	Request->SetHeader(TEXT("Content-Type"), FString::Printf(TEXT("multipart/form-data; boundary=%s"), *Boundary));
	Vandel::AddAdminHeaders(Request, TransferState.CookieHeader);
	// Taken once, so that the progress callback never has to touch the stream while the HTTP
	// worker reads it. It counts the form text around the file as well as the pak.
	const uint64 BodySize = Body->TotalSize();
	Request->SetContentFromStream(Body.ToSharedRef());
	const int32 Serial = TransferSerial;
	Request->OnRequestProgress64().BindLambda([Serial, BodySize](FHttpRequestPtr, uint64 BytesSent, uint64)
	{
		if (!IsCurrentTransfer(Serial))
		{
			return;
		}
		// Divides as double, since a float cannot hold large byte counts exactly. 50 of 200 bytes
		// give 0.25, shown as 25%.
		const float Share =
			BodySize > 0 ? static_cast<float>(static_cast<double>(BytesSent) / static_cast<double>(BodySize)) : 0.0f;
		SetProgress(0, Share, FString::Printf(TEXT("正在上传 pak (%d%%)..."), static_cast<int32>(Share * 100.0f)));
	});
	// Capturing Body keeps the stream alive until its error flag has been read here.
	Request->OnProcessRequestComplete().BindLambda(
		[Serial, Body, PakPath](FHttpRequestPtr, FHttpResponsePtr Response, bool bConnectedSuccessfully)
	{
		if (!IsCurrentTransfer(Serial))
		{
			return;
		}
		const FString ChunkId = TransferState.ChunkId;
		// The HTTP worker is done with the body once the request has completed.
		if (Body->IsError())
		{
			// Tested before the connection result: a body that broke off on a disk error can also
			// make the request fail, which would then be reported as an unreachable server.
			FinishTransfer(false, GetPakReadFailure(ChunkId, PakPath));
			return;
		}
		if (!bConnectedSuccessfully || !Response.IsValid())
		{
			FinishTransfer(false, FString::Printf(TEXT("Chunk %s: %s"), *ChunkId, TEXT("上传失败（无法连接服务器）")));
			return;
		}
		const int32 Status = Response->GetResponseCode();
		const FString ReplyText = Response->GetContentAsString();
		bool bSuccess = false;
		FString Message;
		// Only a 200 reply is parsed, and the upload counts as done only when its JSON says
		// "success" is true; the status alone is not enough.
		const TSharedPtr<FJsonObject> Reply = Status == 200 ? Vandel::ParseJsonObject(ReplyText) : nullptr;
		if (Reply.IsValid())
		{
			Reply->TryGetBoolField(TEXT("success"), bSuccess);
			Reply->TryGetStringField(TEXT("message"), Message);
		}
		if (!bSuccess)
		{
			// The text is chosen in this order: the login hint for 401, then the server's own
			// message, then the status with an excerpt of the reply.
			if (Status == 401)
			{
				Message = Vandel::AuthFailedText;
			}
			else if (Message.IsEmpty())
			{
				const FString Excerpt =
					ReplyText.Left(MaxReplyExcerpt).Replace(TEXT("\r"), TEXT(" ")).Replace(TEXT("\n"), TEXT(" "));
				Message = FString::Printf(TEXT("上传失败 (HTTP %d) %s"), Status, *Excerpt);
			}
		}
		FinishTransfer(bSuccess, FString::Printf(TEXT("Chunk %s: %s"), *ChunkId, *Message));
	});
	Request->ProcessRequest();
}
