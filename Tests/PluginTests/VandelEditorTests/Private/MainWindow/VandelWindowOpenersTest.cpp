#include "MainWindow/SVandelWindow.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "Framework/Application/SlateApplication.h"
#include "Misc/AutomationTest.h"
#include "Misc/MessageDialogScript.h"
#include "VandelMainWindowTestFixture.h"
#include "VandelTestWorld.h"
#include "VandelUploader.h"
#include "Widgets/SWindow.h"

namespace
{
	constexpr EAutomationTestFlags OpenerTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	const FString ChunkId(TEXT("4001"));
	const FString BackupTitle(TEXT("备份资产 - Chunk 4001"));
	const FString BusyQuestion(TEXT("有任务正在进行中，确定关闭并中止吗？"));

	/** Destroys the window of that title when it is still open at the end of a test. */
	class FScopedWindowCleanup
	{
	public:
		explicit FScopedWindowCleanup(const FString& InTitle) : Title(InTitle) {}
		~FScopedWindowCleanup()
		{
			if (const TSharedPtr<SWindow> Window = FSlateTestDriver::FindWindow(Title))
			{
				FSlateApplication::Get().DestroyWindowImmediately(Window.ToSharedRef());
			}
		}

	private:
		FString Title;
	};

	/** A main window showing its panel with the remembered chunk selected. */
	class FPanelWindow
	{
	public:
		explicit FPanelWindow(const FString& SelectedChunk) : Remembered(SelectedChunk)
		{
			Window.GetContent()->SwitchToPanel();
		}

		FVandelRememberedChunk Remembered;
		FVandelMainWindowUnderTest Window;
	};
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelBackupOpenerTest, "VandelEditor.Openers.BackupWindowOpensOnceForAllMainWindows",
	OpenerTestFlags)

bool FVandelBackupOpenerTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server)
	{
		return false;
	}
	const FScopedMessageDialogScript Dialogs;
	const FScopedWindowCleanup Cleanup(BackupTitle);
	{
		const FPanelWindow NoChunk(TEXT(""));
		TestFalse(TEXT("no chunk: the backup button is disabled"), NoChunk.Window.CanUse(TEXT("备份资产")));
	}
	TSharedPtr<SWindow> Backup;
	{
		const FPanelWindow Main(ChunkId);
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
		TestEqual(TEXT("one backup window"), CountOpenWindows(BackupTitle), 1);
		TestEqual(TEXT("brought forward"), Backup->GetBringToFrontCount(), 1);
		TestEqual(TEXT("flashed"), Backup->GetFlashCount(), 1);
	}
	// The main window is gone; the backup window stays, and the next main window finds it, whatever it selected.
	TestTrue(TEXT("open after the main window closed"), FSlateTestDriver::IsOpen(Backup.ToSharedRef()));
	{
		const FPanelWindow Other(TEXT("4002"));
		TestTrue(TEXT("backup clicked from another main window"), Other.Window.Click(TEXT("备份资产")));
		TestEqual(TEXT("no window for the other chunk"), CountOpenWindows(TEXT("备份资产 - Chunk 4002")), 0);
		TestEqual(TEXT("flashed again"), Backup->GetFlashCount(), 2);
	}

	// Closed by the user while nothing runs: no question.
	FSlateTestDriver::CloseWindow(Backup.ToSharedRef());
	FSlateTestDriver Driver;
	Driver.Tick();
	TestFalse(TEXT("closed"), FSlateTestDriver::IsOpen(Backup.ToSharedRef()));
	TestEqual(TEXT("no question"), FMessageDialogScript::GetShown().Num(), 0);
	const FPanelWindow Again(ChunkId);
	TestTrue(TEXT("backup clicked after it closed"), Again.Window.Click(TEXT("备份资产")));
	const TSharedPtr<SWindow> New = FSlateTestDriver::FindWindow(BackupTitle);
	TestTrue(TEXT("a new window"), New.IsValid() && New != Backup && New->GetFlashCount() == 0);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelBackupCloseGuardTest,
	"VandelEditor.Openers.BackupWindowAsksBeforeEndingATransfer", OpenerTestFlags)

bool FVandelBackupCloseGuardTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* Name;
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
		FVandelServerWorld World(*this);
		if (!World.Server)
		{
			return false;
		}
		const FScopedMessageDialogScript Dialogs({Case.Answer});
		const FScopedWindowCleanup Cleanup(BackupTitle);
		FPanelWindow Main(ChunkId);
		TestTrue(What + TEXT(": backup clicked"), Main.Window.Click(TEXT("备份资产")));
		const TSharedPtr<SWindow> Backup = FSlateTestDriver::FindWindow(BackupTitle);
		const bool bStarted =
			Case.bBackup ? StartHeldBackup(*this, World, ChunkId) : StartHeldPakUpload(*this, World, ChunkId);
		if (!Backup.IsValid() || !bStarted)
		{
			FVandelUploader::CancelAllTransfers();
			return false;
		}

		FSlateTestDriver::CloseWindow(Backup.ToSharedRef());
		Main.Window.Driver.Tick();
		const TArray<FShownMessageDialog> Shown = FMessageDialogScript::GetShown();
		TestTrue(What + TEXT(": asked once"),
			Shown.Num() == 1 && Shown[0].Message.ToString() == BusyQuestion && Shown[0].Type == EAppMsgType::YesNo);
		const bool bYes = Case.Answer == EAppReturnType::Yes;
		TestEqual(What + TEXT(": window closed"), !FSlateTestDriver::IsOpen(Backup.ToSharedRef()), bYes);
		TestEqual(What + TEXT(": transfer ended"), !FVandelUploader::IsBackupBusy() && !FVandelUploader::IsUploading(),
			bYes);
		if (!bYes)
		{
			TestTrue(What + TEXT(": backup clicked while it stays"), Main.Window.Click(TEXT("备份资产")));
			TestEqual(What + TEXT(": still the one window"), CountOpenWindows(BackupTitle), 1);
		}
		FVandelUploader::CancelAllTransfers();
	}
	return true;
}

#endif
