// The main window's openers of the selected chunk's tool windows: the backup and screenshot windows (free-standing, one
// of each at a time, shared by every main window and outliving it) and the dependency window.
#include "MainWindow/SVandelWindow.h"

#include "Framework/Application/SlateApplication.h"
#include "MainWindow/SVandelDependencyWindow.h"
#include "MainWindow/VandelEditorWindows.h"
#include "Misc/MessageDialog.h"
#include "Panel/SVandelPanel.h"
#include "Panel/VandelPanelColors.h"
#include "Saves/SVandelBackupWindow.h"
#include "Shots/SVandelShotWindow.h"
#include "VandelUploader.h"
#include "Widgets/SWindow.h"

namespace
{
	TWeakPtr<SWindow> BackupWindowRef;
	TWeakPtr<SWindow> ShotWindowRef;

	/** Brings the window forward when it is open; false when there is none. */
	bool RaiseIfOpen(const TWeakPtr<SWindow>& WindowRef)
	{
		const TSharedPtr<SWindow> Window = WindowRef.Pin();
		if (!Window.IsValid())
		{
			return false;
		}
		Window->BringToFront();
		Window->FlashWindow();
		return true;
	}
}

/** The selected chunk for a window opener; empty, after telling the user, when none is selected. */
FString SVandelWindow::TakeChunkForWindow() const
{
	const FString ChunkId = Panel->GetSelectedChunkId();
	if (ChunkId.IsEmpty())
	{
		FMessageDialog::Open(EAppMsgType::Ok, FText::FromString(VandelPanelTexts::SelectChunkFirst));
	}
	return ChunkId;
}

void SVandelWindow::OpenBackupWindow()
{
	if (!Panel.IsValid())
	{
		return;
	}
	const FString ChunkId = TakeChunkForWindow();
	if (ChunkId.IsEmpty() || RaiseIfOpen(BackupWindowRef))
	{
		return;
	}
	// clang-format off
	const TSharedRef<SWindow> Window = SNew(SWindow)
		.Title(FText::FromString(FString::Printf(TEXT("备份资产 - Chunk %s"), *ChunkId)))
		.ClientSize(FVector2D(540.0, 560.0))
		.SupportsMaximize(false)
		.SupportsMinimize(false)
		[
			SNew(SVandelBackupWindow)
			.ChunkId(ChunkId)
		];
	// clang-format on
	Window->SetRequestDestroyWindowOverride(
		FRequestDestroyWindowOverride::CreateLambda([](const TSharedRef<SWindow>& Closing)
	{
		if (FVandelEditorWindows::ConfirmCloseDuringTransfers())
		{
			FSlateApplication::Get().RequestDestroyWindow(Closing);
		}
	}));
	// Closing the backup window ends every transfer, the packaging panel's too; the guard has asked first.
	Window->SetOnWindowClosed(FOnWindowClosed::CreateLambda([](const TSharedRef<SWindow>&)
	{
		BackupWindowRef.Reset();
		FVandelUploader::CancelAllTransfers();
	}));
	BackupWindowRef = Window;
	FSlateApplication::Get().AddWindow(Window);
}

void SVandelWindow::OpenScreenshotWindow()
{
	if (!Panel.IsValid())
	{
		return;
	}
	const FString ChunkId = TakeChunkForWindow();
	if (ChunkId.IsEmpty() || RaiseIfOpen(ShotWindowRef))
	{
		return;
	}
	// The screenshot window may outlive this window: its icon buttons do nothing once this window is gone.
	const TSharedRef<SVandelWindow> This = SharedThis(this);
	// clang-format off
	const TSharedRef<SWindow> Window = SNew(SWindow)
		.Title(FText::FromString(FString::Printf(TEXT("截图上传 - Chunk %s"), *ChunkId)))
		.ClientSize(FVector2D(1000.0, 720.0))
		.MinWidth(900.0f)
		.MinHeight(600.0f)
		.SupportsMaximize(false)
		.SupportsMinimize(false)
		[
			SNew(SVandelShotWindow)
			.ChunkId(ChunkId)
			.OnOpenIconFolder(FSimpleDelegate::CreateSPLambda(This, [this]() { OnOpenIconFolderClicked(); }))
			.OnUploadIcons(FSimpleDelegate::CreateSPLambda(This, [this]() { OnUploadIconsClicked(); }))
		];
	// clang-format on
	ShotWindowRef = Window;
	FSlateApplication::Get().AddWindow(Window);
}

FReply SVandelWindow::OnDependencyCheckClicked()
{
	const FString ChunkId = GetSelectedChunkId();
	if (ChunkId.IsEmpty())
	{
		FMessageDialog::Open(EAppMsgType::Ok, FText::FromString(TEXT("请先选择一个 Chunk")));
		return FReply::Handled();
	}
	ShowDependencyWindow(ChunkId);
	return FReply::Handled();
}
