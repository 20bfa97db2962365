/*
 * Drives packaging and pak upload from the panel's buttons, using a fake engine and, where needed,
 * a test server. Packaging first narrows the cook by saving the other chunks' labels as NeverCook,
 * runs one job, then saves them back as AlwaysCook. The tests follow that cycle through its normal
 * end, a refusal, failed saves, a closed panel and a module shutdown. Label states are read from
 * disk, not from memory. The packager, the uploader and the save failure hook are shared by the
 * whole process, so jobs must finish and hooks must be cleared before the next step relies on
 * them.
 */
#include "Panel/SVandelPanel.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "HAL/FileManager.h"
#include "MainWindow/SVandelWindow.h"
#include "MainWindow/VandelMainWindowTestFixture.h"
#include "Misc/AutomationTest.h"
#include "Misc/FileHelper.h"
#include "Tests/ChunkTools/VandelChunkTestAssets.h"
#include "Panel/VandelPanelTestFixture.h"
#include "UObject/SavePackage.h"
#include "VandelChunkTools.h"
#include "VandelEditorModule.h"
#include "VandelPackager.h"
#include "VandelTestPackaging.h"
#include "VandelTestWorld.h"
#include "Widgets/Input/SCheckBox.h"
#include "Testing/PackageSaveTesting.h"
#include "Widgets/SWindow.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
	constexpr EAutomationTestFlags PanelTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	// Packaged is the chunk whose button is pressed. Other exists so that its label can show
	// whether the cook scope is narrowed or restored.
	const FString Packaged(TEXT("6001"));
	const FString Other(TEXT("6002"));

	/** A job whose automation tool waits for the file Go, then cooks one asset of the packaged chunk and succeeds. */
	void SetWaitingScenario(const FVandelFakeEngine& Engine, const FString& Go)
	{
		Engine.SetAutomationScenario({
			TEXT("waitfor ") + Go,
			TEXT("cook Content/pet/6001/A.uasset"),
			TEXT("log BUILD SUCCESSFUL"),
		});
	}

	/** The chunk's content folder, which the main window's packaging needs before it offers "打包". */
	void MakeChunkFolder(const FString& ChunkId)
	{
		IFileManager::Get().MakeDirectory(*FVandelChunkTools::ChunkDiskDir(ChunkId), true);
	}

	/** Gives the other chunk its label (always cooked) on disk. */
	bool PrepareOtherChunk(FAutomationTestBase& Test)
	{
		// The log is not examined. The cook rule is read only if preparation succeeded, and
		// AlwaysCook is the baseline against which a later NeverCook proves the scoping.
		FString Log;
		return Test.TestTrue(TEXT("the other chunk is prepared"), FVandelChunkTools::PrepareChunk(Other, Log))
			&& Test.TestEqual(TEXT("other label"), ReadSavedCookRule(Other), FString(TEXT("AlwaysCook")));
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPanelPackageAndUploadTest,
	"VandelEditor.Panel.Package.PackageThenUploadWithProgress", PanelTestFlags)

bool FVandelPanelPackageAndUploadTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server || !TestTrue(TEXT("logged in"), World.LogInAsDeveloper()->bOk))
	{
		return false;
	}
	// The fake engine works on the world's project, so the world has to be created first and
	// outlive it.
	FVandelFakeEngine Engine(*this, World.Project);
	FVandelScopedGamePackages GamePackages;
	if (!PrepareOtherChunk(*this))
	{
		return false;
	}
	// This chunk gets a folder but no label here. The AlwaysCook read after the click therefore
	// shows that a label had been saved for it by then.
	MakeChunkFolder(Packaged);
	const FVandelPanelWindowUnderTest Main(Packaged);
	const FVandelMainWindowUnderTest& Window = Main.Window;
	// Locals are destroyed in reverse order, so this reference goes before the window does. The
	// lambda holds its own shared reference, which keeps the array valid for as long as the panel
	// keeps the delegate.
	const TSharedRef<TArray<FString>> Forwarded = MakeShared<TArray<FString>>();
	Window.GetPanel()->SetTransferProgressDelegate(FOnVandelTransferProgress::CreateLambda(
		[Forwarded](EVandelTransferType Type, const FString& Subject, float Fraction, const FString& Text)
	{ Forwarded->Add(FString::Printf(TEXT("%d %s %s"), static_cast<int32>(Type), *Subject, *Text)); }));

	// The file does not exist yet, so the job stays in its waiting step and everything up to the
	// write below is checked while it runs.
	const FString Go = Engine.GetScratchPath(TEXT("go"));
	SetWaitingScenario(Engine, Go);
	TestTrue(TEXT("打包 clicked"), Window.Click(TEXT("打包")));
	TestEqual(TEXT("packaging text"), Window.ReadPanelStatus(),
		FString(TEXT("正在打包 Chunk 6001 ... (迭代烘培)（请查看控制台窗口）")));
	TestEqual(TEXT("packaging colour"), Window.ReadPanelStatusColor(), VandelPanelTestColors::Working);
	// Both labels are read while the job is held: the chosen chunk cooks and the other one is
	// excluded.
	TestEqual(TEXT("the chunk cooks"), ReadSavedCookRule(Packaged), FString(TEXT("AlwaysCook")));
	TestEqual(TEXT("the other chunk does not"), ReadSavedCookRule(Other), FString(TEXT("NeverCook")));

	TestTrue(TEXT("迭代烘培 unticked"),
		FSlateTestDriver::SetChecked(FSlateTestDriver::FindWithText<SCheckBox>(Window.GetWindow(), TEXT("迭代烘培"))
										 .ToSharedRef(),
			ECheckBoxState::Unchecked));
	TestTrue(TEXT("打包 clicked while the job runs"), Window.Click(TEXT("打包")));
	TestEqual(TEXT("refused while a job runs"), Window.ReadPanelStatus(), FString(TEXT("已有打包任务在进行中")));
	TestEqual(TEXT("refusal colour"), Window.ReadPanelStatusColor(), VandelPanelTestColors::Error);
	// The other label is back to AlwaysCook although the first job is still waiting for its file.
	// The refused click brings the labels back without ending that job.
	TestEqual(TEXT("the refusal restores the labels"), ReadSavedCookRule(Other), FString(TEXT("AlwaysCook")));

	// Creating the file releases the waiting job, and ticking then carries it to its end so that
	// its result reaches the status line.
	FFileHelper::SaveStringToFile(TEXT("go"), *Go);
	TickPackagerUntilIdle(*this);
	const FString PakFile = Engine.GetPakDirPath(Packaged, TEXT("pakchunk6001-Windows.pak"));
	// Only the beginning is compared, up to the pak's path; whatever the panel appends after it is
	// left open.
	TestTrue(TEXT("packaged"),
		Window.ReadPanelStatus().StartsWith(FString::Printf(TEXT("打包成功(客户端挂载点): %s"), *PakFile)));
	TestEqual(TEXT("packaged colour"), Window.ReadPanelStatusColor(), VandelPanelTestColors::Success);
	TestEqual(TEXT("every label cooks again"), ReadSavedCookRule(Other), FString(TEXT("AlwaysCook")));

	TestTrue(TEXT("上传pak clicked"), Window.Click(TEXT("上传pak")));
	// The line was in the Success colour from packaging, so this wait depends on the click having
	// replaced that colour already. Accepting Error as well ends the wait on a failed upload, and
	// the checks below then report it.
	TestTrue(TEXT("the upload ends"),
		PumpUntil([&Window]()
	{
		return Window.ReadPanelStatusColor() == VandelPanelTestColors::Success
			|| Window.ReadPanelStatusColor() == VandelPanelTestColors::Error;
	}));
	TestTrue(TEXT("uploaded"), Window.ReadPanelStatus().StartsWith(TEXT("Chunk 6001: ")));
	TestEqual(TEXT("upload colour"), Window.ReadPanelStatusColor(), VandelPanelTestColors::Success);
	TestEqual(TEXT("the pak reached the server"),
		World.Server->GetRequests(TEXT("/admin/developer/confirm-overwrite")).Num(), 1);
	// The entry must match as a whole: the transfer type as a number, the subject, then the text.
	// Here that is 0, 6001 and the version check message.
	TestTrue(TEXT("progress went on to the main window"),
		Forwarded->Contains(TEXT("0 6001 正在检查服务器版本 (Chunk 6001)...")));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPanelPackageRefusedTest,
	"VandelEditor.Panel.Package.NothingStartsWithoutAChunkOrItsLabel", PanelTestFlags)

bool FVandelPanelPackageRefusedTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	FVandelFakeEngine Engine(*this, Project);
	FVandelScopedGamePackages GamePackages;
	if (!PrepareOtherChunk(*this))
	{
		return false;
	}
	{
		// The scope closes this window before the second one opens with a chunk selected.
		const FVandelPanelWindowUnderTest Main(TEXT(""));
		const FString Before = Main.Window.ReadPanelStatus();
		TestFalse(TEXT("no chunk: 打包 cannot be clicked"), Main.Window.Click(TEXT("打包")));
		TestEqual(TEXT("no chunk: the status stays"), Main.Window.ReadPanelStatus(), Before);
		TestFalse(TEXT("no chunk: no job"), FVandelPackager::IsPackaging());
	}

	// A label that cannot be saved would cook the chunk from its old asset list: packaging stops instead.
	AddExpectedError(TEXT("Failed to save package"), EAutomationExpectedErrorFlags::Contains, 1);
	// Only the packaged chunk's label fails to save; its package repeats the id, as in
	// /Game/pet/6001/6001. The error this logs is expected exactly once, so a second failed save
	// would fail the test.
	UE::CoreUObject::SetPackageSaveFailureHook(
		[](const FString& PackageName) { return PackageName == TEXT("/Game/pet/6001/6001"); });
	MakeChunkFolder(Packaged);
	const FVandelPanelWindowUnderTest Main(Packaged);
	TestTrue(TEXT("unsaved label: 打包 clicked"), Main.Window.Click(TEXT("打包")));
	// The hook is global. It can go right after the click because the label is saved, and
	// packaging given up, within the click itself.
	UE::CoreUObject::SetPackageSaveFailureHook(nullptr);
	TestEqual(TEXT("unsaved label: its log"), Main.Window.ReadPanelStatusColor(), VandelPanelTestColors::Error);
	TestTrue(TEXT("unsaved label: the log names the chunk's label"),
		Main.Window.ReadPanelStatus().Contains(TEXT("6001")));
	TestFalse(TEXT("unsaved label: no job"), FVandelPackager::IsPackaging());
	// Whether or not the scope was touched before the stop, the other chunk must end up cooked on
	// disk.
	TestEqual(TEXT("unsaved label: the other chunk still cooks"), ReadSavedCookRule(Other),
		FString(TEXT("AlwaysCook")));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPanelPackageScopeRestoreTest,
	"VandelEditor.Panel.Package.LabelsComeBackWhenTheJobEnds", PanelTestFlags)

bool FVandelPanelPackageScopeRestoreTest::RunTest(const FString& Parameters)
{
	// Each row sets one flag, which picks the single disturbance applied while the job is held.
	struct FCase
	{
		const TCHAR* What;
		bool bClosePanel;
		bool bFailRestore;
		bool bShutDownModule;
	};
	// In the second row the other label goes from AlwaysCook to NeverCook at the click, its save
	// back fails, and NeverCook stays on disk with a warning. In the other two rows it ends as
	// AlwaysCook.
	const FCase Cases[] = {
		{TEXT("panel closed during the job"), true, false, false},
		{TEXT("restore not saved"), false, true, false},
		{TEXT("module shut down during the job"), false, false, true},
	};
	// One expected error covers the whole loop, since only the row with the failing restore may
	// log a failed save.
	AddExpectedError(TEXT("Failed to save package"), EAutomationExpectedErrorFlags::Contains, 1);
	for (const FCase& Case : Cases)
	{
		FVandelTestProject Project;
		FVandelFakeEngine Engine(*this, Project);
		FVandelScopedGamePackages GamePackages;
		if (!PrepareOtherChunk(*this))
		{
			return false;
		}
		MakeChunkFolder(Packaged);
		// Held by pointer so that a row can close the window in mid-job. After that Main is null,
		// and the only later use is in the row that leaves the window open.
		TUniquePtr<FVandelPanelWindowUnderTest> Main = MakeUnique<FVandelPanelWindowUnderTest>(Packaged);
		const FString Go = Engine.GetScratchPath(TEXT("go"));
		SetWaitingScenario(Engine, Go);
		TestTrue(FString(Case.What) + TEXT(": 打包 clicked"), Main->Window.Click(TEXT("打包")));
		TestTrue(FString(Case.What) + TEXT(": started"), FVandelPackager::IsPackaging());
		TestEqual(FString(Case.What) + TEXT(": scoped"), ReadSavedCookRule(Other), FString(TEXT("NeverCook")));
		if (Case.bClosePanel)
		{
			Main.Reset();
		}
		if (Case.bShutDownModule)
		{
			// A second instance of the module, shut down as the editor does at exit.
			FVandelEditorModule Module;
			Module.StartupModule();
			Module.ShutdownModule();
			// The go file is not written yet, so the job cannot have ended: the shutdown itself
			// restores the labels.
			TestEqual(FString(Case.What) + TEXT(": the labels come back at once"), ReadSavedCookRule(Other),
				FString(TEXT("AlwaysCook")));
		}
		if (Case.bFailRestore)
		{
			// Installed after the click, so saving NeverCook has already succeeded and only saving
			// the label back can fail.
			UE::CoreUObject::SetPackageSaveFailureHook(
				[](const FString& PackageName) { return PackageName == TEXT("/Game/pet/6002/6002"); });
		}
		// No window ticks the job: the engine's frames alone carry it to its end.
		FFileHelper::SaveStringToFile(TEXT("go"), *Go);
		TestTrue(FString(Case.What) + TEXT(": the job ends"),
			PumpUntil([]() { return !FVandelPackager::IsPackaging(); }));
		// Cleared inside the loop, or the next row could not prepare its other chunk.
		UE::CoreUObject::SetPackageSaveFailureHook(nullptr);
		if (Case.bFailRestore)
		{
			const FVandelMainWindowUnderTest& Window = Main->Window;
			// A failed restore does not hide the packaging result: the line still starts with the
			// success text and adds the label that was not saved.
			TestTrue(FString(Case.What) + TEXT(": the result is shown"),
				Window.ReadPanelStatus().StartsWith(TEXT("打包成功")));
			TestTrue(FString(Case.What) + TEXT(": with the unsaved label"),
				Window.ReadPanelStatus().Contains(TEXT("6002")));
			TestEqual(FString(Case.What) + TEXT(": as a warning"), Window.ReadPanelStatusColor(),
				VandelPanelTestColors::Warning);
			TestEqual(FString(Case.What) + TEXT(": still scoped on disk"), ReadSavedCookRule(Other),
				FString(TEXT("NeverCook")));
			// The final check expects a restored label, which does not hold for this row. The next
			// row starts from a new project, so the leftover NeverCook does not carry over.
			continue;
		}
		TestEqual(FString(Case.What) + TEXT(": restored without the panel"), ReadSavedCookRule(Other),
			FString(TEXT("AlwaysCook")));
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPanelUploadRefusedTest,
	"VandelEditor.Panel.Package.UploadNeedsAChunkACookieAndAPak", PanelTestFlags)

bool FVandelPanelUploadRefusedTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	// Only the server is required at this point. Logging in is put off because the first upload
	// attempt needs the cookie to be absent.
	if (!World.Server)
	{
		return false;
	}
	{
		const FVandelPanelWindowUnderTest Main(TEXT(""));
		const FString Before = Main.Window.ReadPanelStatus();
		TestFalse(TEXT("no chunk: 上传pak cannot be clicked"), Main.Window.Click(TEXT("上传pak")));
		TestEqual(TEXT("no chunk: the status stays"), Main.Window.ReadPanelStatus(), Before);
	}
	// With the pak in place the button is enabled, which leaves the cookie as the only thing
	// missing.
	WritePak(Packaged);
	const FVandelPanelWindowUnderTest Main(Packaged);
	const FVandelMainWindowUnderTest& Window = Main.Window;
	TestTrue(TEXT("no cookie: 上传pak clicked"), Window.Click(TEXT("上传pak")));
	TestEqual(TEXT("no cookie"), Window.ReadPanelStatus(), FString(TEXT("Cookie 未就绪，请重新登录")));
	TestEqual(TEXT("no cookie: colour"), Window.ReadPanelStatusColor(), VandelPanelTestColors::Error);

	if (!TestTrue(TEXT("logged in"), World.LogInAsDeveloper()->bOk))
	{
		return false;
	}
	// The window stays open while the pak is deleted, so the button has to notice the change
	// without the panel being rebuilt.
	IFileManager::Get().Delete(*World.Project.GetCachePath(TEXT("Paks/6001/pakchunk6001-Windows.pak")));
	TestFalse(TEXT("no pak: 上传pak cannot be clicked"), Window.Click(TEXT("上传pak")));
	// The old cookie message is still there although the login has succeeded since, which shows
	// that the last click did not run the upload handler.
	TestEqual(TEXT("no pak: the status stays"), Window.ReadPanelStatus(), FString(TEXT("Cookie 未就绪，请重新登录")));
	// Covers both attempts: the one without a cookie stopped before its first request as well.
	TestEqual(TEXT("nothing was sent"), World.Server->GetRequests(TEXT("/admin/developer/check-file-exists")).Num(), 0);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPanelProgressTest,
	"VandelEditor.Panel.Package.ProgressShowsNewTextsAndForwardsEveryReport", PanelTestFlags)

bool FVandelPanelProgressTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	FVandelPanelRememberedChunk Remembered(TEXT(""));
	const FVandelPanelUnderTest Panel;
	// The count is shared with the lambda, so the delegate stays valid even if the panel outlives
	// this local.
	const TSharedRef<int32> Forwarded = MakeShared<int32>(0);
	Panel.GetPanel()->SetTransferProgressDelegate(FOnVandelTransferProgress::CreateLambda(
		[Forwarded](EVandelTransferType, const FString&, float, const FString&) { ++*Forwarded; }));

	Panel.GetPanel()->OnTransferProgress(EVandelTransferType::PakUpload, TEXT("6001"), 0.5f, TEXT("Uploading"));
	TestEqual(TEXT("a new text is shown"), Panel.ReadStatus(), FString(TEXT("Uploading")));
	TestEqual(TEXT("in the progress colour"), Panel.ReadStatusColor(), VandelPanelTestColors::Progress);
	// Replacing the text makes a repeat visible: if the second report wrote to the line,
	// "something else" would be gone. The reports at 0.5 and 0.6 differ in text only by case, so
	// the line changes once while the count reaches 2.
	Panel.GetPanel()->SetStatus(TEXT("something else"), VandelPanelTestColors::Working);
	Panel.GetPanel()->OnTransferProgress(EVandelTransferType::PakUpload, TEXT("6001"), 0.6f, TEXT("UPLOADING"));
	TestEqual(TEXT("a repeated text (in any case) leaves the line"), Panel.ReadStatus(),
		FString(TEXT("something else")));
	TestEqual(TEXT("every report is forwarded"), *Forwarded, 2);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPanelPackageScopeFailureTest,
	"VandelEditor.Panel.Package.AnUnsavedCookScopeStopsPackaging", PanelTestFlags)

bool FVandelPanelPackageScopeFailureTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	FVandelFakeEngine Engine(*this, Project);
	FVandelScopedGamePackages GamePackages;
	FString Log;
	// Both labels are saved up front, so the packaged chunk already has one and the failure below
	// can come only from narrowing the scope.
	if (!PrepareOtherChunk(*this)
		|| !TestTrue(TEXT("the packaged chunk is prepared"), FVandelChunkTools::PrepareChunk(Packaged, Log)))
	{
		return false;
	}
	Engine.SetAutomationScenario({TEXT("log BUILD SUCCESSFUL")});
	// The remembered id has to be written before the window is built, since the panel picks its
	// chunk from it.
	FVandelRememberedChunk Remembered(Packaged);
	FVandelMainWindowUnderTest Window;
	Window.GetContent()->SwitchToPanel();

	// The other chunk's label cannot be saved as left out of the cook; it can be saved back afterwards.
	AddExpectedError(TEXT("Failed to save package"), EAutomationExpectedErrorFlags::Contains, 1);
	// Declared before the failure object that captures it by reference, so it is destroyed after
	// it.
	int32 FailedSaves = 0;
	// The first save of the 6002 label sees 0 and fails; the next sees 1 and goes through, which
	// lets the label be saved back. Other packages stop at the name comparison and do not advance
	// the count.
	const FScopedPackageSaveFailure Failure([&FailedSaves](const FString& PackageName)
	{ return PackageName == TEXT("/Game/pet/6002/6002") && FailedSaves++ == 0; });
	TestTrue(TEXT("package clicked"), Window.Click(TEXT("打包")));
	// The report counts one changed label and, on its second line, one failed save with the
	// package's name. The change is counted even though it did not reach the disk.
	TestEqual(TEXT("the scope's own report"), Window.ReadPanelStatus(),
		FString(TEXT("已限定 cook 范围: 仅 6001 (改了 1 个标签)\n1 个标签保存失败, 第一个: /Game/pet/6002/6002")));
	const TSharedPtr<STextBlock> Status =
		FSlateTestDriver::FindWithTag<STextBlock>(Window.GetWindow(), TEXT("VandelPanelStatus"));
	// Validity is tested first, so a missing status line fails the check instead of asserting in
	// ToSharedRef.
	TestTrue(TEXT("in the error colour"),
		Status.IsValid()
			&& FSlateTestDriver::ReadColor(Status.ToSharedRef()).GetSpecifiedColor() == VandelPanelTestColors::Error);
	TestFalse(TEXT("no job"), FVandelPackager::IsPackaging());
	TestEqual(TEXT("the other chunk still cooks"), ReadSavedCookRule(Other), FString(TEXT("AlwaysCook")));
	TestEqual(TEXT("and so does this one"), ReadSavedCookRule(Packaged), FString(TEXT("AlwaysCook")));
	return true;
}

#endif
