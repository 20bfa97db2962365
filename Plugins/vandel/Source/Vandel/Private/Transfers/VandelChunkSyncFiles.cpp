// The chunk sync's per-file loops, run by the file queue: upload of the newer assets, removal of the server's extras,
// download of the server's newer assets (the plug-in content download too). Each loop's request, progress and result
// are the named steps below.
#include "VandelUploader.h"

#include "HAL/FileManager.h"
#include "Misc/Paths.h"
#include "VandelFileQueue.h"
#include "VandelFileReplace.h"
#include "VandelLinks.h"
#include "VandelHttp.h"
#include "VandelJson.h"
#include "VandelListedFile.h"
#include "VandelTransferRequests.h"

// Being nested, the struct can reach FVandelUploader's private statics, and its steps are plain
// static functions, which is what the queue's function pointers can hold. A step gets only an
// index and looks everything else up in TransferState when it is called, so the queued lists must
// keep their order while a loop runs.
struct FVandelUploader::FChunkSyncFiles
{
	// The queues hold the addresses of TransferState's members, not copies, so a list that is
	// refilled for another job needs no new queue.
	static const FVandelFileQueue UploadQueue;
	static const FVandelFileQueue DeleteQueue;
	static const FVandelFileQueue DownloadQueue;

	/** After the uploads: the server's extras go next, or the job ends when there are none. */
	static void EndUploads()
	{
		// RunFileQueue also comes here on the first turn when no upload is queued, so a sync that
		// only deletes takes this path too.
		FVandelTransferState& State = TransferState;
		if (State.ServerDeleteList.IsEmpty())
		{
			FinishUploadSync();
			return;
		}
		// RunFileQueue goes on from wherever the index stands, so it has to be 0 before the first
		// turn.
		State.DeleteIndex = 0;
		// The step stays fixed for the whole delete phase: with 3 skipped and 5 queued uploads it
		// is 8, and only the text counts the deletions.
		SetProgress(State.SkippedCount + State.UpQueueRel.Num(), 0.0f,
			FString::Printf(TEXT("删除服务器多余文件 0/%d..."), State.ServerDeleteList.Num()));
		DeleteNextServerFile();
	}

	static FHttpRequestPtr MakeUploadRequest(int32 Index)
	{
		const FVandelTransferState& State = TransferState;
		// UpQueueFull and UpQueueRel are parallel lists: one index gives the local file to read
		// and the path sent for it.
		const FString& Full = State.UpQueueFull[Index];
		const FHttpRequestPtr Request = MakeUploadPost(TEXT("/admin/developer/upload-uasset"),
			{{TEXT("chunk_id"), State.ChunkId}, {TEXT("path"), State.UpQueueRel[Index]}}, Full, State.ServerUrl,
			State.CookieHeader);
		// RunFileQueue stops without another turn on a null request, so the job has to be ended
		// here or it would stay open. One unreadable file therefore ends the whole job, while a
		// failed upload is only listed.
		if (!Request.IsValid())
		{
			FinishTransfer(false, FString::Printf(TEXT("Chunk %s: 读取 uasset 失败: %s"), *State.ChunkId, *Full));
		}
		return Request;
	}

	static void ReportUploadProgress(int32 Index, double Share)
	{
		const FVandelTransferState& State = TransferState;
		const FString FileName = FPaths::GetCleanFilename(State.UpQueueFull[Index]);
		// Skipped files count as steps already passed: with 3 skipped and Index 0 the step is 3
		// and the text shows 4.
		SetProgress(Index + State.SkippedCount, static_cast<float>(Share),
			FString::Printf(TEXT("上传资产 %d/%d: %s"), State.SkippedCount + Index + 1, State.TotalSteps, *FileName));
	}

	/** An upload is done when the server answers 200 with "success": true. */
	static bool RecordUpload(int32 Index, int32 Status, const FHttpResponsePtr& Response)
	{
		bool bStored = false;
		// A status of 200 implies a valid Response, as GetStatus gives 0 without one.
		if (Status == 200)
		{
			const TSharedPtr<FJsonObject> Reply = Vandel::ParseJsonObject(Response->GetContentAsString());
			// The order of the && terms matters: TryGetBoolField first fills bStored, and only
			// then is its value tested. A body that is not JSON, or one without the field, leaves
			// the upload failed.
			bStored = Reply.IsValid() && Reply->TryGetBoolField(TEXT("success"), bStored) && bStored;
		}
		if (!bStored)
		{
			UE_LOG(LogTemp, Warning, TEXT("[Vandel] 上传资产失败: %s (HTTP %d)"), *TransferState.UpQueueRel[Index],
				Status);
		}
		return bStored;
	}

	static FHttpRequestPtr MakeDeleteRequest(int32 Index)
	{
		const FVandelTransferState& State = TransferState;
		const FHttpRequestRef Request = Vandel::MakeRequest(TEXT("POST"),
			Vandel::JoinServerUrl(State.ServerUrl, TEXT("/admin/developer/delete-uasset")));
		Request->SetHeader(TEXT("Content-Type"), TEXT("application/x-www-form-urlencoded"));
		Vandel::AddAdminHeaders(Request, State.CookieHeader);
		// Both values are encoded because a "&" or "=" in a name would otherwise be read as the
		// start of another form field.
		Request->SetContentAsString(FString::Printf(TEXT("chunk_id=%s&filename=%s"), *PercentEncode(State.ChunkId),
			*PercentEncode(State.ServerDeleteList[Index])));
		return Request;
	}

	static void ReportDeleteProgress(int32 Index, double)
	{
		const FVandelTransferState& State = TransferState;
		SetProgress(State.UpQueueRel.Num() + State.SkippedCount, 0.0f,
			FString::Printf(TEXT("删除服务器多余文件 %d/%d: %s"), Index + 1, State.ServerDeleteList.Num(),
				*State.ServerDeleteList[Index]));
	}

	static bool RecordDelete(int32 Index, int32 Status, const FHttpResponsePtr&)
	{
		// The status alone decides here and the body is ignored, unlike in RecordUpload.
		if (Status == 200)
		{
			return true;
		}
		UE_LOG(LogTemp, Warning, TEXT("[Vandel] 删除服务器文件失败: %s (HTTP %d)"),
			*TransferState.ServerDeleteList[Index], Status);
		return false;
	}

	static FHttpRequestPtr MakeDownloadRequest(int32 Index)
	{
		const FVandelTransferState& State = TransferState;
		const FString& Rel = State.DownQueueRel[Index];
		// Plug-in content is addressed by its relative path alone, a chunk asset by the chunk id
		// and the path as query values.
		const FString Path = State.Type == EVandelTransferType::PluginContent
			? GetPluginContentFileUrl(Rel)
			: FString::Printf(TEXT("/admin/developer/get-uasset?chunk_id=%s&filename=%s"),
				  *PercentEncode(State.ChunkId), *PercentEncode(Rel));
		const FHttpRequestRef Request = Vandel::MakeRequest(TEXT("GET"), Vandel::JoinServerUrl(State.ServerUrl, Path));
		AddAuthHeaders(Request, State.CookieHeader);
		return Request;
	}

	// The share goes unused: it measures sent bytes, and a GET without a body gives 0 throughout.
	static void ReportDownloadProgress(int32 Index, double)
	{
		const FVandelTransferState& State = TransferState;
		const TCHAR* const What = State.Type == EVandelTransferType::PluginContent ? TEXT("插件内容") : TEXT("资产");
		SetProgress(Index + State.SkippedCount, 0.0f,
			FString::Printf(TEXT("下载%s %d/%d: %s"), What, State.SkippedCount + Index + 1, State.TotalSteps,
				*State.DownQueueRel[Index]));
	}

	/**
	 * The one place a downloaded asset reaches the chunk folder: the body, when it is the file the list described,
	 * replaces the local file, which takes the server's time stamp. False, after a warning, when the reply brought no
	 * such file or the local file stays as it was.
	 */
	static bool RecordDownload(int32 Index, int32 Status, const FHttpResponsePtr& Response)
	{
		FVandelTransferState& State = TransferState;
		const FString& Rel = State.DownQueueRel[Index];
		// An empty body fails even with status 200, so it cannot replace an asset with nothing.
		// The status is tested first because Response may be null when it is 0.
		if (Status != 200 || Response->GetContent().IsEmpty())
		{
			UE_LOG(LogTemp, Warning, TEXT("[Vandel] 下载资产失败: %s (HTTP %d)"), *Rel, Status);
			return false;
		}
		// This comes before anything on disk is touched. Find gives null for a file without a
		// listed MD5 or size, and that part of the comparison is then passed over.
		if (!Vandel::MatchesListedFile(Response->GetContent(), State.ServerMd5.Find(Rel), State.ServerSize.Find(Rel)))
		{
			UE_LOG(LogTemp, Warning, TEXT("[Vandel] 下载资产与服务器清单不符 (大小或 MD5), 未写入: %s"), *Rel);
			return false;
		}
		const FString Local = FPaths::Combine(State.LocalBaseDir, Rel);
		// This also turns down a path that leaves LocalBaseDir through "..", since the full paths
		// are compared.
		if (!Vandel::IsFreeOfLinks(State.LocalBaseDir, Local))
		{
			UE_LOG(LogTemp, Warning, TEXT("[Vandel] 下载目标经过符号链接, 未写入: %s"), *Rel);
			return false;
		}
		if (!VandelFileReplace::ReplaceWithBytes(Local, Response->GetContent(),
				VandelFileReplace::EFlags::EvenIfReadOnly))
		{
			UE_LOG(LogTemp, Warning, TEXT("[Vandel] 下载资产被占用/写入失败: %s"), *Rel);
			// In this function only a failed write sets the flag; a bad reply or a linked target
			// just counts the file as failed.
			State.bLocalWriteFailed = true;
			return false;
		}
		FDateTime LastModified;
		// The stamp is set after the replacement, because the new file starts with the time of its
		// writing. Without a readable Last-Modified header it keeps that time, and the download
		// still counts as done.
		if (FDateTime::ParseHttpDate(Response->GetHeader(TEXT("Last-Modified")), LastModified))
		{
			IFileManager::Get().SetTimeStamp(*Local, LastModified);
		}
		return true;
	}
};

// Files, index, done count, next turn, end, refusal, request, progress, result.
const FVandelFileQueue FVandelUploader::FChunkSyncFiles::UploadQueue{&TransferState.UpQueueRel,
	&TransferState.CurrentIndex, &TransferState.DoneCount, &UploadNextUAsset, &EndUploads, nullptr, &MakeUploadRequest,
	&ReportUploadProgress, &RecordUpload};
// Its own index and count leave the upload figures untouched. It ends in FinishUploadSync, as
// EndUploads does when there is nothing to delete.
const FVandelFileQueue FVandelUploader::FChunkSyncFiles::DeleteQueue{&TransferState.ServerDeleteList,
	&TransferState.DeleteIndex, &TransferState.DeletedCount, &DeleteNextServerFile, &FinishUploadSync, nullptr,
	&MakeDeleteRequest, &ReportDeleteProgress, &RecordDelete};
// It shares CurrentIndex and DoneCount with UploadQueue, so the two loops cannot run side by side.
// SubmitSelection zeroes both before it starts a download.
const FVandelFileQueue FVandelUploader::FChunkSyncFiles::DownloadQueue{&TransferState.DownQueueRel,
	&TransferState.CurrentIndex, &TransferState.DoneCount, &DownloadNextUAsset, &FinishDownloads, nullptr,
	&MakeDownloadRequest, &ReportDownloadProgress, &RecordDownload};

// This is both the first turn and, through the queue's Next, each later one. The job is fetched
// anew every time, so a cancellation between two files is noticed.
void FVandelUploader::UploadNextUAsset()
{
	Vandel::RunFileQueue(GetTransferQueueJob(), FChunkSyncFiles::UploadQueue);
}

void FVandelUploader::DeleteNextServerFile()
{
	Vandel::RunFileQueue(GetTransferQueueJob(), FChunkSyncFiles::DeleteQueue);
}

void FVandelUploader::DownloadNextUAsset()
{
	Vandel::RunFileQueue(GetTransferQueueJob(), FChunkSyncFiles::DownloadQueue);
}
