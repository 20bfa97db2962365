// The plug-in's own content folder against the server's manifest: a count of what is out of date (hashed on a
// background thread) and a download job of the out-of-date files that the user picks.
#include "VandelUploader.h"

#include "HAL/FileManager.h"
#include "Misc/Paths.h"
#include "Misc/SecureHash.h"
#include "VandelBackgroundWork.h"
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

	/** The manifest's elements whose path may be joined onto the content folder, in order; false when it is no list. */
	bool ReadManifestEntries(const FJsonObject& Reply, TArray<FManifestEntry>& OutEntries)
	{
		return Vandel::ForEachListedFile(Reply, [&OutEntries](const FString& Path, const FJsonObject& Element)
		{
			FManifestEntry& Entry = OutEntries.Add_GetRef({Path});
			Element.TryGetStringField(TEXT("md5"), Entry.Md5);
			Entry.bSizeListed = Vandel::TryGetListedSize(Element, Entry.Size);
		});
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

	/** The manifest reply read against the content folder: its failure text, or what is out of date. */
	struct FManifestCheck
	{
		FString Failure;
		/** Elements of "files", and those of them whose path may be joined onto the content folder. */
		int32 ListedCount = 0;
		int32 UsableCount = 0;
		TArray<FManifestEntry> OutOfDate;
		/** Per entry of OutOfDate, whether a local copy exists. */
		TArray<bool> ExistsLocally;
	};

	/** Reads the manifest reply (Status, Body) and hashes the listed files under Folder; touches no game-thread state. */
	FManifestCheck CheckManifest(int32 Status, const FString& Body, const FString& Folder)
	{
		FManifestCheck Check;
		if (Status != 200)
		{
			Check.Failure = FString::Printf(TEXT("获取插件内容清单失败 (HTTP %d)"), Status);
			return Check;
		}
		const TSharedPtr<FJsonObject> Reply = Vandel::ParseJsonObject(Body, Vandel::MaxListReplyChars);
		if (!Reply.IsValid())
		{
			Check.Failure = TEXT("插件内容清单解析失败");
			return Check;
		}
		const TArray<TSharedPtr<FJsonValue>>* Files = nullptr;
		if (!Reply->TryGetArrayField(TEXT("files"), Files))
		{
			Check.Failure = TEXT("插件内容清单里没有 files 字段");
			return Check;
		}
		Check.ListedCount = Files->Num();
		TArray<FManifestEntry> Entries;
		if (!ReadManifestEntries(*Reply, Entries))
		{
			Check.Failure = TEXT("插件内容清单解析失败");
			return Check;
		}
		Check.UsableCount = Entries.Num();
		for (FManifestEntry& Entry : Entries)
		{
			if (IsOutOfDate(Folder, Entry))
			{
				Check.ExistsLocally.Add(IFileManager::Get().FileExists(*FPaths::Combine(Folder, Entry.Path)));
				Check.OutOfDate.Add(MoveTemp(Entry));
			}
		}
		return Check;
	}

	const TCHAR* const PluginContentCheckKey = TEXT("plugin-content");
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

void FVandelUploader::CheckPluginContent(const FString& ServerUrl, const FString& CookieFile,
	const FOnVandelPluginContentChecked& OnChecked)
{
	const FHttpRequestRef Request =
		Vandel::MakeRequest(TEXT("GET"), Vandel::JoinServerUrl(ServerUrl, GetPluginContentManifestUrl()));
	AddAuthHeaders(Request, FVandelLogin::GetCookieHeader());
	// A cancel reports at once: a caller waiting for the answer would otherwise wait for ever.
	const int32 Ticket =
		Vandel::GetCheckGenerations().Start(PluginContentCheckKey, [OnChecked]() { OnChecked.ExecuteIfBound(-1, 0); });
	const FString Folder = GetPluginContentDir();
	Vandel::SendRequest(Request, [Ticket, Folder, OnChecked](int32 Status, const FString& Body)
	{
		if (!Vandel::GetCheckGenerations().IsLatest(PluginContentCheckKey, Ticket))
		{
			return;
		}
		// The callback stays on the game thread: its bindings are not thread-safe.
		Vandel::RunOffGameThread<FManifestCheck>([Status, Body, Folder]()
		{ return CheckManifest(Status, Body, Folder); }, [Ticket, OnChecked](FManifestCheck&& Check)
		{
			if (!Vandel::GetCheckGenerations().Finish(PluginContentCheckKey, Ticket))
			{
				return;
			}
			if (!Check.Failure.IsEmpty())
			{
				OnChecked.ExecuteIfBound(-1, 0);
				return;
			}
			OnChecked.ExecuteIfBound(Check.OutOfDate.Num(), Check.UsableCount);
		});
	});
}

void FVandelUploader::DownloadPluginContent(const FString& ServerUrl, const FString& CookieFile,
	const FOnVandelTransferDone& OnDone, const FOnVandelTransferProgress& OnProgress)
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
	const FHttpRequestRef Request =
		Vandel::MakeRequest(TEXT("GET"), Vandel::JoinServerUrl(ServerUrl, GetPluginContentManifestUrl()));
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
	const int32 Serial = TransferSerial;
	Vandel::RunOffGameThread<FManifestCheck>([Status, Body, Folder = TransferState.LocalBaseDir]()
	{ return CheckManifest(Status, Body, Folder); }, [Serial](FManifestCheck&& Check)
	{
		if (!IsCurrentTransfer(Serial))
		{
			return;
		}
		if (!Check.Failure.IsEmpty())
		{
			FinishTransfer(false, Check.Failure);
			return;
		}
		FVandelTransferState& State = TransferState;
		IFileManager::Get().MakeDirectory(*State.LocalBaseDir, true);
		TArray<FString> Candidates;
		TArray<double> ServerTimes;
		TArray<double> LocalTimes;
		for (int32 Index = 0; Index < Check.OutOfDate.Num(); ++Index)
		{
			const FManifestEntry& Entry = Check.OutOfDate[Index];
			Candidates.Add(Entry.Path);
			State.ServerMd5.Add(Entry.Path, Entry.Md5);
			State.ServerSize.Remove(Entry.Path);
			if (Entry.bSizeListed)
			{
				State.ServerSize.Add(Entry.Path, Entry.Size);
			}
			ServerTimes.Add(0.0);
			LocalTimes.Add(Check.ExistsLocally[Index] ? 1.0 : 0.0);
		}
		if (Candidates.IsEmpty())
		{
			FinishTransferNoProgress(true,
				FString::Printf(TEXT("插件内容已是最新 (清单 %d 个文件, 无需下载) ✅"), Check.ListedCount));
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
	});
}
