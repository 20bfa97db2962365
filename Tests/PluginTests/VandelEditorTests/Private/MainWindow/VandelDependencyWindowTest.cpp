/*
 * Drives the dependency window of a chunk from the main window's button and reads back what it
 * shows. Packages are saved into a test project and their dependencies are put into the asset
 * registry, then the button is clicked and the open window is looked up by its title. The tests
 * cover row content and order, hover colours, folder jumps, rescanning, the all-clear text and the
 * rule that one window serves one chunk at a time. A wrapper is built after the click that should
 * open its window, because it searches once, on construction.
 */
#include "MainWindow/SVandelDependencyWindow.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "ChunkTools/VandelChunkTestProject.h"
#include "Engine/Texture2D.h"
#include "Framework/Application/SlateApplication.h"
#include "MainWindow/SVandelWindow.h"
#include "Misc/AutomationTest.h"
#include "Misc/MessageDialogScript.h"
#include "Testing/ContentBrowserRecorder.h"
#include "VandelMainWindowTestFixture.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/SWindow.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
	constexpr EAutomationTestFlags DependencyWindowTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	const FString ChunkId(TEXT("6001"));
	// Contains the same id as ChunkId; the tests find the window by this text, so the two have to
	// change together.
	const FString WindowTitle(TEXT("依赖检测 - Chunk 6001"));
	const FString AllClear(TEXT("✅ 无外部依赖（全部引用都在本 chunk 或插件/引擎共享）"));
	// White marks the entries of the hovered row; otherwise the colour depends on the column,
	// source on the left and external on the right.
	const FLinearColor White(1.0f, 1.0f, 1.0f, 1.0f);
	const FLinearColor SourceColor(0.6f, 1.0f, 0.7f, 1.0f);
	const FLinearColor ExternalColor(0.7f, 0.9f, 1.0f, 1.0f);

	/** A saved chunk package that also depends on the given packages. */
	void SaveChunkPackage(const FString& PackageName, const TArray<FName>& Dependencies)
	{
		FVandelChunkTestAssets::Save(FVandelChunkTestAssets::Make<UTexture2D>(PackageName));
		// The bare texture refers to none of these packages, so the links are entered in the
		// registry directly. The tests never create the external targets.
		FAssetRegistryTesting::AddDependencies(FName(*PackageName), Dependencies);
	}

	/** The dependency window as the user sees it; destroyed with this when still open. */
	class FDependencyWindow
	{
	public:
		// Leaves Window null when no such window is found. The pointer is held from then on, so
		// the wrapper can still report on its window after it was closed.
		explicit FDependencyWindow(const FString& Title) : Window(FSlateTestDriver::FindWindow(Title)) {}
		~FDependencyWindow()
		{
			// Also runs when a test returns early, so an open window does not remain to be found
			// by title in a later test.
			if (IsOpen())
			{
				FSlateApplication::Get().DestroyWindowImmediately(Window.ToSharedRef());
			}
		}

		// Validity comes first because ToSharedRef asserts on a null pointer.
		bool IsOpen() const { return Window.IsValid() && FSlateTestDriver::IsOpen(Window.ToSharedRef()); }
		// Needs a window that was found at construction, though it may have been closed since;
		// tests check IsOpen before reading content.
		TSharedRef<SWindow> Get() const { return Window.ToSharedRef(); }

		FString ReadSummary() const
		{
			return FSlateTestDriver::ReadText(
				FSlateTestDriver::FindWithTag<STextBlock>(Get(), TEXT("VandelDependencySummary")).ToSharedRef());
		}
		bool HasHeader() const { return FSlateTestDriver::FindWithText<STextBlock>(Get(), TEXT("外部资产")).IsValid(); }

		/** The entries, each row's two in turn: the buttons that carry a package path as their tooltip. */
		TArray<TSharedRef<SWidget>> GetEntries() const
		{
			return FSlateTestDriver::FindAll(Get(), [](const TSharedRef<SWidget>& Widget)
			{
				// The type alone is not enough, as the window also has a rescan button. Package
				// paths start with a slash, which tells the entries apart.
				return Widget->GetType() == TEXT("SButton")
					&& Widget->GetToolTipText().ToString().StartsWith(TEXT("/"));
			});
		}

		/** Each row as "shown source [tooltip] -> shown external [tooltip]". */
		FString DescribeRows() const
		{
			const TArray<TSharedRef<SWidget>> Entries = GetEntries();
			TArray<FString> Rows;
			// Steps by two because a row is a source entry followed by its external entry: six
			// entries give rows at 0, 2 and 4.
			for (int32 Index = 0; Index + 1 < Entries.Num(); Index += 2)
			{
				Rows.Add(FString::Printf(TEXT("%s [%s] -> %s [%s]"), *FSlateTestDriver::ReadText(Entries[Index]),
					*Entries[Index]->GetToolTipText().ToString(), *FSlateTestDriver::ReadText(Entries[Index + 1]),
					*Entries[Index + 1]->GetToolTipText().ToString()));
			}
			return FString::Join(Rows, TEXT("\n"));
		}

		static FLinearColor ReadEntryColor(const TSharedRef<SWidget>& Entry)
		{
			// The colour belongs to the text block inside the button, not to the button.
			return FSlateTestDriver::ReadColor(FSlateTestDriver::FindByType<STextBlock>(Entry).ToSharedRef())
				.GetSpecifiedColor();
		}

	private:
		TSharedPtr<SWindow> Window;
	};
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelDependencyWindowRowsTest,
	"VandelEditor.Deps.WindowShowsOneRowPerPairAndLeadsToTheFolders", DependencyWindowTestFlags)

bool FVandelDependencyWindowRowsTest::RunTest(const FString& Parameters)
{
	const FVandelChunkTestProject Project;
	// T_A is referenced by two packages and the engine material is shared content, so these two
	// calls give three rows but two external assets.
	SaveChunkPackage(TEXT("/Game/pet/6001/Mesh/Body"),
		{TEXT("/Game/Shared/Tex/T_A"), TEXT("/Game/Other/M_B"), TEXT("/Engine/EngineMaterials/DefaultMaterial")});
	SaveChunkPackage(TEXT("/Game/pet/6001/Props/Hat"), {TEXT("/Game/Shared/Tex/T_A")});
	// Folder jumps recorded by an earlier test would otherwise be counted among the two expected
	// below.
	FContentBrowserRecorder::Reset();
	// The click passes no chunk id, yet opens the window for 6001, so the remembered chunk is in
	// place before the main window is built.
	const FVandelRememberedChunk Remembered(ChunkId);
	FVandelMainWindowUnderTest Main;
	Main.GetContent()->SwitchToPanel();

	TestTrue(TEXT("dependency button clicked"), Main.Click(TEXT("依赖")));
	const FDependencyWindow Window(WindowTitle);
	if (!TestTrue(TEXT("the window opened"), Window.IsOpen()))
	{
		return false;
	}
	// A child window would be closed together with its parent, and this one has to survive the
	// main window.
	TestFalse(TEXT("a top-level window"), Window.Get()->GetParentWindow().IsValid());
	// The 2 counts distinct external assets, M_B and T_A, not the three rows.
	TestEqual(TEXT("summary"), Window.ReadSummary(),
		FString(TEXT("⚠️ 共 2 个外部依赖：左列=本 chunk 来源(点进目录)，右列=外部资产(点进目录)：")));
	TestTrue(TEXT("header"), Window.HasHeader());
	// Rows are ordered by the external path first: /Game/Other comes before /Game/Shared although
	// T_A was added earlier. For the same asset, Mesh/Body precedes Props/Hat.
	TestEqual(TEXT("rows"), Window.DescribeRows(),
		FString(TEXT("Mesh/Body [/Game/pet/6001/Mesh/Body] -> /Game/Other/M_B [/Game/Other/M_B]\n"
					 "Mesh/Body [/Game/pet/6001/Mesh/Body] -> /Game/Shared/Tex/T_A [/Game/Shared/Tex/T_A]\n"
					 "Props/Hat [/Game/pet/6001/Props/Hat] -> /Game/Shared/Tex/T_A [/Game/Shared/Tex/T_A]")));

	// Hovering either entry lights up both entries of its row, and only those.
	const TArray<TSharedRef<SWidget>> Entries = Window.GetEntries();
	// Entries 0 and 1 are the first row, 2 and 3 the second, 4 and 5 the third; even numbers are
	// sources, odd ones externals.
	FSlateTestDriver::Hover(Entries[2]);
	TestEqual(TEXT("hovered row, left"), FDependencyWindow::ReadEntryColor(Entries[2]), White);
	TestEqual(TEXT("hovered row, right"), FDependencyWindow::ReadEntryColor(Entries[3]), White);
	TestEqual(TEXT("other row, left"), FDependencyWindow::ReadEntryColor(Entries[0]), SourceColor);
	TestEqual(TEXT("other row, right"), FDependencyWindow::ReadEntryColor(Entries[5]), ExternalColor);
	FSlateTestDriver::Unhover(Entries[2]);
	TestEqual(TEXT("unhovered, left"), FDependencyWindow::ReadEntryColor(Entries[2]), SourceColor);
	TestEqual(TEXT("unhovered, right"), FDependencyWindow::ReadEntryColor(Entries[3]), ExternalColor);
	// The same link in the other direction: hovering the external entry has to light up its
	// source.
	FSlateTestDriver::Hover(Entries[5]);
	TestEqual(TEXT("right entry hovered, its left"), FDependencyWindow::ReadEntryColor(Entries[4]), White);
	FSlateTestDriver::Unhover(Entries[5]);

	// A click shows the package's folder in the focused content browser.
	TestTrue(TEXT("external entry clicked"), FSlateTestDriver::Click(Entries[3]));
	TestTrue(TEXT("source entry clicked"), FSlateTestDriver::Click(Entries[4]));
	// Entry 3 is T_A and entry 4 is Props/Hat, so the jumps arrive as /Game/Shared/Tex and then
	// /Game/pet/6001/Props, each path cut at its last slash.
	const TArray<FRecordedFolderSync> Syncs = FContentBrowserRecorder::GetFolderSyncs();
	if (TestEqual(TEXT("two syncs"), Syncs.Num(), 2))
	{
		TestEqual(TEXT("external folder"), FString::Join(Syncs[0].Folders, TEXT(",")),
			FString(TEXT("/Game/Shared/Tex")));
		TestEqual(TEXT("source folder"), FString::Join(Syncs[1].Folders, TEXT(",")),
			FString(TEXT("/Game/pet/6001/Props")));
		TestFalse(TEXT("locked browsers unused"), Syncs[0].bAllowLockedBrowsers);
		TestTrue(TEXT("focused"), Syncs[0].bFocusContentBrowser);
		TestTrue(TEXT("default browser"), Syncs[0].InstanceName.IsNone());
		TestFalse(TEXT("no new browser"), Syncs[0].bNewSpawnBrowser);
	}
	// Called directly, since GetEntries accepts only paths that begin with a slash and no entry
	// could supply this one.
	SyncContentBrowserToPackage(TEXT("NoFolder"));
	TestEqual(TEXT("a path without a slash is its own folder"),
		FString::Join(FContentBrowserRecorder::GetFolderSyncs().Last().Folders, TEXT(",")), FString(TEXT("NoFolder")));

	// The rescan button and a second opening both show what changed.
	SaveChunkPackage(TEXT("/Game/pet/6001/Props/Cap"), {TEXT("/Game/Zed/T_Z")});
	// /Game/Zed sorts behind the other external paths, so the new row comes last even though
	// Props/Cap would precede Props/Hat by source.
	TestTrue(TEXT("rescan clicked"), FSlateTestDriver::ClickButton(Window.Get(), TEXT("重新扫描")));
	TestTrue(TEXT("rescan shows the new reference"),
		Window.DescribeRows().EndsWith(TEXT("Props/Cap [/Game/pet/6001/Props/Cap] -> /Game/Zed/T_Z [/Game/Zed/T_Z]")));
	// /Game/Aaa sorts before /Game/Other, so this reference must appear in the first row once the
	// window has scanned again.
	FAssetRegistryTesting::AddDependencies(FName(TEXT("/Game/pet/6001/Mesh/Body")), {TEXT("/Game/Aaa/T_First")});
	TestTrue(TEXT("opened again"), Main.Click(TEXT("依赖")));
	TestEqual(TEXT("still one window"), CountOpenWindows(WindowTitle), 1);
	// The first opening does not count; the 1 comes from the second click, which reuses the
	// window.
	TestEqual(TEXT("brought forward"), Window.Get()->GetBringToFrontCount(), 1);
	TestEqual(TEXT("flashed"), Window.Get()->GetFlashCount(), 1);
	TestTrue(TEXT("opening again rescans"),
		Window.DescribeRows().StartsWith(TEXT("Mesh/Body [/Game/pet/6001/Mesh/Body] -> /Game/Aaa/T_First")));
	// M_B, T_A, T_Z and T_First make four assets, while there are now five rows.
	TestTrue(TEXT("count"), Window.ReadSummary().StartsWith(TEXT("⚠️ 共 4 个外部依赖")));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelDependencyWindowClearTest,
	"VandelEditor.Deps.WindowOfAChunkWithoutOutsideReferences", DependencyWindowTestFlags)

bool FVandelDependencyWindowClearTest::RunTest(const FString& Parameters)
{
	const FVandelChunkTestProject Project;
	// One reference of each kind that does not count as external: engine, plug-in and the chunk's
	// own folder.
	SaveChunkPackage(TEXT("/Game/pet/6001/Mesh/Body"),
		{TEXT("/Engine/EngineMaterials/DefaultMaterial"), TEXT("/vandel/Common/M_Base"),
			TEXT("/Game/pet/6001/Mesh/Skin")});
	const FVandelRememberedChunk Remembered(ChunkId);
	FVandelMainWindowUnderTest Main;
	Main.GetContent()->SwitchToPanel();
	TestTrue(TEXT("dependency button clicked"), Main.Click(TEXT("依赖")));
	const FDependencyWindow Window(WindowTitle);
	if (!TestTrue(TEXT("the window opened"), Window.IsOpen()))
	{
		return false;
	}
	TestEqual(TEXT("summary"), Window.ReadSummary(), AllClear);
	TestFalse(TEXT("no header"), Window.HasHeader());
	TestEqual(TEXT("no rows"), Window.GetEntries().Num(), 0);

	// Closing the main window leaves the dependency window open.
	FSlateApplication::Get().DestroyWindowImmediately(Main.GetWindow());
	Main.Driver.Tick();
	// Checks through the held pointer that this very window survived, not merely one with the same
	// title.
	TestTrue(TEXT("still open without the main window"), Window.IsOpen());
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelDependencyWindowOneTest, "VandelEditor.Deps.OneWindowForOneChunkAtATime",
	DependencyWindowTestFlags)

bool FVandelDependencyWindowOneTest::RunTest(const FString& Parameters)
{
	const FVandelChunkTestProject Project;
	SaveChunkPackage(TEXT("/Game/pet/6001/Mesh/Body"), {TEXT("/Game/Shared/T_A")});
	const FVandelRememberedChunk Remembered(ChunkId);
	FVandelMainWindowUnderTest Main;
	Main.GetContent()->SwitchToPanel();

	TestTrue(TEXT("opened"), Main.Click(TEXT("依赖")));
	const FDependencyWindow First(WindowTitle);
	// Bypasses the button, which would ask for the remembered chunk 6001 again. Nothing was saved
	// for 6002, so its window has no references to show.
	ShowDependencyWindow(TEXT("6002"));
	Main.Driver.Tick();
	const FDependencyWindow Other(TEXT("依赖检测 - Chunk 6002"));
	// First still holds its window, so it can tell that this one was closed rather than given a
	// new title.
	TestFalse(TEXT("the window of the other chunk closed"), First.IsOpen());
	TestTrue(TEXT("a window for the new chunk"), Other.IsOpen());
	TestEqual(TEXT("the unknown chunk is all clear"), Other.ReadSummary(), AllClear);

	// Closes the window as a user would; the next click must not try to reuse the closed one.
	FSlateTestDriver::CloseWindow(Other.Get());
	Main.Driver.Tick();
	TestTrue(TEXT("opened after the user closed it"), Main.Click(TEXT("依赖")));
	const FDependencyWindow Again(WindowTitle);
	TestTrue(TEXT("a new window"), Again.IsOpen());
	TestEqual(TEXT("one window"), CountOpenWindows(WindowTitle), 1);
	// Reusing an open window flashes it, as the rows test shows, so zero means that this one was
	// newly created.
	TestEqual(TEXT("not flashed: it is new"), Again.Get()->GetFlashCount(), 0);
	TestEqual(TEXT("the new window's rows"), Again.DescribeRows(),
		FString(TEXT("Mesh/Body [/Game/pet/6001/Mesh/Body] -> /Game/Shared/T_A [/Game/Shared/T_A]")));
	return true;
}

#endif
