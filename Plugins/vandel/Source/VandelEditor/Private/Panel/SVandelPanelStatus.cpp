/*
 * Compares the selected chunk's local files with the server and shows the result as a status text
 * and two pending buttons. A check first settles what can be decided on this machine (no
 * selection, a refused id, no files) and only then asks the uploader, whose answer is applied if
 * the same chunk is still selected. When the sides differ, a second request fetches the server's
 * manifest and warns about files changed on both. Saving a package of the selected chunk starts
 * the same check, limited by LastAutoCheckTime.
 */
#include "Panel/SVandelPanel.h"

#include "ChunkTools/VandelChunkAssets.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformTime.h"
#include "Misc/DateTime.h"
#include "Misc/MessageDialog.h"
#include "Misc/Paths.h"
#include "Panel/VandelPanelColors.h"
#include "UObject/ObjectSaveContext.h"
#include "UObject/Package.h"
#include "VandelChunkTools.h"
#include "VandelLogin.h"
#include "VandelUploader.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
	const FLinearColor StatusCheckingColor(0.8f, 0.8f, 0.8f, 1.0f);
	/** Saves of the selected chunk start at most one status check within this many seconds. */
	constexpr double AutoCheckIntervalSeconds = 1.0;
	/** The conflict dialog names this many files and counts the rest. */
	constexpr int32 ListedConflicts = 8;

	/** Shows the button with its count, or collapses it when there is nothing pending. */
	void ShowPendingButton(const TSharedPtr<SButton>& Button, const TSharedPtr<STextBlock>& Label, const TCHAR* Format,
		int32 Count)
	{
		if (!Button.IsValid() || !Label.IsValid())
		{
			return;
		}
		// Format is used only for a positive count, so callers that just want to hide the button
		// can pass an empty one with 0.
		if (Count > 0)
		{
			Label->SetText(FText::FromString(FString::Printf(Format, Count)));
		}
		Button->SetVisibility(Count > 0 ? EVisibility::Visible : EVisibility::Collapsed);
	}

	// Hex digests may be written in upper or lower case, so case must not count as a change.
	bool Md5Equals(const FString& A, const FString& B)
	{
		return A.Equals(B, ESearchCase::IgnoreCase);
	}

	/** Files changed both locally and on the server since the base state, with the server's time of each. */
	TArray<TPair<FString, double>> FindConflicts(const TMap<FString, FString>& Base,
		const TMap<FString, FString>& Local, const TMap<FString, FVandelUploader::FOrskUAssetManifestEntry>& Server)
	{
		TArray<TPair<FString, double>> Conflicts;
		for (const TPair<FString, FString>& Entry : Local)
		{
			const FString* const BaseMd5 = Base.Find(Entry.Key);
			const FVandelUploader::FOrskUAssetManifestEntry* const ServerEntry = Server.Find(Entry.Key);
			// A conflict needs all three states, with both sides differing from the base. With
			// base aa, local bb and server cc the file is listed; with local still aa, only the
			// server has moved on and it is skipped. Local and server are not compared with each
			// other.
			if (!BaseMd5 || !ServerEntry || Md5Equals(Entry.Value, *BaseMd5) || Md5Equals(ServerEntry->Md5, *BaseMd5))
			{
				continue;
			}
			Conflicts.Emplace(Entry.Key, ServerEntry->Mtime);
		}
		return Conflicts;
	}

	FString FormatConflictReport(const TArray<TPair<FString, double>>& Conflicts)
	{
		FString Text =
			FString::Printf(TEXT("检测到 %d 个资产：本地与服务器都改过（可能与他人冲突）：\n\n"), Conflicts.Num());
		// With 11 conflicts, 8 are named and the last line counts the other 3.
		const int32 Listed = FMath::Min(Conflicts.Num(), ListedConflicts);
		for (int32 Index = 0; Index < Listed; ++Index)
		{
			// Mtime is taken as Unix seconds, any fraction is dropped, and the printed time is in
			// UTC.
			const FDateTime ServerTime = FDateTime::FromUnixTimestamp(static_cast<int64>(Conflicts[Index].Value));
			Text += FString::Printf(TEXT("%s  (服务器 %s 更新)\n"), *Conflicts[Index].Key,
				*ServerTime.ToString(TEXT("%Y/%m/%d %H:%M")));
		}
		if (Conflicts.Num() > Listed)
		{
			Text += FString::Printf(TEXT("\n… 其余 %d 个"), Conflicts.Num() - Listed);
		}
		return Text + TEXT("\n\n上传/下载前会再次确认，避免覆盖他人或你的修改。");
	}

	/** Warns about files changed both locally and on the server since the chunk's recorded base state. */
	void ReportSyncConflicts(const FString& ChunkId)
	{
		TMap<FString, FString> Base;
		// Without a recorded base there is no telling which side changed a file, so no warning is
		// given.
		if (!FVandelChunkTools::LoadManifest(ChunkId, Base) || Base.IsEmpty())
		{
			return;
		}
		// The lambda holds its own copies of the id and the base, because the reply may come after
		// this function has returned.
		FVandelUploader::FetchUAssetManifest(ChunkId, FVandelLogin::GetSession().ServerUrl,
			FVandelLogin::GetCookieHeader(),
			[ChunkId, Base](bool bOk, const TMap<FString, FVandelUploader::FOrskUAssetManifestEntry>& Server,
				const FString& Error)
		{
			if (!bOk)
			{
				return;
			}
			// Scanned when the reply is in, not when it was requested, so saves made while waiting
			// are included.
			TMap<FString, FString> Local;
			FVandelChunkTools::ScanChunkFiles(ChunkId, Local);
			const TArray<TPair<FString, double>> Conflicts = FindConflicts(Base, Local, Server);
			if (Conflicts.IsEmpty())
			{
				return;
			}
			FMessageDialog::Open(EAppMsgType::Ok, FText::FromString(FormatConflictReport(Conflicts)));
		});
	}
}

// Starts over on each call: the buttons are hidden first, so counts from an earlier chunk or check
// do not stay up during the new one.
void SVandelPanel::CheckSelectedChunkStatus()
{
	if (!ChunkStatusText.IsValid())
	{
		return;
	}
	ShowPendingButton(UploadPendingButton, UploadPendingText, TEXT(""), 0);
	ShowPendingButton(DownloadPendingButton, DownloadPendingText, TEXT(""), 0);
	if (SelectedChunkId.IsEmpty())
	{
		ChunkStatusText->SetText(FText::GetEmpty());
		return;
	}
	// The id becomes the folder walked below: one that could lead out of the chunk's folder is refused first.
	FString Refusal;
	if (!FVandelChunkAssets::CheckChunkId(SelectedChunkId, Refusal))
	{
		ChunkStatusText->SetText(FText::FromString(Refusal));
		ChunkStatusText->SetColorAndOpacity(VandelPanelColors::Error);
		return;
	}
	const FString Folder = FVandelChunkTools::ChunkDiskDir(SelectedChunkId);
	TArray<FString> FolderFiles;
	if (FPaths::DirectoryExists(Folder))
	{
		IFileManager::Get().FindFilesRecursive(FolderFiles, *Folder, TEXT("*"), true, false);
	}
	// A missing folder and an empty one are treated alike: there is nothing to compare, so the
	// server is not asked.
	if (FolderFiles.IsEmpty())
	{
		ChunkStatusText->SetText(FText::FromString(TEXT("本机未下载,请先下载该 Chunk")));
		ChunkStatusText->SetColorAndOpacity(VandelPanelColors::Warning);
		return;
	}
	ChunkStatusText->SetText(FText::FromString(TEXT("检查中...")));
	ChunkStatusText->SetColorAndOpacity(StatusCheckingColor);

	const TWeakPtr<SVandelPanel> WeakPanel = SharedThis(this);
	// A copy of the id travels with the request, since SelectedChunkId may change before the
	// answer arrives.
	const FString ChunkId = SelectedChunkId;
	const FVandelSession& Session = FVandelLogin::GetSession();
	FVandelUploader::CheckChunkUpToDate(ChunkId, Session.ServerUrl, Session.CookieFile,
		[WeakPanel, ChunkId](bool bOk, bool bUpToDate, const TArray<FString>& ToUpload, const TArray<FString>& ToUpdate,
			const FString& Summary)
	{
		const TSharedPtr<SVandelPanel> Panel = WeakPanel.Pin();
		// If the user has gone from chunk A to chunk B meanwhile, A's answer must not overwrite
		// B's text, lists or buttons.
		if (!Panel.IsValid() || !Panel->ChunkStatusText.IsValid()
			|| !ChunkId.Equals(Panel->SelectedChunkId, ESearchCase::IgnoreCase))
		{
			return;
		}
		// A failed check counts as not different, which empties both pending lists and collapses
		// both buttons instead of keeping old files in them.
		const bool bDifferent = bOk && !bUpToDate;
		Panel->PendingUploadFiles = bDifferent ? ToUpload : TArray<FString>();
		Panel->PendingDownloadFiles = bDifferent ? ToUpdate : TArray<FString>();
		ShowPendingButton(Panel->UploadPendingButton, Panel->UploadPendingText, TEXT("↑ 待上传 %d 个"),
			Panel->PendingUploadFiles.Num());
		ShowPendingButton(Panel->DownloadPendingButton, Panel->DownloadPendingText, TEXT("↓ 待更新 %d 个"),
			Panel->PendingDownloadFiles.Num());
		// The buttons already carry the counts here, so the text is blanked.
		if (bDifferent)
		{
			Panel->ChunkStatusText->SetText(FText::GetEmpty());
			ReportSyncConflicts(ChunkId);
			return;
		}
		Panel->ChunkStatusText->SetText(FText::FromString(bOk ? TEXT("✓ 已是最新") : TEXT("检查失败")));
		Panel->ChunkStatusText->SetColorAndOpacity(bOk ? VandelPanelColors::Success : VandelPanelColors::Error);
	});
}

void SVandelPanel::OnPackageSaved(const FString& PackageFileName, UPackage* Package, FObjectPostSaveContext Context)
{
	if (SelectedChunkId.IsEmpty() || !Package)
	{
		return;
	}
	// The closing slash keeps a chunk whose path ends in 12 from also matching packages of one
	// ending in 123.
	const FString Prefix = FVandelChunkTools::ChunkContentPath(SelectedChunkId) + TEXT("/");
	if (!Package->GetName().StartsWith(Prefix, ESearchCase::IgnoreCase))
	{
		return;
	}
	const double Now = FPlatformTime::Seconds();
	// A skipped save does not move LastAutoCheckTime, so steady saving cannot put the check off
	// for good. After a check at 10.0 s, a save at 10.4 is skipped and one at 11.2 starts the
	// next.
	if (Now - LastAutoCheckTime < AutoCheckIntervalSeconds)
	{
		return;
	}
	LastAutoCheckTime = Now;
	CheckSelectedChunkStatus();
}
