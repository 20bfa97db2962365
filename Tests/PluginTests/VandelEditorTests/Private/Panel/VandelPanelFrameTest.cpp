/*
 * Opens real panels over a temporary project and checks their toolbar state, their icons and where
 * browsing leads. The remembered chunk id and its disk folder are set up before a panel is
 * constructed, because the panel takes its selection and button states from them. Buttons are
 * found by tooltip, then described or clicked through the fixture. Results are read back from the
 * status line, the content browser recorder and the asset editor subsystem. The groom style and
 * the opened asset editors are global to the editor, so the tests undo them before returning.
 */
#include "Panel/SVandelPanel.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "Editor.h"
#include "HAL/FileManager.h"
#include "Brushes/SlateColorBrush.h"
#include "Misc/AutomationTest.h"
#include "Styling/AppStyle.h"
#include "Styling/SlateStyle.h"
#include "Styling/SlateStyleRegistry.h"
#include "Subsystems/AssetEditorSubsystem.h"
#include "Testing/ContentBrowserRecorder.h"
#include "Tests/ChunkTools/VandelChunkTestAssets.h"
#include "Panel/VandelPanelTestFixture.h"
#include "VandelChunkTools.h"
#include "VandelTestEnvironment.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Input/SButton.h"

namespace
{
	constexpr EAutomationTestFlags PanelTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	// These strings are lookup keys for the fixture, so they must match the panel's tooltips.
	// Their order also fixes the order of the words in the expected toolbar strings.
	const TCHAR* const ToolbarTips[] = {
		TEXT("打开当前 Chunk 的 DataTable"),
		TEXT("进入当前 Chunk 文件夹"),
		TEXT("进入 Grooms 文件夹"),
		TEXT("进入 Materials 文件夹"),
		TEXT("进入 Mesh 文件夹"),
		TEXT("进入 Textures 文件夹"),
	};

	/** The six toolbar buttons as the user meets them, in order. */
	FString DescribeToolbar(const FVandelPanelUnderTest& Panel)
	{
		TArray<FString> Cells;
		for (const TCHAR* const Tip : ToolbarTips)
		{
			// Describe can also answer "missing" or "hidden", so a button that disappears shows up
			// as a mismatch in its own position.
			Cells.Add(Panel.Describe(Tip));
		}
		return FString::Join(Cells, TEXT(" "));
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPanelToolbarTest, "VandelEditor.Panel.Frame.ToolbarFollowsTheChunkAndItsFolder",
	PanelTestFlags)

bool FVandelPanelToolbarTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* Remembered;
		bool bMakeFolder;
		const TCHAR* Expected;
	};
	// Only the chunk's own folder is created, yet 4123 gets all six buttons while 2001 and 3004
	// get just the first two. The last four therefore depend on the chunk id as well as on the
	// folder. Without a folder, even 4123 has everything off.
	const FCase Cases[] = {
		{TEXT(""), false, TEXT("off off off off off off")},
		{TEXT("4123"), false, TEXT("off off off off off off")},
		{TEXT("2001"), true, TEXT("on on off off off off")},
		{TEXT("4123"), true, TEXT("on on on on on on")},
		{TEXT("3004"), true, TEXT("on on off off off off")},
	};
	for (const FCase& Case : Cases)
	{
		FVandelTestProject Project;
		FVandelPanelRememberedChunk Remembered(Case.Remembered);
		if (Case.bMakeFolder)
		{
			IFileManager::Get().MakeDirectory(*FVandelChunkTools::ChunkDiskDir(Case.Remembered), true);
		}
		const FVandelPanelUnderTest Panel;
		const FString What =
			FString::Printf(TEXT("%s%s"), Case.Remembered, Case.bMakeFolder ? TEXT(" with its folder") : TEXT(""));
		TestEqual(What + TEXT(": selection"), Panel.GetPanel()->GetSelectedChunkId(), FString(Case.Remembered));
		TestEqual(What + TEXT(": toolbar"), DescribeToolbar(Panel), FString(Case.Expected));
		TestEqual(What + TEXT(": status line"), Panel.ReadStatus(), FString());
		TestFalse(What + TEXT(": no prefix matches"),
			Panel.GetPanel()->IsChunkPrefix(nullptr) || Panel.GetPanel()->IsChunkPrefix(TEXT("")));
		// For "4123" the prefix is "4" and a match is expected. For the empty id Left(1) is empty
		// too and the terminator makes the expected value false.
		TestEqual(What + TEXT(": its own first character matches"),
			Panel.GetPanel()->IsChunkPrefix(*FString(Case.Remembered).Left(1)), *Case.Remembered != 0);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPanelGroomIconTest,
	"VandelEditor.Panel.Frame.GroomsButtonShowsTheGroomIconWhenItsStyleIsThere", PanelTestFlags)

bool FVandelPanelGroomIconTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	const auto GroomsIcon = [](const FVandelPanelUnderTest& Panel)
	{
		return FSlateTestDriver::FindByType<SImage>(Panel.FindButton(TEXT("进入 Grooms 文件夹")).ToSharedRef())
			->GetImage();
	};
	{
		// This panel is built and closed while the groom style is still unregistered, so it has to
		// fall back to the folder brush.
		const FVandelPanelUnderTest Panel;
		TestTrue(TEXT("without the groom style: the folder icon"),
			GroomsIcon(Panel) == FAppStyle::GetBrush(TEXT("ContentBrowser.AssetTreeFolderClosed")));
	}
	FSlateStyleSet GroomStyle(TEXT("Groom"));
	// The style set takes ownership of the brush and deletes it with itself. The raw pointer is
	// kept only to compare identity with the image's brush.
	FSlateColorBrush* const GroomBrush = new FSlateColorBrush(FLinearColor::Green);
	GroomStyle.Set(TEXT("ClassIcon.GroomAsset"), GroomBrush);
	FSlateStyleRegistry::RegisterSlateStyle(GroomStyle);
	{
		// The inner scope destroys the panel before the style is unregistered, so no image is left
		// pointing at a brush that dies with the style set.
		const FVandelPanelUnderTest Panel;
		TestTrue(TEXT("with the groom style: its groom icon"), GroomsIcon(Panel) == GroomBrush);
	}
	FSlateStyleRegistry::UnRegisterSlateStyle(GroomStyle);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPanelBrowseTest,
	"VandelEditor.Panel.Frame.BrowsingShowsTheChunkFoldersAndItsDataTable", PanelTestFlags)

bool FVandelPanelBrowseTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	FVandelScopedGamePackages GamePackages;
	FVandelPanelRememberedChunk Remembered(TEXT("4123"));
	IFileManager::Get().MakeDirectory(*FVandelChunkTools::ChunkDiskDir(TEXT("4123")), true);
	const FVandelPanelUnderTest Panel;

	struct FCase
	{
		const TCHAR* Tip;
		const TCHAR* Folder;
	};
	const FCase Cases[] = {
		{TEXT("进入当前 Chunk 文件夹"), TEXT("/Game/MetaHumans/4123")},
		{TEXT("进入 Grooms 文件夹"), TEXT("/Game/MetaHumans/4123/Grooms")},
		{TEXT("进入 Textures 文件夹"), TEXT("/Game/MetaHumans/4123/Textures")},
	};
	for (const FCase& Case : Cases)
	{
		// Clearing the recorder before each click is what lets the count below be exactly one.
		FContentBrowserRecorder::Reset();
		TestTrue(FString(Case.Tip) + TEXT(": clicked"), Panel.Click(Case.Tip));
		const TArray<FRecordedFolderSync> Syncs = FContentBrowserRecorder::GetFolderSyncs();
		// The count guards the index: with no recorded sync, Syncs[0] would be out of bounds.
		if (TestEqual(FString(Case.Tip) + TEXT(": one sync"), Syncs.Num(), 1))
		{
			TestEqual(FString(Case.Tip) + TEXT(": folder"), Syncs[0].Folders, TArray<FString>{Case.Folder});
			TestTrue(FString(Case.Tip) + TEXT(": focused, unlocked, no new browser"),
				Syncs[0].bFocusContentBrowser && !Syncs[0].bAllowLockedBrowsers && !Syncs[0].bNewSpawnBrowser);
		}
		TestEqual(FString(Case.Tip) + TEXT(": status"), Panel.ReadStatus(), FString(TEXT("已定位到: ")) + Case.Folder);
	}

	// Clicked before any label exists, so the table is missing and the panel warns. Creating the
	// label below also brings the DataTable into being, and the same button then opens it.
	TestTrue(TEXT("DataTable button clicked"), Panel.Click(TEXT("打开当前 Chunk 的 DataTable")));
	TestEqual(TEXT("missing DataTable"), Panel.ReadStatus(),
		FString(TEXT("DataTable 不存在: /Game/MetaHumans/4123/DataTable（请先创建标签）")));
	TestEqual(TEXT("missing DataTable colour"), Panel.ReadStatusColor(), VandelPanelTestColors::Warning);

	TestTrue(TEXT("label created"), Panel.Click(TEXT("创建标签")));
	TestTrue(TEXT("DataTable button clicked again"), Panel.Click(TEXT("打开当前 Chunk 的 DataTable")));
	TestEqual(TEXT("opened DataTable"), Panel.ReadStatus(),
		FString(TEXT("已打开 DataTable: /Game/MetaHumans/4123/DataTable")));
	UAssetEditorSubsystem* const AssetEditors = GEditor->GetEditorSubsystem<UAssetEditorSubsystem>();
	const TArray<UObject*> Edited = AssetEditors->GetAllEditedAssets();
	TestTrue(TEXT("the DataTable's editor is open"),
		Edited.Num() == 1 && Edited[0]->GetPathName() == TEXT("/Game/MetaHumans/4123/DataTable.DataTable"));
	// The array is a copy, so closing editors does not disturb the loop. Closing them here keeps
	// the asset from staying open after the test's packages and project go away.
	for (UObject* const Asset : Edited)
	{
		AssetEditors->CloseAllEditorsForAsset(Asset);
	}
	return true;
}

#endif
