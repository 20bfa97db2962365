/*
 * Checks the panel's folder settings and the buttons that hand over to other programs: the file
 * browser for a chunk's source folder, and the game client with the chunk's pak. The folders are
 * saved through the panel's static functions and read again on a click, so a test can change them
 * while a window is open. Recording programs take the place of the real ones and write their
 * arguments to a file. That file proves a start and its absence proves that nothing ran, so it is
 * deleted wherever a later check depends on it.
 */
#include "Panel/SVandelPanel.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "HAL/FileManager.h"
#include "HAL/PlatformMisc.h"
#include "HAL/RecordedProcessStarts.h"
#include "Misc/AutomationTest.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "MainWindow/SVandelWindow.h"
#include "Panel/VandelPanelTestFixture.h"
#include "MainWindow/VandelMainWindowTestFixture.h"
#include "Testing/ContentBrowserRecorder.h"
#include "VandelPackager.h"
#include "VandelTestEnvironment.h"
#include "VandelRecordingProgram.h"
#include "VandelTestPackaging.h"
#include "VandelTestTransfers.h"

namespace
{
	constexpr EAutomationTestFlags PanelTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	const TCHAR* const ClientButton = TEXT("▶ 客户端");

	// Lets an expectation be written with forward slashes whatever separator the panel returns.
	FString Normalized(const FString& Path)
	{
		return Path.Replace(TEXT("\\"), TEXT("/"));
	}

	// Forces UTF-8 without a mark, because the default encoding would switch to UTF-16 as soon as
	// the text holds a non-ASCII character.
	void WriteFile(const FString& Path, const FString& Text)
	{
		FFileHelper::SaveStringToFile(Text, *Path, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPanelFolderSettingsTest,
	"VandelEditor.Panel.Folders.SettingsAndTheClientSearch", PanelTestFlags)

bool FVandelPanelFolderSettingsTest::RunTest(const FString& Parameters)
{
	{
		FVandelTestProject Project;
		// Spaces in front and a space and tab behind have to go, while the path between them stays
		// as it is.
		SVandelPanel::SaveAssetPath(TEXT("  D:/美术资源/角色 \t"));
		TestEqual(TEXT("asset folder read back trimmed"), SVandelPanel::LoadAssetPath(),
			FString(TEXT("D:/美术资源/角色")));
		TArray<uint8> Bytes;
		// Loaded as raw bytes, since loading the file as text would decode it and hide the mark.
		// FF FE is the little-endian UTF-16 mark.
		FFileHelper::LoadFileToArray(Bytes, *Project.GetCachePath(TEXT("assetpath.txt")));
		TestTrue(TEXT("non-ASCII text is stored as UTF-16 with its mark"),
			Bytes.Num() > 2 && Bytes[0] == 0xFF && Bytes[1] == 0xFE);
		// With the file gone the setting must read as empty, so an earlier value may not linger in
		// memory.
		IFileManager::Get().Delete(*Project.GetCachePath(TEXT("assetpath.txt")));
		TestEqual(TEXT("no asset folder file"), SVandelPanel::LoadAssetPath(), FString());
	}

	struct FCase
	{
		const TCHAR* What;
		// Unset means that no settings file is written. Set but empty means that the file exists
		// with nothing in it, which is a different case: it ends the search with an empty result.
		TOptional<FString> ClientFile;
		// Each pair is a folder name under APPDATA and the text of the launcher_config.json inside
		// it.
		TArray<TPair<FString, FString>> Launchers;
		FString LocalAppData;
		FString Expected;
	};
	// A saved folder wins over any launcher, and local application data is used when no launcher
	// is found. A last folder named preview, game or live is dropped from installDir before
	// live/Windows is added: D:\Games\X\preview and D:\Games\X both give D:/Games/X/live/Windows.
	// Launchers are tried in turn: A has an empty value and B has no such key, so C answers and D
	// no longer counts. Four backslashes in this source are two in the JSON and one in the path.
	const TArray<FCase> Cases = {
		{TEXT("saved folder"), FString(TEXT("  /games/client \r\n")),
			{{TEXT("A"), TEXT("{\"installDir\":\"D:\\\\X\"}")}}, TEXT("/local"), TEXT("/games/client")},
		{TEXT("saved but empty: no search"), FString(), {{TEXT("A"), TEXT("{\"installDir\":\"D:\\\\X\"}")}},
			TEXT("/local"), TEXT("")},
		{TEXT("launcher preview folder"), {},
			{{TEXT("Vensholm"), TEXT("{\"installDir\": \"D:\\\\Games\\\\X\\\\preview\"}")}}, TEXT("/local"),
			TEXT("D:/Games/X/live/Windows")},
		{TEXT("launcher root"), {}, {{TEXT("Vensholm"), TEXT("{\"installDir\":\"D:\\\\Games\\\\X\"}")}}, TEXT(""),
			TEXT("D:/Games/X/live/Windows")},
		{TEXT("an empty value does not stop the search"), {},
			{{TEXT("A"), TEXT("{\"installDir\":\"\"}")}, {TEXT("B"), TEXT("{\"other\":1}")},
				{TEXT("C"), TEXT("{\"installDir\":\"E:\\\\C\\\\game\"}")},
				{TEXT("D"), TEXT("{\"installDir\":\"F:\\\\D\"}")}},
			TEXT("/local"), TEXT("E:/C/live/Windows")},
		{TEXT("every JSON escape of the value"), {},
			{{TEXT("A"), TEXT("{\"installDir\":\"E:\\/\\u6e38\\u620f \\\"1\\\"\\\\live\"}")}}, TEXT(""),
			TEXT("E:/游戏 \"1\"/live/Windows")},
		{TEXT("no launcher: local application data"), {}, {}, TEXT("/local"), TEXT("/local/Vensholm/live/Windows")},
	};
	for (const FCase& Case : Cases)
	{
		// A new project for each case, so that no settings file or launcher from the case before
		// can answer the search.
		FVandelTestProject Project;
		// APPDATA points into the scratch folder, which keeps a launcher installed on the machine
		// out of the result. The folder is created even for the cases that put no launcher in it.
		const FString AppData = FPaths::Combine(Project.GetScratchDir(), TEXT("Roaming"));
		IFileManager::Get().MakeDirectory(*AppData, true);
		FVandelScopedEnvironmentVariable RoamingData(TEXT("APPDATA"), AppData);
		FVandelScopedEnvironmentVariable LocalData(TEXT("LOCALAPPDATA"), Case.LocalAppData);
		if (Case.ClientFile.IsSet())
		{
			Project.WriteCacheFile(TEXT("clientpath.txt"), Case.ClientFile.GetValue());
		}
		for (const TPair<FString, FString>& Launcher : Case.Launchers)
		{
			WriteFile(FPaths::Combine(AppData, Launcher.Key, TEXT("launcher_config.json")), Launcher.Value);
		}
		TestEqual(Case.What, Normalized(SVandelPanel::LoadClientPath()), Case.Expected);
	}

	FVandelTestProject Project;
	// The folder comes back exactly as saved, with no live/Windows added, and the test never
	// creates it, so it need not exist to be accepted.
	SVandelPanel::SaveClientPath(TEXT("/opt/vensholm"));
	TestEqual(TEXT("a saved client folder ends the search"), SVandelPanel::LoadClientPath(),
		FString(TEXT("/opt/vensholm")));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPanelAssetFolderTest,
	"VandelEditor.Panel.Folders.AssetFolderOpensInTheFileBrowser", PanelTestFlags)

bool FVandelPanelAssetFolderTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	const FString ProgramsDir = FPaths::Combine(Project.GetScratchDir(), TEXT("Programs"));
	const FString ArgsFile = FPaths::Combine(Project.GetScratchDir(), TEXT("explorer-args.txt"));
	PlaceRecordingProgram(ProgramsDir, TEXT("explorer.exe"), ArgsFile);
	// The recorder's folder goes to the front, so a lookup of explorer.exe by name finds it first.
	// The old value stays behind it to keep other programs reachable. The separator is the colon
	// that Unix-like systems use in PATH.
	FVandelScopedEnvironmentVariable Path(TEXT("PATH"),
		ProgramsDir + TEXT(":") + FPlatformMisc::GetEnvironmentVariable(TEXT("PATH")));
	const FString Root = FPaths::Combine(Project.GetScratchDir(), TEXT("Assets"));

	{
		const FVandelPanelWindowUnderTest Main(TEXT(""));
		// Read beforehand, because a click on a disabled button must leave whatever text is there.
		const FString Before = Main.Window.ReadPanelStatus();
		TestFalse(TEXT("no chunk: 源文件夹 cannot be clicked"), Main.Window.Click(TEXT("源文件夹")));
		TestEqual(TEXT("no chunk: the status stays"), Main.Window.ReadPanelStatus(), Before);
	}
	{
		// A chunk is selected here but no asset folder has been saved yet, which is reported as a
		// warning and not as an error.
		const FVandelPanelWindowUnderTest Main(TEXT("4002"));
		TestTrue(TEXT("no asset folder: clicked"), Main.Window.Click(TEXT("源文件夹")));
		TestEqual(TEXT("no asset folder"), Main.Window.ReadPanelStatus(),
			FString(TEXT("未设置资产地址，请在插件设置中配置")));
		TestEqual(TEXT("no asset folder: colour"), Main.Window.ReadPanelStatusColor(), VandelPanelTestColors::Warning);
	}

	struct FCase
	{
		const TCHAR* Owner;
		const TCHAR* Folder;
	};
	// The owner joins the folder name only if it can be part of one: alice gives 4002_alice. With
	// no owner, or one that holds a slash or colon or is just two dots, the folder is named by the
	// id alone.
	const FCase Cases[] = {
		{TEXT("alice"), TEXT("4002_alice")},
		{TEXT(""), TEXT("4002")},
		{TEXT("a/b"), TEXT("4002")},
		{TEXT(".."), TEXT("4002")},
		{TEXT("x:y"), TEXT("4002")},
	};
	for (const FCase& Case : Cases)
	{
		// A file left from the case before would satisfy the wait below at once, with the old
		// folder in it.
		IFileManager::Get().Delete(*ArgsFile);
		TMap<FString, FString> Owners;
		// A chunk without an owner has no entry in the map, rather than an entry with an empty
		// name.
		if (*Case.Owner)
		{
			Owners.Add(TEXT("4002"), Case.Owner);
		}
		LoadPanelSession(Project, {TEXT("4002")}, Owners);
		// Entered with forward slashes and a trailing one: the folder still opens, written the Windows way.
		SVandelPanel::SaveAssetPath(Root + TEXT("/"));
		const FVandelPanelWindowUnderTest Main(TEXT("4002"));
		const FString What = FString::Printf(TEXT("owner \"%s\""), Case.Owner);
		TestTrue(What + TEXT(": clicked"), Main.Window.Click(TEXT("源文件夹")));
		// The panel reports and passes on backslashes throughout, and the trailing slash of the
		// setting must not show up as a doubled separator.
		const FString Expected = FPaths::Combine(Root, Case.Folder).Replace(TEXT("/"), TEXT("\\"));
		TestEqual(What + TEXT(": status"), Main.Window.ReadPanelStatus(),
			FString::Printf(TEXT("已打开资产文件夹: %s"), *Expected));
		TestEqual(What + TEXT(": colour"), Main.Window.ReadPanelStatusColor(), VandelPanelTestColors::Success);
		// The click creates the folder for alice and for the first case named 4002. The cases
		// after those find 4002 already there and must open it just the same.
		TestTrue(What + TEXT(": folder made"), FPaths::DirectoryExists(FPaths::Combine(Root, Case.Folder)));
		// The recorder writes one argument to a line, so a single line holding the whole path
		// shows that the path was not split.
		TestEqual(What + TEXT(": the file browser gets the folder as one argument"), WaitForArguments(ArgsFile),
			TOptional<FString>(Expected + TEXT("\n")));
	}

	// Neither of the two refusals below may bring this file back, which the last check of the test
	// relies on.
	IFileManager::Get().Delete(*ArgsFile);
	// A quote inside a quoted command line argument would end it early and turn the rest into an
	// argument of its own. The whole setting is refused, and the message repeats it as entered.
	SVandelPanel::SaveAssetPath(Root + TEXT("\" /evil"));
	{
		const FVandelPanelWindowUnderTest Main(TEXT("4002"));
		TestTrue(TEXT("a quote in the asset folder: clicked"), Main.Window.Click(TEXT("源文件夹")));
		TestEqual(TEXT("a quote in the asset folder"), Main.Window.ReadPanelStatus(),
			FString::Printf(TEXT("资产地址无效: %s\" /evil"), *Root));
	}
	// The asset folder is valid again, so only the chunk id is left as a reason to refuse.
	SVandelPanel::SaveAssetPath(Root);
	const FVandelPanelWindowUnderTest Main(TEXT("../x"));
	TestTrue(TEXT("a chunk id that leaves the folder: clicked"), Main.Window.Click(TEXT("源文件夹")));
	TestEqual(TEXT("a chunk id that leaves the folder"), Main.Window.ReadPanelStatus(),
		FString(TEXT("Chunk ID 无效: ../x")));
	TestFalse(TEXT("nothing was opened"), FPaths::FileExists(ArgsFile));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPanelUnsafeIdGuardTest,
	"VandelEditor.Panel.Folders.UnsafeChunkIdGuardsEachAction", PanelTestFlags)

bool FVandelPanelUnsafeIdGuardTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	FContentBrowserRecorder::Reset();
	FVandelPanelRememberedChunk Remembered(TEXT("../x"));
	// The folder the id points at exists, so every control is enabled and only the id check stands in the way.
	IFileManager::Get().MakeDirectory(*FPaths::Combine(FPaths::ProjectContentDir(), TEXT("x")), true);
	const FVandelPanelUnderTest Panel;
	// These two controls are found by their tool tips instead of a label.
	for (const TCHAR* const ToolTip : {TEXT("打开当前 Chunk 的 DataTable"), TEXT("进入当前 Chunk 文件夹")})
	{
		// Cleared before each click, so the message from the first button cannot pass for that of
		// the second.
		Panel.GetPanel()->SetStatus(FString(), VandelPanelTestColors::Progress);
		TestTrue(FString::Printf(TEXT("%s: clicked"), ToolTip), Panel.Click(ToolTip));
		TestEqual(FString::Printf(TEXT("%s: refused"), ToolTip), Panel.ReadStatus(),
			FString(TEXT("Chunk ID 无效: ../x")));
	}
	TestEqual(TEXT("the content browser was not moved"), FContentBrowserRecorder::GetFolderSyncs().Num(), 0);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPanelOpenClientTest, "VandelEditor.Panel.Folders.ClientGetsThePakAndStarts",
	PanelTestFlags)

bool FVandelPanelOpenClientTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	const FString Client = FPaths::Combine(Project.GetScratchDir(), TEXT("Client"));
	const FString ArgsFile = FPaths::Combine(Project.GetScratchDir(), TEXT("client-args.txt"));
	// The folder is saved before anything exists in it, so the first click finds no client.
	SVandelPanel::SaveClientPath(Client);
	{
		// Without a chunk there is no pak to copy, and the button still has to start the client.
		const FVandelPanelWindowUnderTest NoChunk(TEXT(""));
		const FVandelMainWindowUnderTest& Window = NoChunk.Window;
		TestTrue(TEXT("no client: clicked"), Window.Click(ClientButton));
		TestEqual(TEXT("no client"), Window.ReadPanelStatus(),
			FString::Printf(TEXT("未找到 vensholm.exe, 请检查客户端地址: %s"), *Client));
		TestEqual(TEXT("no client: colour"), Window.ReadPanelStatusColor(), VandelPanelTestColors::Error);

		// The later of two places is not looked at once the earlier one holds the client.
		PlaceRecordingProgram(FPaths::Combine(Client, TEXT("Win64")), TEXT("vensholm.exe"), ArgsFile + TEXT(".win64"));
		const FString Executable =
			PlaceRecordingProgram(FPaths::Combine(Client, TEXT("Windows")), TEXT("vensholm.exe"), ArgsFile);
		TestTrue(TEXT("▶ 客户端 clicked"), Window.Click(ClientButton));
		TestEqual(TEXT("no chunk: started"), Window.ReadPanelStatus(),
			FString::Printf(TEXT("已启动客户端: %s"), *Executable));
		// A start without arguments leaves an empty file, hence a set optional holding an empty
		// string. An unset one would mean that no file appeared.
		TestEqual(TEXT("no chunk: ran without arguments"), WaitForArguments(ArgsFile), TOptional<FString>(FString()));
		// The recorder in Win64 writes to a file of its own, so starting the wrong program would
		// show here.
		TestFalse(TEXT("the later place was not used"), FPaths::FileExists(ArgsFile + TEXT(".win64")));
	}

	IFileManager::Get().Delete(*ArgsFile);
	const FVandelPanelWindowUnderTest Main(TEXT("4002"));
	const FVandelMainWindowUnderTest& Window = Main.Window;
	// The packaged file is expected in the project's cache, in a folder named by the chunk id and
	// with the id in its own name.
	const FString Source = Project.GetCachePath(TEXT("Paks/4002/pakchunk4002-Windows.pak"));
	TestTrue(TEXT("▶ 客户端 clicked"), Window.Click(ClientButton));
	TestEqual(TEXT("no pak"), Window.ReadPanelStatus(), FString::Printf(TEXT("pak 不存在,请先打包: %s"), *Source));
	TestEqual(TEXT("no pak: colour"), Window.ReadPanelStatusColor(), VandelPanelTestColors::Warning);
	TestFalse(TEXT("no pak: not started"), FPaths::FileExists(ArgsFile));

	const FString Target = FPaths::Combine(Client, TEXT("Windows/vensholm/Content/Paks/pakchunk4002-Windows.pak"));
	// A folder standing where the pak belongs makes the copy fail although the source exists. A
	// failed copy has to stop the start as well, or the client would run without the new pak.
	IFileManager::Get().MakeDirectory(*Target, true);
	WriteFile(Source, TEXT("new pak"));
	TestTrue(TEXT("▶ 客户端 clicked"), Window.Click(ClientButton));
	TestEqual(TEXT("target blocked"), Window.ReadPanelStatus(),
		FString::Printf(TEXT("复制 pak 失败: %s → %s"), *Source, *Target));
	TestEqual(TEXT("target blocked: colour"), Window.ReadPanelStatusColor(), VandelPanelTestColors::Error);
	TestFalse(TEXT("target blocked: not started"), FPaths::FileExists(ArgsFile));

	IFileManager::Get().DeleteDirectory(*Target, false, true);
	// The older content makes a real replacement distinguishable from a copy that leaves an
	// existing file alone.
	WriteFile(Target, TEXT("old pak"));
	TestTrue(TEXT("▶ 客户端 clicked"), Window.Click(ClientButton));
	TestEqual(TEXT("copied and started"), Window.ReadPanelStatus(),
		FString(TEXT("已复制 pakchunk4002-Windows.pak 到客户端并启动")));
	TestEqual(TEXT("copied: colour"), Window.ReadPanelStatusColor(), VandelPanelTestColors::Success);
	FString Copied;
	FFileHelper::LoadFileToString(Copied, *Target);
	TestEqual(TEXT("the client's pak replaced"), Copied, FString(TEXT("new pak")));
	// The client gets no arguments with a chunk selected either: what changes for it is the pak in
	// its folder.
	TestEqual(TEXT("the client ran"), WaitForArguments(ArgsFile), TOptional<FString>(FString()));

	// An empty client folder names no place: relative paths would find whatever lies where the editor runs.
	SVandelPanel::SaveClientPath(TEXT(""));
	// The window is still the one opened earlier, so the click has to read the setting afresh.
	TestTrue(TEXT("▶ 客户端 clicked"), Window.Click(ClientButton));
	TestEqual(TEXT("empty client folder"), Window.ReadPanelStatus(),
		FString(TEXT("未找到 vensholm.exe, 请检查客户端地址: ")));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelActionBarFolderClicksTest,
	"VandelEditor.Panel.Folders.ActionBarButtonsStartTheirPrograms", PanelTestFlags)

bool FVandelActionBarFolderClicksTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	const FString ProgramsDir = FPaths::Combine(Project.GetScratchDir(), TEXT("Programs"));
	// The file browser and the client each record into their own file, so a button wired to the
	// wrong program is noticed.
	const FString ExplorerArgs = FPaths::Combine(Project.GetScratchDir(), TEXT("explorer-args.txt"));
	PlaceRecordingProgram(ProgramsDir, TEXT("explorer.exe"), ExplorerArgs);
	FVandelScopedEnvironmentVariable Path(TEXT("PATH"),
		ProgramsDir + TEXT(":") + FPlatformMisc::GetEnvironmentVariable(TEXT("PATH")));
	const FString Root = FPaths::Combine(Project.GetScratchDir(), TEXT("Assets"));
	SVandelPanel::SaveAssetPath(Root);
	const FString Client = FPaths::Combine(Project.GetScratchDir(), TEXT("Client"));
	const FString ClientArgs = FPaths::Combine(Project.GetScratchDir(), TEXT("client-args.txt"));
	SVandelPanel::SaveClientPath(Client);
	const FString Executable =
		PlaceRecordingProgram(FPaths::Combine(Client, TEXT("Windows")), TEXT("vensholm.exe"), ClientArgs);
	WriteFile(Project.GetCachePath(TEXT("Paks/4002/pakchunk4002-Windows.pak")), TEXT("pak"));
	LoadPanelSession(Project, {TEXT("4002")});
	// The session, the folders and the remembered id are all in place before the window is built,
	// so it opens with 4002 selected.
	FVandelRememberedChunk Remembered(TEXT("4002"));
	FVandelMainWindowUnderTest Window;
	// The buttons clicked below act on the panel's page, so the window is switched to it first.
	Window.GetContent()->SwitchToPanel();

	TestTrue(TEXT("source folder: clicked"), Window.Click(TEXT("源文件夹")));
	const FString Expected = FPaths::Combine(Root, TEXT("4002")).Replace(TEXT("/"), TEXT("\\"));
	TestEqual(TEXT("source folder: the file browser shows the chunk's folder"), WaitForArguments(ExplorerArgs),
		TOptional<FString>(Expected + TEXT("\n")));
	TestFalse(TEXT("source folder: the client was not started"), FPaths::FileExists(ClientArgs));

	TestTrue(TEXT("client: clicked"), Window.Click(TEXT("▶ 客户端")));
	// Waiting for the recorder's file comes before the look at the pak, so the copy is checked
	// once the client has really run.
	TestTrue(TEXT("client: started"), WaitForArguments(ClientArgs).IsSet());
	TestTrue(TEXT("client: with the chunk's pak in place"),
		FPaths::FileExists(FPaths::Combine(Client, TEXT("Windows/vensholm/Content/Paks/pakchunk4002-Windows.pak"))));

	// The asset folder cannot be made (a file stands where the asset root should be): said so, nothing opened.
	const int32 StartsBefore = FRecordedProcessStarts::Get().Num();
	const FString Blocked = FPaths::Combine(Project.GetScratchDir(), TEXT("Blocked"));
	WriteFile(Blocked, TEXT("a file"));
	// Blocked is a file, so no folder 4002 can be created beneath it.
	SVandelPanel::SaveAssetPath(Blocked);
	TestTrue(TEXT("blocked folder: clicked"), Window.Click(TEXT("源文件夹")));
	TestEqual(TEXT("blocked folder: said so"), Window.ReadPanelStatus(),
		FString::Printf(TEXT("资产文件夹不存在且无法创建: %s"),
			*FPaths::Combine(Blocked, TEXT("4002")).Replace(TEXT("/"), TEXT("\\"))));
	// The file must not be removed to make room for the folder. If it were gone, the empty
	// fallback text would fail the comparison.
	TestEqual(TEXT("blocked folder: the file stays"), ReadFileText(Blocked).Get(FString()), FString(TEXT("a file")));

	// A remembered id that leaves the chunk folders: the folder it points at exists, so only the id check refuses.
	IFileManager::Get().MakeDirectory(*FPaths::Combine(FPaths::ProjectContentDir(), TEXT("x")), true);
	// Replaces the remembered id for the second window, while the first one stays open with 4002.
	FVandelRememberedChunk Unsafe(TEXT("../x"));
	FVandelMainWindowUnderTest UnsafeWindow;
	UnsafeWindow.GetContent()->SwitchToPanel();
	// Packaging is not even offered: the id has no chunk folder.
	TestFalse(TEXT("unsafe id, package: the click is not delivered"), UnsafeWindow.Click(TEXT("打包")));
	// The asset folder is still the blocked one and this id has no pak, yet both buttons complain
	// about the id. It is therefore checked before the folder or the pak is looked at.
	for (const TCHAR* const Button : {TEXT("源文件夹"), TEXT("▶ 客户端")})
	{
		// An empty status first, so that each button has to produce the refusal itself.
		UnsafeWindow.GetPanel()->SetStatus(FString(), VandelPanelTestColors::Progress);
		TestTrue(FString::Printf(TEXT("unsafe id, %s: clicked"), Button), UnsafeWindow.Click(Button));
		TestEqual(FString::Printf(TEXT("unsafe id, %s: refused"), Button), UnsafeWindow.ReadPanelStatus(),
			FString(TEXT("Chunk ID 无效: ../x")));
	}
	TestFalse(TEXT("unsafe id: nothing is packaged"), FVandelPackager::IsPackaging());
	// The argument files already exist from the successful starts, so the number of recorded
	// process starts is compared instead. It covers both programs at once.
	TestEqual(TEXT("neither the blocked folder nor the unsafe id started a file browser or the client"),
		FRecordedProcessStarts::Get().Num(), StartsBefore);
	return true;
}

#endif
