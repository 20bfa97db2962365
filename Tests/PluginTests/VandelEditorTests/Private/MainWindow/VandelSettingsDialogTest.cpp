/*
 * Works the plugin's settings dialog as a user would: saving the two folders, clearing caches, and
 * configuring shaders followed by an editor restart. WorkSettingsDialog runs a callback on the
 * open dialog, while FScopedMessageDialogScript supplies the answers to the message boxes, so it
 * must exist before the click. The cache and restart actions write a batch file, start it and
 * queue a quit command; the tests compare the file's bytes and then wait for what the batch does.
 * The later tests make single steps fail and expect a message, no quit and an unchanged
 * configuration, or the name of the file that could not be restored.
 */
#include "MainWindow/SVandelWindow.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "HAL/FileFaultInjection.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformFileManager.h"
#include "HAL/PlatformMisc.h"
#include "MainWindow/VandelRenderConfig.h"
#include "Misc/AutomationTest.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Misc/StandInPaths.h"
#include "Panel/SVandelPanel.h"
#include "VandelMainWindowTestFixture.h"
#include "VandelSettingsTestFixture.h"
#include "VandelTestEnvironment.h"
#include "VandelTestPackaging.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/SWindow.h"

namespace
{
	constexpr EAutomationTestFlags SettingsTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	/** Batch files wait in steps of two seconds; here a step takes a hundredth of that. */
	const TCHAR* const FastBatchTime = TEXT("0.01");

	// The plugin's own folder below the project. It holds the saved paths and the batch files, so
	// its absence shows that no batch file was written.
	FString CacheFolder()
	{
		return FPaths::Combine(FPaths::ProjectDir(), TEXT("vandelcache"));
	}

	FString CachePath(const FString& FileName)
	{
		return FPaths::Combine(CacheFolder(), FileName);
	}

	// Batch files are compared as bytes, so that encoding and line ends count too.
	TArray<uint8> ReadBytes(const FString& Path)
	{
		TArray<uint8> Bytes;
		FFileHelper::LoadFileToArray(Bytes, *Path);
		return Bytes;
	}

	void WriteText(const FString& Path, const FString& Text)
	{
		FFileHelper::SaveStringToFile(Text, *Path, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);
	}

	// Puts a file into the folder, so that a clean-up has to remove a folder that is not empty.
	void MakeFolder(const FString& Path)
	{
		IFileManager::Get().MakeDirectory(*Path, true);
		WriteText(FPaths::Combine(Path, TEXT("entry.bin")), TEXT("x"));
	}

	// Index 0 is the client folder and index 1 the asset folder, in the order of the widget tree.
	TSharedRef<SEditableTextBox> GetBox(const TSharedRef<SWindow>& Dialog, int32 Index)
	{
		return FSlateTestDriver::FindAllOfType<SEditableTextBox>(Dialog)[Index];
	}

	// Joins the messages shown, so that a failed comparison reports what the user would have seen.
	FString MessageTexts()
	{
		return FString::JoinBy(FSlateTestDriver::GetShownMessageDialogs(), TEXT(" | "),
			[](const FShownMessageDialog& Dialog) { return Dialog.Message.ToString(); });
	}

	/** The cache folders a DDC clean-up removes, and the ones it keeps, below the project and LocalAppData. */
	struct FCacheFolders
	{
		// Creates the folders on disk at once. The paths come from the current project, so the
		// test project must exist before this object. LocalAppData has one cache below a version
		// folder and one directly below UnrealEngine; the kept folders lie beside them, to show
		// that the clean-up does not take whole parent folders.
		explicit FCacheFolders(const FString& LocalAppData)
			: Removed({FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("Cooked")),
				  FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("DerivedDataCache")),
				  FPaths::Combine(FPaths::ProjectDir(), TEXT("DerivedDataCache")),
				  FPaths::Combine(LocalAppData, TEXT("UnrealEngine/5.4/DerivedDataCache")),
				  FPaths::Combine(LocalAppData, TEXT("UnrealEngine/DerivedDataCache"))})
			, Kept({FPaths::Combine(LocalAppData, TEXT("UnrealEngine/5.5/Intermediate")),
				  FPaths::Combine(LocalAppData, TEXT("UnrealEngine/Common/Zen/Data")),
				  FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("Logs"))})
		{
			for (const FString& Folder : Removed)
			{
				MakeFolder(Folder);
			}
			for (const FString& Folder : Kept)
			{
				MakeFolder(Folder);
			}
		}

		// Asks the disk at each call, so it can be polled while the batch file is still deleting.
		bool AllRemoved() const
		{
			return !Removed.ContainsByPredicate([](const FString& Folder) { return FPaths::DirectoryExists(Folder); });
		}

		bool AllKept() const
		{
			return !Kept.ContainsByPredicate([](const FString& Folder) { return !FPaths::DirectoryExists(Folder); });
		}

		TArray<FString> Removed;
		TArray<FString> Kept;
	};
}

// Saves once with OK, then leaves the dialog by Cancel and by the title bar, and checks that the
// saved path is still the one from OK.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSettingsPathsTest, "VandelEditor.Settings.ClientAndAssetFolders",
	SettingsTestFlags)

bool FVandelSettingsPathsTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	// Saved before the dialog opens, so the boxes have known old values to show.
	SVandelPanel::SaveClientPath(TEXT("C:/old/client"));
	SVandelPanel::SaveAssetPath(TEXT("D:/old/assets"));
	FVandelMainWindowUnderTest Window;
	Window.GetContent()->SwitchToPanel();

	TestTrue(TEXT("OK saves both boxes trimmed, an empty one too"),
		WorkSettingsDialog(Window, [this](const TSharedRef<SWindow>& Dialog)
	{
		TestEqual(TEXT("title"), FSlateTestDriver::ReadText(Dialog), FString(TEXT("Vandel 插件设置")));
		TestEqual(TEXT("client box"), FSlateTestDriver::ReadText(GetBox(Dialog, 0)), FString(TEXT("C:/old/client")));
		TestEqual(TEXT("asset box"), FSlateTestDriver::ReadText(GetBox(Dialog, 1)), FString(TEXT("D:/old/assets")));
		FSlateTestDriver::Type(GetBox(Dialog, 0), TEXT("  F:\\version\\v1.15\\Windows \t"));
		FSlateTestDriver::Type(GetBox(Dialog, 1), TEXT("   "));
		TestTrue(TEXT("OK"), FSlateTestDriver::ClickButton(Dialog, TEXT("确定")));
	}));
	TestEqual(TEXT("client saved"), SVandelPanel::LoadClientPath(), FString(TEXT("F:\\version\\v1.15\\Windows")));
	// The old path "D:/old/assets" must be gone: a box with blanks alone is trimmed to an empty
	// path, and that is saved as well.
	TestEqual(TEXT("asset saved empty"), ReadTextFile(CachePath(TEXT("assetpath.txt"))), FString());

	TestTrue(TEXT("Cancel saves nothing"),
		WorkSettingsDialog(Window, [](const TSharedRef<SWindow>& Dialog)
	{
		// The two ways of leaving type different paths, so the comparison after them tells which
		// one was saved by mistake.
		FSlateTestDriver::Type(GetBox(Dialog, 0), TEXT("X:/cancelled"));
		FSlateTestDriver::ClickButton(Dialog, TEXT("取消"));
	}));
	TestTrue(TEXT("the title-bar close saves nothing"),
		WorkSettingsDialog(Window, [](const TSharedRef<SWindow>& Dialog)
	{
		FSlateTestDriver::Type(GetBox(Dialog, 0), TEXT("Y:/closed"));
		FSlateTestDriver::CloseWindow(Dialog);
	}));
	TestEqual(TEXT("client kept"), SVandelPanel::LoadClientPath(), FString(TEXT("F:\\version\\v1.15\\Windows")));
	TestEqual(TEXT("no modal problems"), Window.Driver.TakeProblems().Num(), 0);
	return true;
}

// Answers No to the question of each action and checks that nothing has happened: no batch file,
// no quit, no change to the engine file.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSettingsDeclinedTest, "VandelEditor.Settings.NoChangesNothing",
	SettingsTestFlags)

bool FVandelSettingsDeclinedTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	FVandelFakeEngine Engine(*this, Project);
	const FString EngineIni = FPaths::Combine(FPaths::ProjectConfigDir(), TEXT("DefaultEngine.ini"));
	WriteText(EngineIni, TEXT("[/Script/Engine.RendererSettings]\nr.Old=1\n"));
	FVandelMainWindowUnderTest Window;
	Window.GetContent()->SwitchToPanel();
	// Empties the queue, so that commands left from setting up the window are not taken for a
	// quit.
	TakeDeferredCommands();

	for (const TCHAR* const Action : {TEXT("配置着色器"), TEXT("清理DDC"), TEXT("清理Zen")})
	{
		// Made anew for each action, with a single answer, as one question is expected.
		FScopedMessageDialogScript Script({EAppReturnType::No});
		WorkSettingsDialog(Window, [this, Action](const TSharedRef<SWindow>& Dialog)
		{
			TestTrue(FString(Action) + TEXT(": clicked"), FSlateTestDriver::ClickButton(Dialog, Action));
			TestTrue(FString(Action) + TEXT(": the dialog stays"), FSlateTestDriver::IsOpen(Dialog));
			// Ends the dialog; declining the question leaves it open.
			FSlateTestDriver::ClickButton(Dialog, TEXT("取消"));
		});
		TestEqual(FString(Action) + TEXT(": asked once"), FSlateTestDriver::GetShownMessageDialogs().Num(), 1);
		// The folder itself must be missing, which shows that the batch file is not prepared
		// before the user agrees.
		TestFalse(FString(Action) + TEXT(": no batch file"), FPaths::DirectoryExists(CacheFolder()));
		TestEqual(FString(Action) + TEXT(": no quit"), TakeDeferredCommands().Num(), 0);
	}
	TestEqual(TEXT("the project's configuration untouched"), ReadTextFile(EngineIni),
		FString(TEXT("[/Script/Engine.RendererSettings]\nr.Old=1\n")));
	TestFalse(TEXT("no backup"), FPaths::FileExists(EngineIni + TEXT(".bak")));
	TestEqual(TEXT("no modal problems"), Window.Driver.TakeProblems().Num(), 0);
	return true;
}

// Lets the batch file really run, with the editor it waits for still running, and checks which
// folders it removes and which it leaves.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSettingsClearDdcTest, "VandelEditor.Settings.ClearDdcCache", SettingsTestFlags)

bool FVandelSettingsClearDdcTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	FVandelFakeEngine Engine(*this, Project);
	FVandelScopedEnvironmentVariable Speed(TEXT("FAKECMD_TIME_SCALE"), FastBatchTime);
	// The blanks in the name test that the batch file quotes its paths.
	const FString LocalAppData = FPaths::Combine(Project.GetScratchDir(), TEXT("Local App Data"));
	FVandelMainWindowUnderTest Window;
	Window.GetContent()->SwitchToPanel();
	TakeDeferredCommands();

	// The stand-in, as Windows, always has LOCALAPPDATA: the batch files without it cannot be made here.
	FVandelScopedEnvironmentVariable Variable(TEXT("LOCALAPPDATA"), LocalAppData);
	const FCacheFolders Folders(LocalAppData);
	// An editor that never quits: the batch file gives up waiting and deletes all the same.
	const FVandelRunningProgram Editor(Project.GetScratchDir(), TEXT("UnrealEditor.exe"));
	// One answer is enough: on success no further message follows the confirmation.
	FScopedMessageDialogScript Script({EAppReturnType::Yes});
	TestTrue(TEXT("dialog"),
		WorkSettingsDialog(Window,
			[](const TSharedRef<SWindow>& Dialog) { FSlateTestDriver::ClickButton(Dialog, TEXT("清理DDC")); }));
	TestTrue(TEXT("the confirmation promises no Zen clean-up"),
		MessageTexts().StartsWith(TEXT("清理 DDC + Cooked 需要先关闭编辑器"))
			&& !MessageTexts().Contains(TEXT("ZenServer 正在运行")));
	TestEqual(TEXT("quit queued"), TakeDeferredCommands(), TArray<FString>{TEXT("QUIT_EDITOR")});
	// The expected bytes are made from the file's name and the values filled into it. A batch file
	// with a changed text or a new placeholder needs its expectation changed too.
	TestEqual(TEXT("batch file"), ReadBytes(CachePath(TEXT("clear_ddc_cache.bat"))),
		ExpectedBatchBytes(TEXT("clear_ddc_cache.bat"),
			{{TEXT("PROJECT_DIR"), ToBatchFolder(FPaths::ProjectDir())},
				{TEXT("SAVED"), ToBatchFolder(FPaths::ProjectSavedDir())}, {TEXT("LOCALAPPDATA"), LocalAppData}}));
	// The batch runs in a process of its own, after the dialog has returned, so the result has to
	// be waited for.
	TestTrue(TEXT("every cache removed"), PumpUntil([&Folders]() { return Folders.AllRemoved(); }));
	// Checked after the removals are complete; earlier, a folder removed by mistake might still be
	// there.
	TestTrue(TEXT("other folders kept"), Folders.AllKept());
	TestEqual(TEXT("no modal problems"), Window.Driver.TakeProblems().Num(), 0);
	return true;
}

// Checks that the batch file stops the Zen server and deletes its data, the folder that the DDC
// clean-up keeps.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSettingsClearZenTest, "VandelEditor.Settings.ClearZenCache", SettingsTestFlags)

bool FVandelSettingsClearZenTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	FVandelFakeEngine Engine(*this, Project);
	FVandelScopedEnvironmentVariable Speed(TEXT("FAKECMD_TIME_SCALE"), FastBatchTime);
	const FString LocalAppData = FPaths::Combine(Project.GetScratchDir(), TEXT("LocalAppData"));
	const FString ZenData = FPaths::Combine(LocalAppData, TEXT("UnrealEngine/Common/Zen/Data"));
	FVandelMainWindowUnderTest Window;
	Window.GetContent()->SwitchToPanel();
	TakeDeferredCommands();

	FVandelScopedEnvironmentVariable Variable(TEXT("LOCALAPPDATA"), LocalAppData);
	MakeFolder(ZenData);
	// A running program under the server's name gives the batch something to stop.
	FVandelRunningProgram ZenServer(Project.GetScratchDir(), TEXT("zenserver.exe"));
	FScopedMessageDialogScript Script({EAppReturnType::Yes});
	TestTrue(TEXT("dialog"),
		WorkSettingsDialog(Window,
			[](const TSharedRef<SWindow>& Dialog) { FSlateTestDriver::ClickButton(Dialog, TEXT("清理Zen")); }));
	// This action closes the editor without starting it again, so the question must not say
	// otherwise.
	TestFalse(TEXT("the confirmation promises no reopened editor"),
		MessageTexts().Contains(TEXT("清理后自动重开编辑器")));
	TestEqual(TEXT("quit queued"), TakeDeferredCommands(), TArray<FString>{TEXT("QUIT_EDITOR")});
	TestEqual(TEXT("batch file"), ReadBytes(CachePath(TEXT("clear_zen_cache.bat"))),
		ExpectedBatchBytes(TEXT("clear_zen_cache.bat"), {{TEXT("LOCALAPPDATA"), LocalAppData}}));
	TestTrue(TEXT("the Zen server is stopped"), PumpUntil([&ZenServer]() { return !ZenServer.IsRunning(); }));
	// Waited for after the server has ended; the two steps happen one after the other in another
	// process.
	TestTrue(TEXT("Zen data removed"), PumpUntil([&ZenData]() { return !FPaths::DirectoryExists(ZenData); }));
	TestEqual(TEXT("no modal problems"), Window.Driver.TakeProblems().Num(), 0);
	return true;
}

// Follows the whole action: both configuration files changed with backups, the batch file written,
// and a new editor started once the running one has ended.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSettingsRestartTest, "VandelEditor.Settings.ConfigureShadersAndRestart",
	SettingsTestFlags)

bool FVandelSettingsRestartTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	FVandelFakeEngine Engine(*this, Project);
	FVandelScopedEnvironmentVariable Speed(TEXT("FAKECMD_TIME_SCALE"), FastBatchTime);
	// The replaced process listing writes each look into this log, which lets the test see the
	// batch file waiting.
	const FString TaskListLog = FPaths::Combine(Project.GetScratchDir(), TEXT("tasklist.log"));
	FVandelScopedEnvironmentVariable Looks(TEXT("FAKECMD_TASKLIST_LOG"), TaskListLog);
	const FString Win64 = FPaths::Combine(Engine.GetEngineDir(), TEXT("Binaries/Win64"));
	const FString StartedWith = FPaths::Combine(Project.GetScratchDir(), TEXT("editor-args.txt"));
	// Takes the place of the editor that the batch file starts. It records its arguments in
	// StartedWith, so the existence of that file means that the editor was started.
	PlaceRecordingProgram(Win64, TEXT("UnrealEditor.exe"), StartedWith);
	const FString EngineIni = FPaths::Combine(FPaths::ProjectConfigDir(), TEXT("DefaultEngine.ini"));
	const FString GameIni = FPaths::Combine(FPaths::ProjectConfigDir(), TEXT("DefaultGame.ini"));
	const FString EngineBefore = TEXT("[/Script/Engine.RendererSettings]\nr.Mine=1\n");
	const FString GameBefore = TEXT("[/Script/UnrealEd.ProjectPackagingSettings]\nbShareMaterialShaderCode=False\n");
	WriteText(EngineIni, EngineBefore);
	WriteText(GameIni, GameBefore);
	// Present from the start, so the check below shows that an older backup is replaced.
	WriteText(EngineIni + TEXT(".bak"), TEXT("an older backup"));
	FVandelMainWindowUnderTest Window;
	Window.GetContent()->SwitchToPanel();
	TakeDeferredCommands();

	FVandelRunningProgram RunningEditor(Project.GetScratchDir(), TEXT("UnrealEditor.exe"));
	// Yes agrees to the action and Ok closes the message with the result.
	FScopedMessageDialogScript Script({EAppReturnType::Yes, EAppReturnType::Ok});
	TestTrue(TEXT("dialog"),
		WorkSettingsDialog(Window,
			[](const TSharedRef<SWindow>& Dialog) { FSlateTestDriver::ClickButton(Dialog, TEXT("配置着色器")); }));
	const TArray<FShownMessageDialog> Shown = FSlateTestDriver::GetShownMessageDialogs();
	TestEqual(TEXT("asked, then told"), Shown.Num(), 2);
	if (Shown.Num() == 2)
	{
		TestTrue(TEXT("the result names the template"),
			Shown[1].Message.ToString().StartsWith(TEXT("已应用客户端着色器配置(插件本地模板):")));
		TestTrue(TEXT("the result counts the renderer keys"),
			Shown[1].Message.ToString().Contains(TEXT("渲染参数已写入 DefaultEngine.ini")));
	}
	TestEqual(TEXT("quit queued"), TakeDeferredCommands(), TArray<FString>{TEXT("QUIT_EDITOR")});
	// The engine file is changed twice, by the shader settings and then by the merge. The backup
	// must date from before the first change, not from between the two.
	TestEqual(TEXT("the engine file's backup is the file before the action"), ReadTextFile(EngineIni + TEXT(".bak")),
		EngineBefore);
	TestEqual(TEXT("the game file's backup too"), ReadTextFile(GameIni + TEXT(".bak")), GameBefore);
	// Each of the two changes is recognised by a line of its own: the SM6 format comes from the
	// shader settings, the key below from the renderer template.
	TestTrue(TEXT("client shader settings applied"),
		ReadTextFile(EngineIni).Contains(TEXT("+D3D12TargetedShaderFormats=PCD3D_SM6")));
	TestTrue(TEXT("renderer template merged"), ReadTextFile(EngineIni).Contains(TEXT("r.AntiAliasingMethod=4")));
	TestTrue(TEXT("packaging key set"), ReadTextFile(GameIni).Contains(TEXT("bShareMaterialShaderCode=True")));
	TestEqual(TEXT("batch file"), ReadBytes(CachePath(TEXT("restart_editor.bat"))),
		ExpectedBatchBytes(TEXT("restart_editor.bat"),
			{{TEXT("EDITOR"), FPaths::Combine(Engine.GetEngineDir(), TEXT("Binaries/Win64/UnrealEditor.exe"))},
				{TEXT("PROJECT"), FPaths::ConvertRelativePathToFull(FPaths::GetProjectFilePath())}}));

	// The restart waits for every editor to end, however long it takes: it looks again after finding one.
	TestTrue(TEXT("the restart looked twice and found the editor running"),
		PumpUntil([&TaskListLog]()
	{
		FString Text;
		FFileHelper::LoadFileToString(Text, *TaskListLog);
		return Text.StartsWith(TEXT("UnrealEditor.exe running\nUnrealEditor.exe running\n"));
	}));
	// Must be checked before End: from then on the batch file is free to start the editor.
	TestFalse(TEXT("no new editor while one runs"), FPaths::FileExists(StartedWith));
	RunningEditor.End();
	// The recorded text is one argument followed by a line break, so the project path must arrive
	// whole and alone.
	TestEqual(TEXT("the editor restarts on the project"), WaitForArguments(StartedWith),
		TOptional<FString>(FPaths::ConvertRelativePathToFull(FPaths::GetProjectFilePath()) + TEXT("\n")));
	TestEqual(TEXT("no modal problems"), Window.Driver.TakeProblems().Num(), 0);
	return true;
}

// Runs cases that fail before the quit. In each the user agrees, is told what went wrong, and
// keeps the dialog, the editor and the old configuration.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSettingsFailureTest, "VandelEditor.Settings.FailuresKeepTheEditor",
	SettingsTestFlags)

bool FVandelSettingsFailureTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	const FString EngineIni = FPaths::Combine(FPaths::ProjectConfigDir(), TEXT("DefaultEngine.ini"));
	const FString EngineBefore = TEXT("[/Script/Engine.RendererSettings]\nr.Mine=1\n");
	FVandelMainWindowUnderTest Window;
	Window.GetContent()->SwitchToPanel();
	TakeDeferredCommands();

	struct FCase
	{
		const TCHAR* What;
		const TCHAR* Action;
		// Brings about the failure. It runs after the round's normal setup and overrides part of
		// it.
		TFunction<void()> Arrange;
		FString Message;
		// True unless a case says otherwise; with false no fake engine is made, so cmd.exe cannot
		// be started.
		bool bCommandProcessor = true;
	};
	// The same path as the cache folder. A file placed there keeps the folder from being created.
	const FString BlockedCache = CacheFolder();
	TArray<FCase> Cases;
	Cases.Add({TEXT("read-only engine configuration"), TEXT("配置着色器"),
		[&EngineIni]() { FPlatformFileManager::Get().GetPlatformFile().SetReadOnly(*EngineIni, true); },
		TEXT("保存打包项目配置失败\n\n配置未修改, 编辑器未重启。")});
	// In a batch file %TEMP% would be replaced by the variable's value, so a path containing it
	// cannot be written as it stands.
	Cases.Add({TEXT("engine folder with a percent sign"), TEXT("配置着色器"),
		[&Project]() { FStandInPaths::SetEngineDir(FPaths::Combine(Project.GetScratchDir(), TEXT("Engine%TEMP%"))); },
		TEXT("写入重启脚本失败，配置未修改。")});
	Cases.Add({TEXT("cache folder is a file"), TEXT("清理DDC"), [&BlockedCache]()
	{ WriteText(BlockedCache, TEXT("")); }, TEXT("写入清理脚本失败，请手动关闭编辑器后删除缓存。")});
	Cases.Add({TEXT("LocalAppData beyond ASCII"), TEXT("清理DDC"),
		[]() { FPlatformMisc::SetEnvironmentVar(TEXT("LOCALAPPDATA"), TEXT("C:\\Users\\张三\\AppData\\Local")); },
		TEXT("写入清理脚本失败，请手动关闭编辑器后删除缓存。")});
	// An exclamation mark is special to cmd when delayed expansion is on, so this path is refused,
	// like the one with a percent sign.
	Cases.Add({TEXT("LocalAppData with an exclamation mark"), TEXT("清理Zen"),
		[]() { FPlatformMisc::SetEnvironmentVar(TEXT("LOCALAPPDATA"), TEXT("C:\\Users\\bang!\\AppData\\Local")); },
		TEXT("写入清理脚本失败。")});
	// Here the batch file can be written but not started, so the message names its full path.
	Cases.Add({TEXT("no command processor"), TEXT("清理Zen"), []() {},
		FString::Printf(TEXT("无法启动 cmd.exe 运行 %s，编辑器未关闭。"),
			*FPaths::ConvertRelativePathToFull(CachePath(TEXT("clear_zen_cache.bat")))),
		false});

	for (FCase& Case : Cases)
	{
		// Lives for one round, so the case without a command processor does not inherit the fake
		// engine of the round before.
		TOptional<FVandelFakeEngine> Engine;
		if (Case.bCommandProcessor)
		{
			Engine.Emplace(*this, Project);
		}
		// Set before Arrange, which may put another value in its place.
		FVandelScopedEnvironmentVariable Variable(TEXT("LOCALAPPDATA"),
			FPaths::Combine(Project.GetScratchDir(), TEXT("Local")));
		// Must come before Arrange, because the first case makes this file read-only.
		WriteText(EngineIni, EngineBefore);
		Case.Arrange();
		FScopedMessageDialogScript Script({EAppReturnType::Yes, EAppReturnType::Ok});
		WorkSettingsDialog(Window, [this, &Case](const TSharedRef<SWindow>& Dialog)
		{
			FSlateTestDriver::ClickButton(Dialog, Case.Action);
			TestTrue(FString(Case.What) + TEXT(": the dialog stays"), FSlateTestDriver::IsOpen(Dialog));
			FSlateTestDriver::ClickButton(Dialog, TEXT("取消"));
		});
		const TArray<FShownMessageDialog> Shown = FSlateTestDriver::GetShownMessageDialogs();
		// Two messages are expected, the question and the failure. With another number the joined
		// texts are compared instead, so the failed check shows what appeared.
		TestEqual(FString(Case.What) + TEXT(": message"),
			Shown.Num() == 2 ? Shown[1].Message.ToString() : MessageTexts(), Case.Message);
		TestEqual(FString(Case.What) + TEXT(": no quit"), TakeDeferredCommands().Num(), 0);
		FPlatformFileManager::Get().GetPlatformFile().SetReadOnly(*EngineIni, false);
		TestEqual(FString(Case.What) + TEXT(": configuration unchanged"), ReadTextFile(EngineIni), EngineBefore);
		// The path may be a file or a folder, depending on the case, so both kinds of delete are
		// tried. A leftover file would block the next batch file.
		IFileManager::Get().Delete(*BlockedCache);
		IFileManager::Get().DeleteDirectory(*BlockedCache, false, true);
	}
	TestEqual(TEXT("no modal problems"), Window.Driver.TakeProblems().Num(), 0);
	return true;
}

// Lets the second step of the shader action fail after the first has written, and checks that the
// files are put back from their backups, or that the message names the one that was not.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSettingsRestoreTest, "VandelEditor.Settings.AFailedMergeNamesWhatStaysChanged",
	SettingsTestFlags)

bool FVandelSettingsRestoreTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	FVandelFakeEngine Engine(*this, Project);
	const FString EngineIni = FPaths::Combine(FPaths::ProjectConfigDir(), TEXT("DefaultEngine.ini"));
	const FString GameIni = FPaths::Combine(FPaths::ProjectConfigDir(), TEXT("DefaultGame.ini"));
	const FString EngineBefore = TEXT("[/Script/Engine.RendererSettings]\nr.Mine=1\n");
	const FString GameBefore = TEXT("[/Script/UnrealEd.ProjectPackagingSettings]\nbShareMaterialShaderCode=False\n");
	// Both cases begin with this text; what follows it depends on whether the files could be
	// restored.
	const FString Failure = FString::Printf(TEXT("渲染参数写入失败:\n  模板 %s\n  配置 %s\n\n"),
		*FVandelRenderConfig::GetTemplatePath(), *FVandelRenderConfig::GetProjectConfigPath());
	FVandelMainWindowUnderTest Window;
	Window.GetContent()->SwitchToPanel();
	TakeDeferredCommands();

	struct FCase
	{
		const TCHAR* What;
		/** The engine file's backup cannot be read back, so that file stays as the shader settings left it. */
		bool bBackupUnreadable;
		FString Message;
	};
	const FCase Cases[] = {
		{TEXT("both files restored"), false, Failure + TEXT("配置未修改, 编辑器未重启。")},
		{TEXT("the engine file not restored"), true,
			Failure
				+ FString::Printf(TEXT("以下文件已被修改且未能恢复:\n  %s (原文件备份: %s.bak)\n编辑器未重启。"),
					*EngineIni, *EngineIni)},
	};
	for (const FCase& Case : Cases)
	{
		const FString What = Case.What;
		WriteText(EngineIni, EngineBefore);
		WriteText(GameIni, GameBefore);
		// The renderer template cannot be read: the merge fails after the shader settings were written.
		FFileFaultInjection::MarkUnreadable(FVandelRenderConfig::GetTemplatePath());
		if (Case.bBackupUnreadable)
		{
			// Takes away the source for restoring the engine file alone, so the game file must
			// still be restored.
			FFileFaultInjection::MarkUnreadable(EngineIni + TEXT(".bak"));
		}
		FScopedMessageDialogScript Script({EAppReturnType::Yes, EAppReturnType::Ok});
		WorkSettingsDialog(Window, [this, &What](const TSharedRef<SWindow>& Dialog)
		{
			FSlateTestDriver::ClickButton(Dialog, TEXT("配置着色器"));
			TestTrue(What + TEXT(": the dialog stays"), FSlateTestDriver::IsOpen(Dialog));
			FSlateTestDriver::ClickButton(Dialog, TEXT("取消"));
		});
		// Lifted before the checks, since they read the backup that may have been marked
		// unreadable.
		FFileFaultInjection::ClearAll();
		const TArray<FShownMessageDialog> Shown = FSlateTestDriver::GetShownMessageDialogs();
		TestEqual(What + TEXT(": message"), Shown.Num() == 2 ? Shown[1].Message.ToString() : MessageTexts(),
			Case.Message);
		TestEqual(What + TEXT(": no quit"), TakeDeferredCommands().Num(), 0);
		TestEqual(What + TEXT(": the game file restored"), ReadTextFile(GameIni), GameBefore);
		// Holds in both cases: when restoring fails, this backup is the user's one copy of the old
		// file.
		TestEqual(What + TEXT(": the engine file's backup is the file before"), ReadTextFile(EngineIni + TEXT(".bak")),
			EngineBefore);
		// Nothing could be restored here, so the engine file must still show what the first step
		// wrote, and the comparison below does not apply.
		if (Case.bBackupUnreadable)
		{
			TestTrue(What + TEXT(": the engine file holds the shader settings"),
				ReadTextFile(EngineIni).Contains(TEXT("+D3D12TargetedShaderFormats=PCD3D_SM6")));
			continue;
		}
		TestEqual(What + TEXT(": the engine file restored"), ReadTextFile(EngineIni), EngineBefore);
	}
	TestEqual(TEXT("no modal problems"), Window.Driver.TakeProblems().Num(), 0);
	return true;
}

#endif
