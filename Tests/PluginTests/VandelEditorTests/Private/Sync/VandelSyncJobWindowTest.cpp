// A file-selection window answers its own job only: it goes when its job is cancelled elsewhere, a second request
// never takes it over, and its full sync removes only what its own job found.
#if WITH_DEV_AUTOMATION_TESTS

#include "HAL/FileManager.h"
#include "Misc/AutomationTest.h"
#include "Misc/MessageDialogScript.h"
#include "Sync/VandelSyncTestFixture.h"
#include "VandelTestTransfers.h"
#include "VandelUploader.h"
#include "Widgets/SWindow.h"

namespace
{
	constexpr EAutomationTestFlags JobWindowTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	using namespace VandelSyncTest;

	// FindWindow looks the backup window up by this title, which names the fixture's Chunk, shown
	// as 4001 in the titles.
	const FString BackupTitle(TEXT("备份资产 - Chunk 4001"));

	/** The titles of the open selection windows. */
	TArray<FString> ListSelectionTitles()
	{
		TArray<FString> Titles;
		for (const TSharedRef<SWindow>& Window : FSlateTestDriver::GetOpenWindows())
		{
			const FString Title = Window->GetTitle().ToString();
			// A selection title carries this text between what is transferred and the file count,
			// as in "下载 - Chunk 4001 · 比对完成, 1 个待下载". Windows titled otherwise, such as the one
			// with BackupTitle, are left out.
			if (Title.Contains(TEXT(" · 比对完成, "), ESearchCase::CaseSensitive))
			{
				Titles.Add(Title);
			}
		}
		return Titles;
	}

	/**
	 * The main window with an upload whose selection window waits for its answer. The upload's file is, for a
	 * download, a local extra, and the file that only the server has is one a download would fetch.
	 */
	struct FWaitingUpload
	{
		// When the world is not ready, or StartSync finds no window, Upload stays invalid, so a
		// test has to check only Upload before it uses anything else here.
		explicit FWaitingUpload(FAutomationTestBase& Test) : Sync(Test)
		{
			if (!Sync.bReady)
			{
				return;
			}
			// One file on either side gives one pending item in either direction: the local body
			// for an upload, Only/Server.uasset for a download. The counts of 1 in the titles and
			// buttons below come from here.
			WriteChunkFile(Chunk, TEXT("Mesh/Body.uasset"), TEXT("my new body"), Newer);
			Sync.PutServerFile(Chunk, TEXT("Only/Server.uasset"), TEXT("extra"), Older);
			Main = MakeUnique<FVandelSyncMainWindow>();
			Upload = Main->StartSync(Test, TEXT("上传资产"));
		}

		// Members are destroyed in reverse order, so the windows go while the dialog script and
		// the world they work with still exist. Keep Sync first and Upload last.
		FVandelSyncWorld Sync;
		FScopedMessageDialogScript Dialogs;
		TUniquePtr<FVandelSyncMainWindow> Main;
		TSharedPtr<FVandelSelectionUnderTest> Upload;
	};

	/** The chunk file's text, "<missing>" when it is gone. */
	FString ReadChunkText(const FString& RelativePath)
	{
		// The placeholder lets one text comparison tell a deleted or never fetched file from one
		// with the wrong content.
		return ReadFileText(GetChunkFilePath(Chunk, RelativePath)).Get(TEXT("<missing>"));
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSyncCancelledJobWindowTest,
	"VandelEditor.Sync.SelectionWindowClosesWithItsCancelledJob", JobWindowTestFlags)

bool FVandelSyncCancelledJobWindowTest::RunTest(const FString& Parameters)
{
	const FWaitingUpload Waiting(*this);
	if (!Waiting.Upload.IsValid())
	{
		return false;
	}

	// The backup is opened while the upload still waits, because closing the backup window is what
	// cancels the upload from elsewhere.
	TestTrue(TEXT("backup clicked"), Waiting.Main->Window.Click(TEXT("备份资产")));
	const TSharedPtr<SWindow> Backup = FSlateTestDriver::FindWindow(BackupTitle);
	if (!TestTrue(TEXT("the backup window opened"), Backup.IsValid()))
	{
		return false;
	}
	// The answer has to be queued before the close, as the question comes up while the window is
	// being closed.
	FMessageDialogScript::AddAnswer(EAppReturnType::Yes);
	FSlateTestDriver::CloseWindow(Backup.ToSharedRef());
	// The pump runs first, so IsUploading is read only once the backup window is gone.
	TestTrue(TEXT("the backup window closed, ending every transfer"),
		PumpUntil([&Backup]() { return !FSlateTestDriver::IsOpen(Backup.ToSharedRef()); })
			&& !FVandelUploader::IsUploading());
	// Nothing clicked the upload's own window; it has to notice the cancelled job by itself, which
	// may take some ticks.
	TestTrue(TEXT("the cancelled upload's window closed with it"),
		PumpUntil([&Waiting]() { return !Waiting.Upload->IsOpen(); }));

	TestTrue(TEXT("download clicked"), Waiting.Main->Window.Click(TEXT("下载资产")));
	TestTrue(TEXT("the download asks"), PumpUntil([]() { return FVandelUploader::IsAwaitingSelection(); }));
	// Comparing the whole list proves two things at once: the upload's window is gone from it, and
	// the one that is open belongs to the download.
	TestEqual(TEXT("one selection window, the download's own"), ListSelectionTitles(),
		TArray<FString>{TEXT("下载 - Chunk 4001 · 比对完成, 1 个待下载")});
	// A waiting Yes means that a full sync reaching the download through the old window would not
	// be stopped at its question, so the file checks below would show the damage.
	FMessageDialogScript::AddAnswer(EAppReturnType::Yes);
	TestFalse(TEXT("the upload's full sync cannot answer the download"), Waiting.Upload->Click(TEXT("完全同步")));
	// The download's window is cancelled here so that the transfer ends without changing files.
	// The checks on both handles keep a failure above from turning into a crash.
	const TSharedPtr<FVandelSelectionUnderTest> Download = FVandelSelectionUnderTest::WaitForWindow();
	if (Download.IsValid() && Download->IsOpen())
	{
		Download->Click(TEXT("取消"));
	}
	PumpUntil([]() { return !FVandelUploader::IsUploading(); });
	// To the download this file is a local extra, just what a full overwrite would delete.
	TestEqual(TEXT("the file meant for the upload is still there"), ReadChunkText(TEXT("Mesh/Body.uasset")),
		FString(TEXT("my new body")));
	TestEqual(TEXT("nothing fetched"), ReadChunkText(TEXT("Only/Server.uasset")), FString(TEXT("<missing>")));
	TestEqual(TEXT("the server as it was"), Waiting.Sync.ListServerFiles(Chunk),
		TArray<FString>{TEXT("Only/Server.uasset")});
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSyncSecondRequestTest,
	"VandelEditor.Sync.SecondRequestLeavesTheOpenWindowItsJob", JobWindowTestFlags)

bool FVandelSyncSecondRequestTest::RunTest(const FString& Parameters)
{
	const FWaitingUpload Waiting(*this);
	if (!Waiting.Upload.IsValid())
	{
		return false;
	}
	// Read before the other requests, as the reference that the window's title must still equal
	// after each of them.
	const FString Title = Waiting.Upload->ReadTitle();
	// Each way the window lets the user ask for another transfer while the upload waits for its answer.
	struct FCase
	{
		const TCHAR* Button;
		/** Empty for a button that is disabled meanwhile. */
		const TCHAR* Refusal;
	};
	// The first two buttons are disabled while the upload runs, so their click must fail. The last
	// two can be clicked, and the panel answers with the refusal text.
	const FCase Cases[] = {
		{TEXT("下载资产"), TEXT("")},
		{TEXT("上传资产"), TEXT("")},
		{TEXT("↑ 待上传 1 个"), TEXT("已有上传任务在进行中")},
		{TEXT("↓ 待更新 1 个"), TEXT("已有上传任务在进行中")},
	};
	for (const FCase& Case : Cases)
	{
		const FString What = Case.Button;
		// The first character of an empty text is zero, so this is true only for cases that expect
		// a refusal.
		if (*Case.Refusal)
		{
			// Each refusal checks the chunk again, which hides the pending buttons until it has an answer.
			TestTrue(What + TEXT(": shown by the row's check"),
				PumpUntil([&Waiting, &Case]() { return Waiting.Main->Window.CanUse(Case.Button); }));
		}
		// The expected result differs by case: true for the two pending buttons, false for the two
		// disabled ones.
		TestEqual(What + TEXT(": clicked only when it may be"), Waiting.Main->Window.Click(Case.Button),
			*Case.Refusal != 0);
		if (*Case.Refusal)
		{
			TestEqual(What + TEXT(": refused while the upload runs"), Waiting.Main->Window.ReadPanelStatus(),
				FString(Case.Refusal));
		}
		TestEqual(What + TEXT(": the one window, still the upload's"), ListSelectionTitles(), TArray<FString>{Title});
		TestTrue(What + TEXT(": the upload still waits for it"), FVandelUploader::IsAwaitingSelection());
	}

	// After four other requests the same window must still answer the upload it was opened for.
	TestTrue(TEXT("confirmed"), Waiting.Upload->Click(TEXT("确定")));
	TestTrue(TEXT("its own job answered"),
		WaitForShown(Waiting.Main->Window.GetWindow(), TEXT("Chunk 4001: 上传完成 1 个, 跳过 0 个 ✅")));
	// A plain confirm deletes nothing, so the file that only the server has is listed beside the
	// new one.
	TestEqual(TEXT("the upload's file went up, the server's extra stayed"), Waiting.Sync.ListServerFiles(Chunk),
		TArray<FString>{TEXT("Mesh/Body.uasset"), TEXT("Only/Server.uasset")});
	TestEqual(TEXT("the local file as it was"), ReadChunkText(TEXT("Mesh/Body.uasset")), FString(TEXT("my new body")));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSyncAnsweredWindowTest,
	"VandelEditor.Sync.AnsweredWindowAnswersNothingMoreBeforeItCloses", JobWindowTestFlags)

bool FVandelSyncAnsweredWindowTest::RunTest(const FString& Parameters)
{
	const FWaitingUpload Waiting(*this);
	if (!Waiting.Upload.IsValid())
	{
		return false;
	}
	// The test pumps no tick from here to the second cancel, so the old window is still open
	// although its job has been answered and a new one has started.
	TestTrue(TEXT("cancelled"), Waiting.Upload->Click(TEXT("取消")));
	TestTrue(TEXT("a new upload clicked at once"), Waiting.Main->Window.Click(TEXT("上传资产")));
	TestTrue(TEXT("the answered window is still on screen until the next tick"), Waiting.Upload->IsOpen());
	// The result of the click is not checked; what counts is that the new upload survives it.
	Waiting.Upload->Click(TEXT("取消"));
	TestTrue(TEXT("its second cancel left the new upload running"), FVandelUploader::IsUploading());
	// The wait comes first, which gives the old window the ticks it needs to close before it is
	// looked at and the windows are counted.
	TestTrue(TEXT("the new upload asks in a window of its own"),
		PumpUntil([]() { return FVandelUploader::IsAwaitingSelection(); }) && !Waiting.Upload->IsOpen()
			&& ListSelectionTitles().Num() == 1);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSyncExtrasOnlyTest,
	"VandelEditor.Sync.FullSyncRemovesServerExtrasWithNoFileListed", JobWindowTestFlags)

bool FVandelSyncExtrasOnlyTest::RunTest(const FString& Parameters)
{
	FVandelSyncWorld Sync(*this);
	if (!Sync.bReady)
	{
		return false;
	}
	FScopedMessageDialogScript Dialogs({EAppReturnType::Yes});
	// The body has the same text and time on both sides, so it is skipped, while the two files
	// under Only have no local copy. That gives 0 to upload, 2 to delete and 1 skipped.
	WriteChunkFile(Chunk, TEXT("Mesh/Body.uasset"), TEXT("body"), Older);
	Sync.PutServerFile(Chunk, TEXT("Mesh/Body.uasset"), TEXT("body"), Older);
	Sync.PutServerFile(Chunk, TEXT("Only/A.uasset"), TEXT("a"), Older);
	Sync.PutServerFile(Chunk, TEXT("Only/B.uasset"), TEXT("b"), Older);
	const FVandelSyncMainWindow Main;
	const TSharedPtr<FVandelSelectionUnderTest> Selection = Main.StartSync(*this, TEXT("上传资产"));
	if (!Selection.IsValid())
	{
		return false;
	}
	TestEqual(TEXT("title"), Selection->ReadTitle(), FString(TEXT("上传 - Chunk 4001 · 比对完成, 0 个待上传")));
	TestEqual(TEXT("no header"), Selection->ReadHeader(), FString());
	TestTrue(TEXT("the note says what the full sync does"),
		WaitForShown(Selection->GetWindow(), TEXT("（无待上传文件，可点\"完全同步\"删除服务器多余文件）")));
	TestEqual(TEXT("full sync offered"), Selection->Describe(TEXT("完全同步")), FString(TEXT("on")));

	// The button has to work with an empty list, since the files to remove are never shown as
	// rows. The queued Yes answers its question.
	TestTrue(TEXT("full sync"), Selection->Click(TEXT("完全同步")));
	TestTrue(TEXT("the extras removed"),
		WaitForShown(Main.Window.GetWindow(), TEXT("Chunk 4001: 上传完成 0 个, 删除 2 个, 跳过 1 个 ✅")));
	TestEqual(TEXT("only the local file's copy stays"), Sync.ListServerFiles(Chunk),
		TArray<FString>{TEXT("Mesh/Body.uasset")});
	TestEqual(TEXT("asked once"), FMessageDialogScript::GetShown().Num(), 1);
	return true;
}

#endif
