/*
 * Opens the plug-in's two Slate windows and keeps a pointer to each, so that a second request
 * finds the open one. A close request for the main window passes through an override that may
 * refuse it; once accepted, destruction goes straight to Slate, and the closed callback ends the
 * transfers. The save window closes without a question, and its callback just clears the pointer.
 */
#include "MainWindow/VandelEditorWindows.h"

#include "Framework/Application/SlateApplication.h"
#include "Framework/Docking/TabManager.h"
#include "MainWindow/SVandelWindow.h"
#include "Misc/MessageDialog.h"
#include "Saves/SVandelSaveWindow.h"
#include "VandelUploader.h"
#include "Widgets/SWindow.h"

#define LOCTEXT_NAMESPACE "FVandelEditorModule"

void FVandelEditorWindows::ShowEditorWindow(const TSharedRef<SWindow>& Window)
{
	const TSharedPtr<SWindow> RootWindow = FGlobalTabmanager::Get()->GetRootWindow();
	if (RootWindow.IsValid())
	{
		FSlateApplication::Get().AddWindowAsNativeChild(Window, RootWindow.ToSharedRef());
		return;
	}
	FSlateApplication::Get().AddWindow(Window);
}

bool FVandelEditorWindows::ConfirmCloseDuringTransfers()
{
	// A packaging job is not asked about: it keeps running and is followed again by the next main window.
	if (!FVandelUploader::IsUploading() && !FVandelUploader::IsBackupBusy())
	{
		return true;
	}
	if (FMessageDialog::Open(EAppMsgType::YesNo, FText::FromString(TEXT("有任务正在进行中，确定关闭并中止吗？")))
		!= EAppReturnType::Yes)
	{
		return false;
	}
	FVandelUploader::CancelAllTransfers();
	return true;
}

void FVandelEditorWindows::OpenMainWindow()
{
	if (MainWindow.IsValid())
	{
		MainWindow->BringToFront();
		MainWindow->FlashWindow();
		return;
	}
	// clang-format off
	const TSharedRef<SWindow> Window = SNew(SWindow)
		.Title(LOCTEXT("VandelWindowTitle", "Vandel"))
		.ClientSize(FVector2D(1080.0, 760.0))
		.MinWidth(800.0f)
		.MinHeight(560.0f)
		.SizingRule(ESizingRule::UserSized)
		.CreateTitleBar(true)
		.SupportsMinimize(true)
		.SupportsMaximize(true)
		[
			SNew(SVandelWindow)
		];
	// clang-format on
	// Bound to this record, held by the window, so the guard still works for a window that outlives the module.
	const TSharedRef<FVandelEditorWindows> Self = AsShared();
	// The override replaces Slate's own handling of a close request, so the window stays until the
	// handler itself asks for its destruction. The captured reference and MainWindow form a cycle,
	// which resetting MainWindow breaks.
	Window->SetRequestDestroyWindowOverride(FRequestDestroyWindowOverride::CreateLambda(
		[Self](const TSharedRef<SWindow>& Closing) { Self->OnMainWindowCloseRequested(Closing); }));
	Window->SetOnWindowClosed(
		FOnWindowClosed::CreateLambda([Self](const TSharedRef<SWindow>& Closed) { Self->OnMainWindowClosed(Closed); }));
	ShowEditorWindow(Window);
	MainWindow = Window;
}

void FVandelEditorWindows::OpenSaveWindow()
{
	if (SaveWindow.IsValid())
	{
		SaveWindow->BringToFront();
		return;
	}
	// clang-format off
	const TSharedRef<SWindow> Window = SNew(SWindow)
		.Title(LOCTEXT("VandelSaveWindowTitle", "Vandel 存档管理"))
		.ClientSize(FVector2D(1000.0, 640.0))
		.MinWidth(760.0f)
		.MinHeight(480.0f)
		.SizingRule(ESizingRule::UserSized)
		.CreateTitleBar(true)
		.SupportsMinimize(true)
		.SupportsMaximize(true)
		[
			SNew(SVandelSaveWindow)
		];
	// clang-format on
	Window->SetOnWindowClosed(FOnWindowClosed::CreateSP(this, &FVandelEditorWindows::OnSaveWindowClosed));
	ShowEditorWindow(Window);
	SaveWindow = Window;
}

void FVandelEditorWindows::CloseAll()
{
	if (MainWindow.IsValid())
	{
		// The local reference keeps the window alive: an accepted request resets MainWindow from
		// inside the call below.
		const TSharedRef<SWindow> Window = MainWindow.ToSharedRef();
		Window->RequestDestroyWindow();
		MainWindow.Reset();
	}
	if (SaveWindow.IsValid())
	{
		const TSharedRef<SWindow> Window = SaveWindow.ToSharedRef();
		Window->RequestDestroyWindow();
		SaveWindow.Reset();
	}
}

void FVandelEditorWindows::OnMainWindowCloseRequested(const TSharedRef<SWindow>& Window)
{
	if (!ConfirmCloseDuringTransfers())
	{
		return;
	}
	MainWindow.Reset();
	// Asks Slate directly rather than the window, whose own request would run the override and put
	// the question again.
	FSlateApplication::Get().RequestDestroyWindow(Window);
}

void FVandelEditorWindows::OnMainWindowClosed(const TSharedRef<SWindow>& Window)
{
	// Covers a window destroyed without passing through the close request, where the user was not
	// asked and nothing has cancelled the transfers yet.
	FVandelUploader::CancelAllTransfers();
	MainWindow.Reset();
}

void FVandelEditorWindows::OnSaveWindowClosed(const TSharedRef<SWindow>& Window)
{
	SaveWindow.Reset();
}

#undef LOCTEXT_NAMESPACE
