/*
 * Tests how the main window opens its backup and screenshot windows: one of each across main
 * windows, independent of the main window that opened it, and opened anew after it is closed. The
 * tests click the real buttons, find the resulting window by its title, and read its
 * bring-to-front and flash counts to tell a reused window from a new one. The screenshot test also
 * follows the icon buttons, which work through the main window and stop working once it is gone.
 * The last test closes the backup window during a transfer and checks the question, the answer's
 * effect and the state left behind.
 */
#include "MainWindow/SVandelWindow.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "Framework/Application/SlateApplication.h"
#include "HAL/PlatformMisc.h"
#include "MainWindow/VandelIconTools.h"
#include "Misc/AutomationTest.h"
#include "Misc/FileHelper.h"
#include "Misc/MessageDialogScript.h"
#include "Misc/Paths.h"
#include "Saves/VandelSavesTestFixture.h"
#include "VandelMainWindowTestFixture.h"
#include "VandelRecordingProgram.h"
#include "VandelTestEnvironment.h"
#include "VandelTestWorld.h"
#include "VandelUploader.h"
#include "Widgets/SWindow.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
	constexpr EAutomationTestFlags OpenerTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	// The titles below contain this number as literal text, so changing the chunk means changing
	// them as well.
	const FString ChunkId(TEXT("4001"));
	const FString BackupTitle(TEXT("备份资产 - Chunk 4001"));
	const FString ShotTitle(TEXT("截图上传 - Chunk 4001"));
	const FString IconUploadPath(TEXT("/admin/developer/upload-icon"));
	const FString BusyQuestion(TEXT("有任务正在进行中，确定关闭并中止吗？"));

	/** Destroys the window of that title when it is still open at the end of a test. */
	class FScopedWindowCleanup
	{
	public:
		explicit FScopedWindowCleanup(const FString& InTitle) : Title(InTitle) {}
		~FScopedWindowCleanup()
		{
			// The window is looked up by title when the scope ends, not remembered from the start.
			// It therefore also catches a window that the test closed and then opened again.
			if (const TSharedPtr<SWindow> Window = FSlateTestDriver::FindWindow(Title))
			{
				FSlateApplication::Get().DestroyWindowImmediately(Window.ToSharedRef());
			}
		}

	private:
		FString Title;
	};

	/** The main window's status line: the packaging panel's. */
	FString ReadMainStatus(const FVandelMainWindowUnderTest& Window)
	{
		const TSharedPtr<STextBlock> Status =
			FSlateTestDriver::FindWithTag<STextBlock>(Window.GetWindow(), TEXT("VandelPanelStatus"));
		// A missing status line gives a text that no comparison expects, so the test fails with a
		// readable message instead of stopping on an invalid pointer.
		return Status.IsValid() ? FSlateTestDriver::ReadText(Status.ToSharedRef()) : FString(TEXT("<no status>"));
	}

	/** The file browser as a program first on PATH that records every folder it is started with. */
	struct FRecordedExplorer
	{
		explicit FRecordedExplorer(const FVandelTestProject& Project)
			: RunsFile(FPaths::Combine(Project.GetScratchDir(), TEXT("explorer-runs.txt")))
			, Path(TEXT("PATH"),
				  FPaths::Combine(Project.GetScratchDir(), TEXT("Explorer")) + TEXT(":")
					  + FPlatformMisc::GetEnvironmentVariable(TEXT("PATH")))
		{
			// The recorder has to be in its folder before the first click that opens a folder, so
			// the tests create this object before they open a main window.
			PlaceRunRecordingProgram(FPaths::Combine(Project.GetScratchDir(), TEXT("Explorer")), TEXT("explorer.exe"),
				RunsFile);
		}

		/** Every folder the browser was started with, once one of them is Folder. */
		TArray<FString> WaitFor(const FString& Folder) const { return WaitForRun(RunsFile, Folder); }

		FString RunsFile;
		FVandelScopedEnvironmentVariable Path;
	};
}

// One backup window serves two main windows with different chunks in turn, then is closed and
// replaced by a new one.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelBackupOpenerTest, "VandelEditor.Openers.BackupWindowOpensOnceForAllMainWindows",
	OpenerTestFlags)

bool FVandelBackupOpenerTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server)
	{
		return false;
	}
	// Given no answers, since no question is expected. It is here so that the dialogs shown can be
	// counted at the end.
	const FScopedMessageDialogScript Dialogs;
	// Declared ahead of the main windows, so it runs after they are destroyed and removes the
	// backup window that outlives them.
	const FScopedWindowCleanup Cleanup(BackupTitle);
	{
		const FVandelPanelWindowUnderTest NoChunk(TEXT(""));
		TestFalse(TEXT("no chunk: the backup button is disabled"), NoChunk.Window.CanUse(TEXT("备份资产")));
	}
	// Held outside the block because the checks go on after the main window that opened it has
	// been destroyed.
	TSharedPtr<SWindow> Backup;
	{
		const FVandelPanelWindowUnderTest Main(ChunkId);
		TestTrue(TEXT("backup clicked"), Main.Window.Click(TEXT("备份资产")));
		Backup = FSlateTestDriver::FindWindow(BackupTitle);
		if (!TestTrue(TEXT("the backup window opened"), Backup.IsValid()))
		{
			return false;
		}
		TestFalse(TEXT("a window of its own"), Backup->GetParentWindow().IsValid());
		TestTrue(TEXT("it holds the chunk's backup view"),
			FSlateTestDriver::FindByTypeName(Backup.ToSharedRef(), TEXT("SVandelBackupWindow")).IsValid());
		TestTrue(TEXT("backup clicked again"), Main.Window.Click(TEXT("备份资产")));
		// FindWindow returns a single window and could not reveal a second one with the same
		// title, so the windows are counted.
		TestEqual(TEXT("one backup window"), CountOpenWindows(BackupTitle), 1);
		TestEqual(TEXT("brought forward"), Backup->GetBringToFrontCount(), 1);
		// Opening does not flash, so the count equals the number of later clicks that found the
		// window: 1 here, and 2 after the click from the other main window.
		TestEqual(TEXT("flashed"), Backup->GetFlashCount(), 1);
	}
	// The main window is gone; the backup window stays, and the next main window finds it, whatever it selected.
	TestTrue(TEXT("open after the main window closed"), FSlateTestDriver::IsOpen(Backup.ToSharedRef()));
	{
		const FVandelPanelWindowUnderTest Other(TEXT("4002"));
		TestTrue(TEXT("backup clicked from another main window"), Other.Window.Click(TEXT("备份资产")));
		// The other main window has chunk 4002 selected, yet its click goes to the window already
		// open for 4001.
		TestEqual(TEXT("no window for the other chunk"), CountOpenWindows(TEXT("备份资产 - Chunk 4002")), 0);
		TestEqual(TEXT("flashed again"), Backup->GetFlashCount(), 2);
	}

	// Closed by the user while nothing runs: no question.
	FSlateTestDriver::CloseWindow(Backup.ToSharedRef());
	FSlateTestDriver Driver;
	// The close is checked after a tick, which gives Slate the chance to carry out a requested
	// destruction.
	Driver.Tick();
	TestFalse(TEXT("closed"), FSlateTestDriver::IsOpen(Backup.ToSharedRef()));
	TestEqual(TEXT("no question"), FMessageDialogScript::GetShown().Num(), 0);
	const FVandelPanelWindowUnderTest Again(ChunkId);
	TestTrue(TEXT("backup clicked after it closed"), Again.Window.Click(TEXT("备份资产")));
	const TSharedPtr<SWindow> New = FSlateTestDriver::FindWindow(BackupTitle);
	// Backup still holds the old window, so its address cannot be reused and the comparison proves
	// a different object. A flash count of zero shows that this one was opened and not merely
	// found.
	TestTrue(TEXT("a new window"), New.IsValid() && New != Backup && New->GetFlashCount() == 0);
	return true;
}

// Checks the screenshot window's size and buttons, its reuse, and its icon actions with and
// without the main window that opened it.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelShotOpenerTest,
	"VandelEditor.Openers.ScreenshotWindowOpensOnceWithTheMainWindowsIconActions", OpenerTestFlags)

bool FVandelShotOpenerTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	// The server is tested first because the login goes through it. The upload further down runs
	// in this logged-in state.
	if (!World.Server || !TestTrue(TEXT("logged in"), World.LogInAsDeveloper()->bOk))
	{
		return false;
	}
	const FRecordedExplorer Explorer(World.Project);
	// A single picture in the icon folder, which is where the "1/1" in the upload's final status
	// comes from.
	FFileHelper::SaveStringToFile(TEXT("icon"), *FPaths::Combine(FVandelIconTools::GetIconFolder(), TEXT("a.png")));
	// Full path with backslashes, the form in which the recorder is expected to have received the
	// folder. The screenshots folder below is converted the same way.
	const FString IconFolder =
		FPaths::ConvertRelativePathToFull(FVandelIconTools::GetIconFolder()).Replace(TEXT("/"), TEXT("\\"));
	const FScopedWindowCleanup Cleanup(ShotTitle);
	TSharedPtr<SWindow> Shot;
	{
		const FVandelPanelWindowUnderTest Main(ChunkId);
		TestTrue(TEXT("screenshot clicked"), Main.Window.Click(TEXT("截图")));
		Shot = FSlateTestDriver::FindWindow(ShotTitle);
		if (!TestTrue(TEXT("the screenshot window opened"), Shot.IsValid()))
		{
			return false;
		}
		TestEqual(TEXT("client size"), Shot->GetClientSizeInScreen(), FVector2D(1000.0, 720.0));
		// An unset limit reads as zero here and so fails the check.
		TestTrue(TEXT("minimum size"),
			Shot->GetSizeLimits().GetMinWidth().Get(0.0f) == 900.0f
				&& Shot->GetSizeLimits().GetMinHeight().Get(0.0f) == 600.0f);
		TestFalse(TEXT("no maximise button"), Shot->HasMaximizeBox());
		TestFalse(TEXT("no minimise button"), Shot->HasMinimizeBox());
		TestFalse(TEXT("a window of its own"), Shot->GetParentWindow().IsValid());
		TestTrue(TEXT("it holds the chunk's screenshot view"),
			FSlateTestDriver::FindByTypeName(Shot.ToSharedRef(), TEXT("SVandelShotWindow")).IsValid());
		TestTrue(TEXT("screenshot clicked again"), Main.Window.Click(TEXT("截图")));
		TestEqual(TEXT("one screenshot window"), CountOpenWindows(ShotTitle), 1);
		TestEqual(TEXT("brought forward"), Shot->GetBringToFrontCount(), 1);
		TestEqual(TEXT("flashed"), Shot->GetFlashCount(), 1);

		// Its icon buttons run the main window's icon actions, which report in the main window.
		TestTrue(TEXT("查看图标 clicked"), FSlateTestDriver::ClickButton(Shot.ToSharedRef(), TEXT("查看图标")));
		// WaitFor returns each folder recorded so far, so comparing with a list of one also proves
		// that nothing else was opened.
		TestEqual(TEXT("the icon folder opened"), Explorer.WaitFor(IconFolder), TArray<FString>{IconFolder});
		TestEqual(TEXT("reported in the main window"), ReadMainStatus(Main.Window),
			TEXT("已打开图标文件夹: ") + IconFolder);
		TestTrue(TEXT("上传图标 clicked"), FSlateTestDriver::ClickButton(Shot.ToSharedRef(), TEXT("上传图标")));
		// The upload ends some time after the click, so the status is polled while the application
		// is pumped.
		TestTrue(TEXT("the upload reported in the main window"),
			PumpUntil([&Main]() { return ReadMainStatus(Main.Window) == TEXT("图标上传完成: 1/1 张"); }));
		TestEqual(TEXT("the chunk's icon sent"), World.Server->ListFiles(TEXT("icon"), ChunkId).Num(), 1);
	}

	// The main window is gone: the screenshot window stays, and its icon buttons do nothing.
	if (!TestTrue(TEXT("open after the main window closed"), FSlateTestDriver::IsOpen(Shot.ToSharedRef())))
	{
		return false;
	}
	// The clicks themselves must still be delivered. That they have no effect is checked
	// afterwards, through the recorded folders and the request count.
	TestTrue(TEXT("查看图标 clicked after"), FSlateTestDriver::ClickButton(Shot.ToSharedRef(), TEXT("查看图标")));
	TestTrue(TEXT("上传图标 clicked after"), FSlateTestDriver::ClickButton(Shot.ToSharedRef(), TEXT("上传图标")));
	// The window's own folder button starts the file browser next: by then it has been started for nothing else.
	TestTrue(TEXT("打开截图 clicked"), FSlateTestDriver::ClickButton(Shot.ToSharedRef(), TEXT("打开截图")));
	const FString ShotsFolder =
		FPaths::ConvertRelativePathToFull(FPaths::Combine(FPaths::ProjectDir(), TEXT("vandelcache/Shots"), ChunkId))
			.Replace(TEXT("/"), TEXT("\\"));
	// Waiting for the screenshots folder gives the list an end point. An icon folder opened by the
	// click after the main window closed would appear as an extra entry.
	TestEqual(TEXT("no icon folder opened"), Explorer.WaitFor(ShotsFolder), TArray<FString>{IconFolder, ShotsFolder});
	// The one request is the upload made while the main window existed, so a count of 2 would mean
	// that the later click had sent something.
	TestEqual(TEXT("no icon sent"), CountSettledRequests(*World.Server, IconUploadPath), 1);

	// The next main window finds the open one.
	FVandelPanelWindowUnderTest Other(TEXT("4002"));
	TestTrue(TEXT("screenshot clicked from another main window"), Other.Window.Click(TEXT("截图")));
	TestEqual(TEXT("no window for the other chunk"), CountOpenWindows(TEXT("截图上传 - Chunk 4002")), 0);
	TestEqual(TEXT("flashed again"), Shot->GetFlashCount(), 2);

	// Closed by the user: no question, and the next click opens a new one.
	FSlateTestDriver::CloseWindow(Shot.ToSharedRef());
	Other.Window.Driver.Tick();
	TestFalse(TEXT("closed"), FSlateTestDriver::IsOpen(Shot.ToSharedRef()));
	// Drops the test's own reference to the closed window before the button is clicked again.
	Shot.Reset();
	TestTrue(TEXT("screenshot clicked after it closed"), Other.Window.Click(TEXT("截图")));
	// With no window left to reuse, the title follows the chunk selected in this main window, 4002
	// instead of 4001.
	const TSharedPtr<SWindow> New = FSlateTestDriver::FindWindow(TEXT("截图上传 - Chunk 4002"));
	TestTrue(TEXT("a new window for the selected chunk"), New.IsValid());
	if (New.IsValid())
	{
		// Cleanup looks for the title with chunk 4001, so this window has to be destroyed here.
		FSlateApplication::Get().DestroyWindowImmediately(New.ToSharedRef());
	}
	return true;
}

// Closes the backup window during a backup or a pak upload and checks that Yes ends the transfer
// and No keeps both window and transfer.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelBackupCloseGuardTest,
	"VandelEditor.Openers.BackupWindowAsksBeforeEndingATransfer", OpenerTestFlags)

bool FVandelBackupCloseGuardTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* Name;
		// True holds a backup open during the close, false a pak upload. The window must ask in
		// both cases, although the pak upload was not started from it.
		bool bBackup;
		EAppReturnType::Type Answer;
	};
	const FCase Cases[] = {
		{TEXT("backup running, Yes"), true, EAppReturnType::Yes},
		{TEXT("backup running, No"), true, EAppReturnType::No},
		{TEXT("pak upload running, Yes"), false, EAppReturnType::Yes},
	};
	for (const FCase& Case : Cases)
	{
		const FString What = Case.Name;
		// Server, dialog script and windows are created anew for each case, so one case's transfer
		// and question do not count in the next.
		FVandelServerWorld World(*this);
		if (!World.Server)
		{
			return false;
		}
		// The script answers the question in place of a user.
		const FScopedMessageDialogScript Dialogs({Case.Answer});
		const FScopedWindowCleanup Cleanup(BackupTitle);
		FVandelPanelWindowUnderTest Main(ChunkId);
		TestTrue(What + TEXT(": backup clicked"), Main.Window.Click(TEXT("备份资产")));
		const TSharedPtr<SWindow> Backup = FSlateTestDriver::FindWindow(BackupTitle);
		const bool bStarted =
			Case.bBackup ? StartHeldBackup(*this, World, ChunkId) : StartHeldPakUpload(*this, World, ChunkId);
		if (!Backup.IsValid() || !bStarted)
		{
			// One of the two may have succeeded: a transfer can be running although the window is
			// missing, so it is cancelled before leaving.
			FVandelUploader::CancelAllTransfers();
			return false;
		}

		FSlateTestDriver::CloseWindow(Backup.ToSharedRef());
		Main.Window.Driver.Tick();
		const TArray<FShownMessageDialog> Shown = FMessageDialogScript::GetShown();
		// The count is checked first, so Shown[0] is not read from an empty list.
		TestTrue(What + TEXT(": asked once"),
			Shown.Num() == 1 && Shown[0].Message.ToString() == BusyQuestion && Shown[0].Type == EAppMsgType::YesNo);
		const bool bYes = Case.Answer == EAppReturnType::Yes;
		// Closing and ending go together. With Yes both sides are true; with No the window must
		// still be open and the transfer still running, so both are false.
		TestEqual(What + TEXT(": window closed"), !FSlateTestDriver::IsOpen(Backup.ToSharedRef()), bYes);
		// Both kinds are asked about, so one check serves a held backup as well as a held pak
		// upload.
		TestEqual(What + TEXT(": transfer ended"), !FVandelUploader::IsBackupBusy() && !FVandelUploader::IsUploading(),
			bYes);
		// After No the window must still count as the open one: another click reuses it instead of
		// adding a second.
		if (!bYes)
		{
			TestTrue(What + TEXT(": backup clicked while it stays"), Main.Window.Click(TEXT("备份资产")));
			TestEqual(What + TEXT(": still the one window"), CountOpenWindows(BackupTitle), 1);
		}
		// After No the transfer is still held, so it is ended here before this case's windows and
		// server are destroyed.
		FVandelUploader::CancelAllTransfers();
	}
	return true;
}

#endif
