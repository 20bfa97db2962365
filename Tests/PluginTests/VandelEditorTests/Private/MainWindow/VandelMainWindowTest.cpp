/*
 * Checks the main window from the user's side: which controls of the action bar work in which
 * state, how the progress lines rise and fall back, how login and logout switch the view, and what
 * the package and upload buttons set going. Where disk state matters, the chunk, its folder and
 * its pak are prepared and the controls are then read back as text. Uploads are held at the test
 * server and packaging waits for a file to appear, so a running job can be looked at without a
 * race. Those jobs are cancelled or released again by the test that started them. Widgets are
 * found by their labels, so a label changed in the window has to be changed here too.
 */
#include "MainWindow/SVandelWindow.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "HAL/FileManager.h"
#include "HAL/StandInClock.h"
#include "Misc/AutomationTest.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Panel/SVandelPanel.h"
#include "Panel/VandelPanelTestFixture.h"
#include "Tests/ChunkTools/VandelChunkTestAssets.h"
#include "VandelChunkTools.h"
#include "VandelLogin.h"
#include "VandelMainWindowTestFixture.h"
#include "VandelPackager.h"
#include "VandelTestPackaging.h"
#include "VandelTestWorld.h"
#include "VandelUploader.h"
#include "Widgets/Input/SCheckBox.h"
#include "Widgets/SWindow.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
	constexpr EAutomationTestFlags MainWindowTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	const FString ChunkId(TEXT("4001"));

	/** A control as the user meets it: usable, shown but disabled, or not shown at all. */
	FString DescribeControl(const TSharedPtr<SWidget>& Widget)
	{
		// Tested first, since the questions below need a widget. A control that is not found then
		// appears as a word in the comparison.
		if (!Widget.IsValid())
		{
			return TEXT("missing");
		}
		// The parents count as well, so a button inside a collapsed row is hidden whatever its own
		// visibility says.
		if (!Widget->IsVisibleInHierarchy())
		{
			return TEXT("hidden");
		}
		return FSlateTestDriver::CanInteract(Widget.ToSharedRef()) ? TEXT("on") : TEXT("off");
	}

	/** The packaging status area's text: the wrapping text in the package button's row. */
	TSharedPtr<SWidget> FindPackagingStatus(const FVandelMainWindowUnderTest& Window)
	{
		// Expects the package button to be in the widget tree, shown or not, and searches only the
		// row around it.
		const TSharedPtr<SWidget> Row = Window.FindButton(TEXT("打包"))->GetParentWidget();
		return FSlateTestDriver::FindFirst(Row.ToSharedRef(), [](const TSharedRef<SWidget>& Widget)
		{
			// The status is told from the button labels by its wrapping and not by its words,
			// because the words change with the state of the job.
			const STextBlock* Text = dynamic_cast<const STextBlock*>(&Widget.Get());
			return Text != nullptr && Text->GetAutoWrapText();
		});
	}

	/** The action bar's controls in a fixed order, each described by DescribeControl. */
	FString DescribeActionBar(const FVandelMainWindowUnderTest& Window)
	{
		// The order has to match the format string in ExpectedBar.
		const TCHAR* const Labels[] = {TEXT("▶ 客户端"), TEXT("源文件夹"), TEXT("下载资产"), TEXT("上传资产"),
			TEXT("迭代烘培"), TEXT("打包"), TEXT("上传pak")};
		TArray<FString> Cells;
		for (const TCHAR* Label : Labels)
		{
			// Iterate is a check box and the other controls are buttons. Trying a check box first
			// and falling back to a button lets one list of labels serve both.
			const TSharedPtr<SWidget> CheckBox = FSlateTestDriver::FindWithText<SCheckBox>(Window.GetWindow(), Label);
			Cells.Add(
				FString(Label) + TEXT("=") + DescribeControl(CheckBox.IsValid() ? CheckBox : Window.FindButton(Label)));
		}
		// The status area has no fixed label to search by, so it is added on its own and is only
		// shown or hidden, never on or off.
		Cells.Add(TEXT("status=")
			+ FString(FindPackagingStatus(Window)->IsVisibleInHierarchy() ? TEXT("shown") : TEXT("hidden")));
		return FString::Join(Cells, TEXT(" "));
	}

	// Must use the labels, order and spacing of DescribeActionBar, since the two strings are
	// compared whole. A failure then shows the state of the entire bar and not just one control.
	FString ExpectedBar(const TCHAR* Client, const TCHAR* Source, const TCHAR* Download, const TCHAR* Upload,
		const TCHAR* Iterate, const TCHAR* Package, const TCHAR* PakUpload, const TCHAR* Status)
	{
		return FString::
			Printf(TEXT("▶ 客户端=%s 源文件夹=%s 下载资产=%s 上传资产=%s 迭代烘培=%s 打包=%s 上传pak=%s status=%s"),
				Client, Source, Download, Upload, Iterate, Package, PakUpload, Status);
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelMainWindowActionBarTest, "VandelEditor.Shell.ActionBarRules",
	MainWindowTestFlags)

bool FVandelMainWindowActionBarTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server)
	{
		return false;
	}
	FVandelFakeEngine Engine(*this, World.Project);
	// The last result is kept in static state, so one left by an earlier test would show the
	// status area and hide the pak upload button.
	FVandelPackager::ClearLastResult();
	{
		// An empty id means that no chunk is selected. At the end of the block the window goes
		// first and the remembered chunk after it, so the next block starts with its own
		// selection.
		FVandelRememberedChunk NoChunk(TEXT(""));
		FVandelMainWindowUnderTest Window;
		Window.GetContent()->SwitchToPanel();
		TestEqual(TEXT("no chunk selected"), DescribeActionBar(Window),
			ExpectedBar(TEXT("on"), TEXT("off"), TEXT("off"), TEXT("off"), TEXT("off"), TEXT("off"), TEXT("off"),
				TEXT("hidden")));
		TestFalse(TEXT("a click on a disabled control is not delivered"), Window.Click(TEXT("打包")));
	}

	{
		// A chunk id from outside that climbs out of its folder names no chunk folder and no pak, whatever is on disk there.
		const FString Climbing(TEXT("../4001"));
		FVandelRememberedChunk Remembered(Climbing);
		// Folder and pak are really created, so the controls can be off only because the id is
		// refused and not because files are missing.
		IFileManager::Get().MakeDirectory(*FVandelChunkTools::ChunkDiskDir(Climbing), true);
		WritePak(Climbing);
		FVandelMainWindowUnderTest Window;
		Window.GetContent()->SwitchToPanel();
		TestEqual(TEXT("unsafe chunk id"), DescribeActionBar(Window),
			ExpectedBar(TEXT("on"), TEXT("on"), TEXT("on"), TEXT("off"), TEXT("off"), TEXT("off"), TEXT("off"),
				TEXT("hidden")));
	}

	FVandelRememberedChunk Remembered(ChunkId);
	FVandelMainWindowUnderTest Window;
	Window.GetContent()->SwitchToPanel();
	TestEqual(TEXT("chunk without a folder"), DescribeActionBar(Window),
		ExpectedBar(TEXT("on"), TEXT("on"), TEXT("on"), TEXT("off"), TEXT("off"), TEXT("off"), TEXT("off"),
			TEXT("hidden")));

	// Nothing tells the open window about the new folder. The bar has to take its state from the
	// disk, without a rebuild or a new switch to the panel.
	IFileManager::Get().MakeDirectory(*FVandelChunkTools::ChunkDiskDir(ChunkId), true);
	TestEqual(TEXT("chunk folder, no pak"), DescribeActionBar(Window),
		ExpectedBar(TEXT("on"), TEXT("on"), TEXT("on"), TEXT("on"), TEXT("on"), TEXT("on"), TEXT("off"),
			TEXT("hidden")));

	WritePak(ChunkId);
	TestEqual(TEXT("pak exists"), DescribeActionBar(Window),
		ExpectedBar(TEXT("on"), TEXT("on"), TEXT("on"), TEXT("on"), TEXT("on"), TEXT("on"), TEXT("on"),
			TEXT("hidden")));

	// Holding the upload keeps it running while the bar is read. It turns off the three transfer
	// controls and leaves iterate and package usable.
	if (StartHeldPakUpload(*this, World, ChunkId))
	{
		TestEqual(TEXT("uploading"), DescribeActionBar(Window),
			ExpectedBar(TEXT("on"), TEXT("on"), TEXT("off"), TEXT("off"), TEXT("on"), TEXT("on"), TEXT("off"),
				TEXT("hidden")));
		// Ended here so that the packaging states below are read with the transfer controls on
		// again.
		FVandelUploader::CancelAllTransfers();
	}

	const FString Go = Engine.GetScratchPath(TEXT("go"));
	Engine.SetAutomationScenario({TEXT("waitfor ") + Go, TEXT("log Oops: Error: broken"), TEXT("exit 1")});
	// No completion callback is bound; the outcome is read through HasLastResult further down.
	FVandelPackager::PackageChunk(ChunkId, false, false, FOnVandelTransferDone());
	// The status text takes the place of the pak upload button, so that button is hidden here and
	// not merely off.
	TestEqual(TEXT("packaging"), DescribeActionBar(Window),
		ExpectedBar(TEXT("on"), TEXT("on"), TEXT("on"), TEXT("on"), TEXT("on"), TEXT("on"), TEXT("hidden"),
			TEXT("shown")));
	// The same widget is read again once the job has failed, so the window has to change text and
	// colour in place.
	const TSharedRef<SWidget> Status = FindPackagingStatus(Window).ToSharedRef();
	TestEqual(TEXT("packaging text"), FSlateTestDriver::ReadText(Status), FString(TEXT("打包中... 请查看命令行窗口")));
	TestEqual(TEXT("packaging colour"), FSlateTestDriver::ReadColor(Status).GetSpecifiedColor(),
		FLinearColor(0.9f, 0.9f, 0.5f, 1.0f));

	// Only the open window's timer follows the job to its end.
	IFileManager::Get().MakeDirectory(*FPaths::GetPath(Go), true);
	// The appearance of the file is the signal, so it can be empty.
	FFileHelper::SaveStringToFile(TEXT(""), *Go);
	TestTrue(TEXT("the window's timer delivers the result"),
		PumpUntil([]() { return FVandelPackager::HasLastResult(); }));
	TestEqual(TEXT("failed"), DescribeActionBar(Window),
		ExpectedBar(TEXT("on"), TEXT("on"), TEXT("on"), TEXT("on"), TEXT("on"), TEXT("on"), TEXT("hidden"),
			TEXT("shown")));
	// Only the beginning with the exit code is compared; what follows it is left open.
	TestTrue(TEXT("failure text"),
		FSlateTestDriver::ReadText(Status).StartsWith(TEXT("打包失败 (退出码 1)"), ESearchCase::CaseSensitive));
	TestEqual(TEXT("failure colour"), FSlateTestDriver::ReadColor(Status).GetSpecifiedColor(),
		FLinearColor(1.0f, 0.45f, 0.45f, 1.0f));

	// A failure stays on show until it is cleared. The pak upload button then comes back usable,
	// because the pak written earlier is still on disk.
	FVandelPackager::ClearLastResult();
	TestEqual(TEXT("result cleared"), DescribeActionBar(Window),
		ExpectedBar(TEXT("on"), TEXT("on"), TEXT("on"), TEXT("on"), TEXT("on"), TEXT("on"), TEXT("on"),
			TEXT("hidden")));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelMainWindowIterateTest, "VandelEditor.Shell.IterateBoxAndPackageButton",
	MainWindowTestFlags)

bool FVandelMainWindowIterateTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	FVandelRememberedChunk Remembered(ChunkId);
	IFileManager::Get().MakeDirectory(*FVandelChunkTools::ChunkDiskDir(ChunkId), true);
	FVandelMainWindowUnderTest Window;
	Window.GetContent()->SwitchToPanel();
	const TSharedPtr<SVandelPanel> Panel = Window.GetPanel();
	const TSharedPtr<SCheckBox> Iterate =
		FSlateTestDriver::FindWithText<SCheckBox>(Window.GetWindow(), TEXT("迭代烘培"));
	if (!TestNotNull(TEXT("panel"), Panel.Get()) || !TestNotNull(TEXT("iterate box"), Iterate.Get()))
	{
		return false;
	}
	// The two steps below rely on this start: the first click unticks the box and the second ticks
	// it again.
	TestTrue(TEXT("shows the panel's flag"), Iterate->IsChecked());

	struct FStep
	{
		const TCHAR* Name;
		bool bFullPackBefore;
		bool bIterateAfter;
	};
	for (const FStep& Step : {FStep{TEXT("untick"), true, false}, FStep{TEXT("tick"), true, true}})
	{
		// Set before each click, so that clicking in either direction has to clear it.
		Panel->SetFullPack(Step.bFullPackBefore);
		TestTrue(FString(Step.Name) + TEXT(": clicked"), FSlateTestDriver::Click(Iterate.ToSharedRef()));
		TestEqual(FString(Step.Name) + TEXT(": iterate flag"), Panel->GetIterateCook(), Step.bIterateAfter);
		TestFalse(FString(Step.Name) + TEXT(": full-pack flag cleared"), Panel->GetFullPack());
		TestEqual(FString(Step.Name) + TEXT(": box follows the flag"), Iterate->IsChecked(), Step.bIterateAfter);
	}
	// Changed on the panel without a click, which shows that the box asks the panel and keeps no
	// state of its own.
	Panel->SetIterateCook(false);
	TestFalse(TEXT("the box reads the panel's flag"), Iterate->IsChecked());
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelMainWindowProgressTest, "VandelEditor.Shell.ProgressLines", MainWindowTestFlags)

bool FVandelMainWindowProgressTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	// Stands before the window is opened, so reports and timer ticks run on the manual clock from
	// the start.
	FScopedManualClock Clock;
	FVandelMainWindowUnderTest Window;
	Window.GetContent()->SwitchToPanel();
	const TSharedPtr<SVandelPanel> Panel = Window.GetPanel();
	if (!TestNotNull(TEXT("panel"), Panel.Get()))
	{
		return false;
	}
	const auto Report = [&Panel](EVandelTransferType Type, float Fraction)
	{ Panel->OnTransferProgress(Type, ChunkId, Fraction, FString::Printf(TEXT("%g"), Fraction)); };
	// Gives the upper and the lower line with two decimals, such as 0.40/0.70, so small float
	// differences do not matter.
	const auto Lines = [&Window]()
	{ return FString::Printf(TEXT("%.2f/%.2f"), Window.ReadUpperProgress(), Window.ReadLowerProgress()); };

	TestEqual(TEXT("idle"), Lines(), FString(TEXT("0.00/0.00")));
	Report(EVandelTransferType::UAssetUpload, 0.4f);
	Report(EVandelTransferType::UAssetDownload, 0.3f);
	Report(EVandelTransferType::PakUpload, 0.7f);
	// The largest of the four values, so it would show at once on whichever line counted it.
	Report(EVandelTransferType::PluginContent, 0.9f);
	TestEqual(TEXT("upper line: the larger sync value; lower line: the pak; plug-in content on neither"), Lines(),
		FString(TEXT("0.40/0.70")));

	// The first reports were made at 0 s. The asset upload is reported again at 0.6 s, and the
	// next step brings the clock to 1.0 s.
	Window.Driver.AdvanceTime(0.6);
	Report(EVandelTransferType::UAssetUpload, 0.5f);
	Window.Driver.AdvanceTime(0.4);
	TestEqual(TEXT("a second after the reports: the timer's tick at exactly 1 s keeps them"), Lines(),
		FString(TEXT("0.50/0.70")));
	// At 1.5 s the pak and download values are 1.5 s old and fall back, while the upload value is
	// 0.9 s old and stays.
	Window.Driver.AdvanceTime(0.5);
	TestEqual(TEXT("first tick after 1 s: stale values fall back, the value reported again stays"), Lines(),
		FString(TEXT("0.50/0.00")));
	// At 2.0 s the upload value is 1.4 s old, so it falls back too.
	Window.Driver.AdvanceTime(0.5);
	TestEqual(TEXT("its own second has passed"), Lines(), FString(TEXT("0.00/0.00")));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelMainWindowProgressWhileUploadingTest,
	"VandelEditor.Shell.ProgressHeldWhileUploading", MainWindowTestFlags)

bool FVandelMainWindowProgressWhileUploadingTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server || !StartHeldPakUpload(*this, World, ChunkId))
	{
		return false;
	}
	FScopedManualClock Clock;
	FVandelMainWindowUnderTest Window;
	Window.GetContent()->SwitchToPanel();
	Window.GetPanel()->OnTransferProgress(EVandelTransferType::UAssetDownload, ChunkId, 0.25f, TEXT("down"));
	Window.GetPanel()->OnTransferProgress(EVandelTransferType::PakUpload, ChunkId, 0.5f, TEXT("pak"));
	// Three times as long as a value normally lasts. The running transfer is a pak upload, yet the
	// download value on the upper line is held as well.
	Window.Driver.AdvanceTime(3.0);
	TestEqual(TEXT("no value decays while an upload runs"),
		FString::Printf(TEXT("%.2f/%.2f"), Window.ReadUpperProgress(), Window.ReadLowerProgress()),
		FString(TEXT("0.25/0.50")));
	FVandelUploader::CancelAllTransfers();
	// Both reports are 3.5 s old by now, so the first half-second step after the cancel clears
	// them together.
	Window.Driver.AdvanceTime(0.5);
	TestEqual(TEXT("after the upload"),
		FString::Printf(TEXT("%.2f/%.2f"), Window.ReadUpperProgress(), Window.ReadLowerProgress()),
		FString(TEXT("0.00/0.00")));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelMainWindowLogoutTest, "VandelEditor.Shell.LoginShowsThePanelAndLogoutTheForm",
	MainWindowTestFlags)

bool FVandelMainWindowLogoutTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server)
	{
		return false;
	}
	World.Server->AddAccount({TEXT("dev"), TEXT("secret"), TEXT("developer"), TEXT("12")});
	FVandelMainWindowUnderTest Window;
	TestFalse(TEXT("starts with the login form"), Window.IsPanelShown());
	// The button is already in the tree before the login; its row is collapsed, not left out.
	TestFalse(TEXT("the action rows are collapsed"), Window.FindButton(TEXT("打包"))->IsVisibleInHierarchy());

	FSlateTestDriver::Type(Window.GetUserBox(), TEXT("dev"));
	FSlateTestDriver::Type(Window.GetPasswordBox(), TEXT("secret"));
	TestTrue(TEXT("login clicked"), Window.Click(TEXT("登 录")));
	TestTrue(TEXT("the panel shows after the login"), PumpUntil([&Window]() { return Window.IsPanelShown(); }));
	TestTrue(TEXT("the action rows show"), Window.FindButton(TEXT("打包"))->IsVisibleInHierarchy());
	// With no chunk owners known, the login fetches them and so does every switch to the panel.
	TestTrue(TEXT("the login's and the switch's owner requests"),
		World.Server->WaitForRequests(TEXT("/api/chunk-owners"), 2));

	// The upload is held so that it is still running at logout. Logging out must not stop it,
	// which is why the test cancels it itself at the end of the block.
	if (StartHeldPakUpload(*this, World, TEXT("12")))
	{
		TestTrue(TEXT("logout clicked"), Window.Click(TEXT("退出")));
		// Checked before the logout request is waited for: the view must not depend on the
		// server's answer.
		TestFalse(TEXT("the form shows at once"), Window.IsPanelShown());
		TestTrue(TEXT("the upload goes on"), FVandelUploader::IsUploading());
		TestFalse(TEXT("logged out locally"), FVandelLogin::GetSession().bLoggedIn);
		TestTrue(TEXT("the server is told"), World.Server->WaitForRequests(TEXT("/api/logout"), 1));
		TestEqual(TEXT("the same form: the account kept"), FSlateTestDriver::ReadText(Window.GetUserBox()),
			FString(TEXT("dev")));
		TestTrue(TEXT("the login button is enabled"), Window.CanUse(TEXT("登 录")));
		FVandelUploader::CancelAllTransfers();
	}

	// Nothing is typed again, so this login works only if the form has kept the password as well
	// as the account.
	TestTrue(TEXT("login again"), Window.Click(TEXT("登 录")));
	TestTrue(TEXT("the panel shows again"), PumpUntil([&Window]() { return Window.IsPanelShown(); }));
	// Brings the owner requests to 5: two from the first login and its switch, two from the
	// second, and one from this extra switch.
	Window.GetContent()->SwitchToPanel();
	TestTrue(TEXT("each switch to the panel refreshes the chunk list"),
		World.Server->WaitForRequests(TEXT("/api/chunk-owners"), 5));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelMainWindowPackageClickTest, "VandelEditor.Shell.PackageButtonStartsTheJob",
	MainWindowTestFlags)

bool FVandelMainWindowPackageClickTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* ChunkId;
		bool bIterate;
		/** A scene chunk cooks whole: no label is scoped out. */
		bool bSceneChunk;
	};
	// One ordinary chunk cooked afresh and one scene chunk cooked iteratively, so both kinds of
	// cook and both kinds of chunk occur.
	const FCase Cases[] = {
		{TEXT("6001"), false, false},
		{TEXT("2001"), true, true},
	};
	for (const FCase& Case : Cases)
	{
		const FString What = Case.ChunkId;
		FVandelTestProject Project;
		FVandelFakeEngine Engine(*this, Project);
		FVandelScopedGamePackages GamePackages;
		FString PrepareLog;
		// Chunk 6002 is not packaged. Its saved cook rule shows what the job does to the labels of
		// other chunks, so the label has to exist before the job starts.
		if (!TestTrue(What + TEXT(": another chunk has its label"),
				FVandelChunkTools::PrepareChunk(TEXT("6002"), PrepareLog)))
		{
			return false;
		}
		const FString ArgsFile = Engine.GetScratchPath(TEXT("args"));
		const FString Go = Engine.GetScratchPath(TEXT("go"));
		// The tool first writes down its arguments, which tells the test that it has started, and
		// then waits for Go. It ends with a failure line in its log, so the labels have to be
		// restored even after a failed build.
		Engine.SetAutomationScenario({TEXT("args ") + ArgsFile, TEXT("waitfor ") + Go, TEXT("log BUILD FAILED")});
		FVandelRememberedChunk Remembered(Case.ChunkId);
		IFileManager::Get().MakeDirectory(*FVandelChunkTools::ChunkDiskDir(Case.ChunkId), true);
		// Has to exist before the click, or the line about scene chunks could be logged without
		// being caught.
		FVandelLogCapture Log;
		FVandelMainWindowUnderTest Window;
		Window.GetContent()->SwitchToPanel();
		// Clicked only when the flag differs from what the case wants, so the test holds whatever
		// the panel starts with.
		if (Window.GetPanel()->GetIterateCook() != Case.bIterate)
		{
			TestTrue(What + TEXT(": iterate box clicked"),
				FSlateTestDriver::Click(
					FSlateTestDriver::FindWithText<SCheckBox>(Window.GetWindow(), TEXT("迭代烘培")).ToSharedRef()));
		}

		TestTrue(What + TEXT(": clicked"), Window.Click(TEXT("打包")));
		TestTrue(What + TEXT(": the job runs"), FVandelPackager::IsPackaging());
		TestEqual(What + TEXT(": the status names the kind of cook"), Window.ReadPanelStatus(),
			FString::Printf(TEXT("正在打包 Chunk %s ... (%s)（请查看控制台窗口）"), Case.ChunkId,
				Case.bIterate ? TEXT("迭代烘培") : TEXT("全新烘培")));
		// IsPackaging is already true before the tool is known to run, so the arguments file is
		// what the test waits for.
		TestTrue(What + TEXT(": the automation tool started"),
			PumpUntil([&ArgsFile]() { return FPaths::FileExists(ArgsFile); }));
		const FString Args = ReadTextFile(ArgsFile);
		TestTrue(What + TEXT(": the chunk is cooked"), Args.Contains(Case.ChunkId));
		TestEqual(What + TEXT(": the iterate choice reaches the tool"), Args.Contains(TEXT("-iterate")), Case.bIterate);
		// Read while the tool still waits for Go, because the rules are put back when the job
		// ends. An ordinary chunk sets the other label to NeverCook; a scene chunk leaves it at
		// AlwaysCook.
		TestEqual(What + TEXT(": the other chunk's label while cooking"), ReadSavedCookRule(TEXT("6002")),
			FString(Case.bSceneChunk ? TEXT("AlwaysCook") : TEXT("NeverCook")));
		TestEqual(What + TEXT(": scene chunks say so"),
			Log.Contains(FString::Printf(TEXT("[Vandel] 场景 chunk %s"), Case.ChunkId)), Case.bSceneChunk);

		// Lets the tool go on. Writing it any earlier would let the job end while the rules are
		// still being checked.
		FFileHelper::SaveStringToFile(TEXT("go"), *Go);
		TestTrue(What + TEXT(": the job ends"), PumpUntil([]() { return !FVandelPackager::IsPackaging(); }));
		TestEqual(What + TEXT(": every label cooks again"), ReadSavedCookRule(TEXT("6002")),
			FString(TEXT("AlwaysCook")));
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelMainWindowUploadClickTest, "VandelEditor.Shell.UploadPakButtonSendsThePak",
	MainWindowTestFlags)

bool FVandelMainWindowUploadClickTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server || !TestTrue(TEXT("logged in"), World.LogInAsDeveloper()->bOk))
	{
		return false;
	}
	FVandelRememberedChunk Remembered(ChunkId);
	// The upload button needs a chosen chunk with its folder and its pak on disk, the state the
	// action bar test calls "pak exists". All of it is in place before the window opens.
	IFileManager::Get().MakeDirectory(*FVandelChunkTools::ChunkDiskDir(ChunkId), true);
	WritePak(ChunkId);
	FVandelMainWindowUnderTest Window;
	Window.GetContent()->SwitchToPanel();
	TestTrue(TEXT("clicked"), Window.Click(TEXT("上传pak")));
	TestTrue(TEXT("the upload runs"), FVandelUploader::IsUploading());
	// The file check shows that the click has reached the server. The transfer is not followed any
	// further and is cancelled right after.
	TestTrue(TEXT("the server is asked about the pak"),
		PumpUntil(
			[&World]() { return !World.Server->GetRequests(TEXT("/admin/developer/check-file-exists")).IsEmpty(); }));
	FVandelUploader::CancelAllTransfers();
	return true;
}

#endif
