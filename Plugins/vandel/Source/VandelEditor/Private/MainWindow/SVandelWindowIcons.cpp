// The main window's icon actions, run by the screenshot window's icon buttons: open the icon folder, upload the icons.
#include "MainWindow/SVandelWindow.h"

#include "HAL/FileManager.h"
#include "HAL/PlatformProcess.h"
#include "MainWindow/VandelIconTools.h"
#include "Misc/Paths.h"
#include "Panel/SVandelPanel.h"
#include "VandelLogin.h"

namespace
{
	const FLinearColor IconSuccessColor(0.25f, 0.85f, 0.35f, 1.0f);
	const FLinearColor IconErrorColor(1.0f, 0.4f, 0.4f, 1.0f);
	const FLinearColor IconWarningColor(1.0f, 0.6f, 0.3f, 1.0f);
	const FLinearColor IconProgressColor(0.3f, 0.6f, 0.9f, 1.0f);
}

// The folder is created before Explorer starts, with its missing parent folders, so the button
// also works when no icon has been stored yet. The result is reported in the panel when there is
// one.
FReply SVandelWindow::OnOpenIconFolderClicked()
{
	const FString Folder = FVandelIconTools::GetIconFolder();
	IFileManager::Get().MakeDirectory(*Folder, true);
	const FString Full = FPaths::ConvertRelativePathToFull(Folder).Replace(TEXT("/"), TEXT("\\"));
	// Quoted so that a path with spaces stays one argument. The process is launched detached and
	// nothing waits for it, so success means that Explorer started, not that it shows the folder.
	FProcHandle Explorer = FPlatformProcess::CreateProc(TEXT("explorer.exe"), *FString::Printf(TEXT("\"%s\""), *Full),
		true, false, false, nullptr, 0, nullptr, nullptr);
	// Read before CloseProc, which resets the handle and would make every start look failed.
	const bool bStarted = Explorer.IsValid();
	FPlatformProcess::CloseProc(Explorer);
	if (Panel.IsValid())
	{
		Panel->SetStatus(FString::Printf(bStarted ? TEXT("已打开图标文件夹: %s") : TEXT("无法打开图标文件夹: %s"),
							 *Full),
			bStarted ? IconSuccessColor : IconErrorColor);
	}
	return FReply::Handled();
}

// Checks the panel, the login and the selection in that order, and each missing one ends the click
// before any upload starts. The result arrives later through OnIconUploadDone.
FReply SVandelWindow::OnUploadIconsClicked()
{
	if (!Panel.IsValid())
	{
		return FReply::Handled();
	}
	const FVandelSession& Session = FVandelLogin::GetSession();
	if (!Session.bLoggedIn)
	{
		Panel->SetStatus(TEXT("请先登录再上传图标"), IconErrorColor);
		return FReply::Handled();
	}
	const FString ChunkId = Panel->GetSelectedChunkId();
	if (ChunkId.IsEmpty())
	{
		Panel->SetStatus(TEXT("请先选中一个 chunk"), IconWarningColor);
		return FReply::Handled();
	}
	Panel->SetStatus(TEXT("正在上传图标 ..."), IconProgressColor);
	// The run goes on after this window closes; only its report is dropped then.
	const TWeakPtr<SVandelWindow> WeakWindow = SharedThis(this);
	FVandelIconTools::UploadIcons(ChunkId, Session, FVandelLogin::GetCookieHeader(),
		[WeakWindow](bool bAnyOk, const FString& Message)
	{
		// The pinned pointer keeps the window alive until OnIconUploadDone returns.
		if (const TSharedPtr<SVandelWindow> Window = WeakWindow.Pin())
		{
			Window->OnIconUploadDone(bAnyOk, Message);
		}
	});
	return FReply::Handled();
}

// One uploaded icon is enough for the success colour, so the message has to name any that failed.
void SVandelWindow::OnIconUploadDone(bool bAnyOk, const FString& Message)
{
	if (Panel.IsValid())
	{
		Panel->SetStatus(Message, bAnyOk ? IconSuccessColor : IconErrorColor);
	}
}
