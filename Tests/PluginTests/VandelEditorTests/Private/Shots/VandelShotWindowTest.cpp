/*
 * Opens the screenshot window on various chunk ids and checks its controls, texts and files,
 * without taking a picture. Most tests run a table of cases: the world, and where needed the
 * preferences file or the scene table, is set up first, since the window takes its starting state
 * from them when it opens. The test then acts as a user would and reads the result back from the
 * window, the preferences file, the log or the main window. Windows that follow each other in one
 * world share its files, which is how saved preferences are checked.
 */
#include "Shots/SVandelShotWindow.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "HAL/FileManager.h"
#include "HAL/PlatformMisc.h"
#include "Misc/AutomationTest.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "MainWindow/VandelIconTools.h"
#include "Tests/ChunkTools/VandelChunkTestAssets.h"
#include "VandelRecordingProgram.h"
#include "VandelShotTestFixture.h"
#include "VandelTestWorld.h"
#include "VandelTestEnvironment.h"

namespace
{
	constexpr EAutomationTestFlags ShotWindowTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	const FLinearColor WorkingColor(0.3f, 0.6f, 0.9f, 1.0f);
	const FLinearColor ErrorColor(1.0f, 0.35f, 0.35f, 1.0f);

	// Writes the mark FF FE and then two bytes per character, low byte first: '1' (0x31) becomes
	// 31 00. One character has to fit in 16 bits, as higher bits would be cut off.
	TArray<uint8> Utf16LeWithBom(const FString& Text)
	{
		TArray<uint8> Bytes = {0xFF, 0xFE};
		for (const TCHAR Char : Text)
		{
			Bytes.Add(static_cast<uint8>(Char & 0xFF));
			Bytes.Add(static_cast<uint8>(Char >> 8));
		}
		return Bytes;
	}

	void WritePrefs(const TArray<uint8>& Bytes)
	{
		FFileHelper::SaveArrayToFile(Bytes, *GetShotPrefsPath());
	}

	// A missing file leaves the array empty, so "no file" can be compared like the other cases.
	TArray<uint8> ReadPrefs()
	{
		TArray<uint8> Bytes;
		FFileHelper::LoadFileToArray(Bytes, *GetShotPrefsPath());
		return Bytes;
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelShotWindowPrefsTest, "VandelEditor.ShotWindow.Preferences", ShotWindowTestFlags)

bool FVandelShotWindowPrefsTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* What;
		// Unset means that no file is written before the window opens, which is not the same as an
		// empty file.
		TOptional<TArray<uint8>> File;
		const TCHAR* Category;
		bool bPortrait;
	};
	// The first line names the category and the second is 1 for portrait. The two are judged
	// apart: "unknown" falls back to "脸" but keeps its portrait setting. In "\n1\n" the empty line
	// is dropped, so "1" is taken as the category, which is unknown, and no line is left for
	// portrait. The damaged bytes hold half a surrogate pair and an odd last byte; like the binary
	// ones they must give the defaults.
	const FCase Cases[] = {
		{TEXT("no file"), {}, TEXT("脸"), false},
		{TEXT("plain, portrait"), Utf8Bytes(TEXT("头发\n1\n")), TEXT("头发"), true},
		{TEXT("UTF-16LE with a BOM"), Utf16LeWithBom(TEXT("饰品\r\n1\r\n")), TEXT("饰品"), true},
		{TEXT("ANSI"), Utf8Bytes(TEXT("unknown\n1\n")), TEXT("脸"), true},
		{TEXT("an empty first line is dropped"), Utf8Bytes(TEXT("\n1\n")), TEXT("脸"), false},
		{TEXT("one line"), Utf8Bytes(TEXT("衣服")), TEXT("衣服"), false},
		{TEXT("damaged"), TArray<uint8>{0xFF, 0xFE, 0x00, 0xD8, 0x41}, TEXT("脸"), false},
		{TEXT("binary"), TArray<uint8>{0x00, 0x80, 0xC3, 0x28, 0x0A, 0xFF}, TEXT("脸"), false},
	};
	for (const FCase& Case : Cases)
	{
		FVandelServerWorld World(*this);
		if (Case.File.IsSet())
		{
			IFileManager::Get().MakeDirectory(*FPaths::GetPath(GetShotPrefsPath()), true);
			WritePrefs(Case.File.GetValue());
		}
		const FVandelShotWindowUnderTest Window(TEXT("40001"));
		TestEqual(FString::Printf(TEXT("%s: category"), Case.What), Window.ReadSelectedCategory(),
			FString(Case.Category));
		TestEqual(FString::Printf(TEXT("%s: portrait"), Case.What), Window.IsPortrait(), Case.bPortrait);
		// Opening a window must not write the file, not even to replace damaged content or an
		// unknown category with the defaults it shows.
		TestEqual(FString::Printf(TEXT("%s: the file is only read"), Case.What), ReadPrefs(),
			Case.File.Get(TArray<uint8>()));
	}

	// This world serves both windows below, so the file saved by the first is there for the
	// second.
	FVandelServerWorld World(*this);
	{
		const FVandelShotWindowUnderTest Window(TEXT("40001"));
		TestTrue(TEXT("a category clicked"), Window.ClickCategory(TEXT("头发")));
		TestEqual(TEXT("highlighted at once"), Window.ReadSelectedCategory(), FString(TEXT("头发")));
		// Saved by the click itself, with no save button or closing in between. The second line is
		// 0 because portrait has not been ticked yet.
		TestEqual(TEXT("saved as UTF-16LE, the Chinese name needs it"), ReadPrefs(), Utf16LeWithBom(TEXT("头发\n0\n")));

		TestTrue(TEXT("portrait ticked"), Window.SetPortrait(true));
		TestEqual(TEXT("portrait saved"), ReadPrefs(), Utf16LeWithBom(TEXT("头发\n1\n")));
		TestEqual(TEXT("portrait: status"), Window.ReadStatus(),
			FString(TEXT("竖屏模式: 截取中央 9:16 竖幅, 裁掉左右画面。请重新点\"截屏\"。")));
		TestEqual(TEXT("portrait: as a hint"), Window.ReadStatusColor(), WorkingColor);
		TestTrue(TEXT("portrait unticked"), Window.SetPortrait(false));
		TestEqual(TEXT("landscape: status"), Window.ReadStatus(), FString(TEXT("横屏模式。请重新点\"截屏\"。")));
		// Ticked again because the untick above went back to landscape, and the reopened window is
		// expected to start in portrait.
		Window.SetPortrait(true);
	}
	// The first window went away with its scope, so this one has to pick up the choice by itself.
	const FVandelShotWindowUnderTest Reopened(TEXT("40001"));
	TestEqual(TEXT("the next window starts on the saved category"), Reopened.ReadSelectedCategory(),
		FString(TEXT("头发")));
	TestTrue(TEXT("and in portrait"), Reopened.IsPortrait());
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelShotWindowChunkKindsTest, "VandelEditor.ShotWindow.ControlsByChunkKind",
	ShotWindowTestFlags)

bool FVandelShotWindowChunkKindsTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* ChunkId;
		bool bScene;
		bool bIconUpload;
	};
	// Scene chunks show the row and description controls in place of the categories. Icon upload
	// is a separate matter: 30001 and 60002 have categories but no icon upload, while 3004 and
	// 40001 have both. 30001 and 3004 begin alike and still differ, so the first digit alone does
	// not decide.
	const FCase Cases[] = {
		{TEXT("20001"), true, false},
		{TEXT("50003"), true, false},
		{TEXT("30001"), false, false},
		{TEXT("3004"), false, true},
		{TEXT("40001"), false, true},
		{TEXT("60002"), false, false},
	};
	for (const FCase& Case : Cases)
	{
		FVandelServerWorld World(*this);
		// No scene table is made here, so the scene controls have to appear even for a chunk
		// without rows.
		FVandelScopedGamePackages Packages;
		const FVandelShotWindowUnderTest Window(Case.ChunkId);
		const FString What(Case.ChunkId);
		TestTrue(What + TEXT(": title"), Window.IsShown(FString::Printf(TEXT("截图上传 - Chunk %s"), Case.ChunkId)));
		TestTrue(What + TEXT(": chunk"), Window.IsShown(FString::Printf(TEXT("Chunk: %s"), Case.ChunkId)));
		TestEqual(What + TEXT(": categories"), Window.IsShown(TEXT("分类:")), !Case.bScene);
		TestEqual(What + TEXT(": category buttons"), Window.CanUse(TEXT("衣服")), !Case.bScene);
		TestEqual(What + TEXT(": scene row"), Window.IsShown(TEXT("行名称(截图文件名):")), Case.bScene);
		TestEqual(What + TEXT(": scene description"), Window.IsShown(TEXT("说明(启动器上按行显示):")), Case.bScene);
		TestEqual(What + TEXT(": icon upload"), Window.CanUse(TEXT("上传图标")), Case.bIconUpload);
		TestTrue(What + TEXT(": icon folder"), Window.CanUse(TEXT("查看图标")));
		TestTrue(What + TEXT(": capture"), Window.CanUse(TEXT("截屏")));
		// Nothing has been captured in this test, so the button must be there but refuse use.
		TestFalse(What + TEXT(": no upload before a picture"), Window.CanUse(TEXT("上传服务器")));
		TestTrue(What + TEXT(": the placeholder"),
			Window.IsShown(TEXT("截图预览区\n截屏后显示, 或点右侧服务器图片预览")));
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelShotWindowFileNamesTest, "VandelEditor.ShotWindow.FileNames",
	ShotWindowTestFlags)

bool FVandelShotWindowFileNamesTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* ChunkId;
		/** Clicked first; null keeps the window's category. */
		const TCHAR* Category;
		/** Typed into the name box; null types nothing. */
		const TCHAR* Name;
		/** Picked in the scene-row combo box; null picks nothing. */
		const TCHAR* Row;
		const TCHAR* FileName;
	};
	// Other chunks join id, category and typed name. The name is trimmed at its ends, so " 前发 "
	// gives "40001-头发-前发.png" and blanks alone add no third part, but the space inside "a b"
	// stays. Scene chunks ignore the typed name and use the row: the first in order unless one is
	// picked, and "未选择行" for 20002, which has no table.
	const FCase Cases[] = {
		{TEXT("40001"), nullptr, nullptr, nullptr, TEXT("40001-脸.png")},
		{TEXT("40001"), TEXT("头发"), TEXT(" 前发 "), nullptr, TEXT("40001-头发-前发.png")},
		{TEXT("40001"), TEXT("头发"), TEXT("   "), nullptr, TEXT("40001-头发.png")},
		{TEXT("30001"), TEXT("饰品"), TEXT("a b"), nullptr, TEXT("30001-饰品-a b.png")},
		{TEXT("3004"), TEXT("衣服"), nullptr, nullptr, TEXT("3004-衣服.png")},
		{TEXT("20001"), nullptr, nullptr, nullptr, TEXT("1-古风亭子.png")},
		{TEXT("20001"), nullptr, TEXT("前发"), nullptr, TEXT("1-古风亭子.png")},
		{TEXT("20001"), nullptr, nullptr, TEXT("2-古风蓝色亭子"), TEXT("2-古风蓝色亭子.png")},
		{TEXT("20002"), nullptr, TEXT("前发"), nullptr, TEXT("未选择行.png")},
	};
	for (const FCase& Case : Cases)
	{
		FVandelServerWorld World(*this);
		FVandelScopedGamePackages Packages;
		// Given in the wrong order on purpose: the default name "1-古风亭子.png" comes out only if the
		// rows are sorted before the first is chosen.
		MakeShotSceneTable(TEXT("20001"), {TEXT("2-古风蓝色亭子"), TEXT("1-古风亭子")});
		const FVandelShotWindowUnderTest Window(Case.ChunkId);
		// A dash stands for a null step, since a null pointer must not reach %s.
		const FString What =
			FString::Printf(TEXT("%s %s \"%s\" %s"), Case.ChunkId, Case.Category ? Case.Category : TEXT("-"),
				Case.Name ? Case.Name : TEXT("-"), Case.Row ? Case.Row : TEXT("-"));
		if (Case.Category)
		{
			TestTrue(What + TEXT(": category clicked"), Window.ClickCategory(Case.Category));
		}
		if (Case.Name)
		{
			TestTrue(What + TEXT(": name typed"), Window.TypeName(Case.Name));
		}
		if (Case.Row)
		{
			TestTrue(What + TEXT(": row picked"), Window.PickSceneRow(Case.Row));
		}
		TestEqual(What, Window.ReadFileName(), FString(Case.FileName));
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelShotWindowSceneRowsTest, "VandelEditor.ShotWindow.SceneRows",
	ShotWindowTestFlags)

bool FVandelShotWindowSceneRowsTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		TArray<FString> Rows;
		TArray<FString> Listed;
	};
	// The second case shows that letter case is ignored: by character code "Bamboo" and "Cedar"
	// would come before "aster". The third shows that number endings are compared as numbers: as
	// plain text "NewRow_10" would come before "NewRow_2". The name without a number comes first.
	const FCase Cases[] = {
		{{TEXT("2-古风蓝色亭子"), TEXT("1-古风亭子")}, {TEXT("1-古风亭子"), TEXT("2-古风蓝色亭子")}},
		{{TEXT("Bamboo"), TEXT("aster"), TEXT("Cedar")}, {TEXT("aster"), TEXT("Bamboo"), TEXT("Cedar")}},
		{{TEXT("NewRow_10"), TEXT("NewRow_2"), TEXT("NewRow")}, {TEXT("NewRow"), TEXT("NewRow_2"), TEXT("NewRow_10")}},
	};
	for (const FCase& Case : Cases)
	{
		FVandelServerWorld World(*this);
		FVandelScopedGamePackages Packages;
		MakeShotSceneTable(TEXT("50001"), Case.Rows);
		const FVandelShotWindowUnderTest Window(TEXT("50001"));
		const FString What = FString::Join(Case.Rows, TEXT(","));
		TestEqual(What + TEXT(": listed in name order"), Window.ListSceneRows(), Case.Listed);
		// Nothing has been picked at this point, so the choice is the window's own, and it follows
		// the sorted order, not the table's.
		TestEqual(What + TEXT(": the first is chosen at once"), Window.ReadSceneRow(), Case.Listed[0]);
	}

	FVandelServerWorld World(*this);
	FVandelScopedGamePackages Packages;
	MakeShotSceneTable(TEXT("20001"), {TEXT("2-古风蓝色亭子"), TEXT("1-古风亭子")});
	{
		const FVandelShotWindowUnderTest Window(TEXT("20001"));
		TestTrue(TEXT("a row picked"), Window.PickSceneRow(TEXT("2-古风蓝色亭子")));
		TestEqual(TEXT("the combo box shows it"), Window.ReadSceneRow(), FString(TEXT("2-古风蓝色亭子")));
		TestEqual(TEXT("the status says what to do next"), Window.ReadStatus(),
			FString(TEXT("已选行 \"2-古风蓝色亭子\" —— 现在点\"截屏\"再\"上传服务器\"")));
		TestEqual(TEXT("as a hint"), Window.ReadStatusColor(), WorkingColor);
	}
	// A table that exists but is empty, unlike 20002, for which none is made.
	MakeShotSceneTable(TEXT("20003"), {});
	struct FMissingCase
	{
		const TCHAR* ChunkId;
		const TCHAR* Logged;
	};
	// The user sees the same in both cases, an empty list and a placeholder name; the log line
	// alone tells a missing table from an empty one.
	const FMissingCase Missing[] = {
		{TEXT("20002"), TEXT("[Vandel] 场景行名: 找不到 /Game/public_scene/20002/DataTable")},
		{TEXT("20003"), TEXT("[Vandel] 场景 20003 有 0 行")},
	};
	for (const FMissingCase& Case : Missing)
	{
		// Has to exist before the window opens, because the rows are read and the line is logged
		// during opening.
		FVandelLogCapture Log;
		const FVandelShotWindowUnderTest Window(Case.ChunkId);
		TestTrue(FString::Printf(TEXT("%s: logged"), Case.ChunkId), Log.Contains(Case.Logged));
		TestEqual(FString::Printf(TEXT("%s: no rows"), Case.ChunkId), Window.ListSceneRows(), TArray<FString>());
		TestEqual(FString::Printf(TEXT("%s: combo text"), Case.ChunkId), Window.ReadSceneRow(),
			FString(TEXT("(该 DataTable 没有行)")));
		TestEqual(FString::Printf(TEXT("%s: file name"), Case.ChunkId), Window.ReadFileName(),
			FString(TEXT("未选择行.png")));
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelShotWindowIconButtonsTest, "VandelEditor.ShotWindow.IconButtons",
	ShotWindowTestFlags)

bool FVandelShotWindowIconButtonsTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	// Not const, unlike the windows of the other tests, because CloseMainWindow is called on it
	// below.
	FVandelShotWindowUnderTest Window(TEXT("40001"));
	const FString IconFolder = FVandelIconTools::GetIconFolder();
	// The main window reports the absolute path with backslashes, so the expected text is brought
	// into that form.
	const FString FullIconFolder = FPaths::ConvertRelativePathToFull(IconFolder).Replace(TEXT("/"), TEXT("\\"));
	// Without a cookie the server list has already said so; the icon buttons report in the main window instead.
	const FString StatusBefore = Window.ReadStatus();
	TestTrue(TEXT("查看图标 clicked"), Window.Click(TEXT("查看图标")));
	// Compares just the end of the status, from the colon on, so the words before the path may
	// change without breaking this test.
	TestTrue(TEXT("the main window opened the icon folder"),
		Window.GetMainWindow()->ReadPanelStatus().EndsWith(TEXT(": ") + FullIconFolder, ESearchCase::CaseSensitive));
	TestTrue(TEXT("上传图标 clicked"), Window.Click(TEXT("上传图标")));
	// The folder holds no icons here, so the upload stops at this message, which is proof enough
	// that the click reached the main window. It shows the folder as GetIconFolder returns it, not
	// the absolute path used above.
	TestEqual(TEXT("the main window's icon upload ran"), Window.GetMainWindow()->ReadPanelStatus(),
		FString::Printf(TEXT("%s 里没有图标, 请先点\"获取图标\""), *IconFolder));
	TestEqual(TEXT("the window's status is not the main window's"), Window.ReadStatus(), StatusBefore);

	// The main window is gone: the buttons can still be clicked and change nothing here.
	Window.CloseMainWindow();
	// GetMainWindow returns null from here on, so the checks that follow read the screenshot
	// window alone.
	TestTrue(TEXT("查看图标 still clickable"), Window.Click(TEXT("查看图标")));
	TestTrue(TEXT("上传图标 still clickable"), Window.Click(TEXT("上传图标")));
	TestEqual(TEXT("nothing reported here"), Window.ReadStatus(), StatusBefore);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelShotWindowShotsFolderTest, "VandelEditor.ShotWindow.ShotsFolder",
	ShotWindowTestFlags)

bool FVandelShotWindowShotsFolderTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	const FString ProgramsDir = FPaths::Combine(World.Project.GetScratchDir(), TEXT("Programs"));
	const FString ArgsFile = FPaths::Combine(World.Project.GetScratchDir(), TEXT("explorer-args.txt"));
	// Stands in for the real file browser and writes the arguments it is started with to ArgsFile.
	PlaceRecordingProgram(ProgramsDir, TEXT("explorer.exe"), ArgsFile);
	// The folder goes in front of the old value, so a search for explorer.exe finds the recording
	// program first. The old entries are kept for other programs.
	FVandelScopedEnvironmentVariable Path(TEXT("PATH"),
		ProgramsDir + TEXT(":") + FPlatformMisc::GetEnvironmentVariable(TEXT("PATH")));

	// An id that is no plain chunk id would name a folder elsewhere.
	{
		const FVandelShotWindowUnderTest Hostile(TEXT("../../x"));
		Hostile.Click(TEXT("打开截图"));
		TestEqual(TEXT("refused"), Hostile.ReadStatus(), FString(TEXT("Chunk ID 不合法: ../../x")));
		TestEqual(TEXT("as an error"), Hostile.ReadStatusColor(), ErrorColor);
		// Under vandelcache/Shots the two steps up in "../../x" would lead to a folder x directly
		// in the project folder, so that is the place to look.
		TestFalse(TEXT("nothing made outside"),
			FPaths::DirectoryExists(FPaths::Combine(FPaths::ProjectDir(), TEXT("x"))));
	}

	// The next window's click starts the file browser, which records that folder alone: the refused one started none.
	const FString Folder = FPaths::Combine(FPaths::ProjectDir(), TEXT("vandelcache"), TEXT("Shots"), TEXT("40001"));
	const FVandelShotWindowUnderTest Window(TEXT("40001"));
	const FString StatusBefore = Window.ReadStatus();
	TestTrue(TEXT("打开截图 clicked"), Window.Click(TEXT("打开截图")));
	TestTrue(TEXT("the folder is made"), FPaths::DirectoryExists(Folder));
	// The recording has one line per argument. A path that was split, or an additional argument,
	// would give more lines and fail the comparison.
	TestEqual(TEXT("the file browser gets the full path as one argument"), WaitForArguments(ArgsFile),
		TOptional<FString>(FPaths::ConvertRelativePathToFull(Folder).Replace(TEXT("/"), TEXT("\\")) + TEXT("\n")));
	// Success is silent: the status changes for a refused id, as above, but not when the folder
	// opens.
	TestEqual(TEXT("the status is untouched"), Window.ReadStatus(), StatusBefore);
	return true;
}

#endif
