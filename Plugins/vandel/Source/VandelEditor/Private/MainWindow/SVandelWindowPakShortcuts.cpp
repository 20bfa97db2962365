// What the packager left for the selected chunk: its pak folder and its repack list.
#include "MainWindow/SVandelWindow.h"

#include "HAL/FileManager.h"
#include "HAL/PlatformProcess.h"
#include "Misc/MessageDialog.h"
#include "Misc/Paths.h"
#include "VandelSafeName.h"

namespace VandelPakShortcuts
{
	void ShowMessage(const FString& Message)
	{
		FMessageDialog::Open(EAppMsgType::Ok, FText::FromString(Message));
	}

	void StartDetached(const TCHAR* Program, const FString& Parameters)
	{
		FProcHandle Process =
			FPlatformProcess::CreateProc(Program, *Parameters, true, false, false, nullptr, 0, nullptr, nullptr);
		if (Process.IsValid())
		{
			FPlatformProcess::CloseProc(Process);
		}
	}

	FString GetPakRoot()
	{
		return FPaths::Combine(FPaths::ProjectDir(), TEXT("vandelcache"), TEXT("Paks"));
	}

	/** Refuses a chunk id from outside that could leave the pak root or change the command line; says why. */
	bool IsUsableChunkId(const FString& ChunkId)
	{
		if (ChunkId.IsEmpty() || FVandelSafeName::IsSafeChunkId(ChunkId))
		{
			return true;
		}
		ShowMessage(FString::Printf(TEXT("Chunk ID 不合法: %s"), *ChunkId));
		return false;
	}

	/** The selected chunk's pak folder, or the pak root without a selection. */
	FString GetPakFolder(const FString& ChunkId)
	{
		return ChunkId.IsEmpty() ? GetPakRoot() : FPaths::Combine(GetPakRoot(), ChunkId);
	}

	void OpenFolder(const FString& Folder)
	{
		const FString WindowsFolder = FPaths::ConvertRelativePathToFull(Folder).Replace(TEXT("/"), TEXT("\\"));
		// The command processor would expand a "%" and end the quotes at a '"'.
		if (WindowsFolder.Contains(TEXT("%")) || WindowsFolder.Contains(TEXT("\"")))
		{
			ShowMessage(FString::Printf(TEXT("无法打开文件夹(路径含 %% 或 \"): %s"), *WindowsFolder));
			return;
		}
		StartDetached(TEXT("cmd.exe"), FString::Printf(TEXT("/c start \"\" \"%s\""), *WindowsFolder));
	}
}

FReply SVandelWindow::OnOpenFailedPakFolderClicked()
{
	const FString ChunkId = GetSelectedChunkId();
	if (VandelPakShortcuts::IsUsableChunkId(ChunkId))
	{
		VandelPakShortcuts::OpenFolder(VandelPakShortcuts::GetPakFolder(ChunkId));
	}
	return FReply::Handled();
}

FReply SVandelWindow::OnOpenPakFolderClicked()
{
	const FString ChunkId = GetSelectedChunkId();
	if (!VandelPakShortcuts::IsUsableChunkId(ChunkId))
	{
		return FReply::Handled();
	}
	const FString Folder = VandelPakShortcuts::GetPakFolder(ChunkId);
	if (!FPaths::DirectoryExists(Folder))
	{
		IFileManager::Get().MakeDirectory(*Folder, true);
	}
	VandelPakShortcuts::OpenFolder(Folder);
	return FReply::Handled();
}

FReply SVandelWindow::OnOpenPackListClicked()
{
	const FString ChunkId = GetSelectedChunkId();
	if (ChunkId.IsEmpty())
	{
		VandelPakShortcuts::ShowMessage(TEXT("请先选择一个 Chunk"));
		return FReply::Handled();
	}
	if (!VandelPakShortcuts::IsUsableChunkId(ChunkId))
	{
		return FReply::Handled();
	}
	const FString ListPath =
		FPaths::Combine(VandelPakShortcuts::GetPakFolder(ChunkId), FString::Printf(TEXT("repack_%s.txt"), *ChunkId));
	if (!FPaths::FileExists(ListPath))
	{
		VandelPakShortcuts::ShowMessage(FString::Printf(TEXT("未找到打包清单: %s\n请先打包该 Chunk"), *ListPath));
		return FReply::Handled();
	}
	// One quoted argument, absolute: a project folder with spaces, started from any working folder.
	VandelPakShortcuts::StartDetached(TEXT("notepad.exe"),
		FString::Printf(TEXT("\"%s\""), *FPaths::ConvertRelativePathToFull(ListPath)));
	return FReply::Handled();
}
