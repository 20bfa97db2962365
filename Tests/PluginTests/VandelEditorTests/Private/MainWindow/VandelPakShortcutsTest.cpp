/*
 * Checks the panel's shortcuts to the pak folder and the pack list by clicking them and comparing
 * the arguments that reach the viewers. Recording programs named explorer.exe and notepad.exe come
 * first on PATH and write down what they were started with. The project folder, remembered chunk
 * and pak are prepared before the window opens, because paths and selection derive from them. The
 * packager's last result is shared beyond this test, so it is cleared at both ends.
 */
#include "MainWindow/SVandelWindow.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "HAL/FileManager.h"
#include "HAL/PlatformMisc.h"
#include "HAL/RecordedProcessStarts.h"
#include "Misc/AutomationTest.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Misc/StandInPaths.h"
#include "VandelMainWindowTestFixture.h"
#include "VandelPackager.h"
#include "VandelTestEnvironment.h"
#include "VandelTestPackaging.h"

namespace
{
	constexpr EAutomationTestFlags PakShortcutTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	/** The file browser and Notepad as recording programs first on PATH, each writing its arguments to a file. */
	struct FRecordedViewers
	{
		// The old PATH stays at the end, so other programs are still found. The recording programs
		// may be placed after PATH is changed, since nothing looks them up before a click.
		explicit FRecordedViewers(const FVandelTestProject& Project)
			: ExplorerArgs(FPaths::Combine(Project.GetScratchDir(), TEXT("explorer-args.txt")))
			, NotepadArgs(FPaths::Combine(Project.GetScratchDir(), TEXT("notepad-args.txt")))
			, Path(TEXT("PATH"),
				  FPaths::Combine(Project.GetScratchDir(), TEXT("Explorer")) + TEXT(":")
					  + FPaths::Combine(Project.GetScratchDir(), TEXT("Notepad")) + TEXT(":")
					  + FPlatformMisc::GetEnvironmentVariable(TEXT("PATH")))
		{
			PlaceRecordingProgram(FPaths::Combine(Project.GetScratchDir(), TEXT("Explorer")), TEXT("explorer.exe"),
				ExplorerArgs);
			PlaceRecordingProgram(FPaths::Combine(Project.GetScratchDir(), TEXT("Notepad")), TEXT("notepad.exe"),
				NotepadArgs);
		}

		/** What the viewer was started with, and forgets it. */
		TOptional<FString> Take(const FString& ArgsFile) const
		{
			// The viewer runs as its own process, so its file is awaited first. Deleting it
			// afterwards keeps the next check on the same viewer from reading these arguments
			// again.
			const TOptional<FString> Arguments = WaitForArguments(ArgsFile);
			IFileManager::Get().Delete(*ArgsFile);
			return Arguments;
		}

		FString ExplorerArgs;
		FString NotepadArgs;
		FVandelScopedEnvironmentVariable Path;
	};

	// Worked out on each call, so it follows the project folder the test has set, and made
	// absolute to match what the viewers receive.
	FString PakRoot()
	{
		return FPaths::ConvertRelativePathToFull(FPaths::Combine(FPaths::ProjectDir(), TEXT("vandelcache/Paks")));
	}

	// Explorer is expected to get backslashes: /tmp/My Project/vandelcache/Paks becomes \tmp\My
	// Project\vandelcache\Paks, plus the newline that ends the recorded text. The optional matches
	// the type Take returns.
	TOptional<FString> OpenedFolder(const FString& Folder)
	{
		return Folder.Replace(TEXT("/"), TEXT("\\")) + TEXT("\n");
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPakShortcutsTest, "VandelEditor.Settings.PakFolderAndPackList",
	PakShortcutTestFlags)

bool FVandelPakShortcutsTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	FVandelFakeEngine Engine(*this, Project);
	// A project folder with a space: each path still reaches its program as one argument.
	FStandInPaths::SetProjectDir(FPaths::Combine(Project.GetScratchDir(), TEXT("My Project")));
	FFileHelper::SaveStringToFile(TEXT("{ \"FileVersion\": 3 }"),
		*FPaths::Combine(FPaths::ProjectDir(), FString(FVandelFakeEngine::ProjectName) + TEXT(".uproject")));
	const FRecordedViewers Viewers(Project);
	const FString ChunkId(TEXT("4001"));
	FVandelRememberedChunk Remembered(ChunkId);
	// A result left from an earlier job would end the wait for HasLastResult below before this
	// test's own job has finished.
	FVandelPackager::ClearLastResult();
	WritePak(ChunkId);
	FVandelMainWindowUnderTest Window;
	Window.GetContent()->SwitchToPanel();

	TestTrue(TEXT("pak folder"), Window.Click(TEXT("Pak目录")));
	TestEqual(TEXT("the chunk's pak folder opens"), Viewers.Take(Viewers.ExplorerArgs),
		OpenedFolder(PakRoot() / ChunkId));

	{
		FScopedMessageDialogScript Script({EAppReturnType::Ok});
		TestTrue(TEXT("pack list"), Window.Click(TEXT("Pak文档")));
		// Not made absolute, because the dialog is expected to show the path in this form, while
		// Notepad below is expected to get the full one.
		const FString ListPath = FPaths::Combine(FPaths::ProjectDir(), TEXT("vandelcache/Paks/4001/repack_4001.txt"));
		// Zero or several dialogs yield an empty string, so the comparison fails without indexing
		// a missing entry.
		TestEqual(TEXT("no list yet"),
			FSlateTestDriver::GetShownMessageDialogs().Num() == 1
				? FSlateTestDriver::GetShownMessageDialogs()[0].Message.ToString()
				: FString(),
			FString::Printf(TEXT("未找到打包清单: %s\n请先打包该 Chunk"), *ListPath));
		// Written only after the missing-list check, so the same button now takes its other
		// branch.
		FFileHelper::SaveStringToFile(TEXT("\"a.uasset\" \"../../../x\"\n"), *ListPath);
	}
	TestTrue(TEXT("pack list again"), Window.Click(TEXT("Pak文档")));
	// Unlike the folder for Explorer, this path keeps its forward slashes.
	TestEqual(TEXT("Notepad gets the list"), Viewers.Take(Viewers.NotepadArgs),
		TOptional<FString>(PakRoot() / ChunkId / TEXT("repack_4001.txt\n")));

	// A failed job: the button beside its message opens the chunk's folder, or the pak root without a selection.
	Engine.SetAutomationScenario({TEXT("exit 1")});
	FVandelPackager::PackageChunk(ChunkId, false, false, FOnVandelTransferDone());
	// The job ends asynchronously, and the failure button is clicked only once its result is
	// there.
	TestTrue(TEXT("the job failed"), PumpUntil([]() { return FVandelPackager::HasLastResult(); }));
	TestTrue(TEXT("failure button"), Window.Click(TEXT("打开pak目录")));
	TestEqual(TEXT("the failed chunk's folder"), Viewers.Take(Viewers.ExplorerArgs), OpenedFolder(PakRoot() / ChunkId));
	{
		// Replaces the remembered 4001 before a second window is built. The first window stays
		// open, but Other searches only its own widgets.
		FVandelRememberedChunk NoChunk(TEXT(""));
		FVandelMainWindowUnderTest Other;
		Other.GetContent()->SwitchToPanel();
		TestTrue(TEXT("failure button without a chunk"), Other.Click(TEXT("打开pak目录")));
		TestEqual(TEXT("the pak root"), Viewers.Take(Viewers.ExplorerArgs), OpenedFolder(PakRoot()));
	}
	{
		// A chunk id from outside that would leave the pak root is refused: nothing made, nothing started.
		const FString Climbing(TEXT("../../4001\" & calc & \""));
		// From vandelcache/Paks, the two ../ steps would lead to 4001 directly under the project
		// folder. The quotes and ampersands would end a quoted argument and add a second command
		// if a shell read them.
		FVandelRememberedChunk Unsafe(Climbing);
		FVandelMainWindowUnderTest Other;
		Other.GetContent()->SwitchToPanel();
		FScopedMessageDialogScript Script({EAppReturnType::Ok});
		// Earlier clicks and the packaging job may already have recorded starts, so the count is
		// compared with this one and not with zero.
		const int32 StartsBefore = FRecordedProcessStarts::Get().Num();
		TestTrue(TEXT("failure button, unsafe chunk"), Other.Click(TEXT("打开pak目录")));
		TestEqual(TEXT("refused"),
			FSlateTestDriver::GetShownMessageDialogs().Num() == 1
				? FSlateTestDriver::GetShownMessageDialogs()[0].Message.ToString()
				: FString(),
			FString::Printf(TEXT("Chunk ID 不合法: %s"), *Climbing));
		TestEqual(TEXT("nothing started"), FRecordedProcessStarts::Get().Num(), StartsBefore);
	}
	// Keeps the failed job's result from showing up in windows that later tests open.
	FVandelPackager::ClearLastResult();
	return true;
}

#endif
