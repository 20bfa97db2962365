/*
 * Takes the main window's upload and download through the file-selection window: what it lists,
 * how the filter, ticks and header box choose files, and what each answer does to the files on
 * both sides. The tests write local and server files first, because the comparison starts with the
 * click on 上传资产 or 下载资产. They then read the window, answer it, and wait for the result text or the
 * end of the transfer before looking at the files. A dialog answer must be queued before the click
 * that asks the question. The uploader is reached through static calls, so one transfer's state is
 * visible to whatever runs next.
 */
#if WITH_DEV_AUTOMATION_TESTS

#include "HAL/FileManager.h"
#include "MainWindow/SVandelWindow.h"
#include "MainWindow/VandelMainWindowTestFixture.h"
#include "Misc/AutomationTest.h"
#include "Misc/MessageDialogScript.h"
#include "Sync/VandelSyncTestFixture.h"
#include "Testing/ContentBrowserRecorder.h"
#include "VandelTestTransfers.h"
#include "VandelUploader.h"
#include "Widgets/SWindow.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
	constexpr EAutomationTestFlags SyncSelectionTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	using namespace VandelSyncTest;

	/** Three files to upload (new, newer and two folders down) and one file that only the server has. */
	void PrepareUpload(const FVandelSyncWorld& Sync)
	{
		// Newer shows as 2024/3/6-07:09 and Older as 2024/3/5-07:09 in the rows. The body is
		// listed because the local copy is newer; the other two have no server copy at all.
		WriteChunkFile(Chunk, TEXT("DataTable.uasset"), TEXT("table"), Newer);
		WriteChunkFile(Chunk, TEXT("Mesh/Body.uasset"), TEXT("body v2"), Newer);
		WriteChunkFile(Chunk, TEXT("Textures/Skin/T.uasset"), TEXT("skin"), Newer);
		Sync.PutServerFile(Chunk, TEXT("Mesh/Body.uasset"), TEXT("body v1"), Older);
		// Not listed as a row, since there is nothing local to upload. It shows whether an answer
		// deletes extras: a confirm keeps it, a full sync removes it.
		Sync.PutServerFile(Chunk, TEXT("Only/Server.uasset"), TEXT("extra"), Older);
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSyncUploadWindowTest, "VandelEditor.Sync.UploadWindowShowsTheComparison",
	SyncSelectionTestFlags)

bool FVandelSyncUploadWindowTest::RunTest(const FString& Parameters)
{
	FVandelSyncWorld Sync(*this);
	if (!Sync.bReady)
	{
		return false;
	}
	FScopedMessageDialogScript Dialogs;
	PrepareUpload(Sync);
	const FVandelSyncMainWindow Main;
	// Clicked directly instead of through StartSync, so that the comparing text can be read before
	// the selection window opens.
	TestTrue(TEXT("upload clicked"), Main.Window.Click(TEXT("上传资产")));
	TestTrue(TEXT("comparing"),
		FSlateTestDriver::FindWithText<STextBlock>(Main.Window.GetWindow(), TEXT("正在比对文件...")).IsValid());
	const TSharedPtr<FVandelSelectionUnderTest> Selection = FVandelSelectionUnderTest::WaitForWindow();
	if (!TestTrue(TEXT("the selection window opened"), Selection.IsValid()))
	{
		return false;
	}
	TestEqual(TEXT("title"), Selection->ReadTitle(), FString(TEXT("上传 - Chunk 4001 · 比对完成, 3 个待上传")));
	// An upload reads local before server, as its arrow does, and its header says so.
	TestEqual(TEXT("header"), Selection->ReadHeader(), FString(TEXT("资产名|分类|本地文件时间|  |服务器时间")));
	// The category is the first folder and the name keeps the rest of the path:
	// Textures/Skin/T.uasset becomes "Skin/T.uasset" under "Textures". A dash stands for a file
	// that the destination does not have.
	TestEqual(TEXT("rows: source time, then destination time"), Selection->ReadRows(),
		TArray<FString>{TEXT("DataTable.uasset  ★ 表格|根目录|2024/3/6-07:09|→|—"),
			TEXT("Body.uasset|Mesh|2024/3/6-07:09|→|2024/3/5-07:09"),
			TEXT("Skin/T.uasset|Textures|2024/3/6-07:09|→|—")});
	// One option for everything, then one for each category in the order of the rows.
	TestEqual(TEXT("filter options"), Selection->ListFilterOptions(),
		TArray<FString>{TEXT("全部"), TEXT("根目录"), TEXT("Mesh"), TEXT("Textures")});
	TestEqual(TEXT("full sync offered"), Selection->Describe(TEXT("完全同步")), FString(TEXT("on")));
	// An upload can only offer the full sync; the button for deleting local extras belongs to the
	// download.
	TestEqual(TEXT("no full overwrite"), Selection->Describe(TEXT("完全覆盖")), FString(TEXT("missing")));

	// Row 0 is the DataTable in the order checked above, and row 1, used further down, is the mesh
	// body.
	const TSharedPtr<SWidget> DataTableName = Selection->FindRowName(0);
	if (TestTrue(TEXT("name buttons"), DataTableName.IsValid()))
	{
		TestEqual(TEXT("the DataTable in gold"),
			FSlateTestDriver::ReadColor(
				FSlateTestDriver::FindByType<STextBlock>(DataTableName.ToSharedRef()).ToSharedRef())
				.GetSpecifiedColor(),
			FLinearColor(1.0f, 0.82f, 0.25f, 1.0f));
	}
	const TSharedPtr<SWidget> BodyName = Selection->FindRowName(1);
	if (TestTrue(TEXT("the mesh's name button"), BodyName.IsValid()))
	{
		// The label is looked up once and its colour read again after each pointer move, so both
		// readings come from the same widget.
		const TSharedRef<SWidget> Label =
			FSlateTestDriver::FindByType<STextBlock>(BodyName.ToSharedRef()).ToSharedRef();
		TestEqual(TEXT("tool tip"), BodyName->GetToolTipText().ToString(),
			FString(TEXT("/Game/MetaHumans/4001/Mesh/Body.uasset")));
		FSlateTestDriver::Hover(BodyName.ToSharedRef());
		TestEqual(TEXT("white under the pointer"), FSlateTestDriver::ReadColor(Label).GetSpecifiedColor(),
			FLinearColor::White);
		FSlateTestDriver::Unhover(BodyName.ToSharedRef());
		TestEqual(TEXT("blue otherwise"), FSlateTestDriver::ReadColor(Label).GetSpecifiedColor(),
			FLinearColor(0.75f, 0.85f, 1.0f, 1.0f));

		// Drops earlier records, so the counts of 0 and then 1 belong to this click alone.
		FContentBrowserRecorder::Reset();
		TestTrue(TEXT("name clicked"), FSlateTestDriver::Click(BodyName.ToSharedRef()));
		TestEqual(TEXT("the browser waits for the next tick"), FContentBrowserRecorder::GetFolderSyncs().Num(), 0);
		FSlateTestDriver().Tick();
		const TArray<FRecordedFolderSync> Syncs = FContentBrowserRecorder::GetFolderSyncs();
		// The browser is sent to the folder that holds the file, /Game/MetaHumans/4001/Mesh, and
		// not to the asset.
		TestTrue(TEXT("the file's folder shown"),
			Syncs.Num() == 1 && Syncs[0].Folders == TArray<FString>{TEXT("/Game/MetaHumans/4001/Mesh")}
				&& Syncs[0].bFocusContentBrowser && !Syncs[0].bAllowLockedBrowsers && !Syncs[0].bNewSpawnBrowser);
	}

	TestTrue(TEXT("confirmed"), Selection->Click(TEXT("确定")));
	TestTrue(TEXT("the window closes on the next tick, not in the click"), Selection->IsOpen());
	FSlateTestDriver().Tick();
	TestFalse(TEXT("closed"), Selection->IsOpen());
	// The main window reports the result, as the selection window is already closed by then.
	TestTrue(TEXT("uploaded"), WaitForShown(Main.Window.GetWindow(), TEXT("Chunk 4001: 上传完成 3 个, 跳过 0 个 ✅")));
	TestEqual(TEXT("on the server, its extra file kept"), Sync.ListServerFiles(Chunk),
		TArray<FString>{TEXT("DataTable.uasset"), TEXT("Mesh/Body.uasset"), TEXT("Only/Server.uasset"),
			TEXT("Textures/Skin/T.uasset")});
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSyncAnswersTest, "VandelEditor.Sync.EachAnswerReachesTheUploader",
	SyncSelectionTestFlags)

bool FVandelSyncAnswersTest::RunTest(const FString& Parameters)
{
	// The ways in which a waiting window can be answered or lost. The switch in the loop carries
	// out each one, so a new value needs a branch there and a row in Cases.
	enum class EAnswer
	{
		Confirm,
		FullYes,
		FullNoThenClose,
		Cancel,
		TitleBarClose,
		PanelClosed,
	};
	struct FCase
	{
		const TCHAR* What;
		EAnswer Answer;
		/** Empty when the transfer is cancelled without any result. */
		const TCHAR* Result;
		// Compared in order with what ListServerFiles returns, so the names must be given in its
		// order.
		TArray<FString> ServerFiles;
	};
	// What PrepareUpload puts on the server, and so what must be listed after an answer that ends
	// the job without a transfer.
	const TArray<FString> Untouched = {TEXT("Mesh/Body.uasset"), TEXT("Only/Server.uasset")};
	const TArray<FCase> Cases = {
		{TEXT("confirm"), EAnswer::Confirm, TEXT("Chunk 4001: 上传完成 3 个, 跳过 0 个 ✅"),
			{TEXT("DataTable.uasset"), TEXT("Mesh/Body.uasset"), TEXT("Only/Server.uasset"),
				TEXT("Textures/Skin/T.uasset")}},
		{TEXT("full sync, yes"), EAnswer::FullYes, TEXT("Chunk 4001: 上传完成 3 个, 删除 1 个, 跳过 0 个 ✅"),
			{TEXT("DataTable.uasset"), TEXT("Mesh/Body.uasset"), TEXT("Textures/Skin/T.uasset")}},
		{TEXT("full sync, no, then closed"), EAnswer::FullNoThenClose, TEXT(""), Untouched},
		{TEXT("cancel"), EAnswer::Cancel, TEXT(""), Untouched},
		{TEXT("title-bar close"), EAnswer::TitleBarClose, TEXT(""), Untouched},
		{TEXT("panel closed"), EAnswer::PanelClosed, TEXT(""), Untouched},
	};
	const TCHAR* const FullSyncQuestion =
		TEXT("完全同步将上传全部变更文件，并删除服务器上本地没有的多余文件。\n\n确定继续？");
	for (const FCase& Case : Cases)
	{
		// A new world for each case, so that what one answer uploads or deletes does not count in
		// the next.
		FVandelSyncWorld Sync(*this);
		if (!Sync.bReady)
		{
			return false;
		}
		FScopedMessageDialogScript Dialogs;
		PrepareUpload(Sync);
		// Held by pointer so that the PanelClosed case can destroy the main window while the test
		// still holds the selection window.
		TUniquePtr<FVandelSyncMainWindow> Main = MakeUnique<FVandelSyncMainWindow>();
		const TSharedPtr<FVandelSelectionUnderTest> Selection = Main->StartSync(*this, TEXT("上传资产"));
		if (!Selection.IsValid())
		{
			return false;
		}
		switch (Case.Answer)
		{
		case EAnswer::Confirm:
			TestTrue(FString::Printf(TEXT("%s: clicked"), Case.What), Selection->Click(TEXT("确定")));
			break;
		case EAnswer::FullYes:
			// Must come before the click, which brings up the question and needs its answer at
			// once.
			FMessageDialogScript::AddAnswer(EAppReturnType::Yes);
			// The full sync takes every file, whatever the boxes show.
			Selection->SetTick(0, false);
			TestTrue(FString::Printf(TEXT("%s: clicked"), Case.What), Selection->Click(TEXT("完全同步")));
			break;
		case EAnswer::FullNoThenClose:
			FMessageDialogScript::AddAnswer(EAppReturnType::No);
			TestTrue(FString::Printf(TEXT("%s: clicked"), Case.What), Selection->Click(TEXT("完全同步")));
			// Had the No been taken as an answer, the window would close on this tick. It has to
			// stay open, with the uploader still waiting.
			Main->Window.Driver.Tick();
			TestTrue(FString::Printf(TEXT("%s: still open and waiting"), Case.What),
				Selection->IsOpen() && FVandelUploader::IsAwaitingSelection());
			Selection->CloseFromTitleBar();
			break;
		case EAnswer::Cancel:
			TestTrue(FString::Printf(TEXT("%s: clicked"), Case.What), Selection->Click(TEXT("取消")));
			break;
		case EAnswer::TitleBarClose:
			Selection->CloseFromTitleBar();
			break;
		case EAnswer::PanelClosed:
			// Destroying the main window has to cancel the waiting transfer and take the selection
			// window with it.
			Main.Reset();
			break;
		}
		if (Case.Answer == EAnswer::FullYes || Case.Answer == EAnswer::FullNoThenClose)
		{
			// Only the two full sync cases ask anything. The script is new for each case, so
			// exactly one dialog is expected.
			const TArray<FShownMessageDialog> Shown = FMessageDialogScript::GetShown();
			TestTrue(FString::Printf(TEXT("%s: asked"), Case.What),
				Shown.Num() == 1 && Shown[0].Type == EAppMsgType::YesNo
					&& Shown[0].Message.ToString() == FullSyncQuestion && Shown[0].Title.IsEmpty());
		}
		// An answered window closes on the next tick, so one is needed before looking.
		FSlateTestDriver().Tick();
		TestFalse(FString::Printf(TEXT("%s: window closed"), Case.What), Selection->IsOpen());
		// PanelClosed must keep an empty Result, because Main is null by now and this branch uses
		// it.
		if (*Case.Result)
		{
			TestTrue(FString::Printf(TEXT("%s: result shown"), Case.What),
				WaitForShown(Main->Window.GetWindow(), Case.Result));
		}
		else
		{
			TestFalse(FString::Printf(TEXT("%s: the transfer ended"), Case.What),
				FVandelUploader::IsUploading() || FVandelUploader::IsAwaitingSelection());
		}
		// Read after the result was shown or the transfer was seen to have ended, so the listing
		// is final. For the full sync, DataTable.uasset must be there although its box was
		// cleared.
		TestEqual(FString::Printf(TEXT("%s: server files"), Case.What), Sync.ListServerFiles(Chunk), Case.ServerFiles);
		if (Case.Answer != EAnswer::Cancel)
		{
			continue;
		}
		// The cancel was the only one: a sync started right after it is not cancelled by the window's close.
		TestTrue(TEXT("cancel: a new sync started"), Main->Window.Click(TEXT("上传资产")));
		const TSharedPtr<FVandelSelectionUnderTest> Next = FVandelSelectionUnderTest::WaitForWindow();
		TestTrue(TEXT("cancel: the new sync asks"), Next.IsValid() && FVandelUploader::IsAwaitingSelection());
		// The answered window must be gone by the time the new sync asks; otherwise two would be
		// counted.
		TestEqual(TEXT("cancel: one window"), FVandelSelectionUnderTest::CountOpenWindows(), 1);
		if (Next.IsValid())
		{
			// Ends the new sync, so that no transfer is left waiting when the next case starts.
			Next->Click(TEXT("取消"));
		}
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSyncFilterTest, "VandelEditor.Sync.FilterAndSelectAllDecideTheFiles",
	SyncSelectionTestFlags)

bool FVandelSyncFilterTest::RunTest(const FString& Parameters)
{
	FVandelSyncWorld Sync(*this);
	if (!Sync.bReady)
	{
		return false;
	}
	FScopedMessageDialogScript Dialogs;
	// Mesh and mesh differ only in case and must end up as one category holding both A and B.
	for (const TCHAR* Path :
		{TEXT("DataTable.uasset"), TEXT("Mesh/A.uasset"), TEXT("mesh/B.uasset"), TEXT("Textures/T.uasset")})
	{
		WriteChunkFile(Chunk, Path, Path, Newer);
	}
	const FVandelSyncMainWindow Main;
	const TSharedPtr<FVandelSelectionUnderTest> Selection = Main.StartSync(*this, TEXT("上传资产"));
	if (!Selection.IsValid())
	{
		return false;
	}
	/** Each file's name, whether it is ticked and shown, by name. */
	const auto ReadChecklist = [&Selection]()
	{
		// Rows and ticks are matched by index, so both are read here together, with nothing in
		// between that could change the list.
		const TArray<FString> Rows = Selection->ReadRows();
		const TArray<bool> Ticks = Selection->ReadTicks();
		TArray<FString> Lines;
		for (int32 Index = 0; Index < Rows.Num(); ++Index)
		{
			FString Name;
			// Cuts at the first bar and keeps the name cell. A ticked row "A.uasset|Mesh|..."
			// becomes "A.uasset +", and one that the filter hides gets " hidden" after its sign.
			Rows[Index].Split(TEXT("|"), &Name, nullptr);
			Lines.Add(FString::Printf(TEXT("%s %s%s"), *Name, Ticks[Index] ? TEXT("+") : TEXT("-"),
				Rows[Index].EndsWith(TEXT(" (hidden)")) ? TEXT(" hidden") : TEXT("")));
		}
		// Sorted, so the expected texts do not depend on the order in which the window lists its
		// rows.
		return FString::Join(SortedWithoutCase(Lines), TEXT(", "));
	};
	const auto FindRow = [&Selection](const FString& Name)
	{
		// The bar after the name makes it match the whole cell. "DataTable.uasset" would therefore
		// find nothing, as that cell goes on with "  ★ 表格", and the result would be INDEX_NONE.
		return Selection->ReadRows().IndexOfByPredicate(
			[&Name](const FString& Row) { return Row.StartsWith(Name + TEXT("|"), ESearchCase::CaseSensitive); });
	};
	TestEqual(TEXT("categories without case"), Selection->ListFilterOptions(),
		TArray<FString>{TEXT("全部"), TEXT("根目录"), TEXT("Mesh"), TEXT("Textures")});
	TestEqual(TEXT("all ticked"), ReadChecklist(),
		FString(TEXT("A.uasset +, B.uasset +, DataTable.uasset  ★ 表格 +, T.uasset +")));
	TestEqual(TEXT("header checked"), Selection->ReadSelectAll(), ECheckBoxState::Checked);

	Selection->SetTick(FindRow(TEXT("T.uasset")), false);
	TestEqual(TEXT("header undetermined"), Selection->ReadSelectAll(), ECheckBoxState::Undetermined);
	// From the mixed state a click ticks everything; the next click, from the checked state,
	// clears everything.
	TestTrue(TEXT("header clicked"), Selection->ClickSelectAll());
	TestEqual(TEXT("all ticked again"), ReadChecklist(),
		FString(TEXT("A.uasset +, B.uasset +, DataTable.uasset  ★ 表格 +, T.uasset +")));
	TestTrue(TEXT("header clicked again"), Selection->ClickSelectAll());
	TestEqual(TEXT("all cleared"), ReadChecklist(),
		FString(TEXT("A.uasset -, B.uasset -, DataTable.uasset  ★ 表格 -, T.uasset -")));
	TestEqual(TEXT("header unchecked"), Selection->ReadSelectAll(), ECheckBoxState::Unchecked);

	// Chosen while nothing is ticked, which shows that picking a category sets the ticks anew: its
	// own rows on, the hidden ones off.
	TestTrue(TEXT("Mesh chosen"), Selection->PickFilter(TEXT("Mesh")));
	TestEqual(TEXT("exactly the Mesh rows shown and ticked"), ReadChecklist(),
		FString(TEXT("A.uasset +, B.uasset +, DataTable.uasset  ★ 表格 - hidden, T.uasset - hidden")));
	// Two shown rows are ticked and two hidden ones are not. If only shown rows counted, the box
	// would be checked.
	TestEqual(TEXT("hidden rows count in the header"), Selection->ReadSelectAll(), ECheckBoxState::Undetermined);

	TestTrue(TEXT("all chosen"), Selection->PickFilter(TEXT("全部")));
	TestEqual(TEXT("every row shown and ticked again"), ReadChecklist(),
		FString(TEXT("A.uasset +, B.uasset +, DataTable.uasset  ★ 表格 +, T.uasset +")));

	TestTrue(TEXT("Mesh chosen again"), Selection->PickFilter(TEXT("Mesh")));
	// With Mesh chosen only A and B are ticked, so taking B out leaves one file to upload. The
	// hidden rows must not go along.
	Selection->SetTick(FindRow(TEXT("B.uasset")), false);
	TestTrue(TEXT("confirmed"), Selection->Click(TEXT("确定")));
	TestTrue(TEXT("uploaded"), WaitForShown(Main.Window.GetWindow(), TEXT("Chunk 4001: 上传完成 1 个, 跳过 0 个 ✅")));
	TestEqual(TEXT("only the ticked shown file went up"), Sync.ListServerFiles(Chunk),
		TArray<FString>{TEXT("Mesh/A.uasset")});
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSyncDownloadWindowTest, "VandelEditor.Sync.DownloadAndFullOverwrite",
	SyncSelectionTestFlags)

bool FVandelSyncDownloadWindowTest::RunTest(const FString& Parameters)
{
	FVandelSyncWorld Sync(*this);
	if (!Sync.bReady)
	{
		return false;
	}
	// The Yes is for the full overwrite's question, the only dialog this test expects.
	FScopedMessageDialogScript Dialogs({EAppReturnType::Yes});
	WriteChunkFile(Chunk, TEXT("Mesh/Body.uasset"), TEXT("body v1"), Older);
	// The returned path is kept, to look for the file on disk after the overwrite.
	const FString Extra = WriteChunkFile(Chunk, TEXT("Extra.uasset"), TEXT("local only"), Older);
	Sync.PutServerFile(Chunk, TEXT("Mesh/Body.uasset"), TEXT("body v2"), Newer);
	Sync.PutServerFile(Chunk, TEXT("Textures/New.uasset"), TEXT("new"), Newer);
	const FVandelSyncMainWindow Main;
	const TSharedPtr<FVandelSelectionUnderTest> Selection = Main.StartSync(*this, TEXT("下载资产"));
	if (!Selection.IsValid())
	{
		return false;
	}
	// Two files: the newer body and the new texture. The local extra is not counted or listed,
	// though the full overwrite will delete it.
	TestEqual(TEXT("title"), Selection->ReadTitle(), FString(TEXT("下载 - Chunk 4001 · 比对完成, 2 个待下载")));
	// The time columns swap places against an upload, so that the arrow still points from source
	// to destination.
	TestEqual(TEXT("header"), Selection->ReadHeader(), FString(TEXT("资产名|分类|服务器时间|  |本地文件时间")));
	TestEqual(TEXT("rows: server time, then local time"), Selection->ReadRows(),
		TArray<FString>{TEXT("Body.uasset|Mesh|2024/3/6-07:09|→|2024/3/5-07:09"),
			TEXT("New.uasset|Textures|2024/3/6-07:09|→|—")});
	TestEqual(TEXT("full overwrite offered"), Selection->Describe(TEXT("完全覆盖")), FString(TEXT("on")));
	TestTrue(TEXT("full overwrite"), Selection->Click(TEXT("完全覆盖")));
	// Can be read right after the click, since the question is asked and answered within it.
	const TArray<FShownMessageDialog> Shown = FMessageDialogScript::GetShown();
	TestTrue(TEXT("asked first"),
		Shown.Num() == 1
			&& Shown[0].Message.ToString()
				== TEXT("完全覆盖将下载全部变更文件，并删除本地不在服务器上的多余资产。\n\n确定继续？"));
	// Waits for the uploader itself to finish, so the files are on disk, and the extra is gone,
	// before they are checked.
	TestTrue(TEXT("downloaded"), PumpUntil([]() { return !FVandelUploader::IsUploading(); }));
	TestEqual(TEXT("newer body"), ReadFileText(GetChunkFilePath(Chunk, TEXT("Mesh/Body.uasset"))).Get(FString()),
		FString(TEXT("body v2")));
	TestTrue(TEXT("new file"), ReadFileText(GetChunkFilePath(Chunk, TEXT("Textures/New.uasset"))).IsSet());
	TestFalse(TEXT("the local extra removed"), IFileManager::Get().FileExists(*Extra));
	return true;
}

#endif
