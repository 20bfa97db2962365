/*
 * Checks how the editor module joins the editor: its menu entries and tool-bar button, its two
 * windows, the question asked before running work is aborted, and its shut-down. Most tests reset
 * the menus, start a module by hand, run the start-up callbacks and then use the entries as a user
 * would. Transfers and packaging are held in progress, so that closing a window meets a job that
 * is really running. Open windows are found by title and dialogs are answered from a script, with
 * a tick after a close before the result is read.
 */
#include "VandelEditorModule.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "Brushes/SlateImageBrush.h"
#include "Framework/Application/SlateApplication.h"
#include "Interfaces/IMainFrameModule.h"
#include "Interfaces/IPluginManager.h"
#include "MainWindow/VandelPluginResources.h"
#include "Misc/AutomationTest.h"
#include "Misc/FileHelper.h"
#include "Misc/MessageDialogScript.h"
#include "Misc/Paths.h"
#include "Styling/SlateStyleRegistry.h"
#include "Testing/SlateTestDriver.h"
#include "Testing/ToolMenusTestQuery.h"
#include "ToolMenus.h"
#include "VandelMainWindowTestFixture.h"
#include "VandelPackager.h"
#include "VandelTestPackaging.h"
#include "VandelTestWorld.h"
#include "VandelUploader.h"
#include "Widgets/SWindow.h"

namespace
{
	constexpr EAutomationTestFlags ShellTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	const FName WindowMenu(TEXT("LevelEditor.MainMenu.Window"));
	const FName PlayToolBar(TEXT("LevelEditor.LevelEditorToolBar.PlayToolBar"));
	const FString MainWindowTitle(TEXT("Vandel"));
	const FString SaveWindowTitle(TEXT("Vandel 存档管理"));

	/** The editor's menus as the level editor registers them, with the menu system not up yet; reset again at the end. */
	class FScopedEditorMenus
	{
	public:
		// The start-up callbacks are deliberately not run here, so a test can start its module
		// first and look at the menus before and after. The flags remove a menu again to imitate
		// one that is not registered yet.
		explicit FScopedEditorMenus(bool bWithWindowMenu = true, bool bWithPlayToolBar = true)
		{
			FToolMenusTestQuery::Reset();
			FToolMenusTestQuery::RegisterEditorMenus();
			if (!bWithWindowMenu)
			{
				UToolMenus::Get()->RemoveMenu(WindowMenu);
			}
			if (!bWithPlayToolBar)
			{
				UToolMenus::Get()->RemoveMenu(PlayToolBar);
			}
		}

		~FScopedEditorMenus()
		{
			// Running the callbacks brings the menu system back up for later tests. Objects are
			// destroyed in reverse order, so a module declared after this one is gone before the
			// menus are reset.
			FToolMenusTestQuery::Reset();
			FToolMenusTestQuery::RunStartupCallbacks();
		}
	};

	/** Every open window titled Title. */
	TArray<TSharedRef<SWindow>> FindWindows(const FString& Title)
	{
		TArray<TSharedRef<SWindow>> Found;
		for (const TSharedRef<SWindow>& Window : FSlateTestDriver::GetOpenWindows())
		{
			// Matches the whole title: the main window's title, Vandel, is also the start of the
			// save manager's title, and a prefix match would find both.
			if (Window->GetTitle().ToString().Equals(Title, ESearchCase::CaseSensitive))
			{
				Found.Add(Window);
			}
		}
		return Found;
	}

	/** One line per entry: section/name: label | tooltip | icon style set.icon name. */
	FString DescribeSections(FName MenuName)
	{
		TArray<FString> Lines;
		for (const FToolMenuSectionRecord& Section : FToolMenusTestQuery::GetSections(MenuName))
		{
			for (const FToolMenuEntryRecord& Entry : Section.Entries)
			{
				Lines.Add(
					FString::Printf(TEXT("%s/%s: %s | %s | %s.%s"), *Section.Name.ToString(), *Entry.Name.ToString(),
						*Entry.Label, *Entry.ToolTip, *Entry.IconStyleSet.ToString(), *Entry.IconName.ToString()));
			}
			// An empty section gets a line of its own, so one left behind after shut-down does not
			// pass for a removed section.
			if (Section.Entries.IsEmpty())
			{
				Lines.Add(Section.Name.ToString() + TEXT(": (empty)"));
			}
		}
		return FString::Join(Lines, TEXT("\n"));
	}

	FString DescribeMinimumSize(const SWindow& Window)
	{
		// An unset limit reads as 0, which fails against the expected size.
		return FVector2D(Window.GetSizeLimits().GetMinWidth().Get(0.0f),
			Window.GetSizeLimits().GetMinHeight().Get(0.0f))
			.ToString();
	}

	void BroadcastMainFrameCreated()
	{
		// Raises the editor's event by hand, with a null window, because the real main frame is
		// not created again during a test.
		IMainFrameModule::Get().OnMainFrameCreationFinished().Broadcast(nullptr, false);
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelEditorMenusTest, "VandelEditor.Shell.MenusAndToolBarButton", ShellTestFlags)

bool FVandelEditorMenusTest::RunTest(const FString& Parameters)
{
	const FString ToolTip = TEXT("打开 Vandel 工具窗口（打包上传 / 资源库）");
	// None.None stands for an entry without an icon: both the style set and the icon name are
	// unset.
	const FString WindowEntries = FString::Printf(TEXT("VandelSection/OpenVandel: Vandel | %s | None.None\n"), *ToolTip)
		+ TEXT(
			"VandelSection/OpenVandelSaves: Vandel 存档管理 | 存档管理：左本地 / 右服务器（公共存档 / 角色 chunk），可上传/下载/删除 | None.None");
	const FString ToolBarButton =
		FString::Printf(TEXT("Vandel/OpenVandel: Vandel | %s | VandelToolbarStyle.VandelIcon"), *ToolTip);
	{
		// Declared before the module, so the menus outlast it.
		FScopedEditorMenus Menus;
		FVandelEditorModule Module;
		Module.StartupModule();
		TestTrue(TEXT("nothing is added before the menu system is up"),
			FToolMenusTestQuery::GetSections(PlayToolBar).IsEmpty());
		FToolMenusTestQuery::RunStartupCallbacks();
		TestEqual(TEXT("Window menu"), DescribeSections(WindowMenu), WindowEntries);
		TestEqual(TEXT("play tool bar"), DescribeSections(PlayToolBar), ToolBarButton);

		// The button can be added by the start-up callback or by this event. Both happen here, so
		// the second has to notice that the button exists.
		BroadcastMainFrameCreated();
		TestEqual(TEXT("a second try (the main frame's event) adds nothing"), DescribeSections(PlayToolBar),
			ToolBarButton);

		// Looked up by name in the global registry, the way the tool-bar entry refers to its icon.
		const ISlateStyle* Style = FSlateStyleRegistry::FindSlateStyle(TEXT("VandelToolbarStyle"));
		if (TestNotNull(TEXT("the style set is registered"), Style))
		{
			const FSlateBrush* Icon = Style->GetBrush(TEXT("VandelIcon"));
			TestEqual(TEXT("icon file"), Icon->GetResourceName().ToString(),
				GetPluginResourcePath(TEXT("Icon128.png")));
			TestEqual(TEXT("icon size"), Icon->GetImageSize().ToString(), FVector2D(20.0, 20.0).ToString());
			TestTrue(TEXT("the renderer was asked for the icon"),
				FSlateApplication::Get().GetRenderer()->GetGeneratedDynamicImageResources().Contains(
					Icon->GetResourceName()));
		}

		// The empty strings expected next mean no entries and no empty sections either.
		Module.ShutdownModule();
		TestEqual(TEXT("Window menu after shut-down"), DescribeSections(WindowMenu), FString());
		TestEqual(TEXT("play tool bar after shut-down"), DescribeSections(PlayToolBar), FString());
		// The event outlives the module, so a handler that was still registered would put the
		// button back or run on a destroyed object.
		BroadcastMainFrameCreated();
		TestEqual(TEXT("the main frame's event no longer reaches the module"), DescribeSections(PlayToolBar),
			FString());
	}
	{
		// The tool bar registered later than the menus' start-up: the main frame's creation adds the button.
		FScopedEditorMenus Menus(false, false);
		FVandelEditorModule Module;
		Module.StartupModule();
		FToolMenusTestQuery::RunStartupCallbacks();
		TestFalse(TEXT("no Window menu: no section, and none later"), FToolMenusTestQuery::HasMenu(WindowMenu));
		// Both menus appear only after the start-up callbacks have run, so the module had no
		// chance to extend them then.
		UToolMenus::Get()->RegisterMenu(PlayToolBar, NAME_None, EMultiBoxType::SlimHorizontalToolBar, false);
		UToolMenus::Get()->RegisterMenu(WindowMenu, NAME_None, EMultiBoxType::Menu, false);
		TestTrue(TEXT("no button before the main frame reports"),
			FToolMenusTestQuery::GetSections(PlayToolBar).IsEmpty());
		BroadcastMainFrameCreated();
		TestEqual(TEXT("button added by the main frame's event"), DescribeSections(PlayToolBar), ToolBarButton);
		// Only the tool bar gets a second chance through the event; a Window menu that arrives
		// late stays without the section.
		TestTrue(TEXT("the Window menu is not retried"), FToolMenusTestQuery::GetSections(WindowMenu).IsEmpty());
		Module.ShutdownModule();
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelEditorWindowsTest, "VandelEditor.Shell.OneWindowOfEachKind", ShellTestFlags)

bool FVandelEditorWindowsTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	// No answers are scripted, as no question is expected in this test.
	FScopedMessageDialogScript Dialogs;
	FScopedEditorMenus Menus;
	FVandelEditorModule Module;
	Module.StartupModule();
	FToolMenusTestQuery::RunStartupCallbacks();
	const TSharedPtr<SWindow> RootWindow = IMainFrameModule::Get().GetParentWindow();

	// The first entry creates the window and the second, from another menu, must find it. That
	// second run accounts for the single bring-to-front and the single flash checked below.
	TestTrue(TEXT("tool-bar button runs"), FToolMenusTestQuery::ExecuteEntry(PlayToolBar, TEXT("OpenVandel")));
	TestTrue(TEXT("Window-menu entry runs"), FToolMenusTestQuery::ExecuteEntry(WindowMenu, TEXT("OpenVandel")));
	const TArray<TSharedRef<SWindow>> MainWindows = FindWindows(MainWindowTitle);
	if (TestEqual(TEXT("one main window"), MainWindows.Num(), 1))
	{
		const TSharedRef<SWindow> Window = MainWindows[0];
		TestEqual(TEXT("client size"), Window->GetClientSizeInScreen().ToString(), FVector2D(1080.0, 760.0).ToString());
		TestEqual(TEXT("minimum size"), DescribeMinimumSize(*Window), FVector2D(800.0, 560.0).ToString());
		TestTrue(TEXT("resizable, with minimise and maximise"),
			Window->GetSizingRule() == ESizingRule::UserSized && Window->HasMinimizeBox() && Window->HasMaximizeBox());
		// RootWindow is tested as well, because two null pointers would compare equal.
		TestTrue(TEXT("a child of the editor's root window"),
			RootWindow.IsValid() && Window->GetParentWindow() == RootWindow);
		TestEqual(TEXT("brought to the front once"), Window->GetBringToFrontCount(), 1);
		TestEqual(TEXT("flashed once"), Window->GetFlashCount(), 1);
	}

	TestTrue(TEXT("save manager entry runs"), FToolMenusTestQuery::ExecuteEntry(WindowMenu, TEXT("OpenVandelSaves")));
	TestTrue(TEXT("save manager entry runs again"),
		FToolMenusTestQuery::ExecuteEntry(WindowMenu, TEXT("OpenVandelSaves")));
	const TArray<TSharedRef<SWindow>> SaveWindows = FindWindows(SaveWindowTitle);
	if (TestEqual(TEXT("one save manager window"), SaveWindows.Num(), 1))
	{
		const TSharedRef<SWindow> Window = SaveWindows[0];
		TestEqual(TEXT("save manager client size"), Window->GetClientSizeInScreen().ToString(),
			FVector2D(1000.0, 640.0).ToString());
		TestEqual(TEXT("save manager minimum size"), DescribeMinimumSize(*Window), FVector2D(760.0, 480.0).ToString());
		TestTrue(TEXT("save manager is a child of the root window"),
			RootWindow.IsValid() && Window->GetParentWindow() == RootWindow);
		TestEqual(TEXT("save manager brought to the front"), Window->GetBringToFrontCount(), 1);
		// Unlike the main window, the save manager is brought forward without a flash when its
		// entry runs again.
		TestEqual(TEXT("save manager not flashed"), Window->GetFlashCount(), 0);

		// Closing it never asks and never ends a transfer.
		if (StartHeldPakUpload(*this, World, TEXT("12")))
		{
			// The upload is held, so it cannot finish by itself and blur the result; if it ends,
			// the close ended it.
			FSlateTestDriver::CloseWindow(Window);
			FSlateTestDriver().Tick();
			TestFalse(TEXT("save manager closed"), FSlateTestDriver::IsOpen(Window));
			TestTrue(TEXT("the upload goes on"), FVandelUploader::IsUploading());
			TestEqual(TEXT("nothing asked"), FSlateTestDriver::GetShownMessageDialogs().Num(), 0);
			// The main window is still open and asks before closing during an upload, so a
			// transfer left running would bring up a question at the shut-down below.
			FVandelUploader::CancelAllTransfers();
		}
		// The entry runs before the windows are counted, since && evaluates its left side first.
		TestTrue(TEXT("save manager entry opens a new one"),
			FToolMenusTestQuery::ExecuteEntry(WindowMenu, TEXT("OpenVandelSaves"))
				&& FindWindows(SaveWindowTitle).Num() == 1);
	}

	Module.ShutdownModule();
	// The windows are looked for after a tick, as with the other closes here.
	FSlateTestDriver().Tick();
	TestEqual(TEXT("shut-down closes the main window"), FindWindows(MainWindowTitle).Num(), 0);
	TestEqual(TEXT("shut-down closes the save manager"), FindWindows(SaveWindowTitle).Num(), 0);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelEditorCloseGuardTest, "VandelEditor.Shell.CloseGuard", ShellTestFlags)

bool FVandelEditorCloseGuardTest::RunTest(const FString& Parameters)
{
	// The kind of work in progress when the window is closed. Uploads and backups lead to a
	// question; None and Packaging do not.
	enum class EJob : uint8
	{
		None,
		PakUpload,
		Backup,
		Packaging,
	};
	struct FCase
	{
		const TCHAR* Name;
		EJob Job;
		/** The answer to the question; unset when none is expected. */
		TOptional<EAppReturnType::Type> Answer;
		bool bStaysOpen;
	};
	// Only Yes closes the window while a transfer runs. Dismissing the dialog returns Cancel and
	// has the same effect as No.
	const FCase Cases[] = {
		{TEXT("idle"), EJob::None, {}, false},
		{TEXT("uploading, answered No"), EJob::PakUpload, EAppReturnType::No, true},
		{TEXT("uploading, answered Yes"), EJob::PakUpload, EAppReturnType::Yes, false},
		{TEXT("uploading, dialog closed"), EJob::PakUpload, EAppReturnType::Cancel, true},
		{TEXT("backing up, answered No"), EJob::Backup, EAppReturnType::No, true},
		{TEXT("backing up, answered Yes"), EJob::Backup, EAppReturnType::Yes, false},
		{TEXT("packaging: not asked about"), EJob::Packaging, {}, false},
	};
	// Asks the uploader or packager that owns the job. None gives false, which matches the idle
	// case's expectation that nothing runs.
	const auto IsJobRunning = [](EJob Job)
	{
		switch (Job)
		{
		case EJob::PakUpload:
			return FVandelUploader::IsUploading();
		case EJob::Backup:
			return FVandelUploader::IsBackupBusy();
		case EJob::Packaging:
			return FVandelPackager::IsPackaging();
		default:
			return false;
		}
	};
	for (const FCase& Case : Cases)
	{
		const FString What = Case.Name;
		FVandelServerWorld World(*this);
		FVandelFakeEngine Engine(*this, World.Project);
		// Packaging waits for a file at this path, so the test decides when it may finish.
		const FString Go = Engine.GetScratchPath(TEXT("go"));
		// The && in the cases below keeps a job from being started without a server.
		bool bStarted = World.Server != nullptr;
		switch (Case.Job)
		{
		case EJob::PakUpload:
			bStarted = bStarted && StartHeldPakUpload(*this, World, TEXT("12"));
			break;
		case EJob::Backup:
			bStarted = bStarted && StartHeldBackup(*this, World, TEXT("12"));
			break;
		case EJob::Packaging:
			// The scenario has to be set before PackageChunk launches the run that follows it.
			Engine.SetAutomationScenario({TEXT("waitfor ") + Go});
			FVandelPackager::PackageChunk(TEXT("12"), false, false, FOnVandelTransferDone());
			bStarted = TestTrue(What + TEXT(": packaging"), FVandelPackager::IsPackaging());
			break;
		default:
			break;
		}
		// Without a running job there would be no question, and the checks would say nothing about
		// the guard.
		if (!bStarted)
		{
			return false;
		}
		FScopedMessageDialogScript Dialogs;
		if (Case.Answer.IsSet())
		{
			// Queued before the close request, because the dialog needs its answer as soon as it
			// is shown.
			FSlateTestDriver::AnswerNextMessageDialog(Case.Answer.GetValue());
		}
		FVandelEditorModule Module;
		// StartupModule is not called: opening the window works without the menus, and the guard
		// is tested apart from them.
		Module.OpenMainWindow();
		const TSharedRef<SWindow> Window = FindWindows(MainWindowTitle)[0];

		FSlateTestDriver::CloseWindow(Window);
		FSlateTestDriver().Tick();
		const TArray<FShownMessageDialog> Shown = FSlateTestDriver::GetShownMessageDialogs();
		// A set answer means exactly one question; an unset one means that closing must go ahead
		// silently.
		TestEqual(What + TEXT(": questions"), Shown.Num(), Case.Answer.IsSet() ? 1 : 0);
		if (Shown.Num() == 1)
		{
			TestTrue(What + TEXT(": a Yes/No question"), Shown[0].Type == EAppMsgType::YesNo);
			TestEqual(What + TEXT(": question"), Shown[0].Message.ToString(),
				FString(TEXT("有任务正在进行中，确定关闭并中止吗？")));
		}
		TestEqual(What + TEXT(": window open"), FSlateTestDriver::IsOpen(Window), Case.bStaysOpen);
		// Packaging goes on even though the window closes. For a transfer the job follows the
		// window: after No both remain, after Yes both are gone.
		TestEqual(What + TEXT(": job running"), IsJobRunning(Case.Job), Case.Job == EJob::Packaging || Case.bStaysOpen);

		// After No this finds the existing window, after Yes or without a question it makes a new
		// one; either way there is one.
		Module.OpenMainWindow();
		TestEqual(What + TEXT(": opening again"), FindWindows(MainWindowTitle).Num(), 1);
		// A transfer kept by No or Cancel is still held here and has to end before the next case
		// sets up its own world.
		FVandelUploader::CancelAllTransfers();
		for (const TSharedRef<SWindow>& Left : FindWindows(MainWindowTitle))
		{
			// Destroys the window at once instead of sending a close request, so the guard is not
			// consulted and no scripted answer is needed.
			FSlateApplication::Get().DestroyWindowImmediately(Left);
		}
		if (Case.Job == EJob::Packaging)
		{
			// The file's existence is the signal, so its content can be empty. The packager is
			// then ticked until idle and its result cleared, which leaves nothing of this run to
			// the next test.
			FFileHelper::SaveStringToFile(TEXT(""), *Go);
			TickPackagerUntilIdle(*this);
			FVandelPackager::ClearLastResult();
		}
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelEditorShutdownTest,
	"VandelEditor.Shell.ShutdownAsksAndTheWindowOutlivesTheModule", ShellTestFlags)

bool FVandelEditorShutdownTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server || !StartHeldPakUpload(*this, World, TEXT("12")))
	{
		return false;
	}
	// The answers are used in order: No for the module's shut-down, Yes for the later close by the
	// user.
	FScopedMessageDialogScript Dialogs({EAppReturnType::No, EAppReturnType::Yes});
	// Held by pointer so the module can be destroyed in mid-test while its window stays open.
	TUniquePtr<FVandelEditorModule> Module = MakeUnique<FVandelEditorModule>();
	Module->StartupModule();
	Module->OpenMainWindow();
	const TSharedRef<SWindow> Window = FindWindows(MainWindowTitle)[0];

	// Shut-down goes through the same question as closing the window, so No keeps both the window
	// and the upload.
	Module->ShutdownModule();
	FSlateTestDriver().Tick();
	TestEqual(TEXT("shut-down asks"), FSlateTestDriver::GetShownMessageDialogs().Num(), 1);
	TestTrue(TEXT("answered No: the window stays"), FSlateTestDriver::IsOpen(Window));
	TestTrue(TEXT("answered No: the upload goes on"), FVandelUploader::IsUploading());

	// From here on the window has to answer a close request without the module object that opened
	// it.
	Module.Reset();
	FSlateTestDriver::CloseWindow(Window);
	FSlateTestDriver().Tick();
	// The list runs from the start of the script, so 2 means one more question than at shut-down.
	TestEqual(TEXT("the window still asks after the module is gone"), FSlateTestDriver::GetShownMessageDialogs().Num(),
		2);
	TestFalse(TEXT("answered Yes: closed"), FSlateTestDriver::IsOpen(Window));
	TestFalse(TEXT("answered Yes: the upload ended"), FVandelUploader::IsUploading());
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelEditorResourcePathTest, "VandelEditor.Shell.PluginResourcePath", ShellTestFlags)

bool FVandelEditorResourcePathTest::RunTest(const FString& Parameters)
{
	const TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(TEXT("vandel"));
	// The checks below dereference the plug-in, so the test ends here if it was not found.
	if (!TestNotNull(TEXT("the plug-in is installed"), Plugin.Get()))
	{
		return false;
	}
	TestEqual(TEXT("below the plug-in's folder"), GetPluginResourcePath(TEXT("Icon128.png")),
		Plugin->GetBaseDir() + TEXT("/Resources/Icon128.png"));
	// The expected path above is put together from strings, so this makes sure that the icon file
	// really exists there.
	TestTrue(TEXT("the icon is there"), FPaths::FileExists(GetPluginResourcePath(TEXT("Icon128.png"))));
	return true;
}

#endif
