// The plug-in's own content folder against the server's manifest: a count of what is out of date (hashed on a
// background thread) and a download job of the out-of-date files that the user picks.
#include "VandelUploader.h"

#include "Async/Async.h"
#include "HAL/FileManager.h"
#include "Misc/Paths.h"
#include "Misc/SecureHash.h"
#include "VandelHttp.h"
#include "VandelJson.h"
#include "VandelListedFile.h"
#include "VandelLogin.h"
#include "VandelTransferRequests.h"

namespace
{
	struct FManifestEntry
	{
		FString Path;
		FString Md5;
		int64 Size = 0;
		/** Whether the manifest gives a size at all (a missing one reads as 0 but checks nothing). */
		bool bSizeListed = false;
	};

	/** The manifest's elements whose path may be joined onto the content folder, in order. */
	TArray<FManifestEntry> ReadManifestEntries(const FJsonObject& Reply)
	{
		TArray<FManifestEntry> Entries;
		Vandel::ForEachListedFile(Reply, [&Entries](const FString& Path, const FJsonObject& Element)
		{
			FManifestEntry& Entry = Entries.Add_GetRef({Path});
			Element.TryGetStringField(TEXT("md5"), Entry.Md5);
			Entry.bSizeListed = Vandel::TryGetListedSize(Element, Entry.Size);
		});
		return Entries;
	}

	/** Missing locally, of another size, or (same size) of another MD5; an unreadable file hashes to empty. */
	bool IsOutOfDate(const FString& Folder, const FManifestEntry& Entry)
	{
		const FString Local = FPaths::Combine(Folder, Entry.Path);
		IFileManager& FileManager = IFileManager::Get();
		if (!FileManager.FileExists(*Local) || FileManager.FileSize(*Local) != Entry.Size)
		{
			return true;
		}
		return !LexToString(FMD5Hash::HashFile(*Local)).Equals(Entry.Md5, ESearchCase::IgnoreCase);
	}
}

FString FVandelUploader::GetPluginContentDir()
{
	return FPaths::Combine(FPaths::ProjectPluginsDir(), TEXT("vandel"), TEXT("Content"));
}

FString FVandelUploader::GetPluginContentManifestUrl()
{
	return TEXT("/api/plugin_content/manifest");
}

FString FVandelUploader::GetPluginContentFileUrl(const FString& RelPath)
{
	return FString::Printf(TEXT("/api/plugin_content/file?path=%s"), *PercentEncode(RelPath));
}

void FVandelUploader::CheckPluginContent(const FString& ServerUrl, const FString& CookieFile, const FOnVandelPluginContentChecked& OnChecked)
{
	const FHttpRequestRef Request = Vandel::MakeRequest(TEXT("GET"), JoinUrl(ServerUrl, GetPluginContentManifestUrl()));
	AddAuthHeaders(Request, FVandelLogin::GetCookieHeader());
	Vandel::SendRequest(Request, [OnChecked](int32 Status, const FString& Body)
	{
		const TSharedPtr<FJsonObject> Reply = Status == 200 ? Vandel::ParseJsonObject(Body, Vandel::MaxListReplyChars) : nullptr;
		const TArray<TSharedPtr<FJsonValue>>* Files = nullptr;
		if (!Reply.IsValid() || !Reply->TryGetArrayField(TEXT("files"), Files))
		{
			OnChecked.ExecuteIfBound(-1, 0);
			return;
		}
		const TSharedRef<const TArray<FManifestEntry>, ESPMode::ThreadSafe> Entries = MakeShared<const TArray<FManifestEntry>, ESPMode::ThreadSafe>(ReadManifestEntries(*Reply));
		const FString Folder = GetPluginContentDir();
		// The callback is only moved off the game thread and back, never copied there: its bindings are not thread-safe.
		AsyncTask(ENamedThreads::AnyBackgroundThreadNormalTask, [Entries, Folder, Callback = OnChecked]() mutable
		{
			int32 OutOfDate = 0;
			for (const FManifestEntry& Entry : *Entries)
			{
				OutOfDate += IsOutOfDate(Folder, Entry) ? 1 : 0;
			}
			AsyncTask(ENamedThreads::GameThread, [Callback = MoveTemp(Callback), OutOfDate, Count = Entries->Num()]()
			{
				Callback.ExecuteIfBound(OutOfDate, Count);
			});
		});
	});
}

void FVandelUploader::DownloadPluginContent(const FString& ServerUrl, const FString& CookieFile, const FOnVandelTransferDone& OnDone, const FOnVandelTransferProgress& OnProgress)
{
	if (bUploading)
	{
		OnDone.ExecuteIfBound(false, FString(), TEXT("已有传输任务在进行中"));
		return;
	}
	bCancelled = false;
	TransferState = FVandelTransferState();
	TransferState.Type = EVandelTransferType::PluginContent;
	TransferState.ServerUrl = ServerUrl;
	TransferState.OnDone = OnDone;
	TransferState.OnProgress = OnProgress;
	TransferState.LocalBaseDir = GetPluginContentDir();
	++TransferSerial;
	if (!RefreshCookieHeader())
	{
		FinishTransfer(false, Vandel::NoCookieText);
		return;
	}
	bUploading = true;
	SetProgress(0, 0.0f, TEXT("正在获取插件内容清单..."));
	const FHttpRequestRef Request = Vandel::MakeRequest(TEXT("GET"), JoinUrl(ServerUrl, GetPluginContentManifestUrl()));
	AddAuthHeaders(Request, TransferState.CookieHeader);
	const int32 Serial = TransferSerial;
	Vandel::SendRequest(Request, [Serial](int32 Status, const FString& Body)
	{
		if (IsCurrentTransfer(Serial))
		{
			OnPluginManifestReply(Status, Body);
		}
	});
}

void FVandelUploader::OnPluginManifestReply(int32 Status, const FString& Body)
{
	if (Status != 200)
	{
		FinishTransfer(false, FString::Printf(TEXT("获取插件内容清单失败 (HTTP %d)"), Status));
		return;
	}
	const TSharedPtr<FJsonObject> Reply = Vandel::ParseJsonObject(Body, Vandel::MaxListReplyChars);
	if (!Reply.IsValid())
	{
		FinishTransfer(false, TEXT("插件内容清单解析失败"));
		return;
	}
	const TArray<TSharedPtr<FJsonValue>>* Files = nullptr;
	if (!Reply->TryGetArrayField(TEXT("files"), Files))
	{
		FinishTransfer(false, TEXT("插件内容清单里没有 files 字段"));
		return;
	}
	FVandelTransferState& State = TransferState;
	IFileManager::Get().MakeDirectory(*State.LocalBaseDir, true);
	TArray<FString> Candidates;
	TArray<double> ServerTimes;
	TArray<double> LocalTimes;
	for (const FManifestEntry& Entry : ReadManifestEntries(*Reply))
	{
		if (IsOutOfDate(State.LocalBaseDir, Entry))
		{
			Candidates.Add(Entry.Path);
			State.ServerMd5.Add(Entry.Path, Entry.Md5);
			State.ServerSize.Remove(Entry.Path);
			if (Entry.bSizeListed)
			{
				State.ServerSize.Add(Entry.Path, Entry.Size);
			}
			ServerTimes.Add(0.0);
			LocalTimes.Add(IFileManager::Get().FileExists(*FPaths::Combine(State.LocalBaseDir, Entry.Path)) ? 1.0 : 0.0);
		}
	}
	if (Candidates.IsEmpty())
	{
		FinishTransferNoProgress(true, FString::Printf(TEXT("插件内容已是最新 (清单 %d 个文件, 无需下载) ✅"), Files->Num()));
		return;
	}
	if (!SelectFilesDelegate.IsBound())
	{
		FinishTransfer(false, TEXT("选择窗口未就绪, 已取消(没有下载任何文件)"));
		return;
	}
	State.DownQueueRel = Candidates;
	State.TotalSteps = Candidates.Num();
	AskSelection(Vandel::PendingPluginContent, Candidates, ServerTimes, LocalTimes, {}, false);
}
