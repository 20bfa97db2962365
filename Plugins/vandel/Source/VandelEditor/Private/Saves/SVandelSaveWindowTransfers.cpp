// The save manager's row actions: a local file sent to the server, a server file fetched into the local folder or
// deleted from the server.
#include "Saves/SVandelSaveWindow.h"

#include "Misc/MessageDialog.h"
#include "Misc/Paths.h"
#include "VandelSafeName.h"

namespace
{
	// Blocks until the user answers. Any answer other than Yes counts as a refusal.
	bool AskYes(const FString& Question)
	{
		return FMessageDialog::Open(EAppMsgType::YesNo, FText::FromString(Question)) == EAppReturnType::Yes;
	}

	/** "a.sav" -> "a (N).sav"; a numbered name is renumbered rather than numbered twice. */
	FString MakeNumberedName(const FString& RemoteName, int32 Number)
	{
		FString Base = FPaths::GetBaseFilename(RemoteName);
		const FString Extension = FPaths::GetExtension(RemoteName, true);
		// The search runs from the end, so the last " (" is the one cut. "a (2)" with Number 3
		// finds it at index 1, is cut to "a" and becomes "a (3)"; a name that has " (" but does
		// not end in ")" is kept whole.
		const int32 Open = Base.Find(TEXT(" ("), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
		if (Open != INDEX_NONE && Base.EndsWith(TEXT(")"), ESearchCase::CaseSensitive))
		{
			Base.LeftInline(Open);
		}
		return FString::Printf(TEXT("%s (%d)%s"), *Base, Number, *Extension);
	}
}

FReply SVandelSaveWindow::OnUploadClicked(int32 Index)
{
	if (LocalFiles.IsValidIndex(Index))
	{
		const FString LocalPath = LocalFiles[Index];
		// An upload goes to the scope and category selected at the click, while download and
		// delete use those the server list was made for. It starts without overwriting, so a name
		// clash leads to a question first.
		DoUpload(LocalPath, FPaths::GetCleanFilename(LocalPath), false, 0, CurrentScopeId(), Category);
	}
	return FReply::Handled();
}

// Runs once per attempt: when the server already has the name, the reply handler asks the user and
// calls this again with a new name or with bOverwrite set. The file is read afresh each time.
void SVandelSaveWindow::DoUpload(const FString& LocalPath, const FString& RemoteName, bool bOverwrite,
	int32 RenameAttempt, const FString& Scope, const FString& UploadCategory)
{
	TArray<uint8> Bytes;
	// An empty file is treated like a failed read, so it is not sent.
	if (!FVandelSaveClient::ReadLocalFile(LocalPath, Bytes) || Bytes.IsEmpty())
	{
		SetStatus(FString::Printf(TEXT("读取失败: %s"), *LocalPath));
		return;
	}
	const TWeakPtr<SVandelSaveWindow> WeakThis = SharedThis(this);
	// The callback holds its own copies of the strings, since the reply can come after this call's
	// references are gone. The window is held weakly, so a transfer does not keep a closed window
	// alive.
	FVandelSaveClient::Upload(ServerUrl, Scope, UploadCategory, RemoteName, Bytes, bOverwrite,
		[WeakThis, LocalPath, RemoteName, RenameAttempt, Scope, UploadCategory](bool bOk, const FString& Message)
	{
		const TSharedPtr<SVandelSaveWindow> This = WeakThis.Pin();
		if (!This.IsValid())
		{
			return;
		}
		if (bOk)
		{
			This->SetStatus(FString::Printf(TEXT("已上传: %s -> %s/%s"), *RemoteName, *ScopeLabel(Scope),
				*CategoryLabel(UploadCategory)));
			This->RefreshServer();
			return;
		}
		// This exact text is the client's signal for a name that is taken; any other message is an
		// error to show.
		if (!Message.Equals(TEXT("__EXISTS__"), ESearchCase::IgnoreCase))
		{
			This->SetStatus(FString::Printf(TEXT("上传失败: %s"), *Message));
			return;
		}
		const FString Question =
			FString::Printf(TEXT("服务器上已有同名存档「%s」。\n\n是=覆盖\n否=另存为（自动加序号）\n取消=不上传"),
				*RemoteName);
		switch (FMessageDialog::Open(EAppMsgType::YesNoCancel, FText::FromString(Question)))
		{
		case EAppReturnType::Yes:
			// The same name goes out again, this time with permission to replace the server's
			// file.
			This->DoUpload(LocalPath, RemoteName, true, 0, Scope, UploadCategory);
			break;
		case EAppReturnType::No:
			// Numbers start at 2, the existing file being the first. For "lamp.sav", attempt 0
			// sends "lamp (2).sav"; if that is taken too and the user says No again, attempt 1
			// sends "lamp (3).sav". Overwriting stays off, so each new name is checked as well.
			This->DoUpload(LocalPath, MakeNumberedName(RemoteName, RenameAttempt + 2), false, RenameAttempt + 1, Scope,
				UploadCategory);
			break;
		// Cancel ends the upload and leaves the status line as it was.
		default:
			break;
		}
	});
}

FReply SVandelSaveWindow::OnDownloadClicked(int32 Index)
{
	if (!RemoteFiles.IsValidIndex(Index))
	{
		return FReply::Handled();
	}
	// Copied before the question: the list may be replaced while it is asked.
	const FString Name = RemoteFiles[Index].Name;
	const FString Scope = RemoteScope;
	const FString ListCategory = RemoteCategory;
	// Only the name's last component counts, and it must be a plain file name, so nothing lands outside the folder.
	const FString FileName = FPaths::GetCleanFilename(Name);
	if (!FVandelSafeName::IsSafeFileName(FileName))
	{
		SetStatus(FString::Printf(TEXT("下载失败: 非法文件名 %s"), *Name));
		return FReply::Handled();
	}
	// The folder follows the category of the listed file, not the one selected now, so a save
	// lands among its own kind.
	const FString Folder = CategoryDir(ListCategory);
	// With an empty folder, Target would be a bare file name, relative to wherever the process
	// runs.
	if (Folder.IsEmpty())
	{
		SetStatus(NoLauncherFolderText);
		return FReply::Handled();
	}
	const FString Target = Folder / FileName;
	// The user is asked before the request, so a refusal costs no transfer. Target is fixed here,
	// and a change of location while the download runs does not redirect it.
	if (FPaths::FileExists(Target) && !AskYes(FString::Printf(TEXT("本地已有同名存档「%s」，覆盖吗？"), *Name)))
	{
		return FReply::Handled();
	}
	const TWeakPtr<SVandelSaveWindow> WeakThis = SharedThis(this);
	FVandelSaveClient::Download(ServerUrl, Scope, ListCategory, Name,
		[WeakThis, Name, Target](bool bOk, const TArray<uint8>& Bytes, const FString& Error)
	{
		const TSharedPtr<SVandelSaveWindow> This = WeakThis.Pin();
		if (!This.IsValid())
		{
			return;
		}
		if (!bOk)
		{
			// An empty reply would replace a save with nothing; the client refuses it without an error of its own.
			This->SetStatus(FString::Printf(TEXT("下载失败: %s"), Error.IsEmpty() ? TEXT("服务器返回空文件") : *Error));
			return;
		}
		// Success is reported only once the bytes are on disk.
		if (!FVandelSaveClient::WriteLocalFile(Target, Bytes))
		{
			This->SetStatus(FString::Printf(TEXT("写入失败: %s"), *Target));
			return;
		}
		This->SetStatus(FString::Printf(TEXT("已下载: %s"), *Name));
		This->RefreshLocal();
	});
	return FReply::Handled();
}

FReply SVandelSaveWindow::OnDeleteClicked(int32 Index)
{
	if (!RemoteFiles.IsValidIndex(Index))
	{
		return FReply::Handled();
	}
	// Copied ahead of the question for the same reason as in a download: the indexed row could be
	// gone or be another file by the time the user answers.
	const FString Name = RemoteFiles[Index].Name;
	const FString Scope = RemoteScope;
	const FString ListCategory = RemoteCategory;
	if (!AskYes(FString::Printf(TEXT("删除服务器上的存档「%s」？此操作不可恢复。"), *Name)))
	{
		return FReply::Handled();
	}
	const TWeakPtr<SVandelSaveWindow> WeakThis = SharedThis(this);
	FVandelSaveClient::Delete(ServerUrl, Scope, ListCategory, Name, [WeakThis, Name](bool bOk, const FString& Message)
	{
		const TSharedPtr<SVandelSaveWindow> This = WeakThis.Pin();
		if (!This.IsValid())
		{
			return;
		}
		This->SetStatus(
			bOk ? FString::Printf(TEXT("已删除: %s"), *Name) : FString::Printf(TEXT("删除失败: %s"), *Message));
		// After a failure the list is left alone and only the status line changes.
		if (bOk)
		{
			This->RefreshServer();
		}
	});
	return FReply::Handled();
}
