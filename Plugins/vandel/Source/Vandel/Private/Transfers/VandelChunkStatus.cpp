// Two one-shot queries about a chunk's sources on the server: the status check against the local folder and the
// server's asset manifest. Neither touches the transfer job.
#include "VandelUploader.h"

#include "HAL/FileManager.h"
#include "Misc/Paths.h"
#include "VandelBackgroundWork.h"
#include "VandelHttp.h"
#include "VandelJson.h"
#include "VandelLogin.h"
#include "VandelSafeName.h"
#include "VandelTransferRequests.h"

namespace
{
	const TCHAR* const CancelledCheckSummary = TEXT("检查已取消");

	/** What the server's list says of one file. */
	struct FServerFileEntry
	{
		int64 Size = 0;
		FString Md5;
		double Mtime = 0.0;
	};

	/**
	 * The server's list; a JSON object without "files" is an empty list. False when the body is no JSON object or too
	 * long to read, or "files" is no list of objects: such a reply is not a list to compare with.
	 */
	bool ReadServerEntries(const FString& Body, TMap<FString, FServerFileEntry>& Entries)
	{
		if (Vandel::IsOversizeReply(Body, Vandel::MaxListReplyChars))
		{
			return false;
		}
		const TSharedPtr<FJsonObject> Reply = Vandel::ParseJsonObject(Body, Vandel::MaxListReplyChars);
		if (!Reply.IsValid())
		{
			return false;
		}
		return Vandel::ForEachListedFile(*Reply, [&Entries](const FString& Path, const FJsonObject& Element)
		{
			FServerFileEntry Entry;
			Vandel::TryGetNumberMember(Element, TEXT("size"), Entry.Size);
			Element.TryGetStringField(TEXT("md5"), Entry.Md5);
			Vandel::TryGetNumberMember(Element, TEXT("mtime"), Entry.Mtime);
			Entries.Remove(Path);
			Entries.Add(Path, MoveTemp(Entry));
		});
	}

	/** How one local file stands against the server's list. */
	struct FLocalFileCompare
	{
		/** The server's entry of the file; none when the server does not list it. */
		const FServerFileEntry* Entry = nullptr;
		/** Differs by size. */
		bool bDiffers = false;
		/** Of the server's size with a server hash: the index of its hash among those taken. */
		int32 HashIndex = INDEX_NONE;
	};

	TArray<TSharedPtr<FJsonValue>> GetMemberValues(const FJsonObject& Object)
	{
		TArray<TSharedPtr<FJsonValue>> Values;
		Object.Values.GenerateValueArray(Values);
		return Values;
	}

	/** What a status check reports. */
	struct FChunkStatus
	{
		bool bOk = false;
		bool bUpToDate = false;
		TArray<FString> ToUpload;
		TArray<FString> ToUpdate;
		FString Summary;
	};

	/**
	 * The chunk's files (LocalRel under Folder) against the server's list reply (Status, Body); touches no game-thread
	 * state. A local file differs from the server's copy by size, then (for equal sizes and a server hash) by MD5; the
	 * hashes are taken together, across the worker threads. Unset when all transfers were cancelled meanwhile.
	 */
	TOptional<FChunkStatus> CompareWithServer(const FString& ChunkId, const FString& Folder,
		const TArray<FString>& LocalRel, int32 Status, const FString& Body, uint32 CancelCount)
	{
		FChunkStatus Result;
		TMap<FString, FServerFileEntry> Server;
		if (Status != 200 || !ReadServerEntries(Body, Server))
		{
			Result.Summary = TEXT("检查失败");
			return Result;
		}
		Result.bOk = true;
		TArray<FLocalFileCompare> Compares;
		TArray<FString> HashPaths;
		for (const FString& Rel : LocalRel)
		{
			FLocalFileCompare& Compare = Compares.AddDefaulted_GetRef();
			Compare.Entry = Server.Find(Rel);
			if (!Compare.Entry)
			{
				continue;
			}
			const FString Local = FPaths::Combine(Folder, Rel);
			if (IFileManager::Get().FileSize(*Local) != Compare.Entry->Size)
			{
				Compare.bDiffers = true;
			}
			else if (!Compare.Entry->Md5.IsEmpty())
			{
				Compare.HashIndex = HashPaths.Add(Local);
			}
		}
		const TOptional<TArray<FString>> Hashes = Vandel::HashFilesMd5(HashPaths, CancelCount);
		if (!Hashes.IsSet())
		{
			return {};
		}
		for (int32 Index = 0; Index < LocalRel.Num(); ++Index)
		{
			const FLocalFileCompare& Compare = Compares[Index];
			if (!Compare.Entry)
			{
				Result.ToUpload.Add(LocalRel[Index]);
				continue;
			}
			const bool bDiffers = Compare.bDiffers
				|| (Compare.HashIndex != INDEX_NONE
					&& !(*Hashes)[Compare.HashIndex].Equals(Compare.Entry->Md5, ESearchCase::IgnoreCase));
			if (bDiffers)
			{
				const FString Local = FPaths::Combine(Folder, LocalRel[Index]);
				(FVandelUploader::GetFileUnixTime(Local) > Compare.Entry->Mtime ? Result.ToUpload : Result.ToUpdate)
					.Add(LocalRel[Index]);
			}
		}
		const TSet<FString> Local(LocalRel);
		for (const TPair<FString, FServerFileEntry>& Entry : Server)
		{
			if (!Entry.Key.Equals(ChunkId + TEXT(".uasset"), ESearchCase::IgnoreCase) && !Local.Contains(Entry.Key))
			{
				Result.ToUpdate.Add(Entry.Key);
			}
		}
		if (Result.ToUpload.IsEmpty() && Result.ToUpdate.IsEmpty())
		{
			Result.bUpToDate = true;
			Result.Summary = TEXT("已是最新");
			return Result;
		}
		if (!Result.ToUpload.IsEmpty())
		{
			Result.Summary = FString::Printf(TEXT("待上传 %d 个"), Result.ToUpload.Num());
		}
		if (!Result.ToUpdate.IsEmpty())
		{
			Result.Summary += (Result.Summary.IsEmpty() ? TEXT("") : TEXT(" · "))
				+ FString::Printf(TEXT("需更新 %d 个"), Result.ToUpdate.Num());
		}
		return Result;
	}
}

void FVandelUploader::CheckChunkUpToDate(const FString& ChunkId, const FString& ServerUrl, const FString& CookieFile,
	const FOnChunkStatusChecked& OnResult)
{
	const TArray<FString> None;
	if (!FVandelSafeName::IsSafeChunkId(ChunkId))
	{
		OnResult(false, false, None, None, Vandel::InvalidChunkIdText(ChunkId));
		return;
	}
	const FString Cookie = FVandelLogin::GetCookieHeader();
	if (Cookie.IsEmpty())
	{
		OnResult(false, false, None, None, TEXT("Cookie 未就绪"));
		return;
	}
	const FString Key = TEXT("status/") + ChunkId;
	// A cancel answers at once: the caller's row would otherwise wait for a result that never comes.
	const int32 Ticket = Vandel::GetCheckGenerations().Start(Key,
		[OnResult]() { OnResult(false, false, TArray<FString>(), TArray<FString>(), CancelledCheckSummary); });
	const FString Folder = FPaths::ConvertRelativePathToFull(GetChunkContentDir(ChunkId));
	Vandel::SendAdminGet(ServerUrl, TEXT("/admin/developer/list-uasset?chunk_id=") + PercentEncode(ChunkId), Cookie,
		[ChunkId, Folder, Key, Ticket, OnResult](int32 Status, const FString& Body)
	{
		if (!Vandel::GetCheckGenerations().IsLatest(Key, Ticket))
		{
			return;
		}
		// The parse and the hashing of a whole chunk would hold the editor for seconds: they run in the background.
		const uint32 CancelCount = Vandel::GetCheckGenerations().GetCancelCount();
		Vandel::RunOffGameThread<TOptional<FChunkStatus>>(
			[ChunkId, Folder, Status, Body, CancelCount]()
		{
			TArray<FString> LocalFull;
			TArray<FString> LocalRel;
			ScanChunkUAssets(ChunkId, Folder, LocalFull, LocalRel);
			return CompareWithServer(ChunkId, Folder, LocalRel, Status, Body, CancelCount);
		}, [Key, Ticket, OnResult](TOptional<FChunkStatus>&& Compared)
		{
			if (Compared.IsSet() && Vandel::GetCheckGenerations().Finish(Key, Ticket))
			{
				const FChunkStatus& Result = *Compared;
				OnResult(Result.bOk, Result.bUpToDate, Result.ToUpload, Result.ToUpdate, Result.Summary);
			}
		});
	});
}

void FVandelUploader::FetchUAssetManifest(const FString& ChunkId, const FString& ServerUrl, const FString& CookieHeader,
	FOnUAssetManifestFetched OnResult)
{
	if (!FVandelSafeName::IsSafeChunkId(ChunkId))
	{
		if (OnResult)
		{
			OnResult(false, {}, Vandel::InvalidChunkIdText(ChunkId));
		}
		return;
	}
	Vandel::SendAdminGet(ServerUrl, TEXT("/admin/developer/get-uasset-manifest?chunk_id=") + PercentEncode(ChunkId),
		CookieHeader, [OnResult = MoveTemp(OnResult)](int32 Status, const FString& Body)
	{
		if (!OnResult)
		{
			return;
		}
		TMap<FString, FOrskUAssetManifestEntry> Manifest;
		if (Status != 200 || Vandel::IsOversizeReply(Body, Vandel::MaxListReplyChars))
		{
			OnResult(false, Manifest, TEXT("获取服务器清单失败"));
			return;
		}
		const TSharedPtr<FJsonObject> Reply = Vandel::ParseJsonObject(Body, Vandel::MaxListReplyChars);
		const TSharedPtr<FJsonObject>* Files = nullptr;
		if (!Reply.IsValid() || (Reply->HasField(TEXT("files")) && !Reply->TryGetObjectField(TEXT("files"), Files))
			|| (Files && Vandel::HasValueOtherThanObject(GetMemberValues(**Files))))
		{
			OnResult(false, Manifest, TEXT("获取服务器清单失败"));
			return;
		}
		if (Files)
		{
			for (const TPair<FString, TSharedPtr<FJsonValue>>& Member : (*Files)->Values)
			{
				// The names become paths under the chunk folder in the caller: the same filter as every server list.
				const TSharedPtr<FJsonObject>* Element = nullptr;
				if (!FVandelSafeName::IsSafeRelativePath(Member.Key) || !Member.Value->TryGetObject(Element))
				{
					continue;
				}
				FOrskUAssetManifestEntry Entry;
				(*Element)->TryGetStringField(TEXT("md5"), Entry.Md5);
				Vandel::TryGetNumberMember(**Element, TEXT("mtime"), Entry.Mtime);
				const FString Path = Vandel::ToListedFileName(Member.Key);
				Manifest.Remove(Path);
				Manifest.Add(Path, MoveTemp(Entry));
			}
		}
		OnResult(true, Manifest, FString());
	});
}
