/*
 * Prepares a test server with a logged-in developer and turns the sync widgets into texts and
 * flags that a test can compare. A main window opens on a remembered chunk, a click on a sync
 * button brings up a separate selection window, and a wrapper around that window reads its rows
 * and presses its buttons. The wrapper keeps only the window and looks up the widgets inside it on
 * each call, so a rebuilt list does not leave it with stale ones. Waiting helpers pump frames
 * until a condition holds and return whether it did.
 */
#include "Sync/VandelSyncTestFixture.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "MainWindow/SVandelWindow.h"
#include "Misc/AutomationTest.h"
#include "Misc/Paths.h"
#include "Panel/VandelPanelTestFixture.h"
#include "Saves/VandelSavesTestFixture.h"
#include "VandelChunkTools.h"
#include "VandelTestTransfers.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SCheckBox.h"
#include "Widgets/Input/SComboBox.h"
#include "Widgets/SWindow.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
	// Common to upload and download titles, as in "上传 - Chunk 4001 · 比对完成, 3 个待上传". Finding the
	// window depends on it, so a change to the window's title must be made here too.
	const TCHAR* const SelectionTitleMark = TEXT(" · 比对完成, ");

	bool IsSelectionWindow(const TSharedRef<SWindow>& Window)
	{
		return Window->GetTitle().ToString().Contains(SelectionTitleMark, ESearchCase::CaseSensitive);
	}

	// Returns the first match. With two selection windows open the result depends on their order,
	// so a test should let one close before it looks for the next.
	TSharedPtr<SWindow> FindSelectionWindow()
	{
		for (const TSharedRef<SWindow>& Window : FSlateTestDriver::GetOpenWindows())
		{
			if (IsSelectionWindow(Window))
			{
				return Window;
			}
		}
		return nullptr;
	}

	/** The texts of every text block under Root, in order. */
	TArray<FString> ReadTexts(const TSharedRef<SWidget>& Root)
	{
		TArray<FString> Texts;
		for (const TSharedRef<STextBlock>& Text : FSlateTestDriver::FindAllOfType<STextBlock>(Root))
		{
			Texts.Add(FSlateTestDriver::ReadText(Text));
		}
		return Texts;
	}

	TSharedRef<SWidget> GetChunkStatus(const TSharedRef<SWidget>& Root)
	{
		// ToSharedRef asserts on null, so the chunk row must already be in the tree under Root.
		return FSlateTestDriver::FindWithTag(Root, TEXT("VandelChunkStatus")).ToSharedRef();
	}
}

// Sets bReady once the server exists and, when a login is asked for, the login succeeded. Tests
// must check it before they use World.Server.
FVandelSyncWorld::FVandelSyncWorld(FAutomationTestBase& Test, bool bLogIn) : World(Test)
{
	if (!World.Server)
	{
		return;
	}
	if (!bLogIn)
	{
		// A test that opts out of the login adds its own account and logs in itself.
		bReady = true;
		return;
	}
	// The last field lists the chunks the account may use. Both are granted so that the panel has
	// a button for each.
	World.Server->AddAccount({TEXT("dev"), TEXT("secret"), TEXT("developer"),
		FString::Printf(TEXT("%s,%s"), *VandelSyncTest::Chunk, *VandelSyncTest::OtherChunk)});
	// TestTrue records a failure and also returns the result, so a failed login is reported here
	// and callers can simply stop.
	bReady = Test.TestTrue(TEXT("the developer logged in"), World.LogIn(TEXT("dev"), TEXT("secret"))->bOk);
}

// The path is handed over as it stands, backslashes included, and the text is stored as UTF-8.
// Mtime is in seconds: adding 60 moves it by a minute.
void FVandelSyncWorld::PutServerFile(const FString& ChunkId, const FString& RelativePath, const FString& Text,
	double Mtime) const
{
	World.Server->PutFile(TEXT("chunk"), ChunkId, RelativePath, ToUtf8(Text), Mtime);
}

TArray<FString> FVandelSyncWorld::ListServerFiles(const FString& ChunkId) const
{
	TArray<FString> Paths;
	for (const FVandelServerFile& File : World.Server->ListFiles(TEXT("chunk"), ChunkId))
	{
		Paths.Add(File.Path);
	}
	// Sorted so that expected lists do not depend on the order in which the server keeps its
	// files.
	Paths.Sort();
	return Paths;
}

int32 FVandelSyncWorld::CountRequests(const FString& Path) const
{
	return CountSettledRequests(*World.Server, Path);
}

// Builds the JSON by hand, for example {"files":{"A.uasset":{"md5":"..."}}}. Nothing is escaped,
// so paths must not contain quotes or backslashes. An empty map gives an empty files object.
void WriteBaseManifest(const FVandelTestProject& Project, const FString& ChunkId, const TMap<FString, FString>& Md5s)
{
	TArray<FString> Entries;
	for (const TPair<FString, FString>& Entry : Md5s)
	{
		Entries.Add(FString::Printf(TEXT("\"%s\":{\"md5\":\"%s\"}"), *Entry.Key, *Entry.Value));
	}
	// Only the file name is taken from ManifestPath; the test project decides the folder.
	Project.WriteCacheFile(FPaths::GetCleanFilename(FVandelChunkTools::ManifestPath(ChunkId)),
		FString::Printf(TEXT("{\"files\":{%s}}"), *FString::Join(Entries, TEXT(","))));
}

// The chunk is remembered before the switch to the panel, so the panel comes up with it selected.
FVandelSyncMainWindow::FVandelSyncMainWindow(const FString& ChunkId) : Remembered(ChunkId)
{
	Window.GetContent()->SwitchToPanel();
}

// Null means that the click failed or no window came. Both are already reported, so a caller needs
// only to return.
TSharedPtr<FVandelSelectionUnderTest> FVandelSyncMainWindow::StartSync(FAutomationTestBase& Test,
	const TCHAR* Button) const
{
	if (!Test.TestTrue(FString::Printf(TEXT("%s clicked"), Button), Window.Click(Button)))
	{
		return nullptr;
	}
	const TSharedPtr<FVandelSelectionUnderTest> Selection = FVandelSelectionUnderTest::WaitForWindow();
	Test.TestTrue(TEXT("the selection window opened"), Selection.IsValid());
	return Selection;
}

TSharedPtr<FVandelSelectionUnderTest> FVandelSelectionUnderTest::WaitForWindow()
{
	PumpUntil([]() { return FindSelectionWindow().IsValid(); });
	// Looked up again because the pump yields no window, only whether one was seen. After a
	// timeout this is null and so is the result.
	const TSharedPtr<SWindow> Window = FindSelectionWindow();
	if (!Window.IsValid())
	{
		return nullptr;
	}
	return MakeShared<FVandelSelectionUnderTest>(Window.ToSharedRef());
}

int32 FVandelSelectionUnderTest::CountOpenWindows()
{
	return FSlateTestDriver::GetOpenWindows().FilterByPredicate(&IsSelectionWindow).Num();
}

FVandelSelectionUnderTest::FVandelSelectionUnderTest(const TSharedRef<SWindow>& InWindow) : Window(InWindow)
{
}

FString FVandelSelectionUnderTest::ReadTitle() const
{
	return Window->GetTitle().ToString();
}

bool FVandelSelectionUnderTest::IsOpen() const
{
	return FSlateTestDriver::IsOpen(Window);
}

TArray<TSharedRef<SWidget>> FVandelSelectionUnderTest::GetRowWidgets() const
{
	return FSlateTestDriver::FindAll(Window,
		[](const TSharedRef<SWidget>& Widget) { return Widget->GetTag() == TEXT("VandelSelectionRow"); });
}

// Joins a row's texts with bars, as in "Body.uasset|Mesh|...". Rows that are filtered out stay in
// the list with a "(hidden)" mark, so the indexes still match ReadTicks, SetTick and FindRowName.
TArray<FString> FVandelSelectionUnderTest::ReadRows() const
{
	TArray<FString> Rows;
	for (const TSharedRef<SWidget>& Row : GetRowWidgets())
	{
		const FString Hidden = Row->IsVisibleInHierarchy() ? FString() : FString(TEXT(" (hidden)"));
		Rows.Add(FString::Join(ReadTexts(Row), TEXT("|")) + Hidden);
	}
	return Rows;
}

FString FVandelSelectionUnderTest::ReadHeader() const
{
	const TSharedPtr<SWidget> Header = FSlateTestDriver::FindWithTag(Window, TEXT("VandelSelectionHeader"));
	return Header.IsValid() ? FString::Join(ReadTexts(Header.ToSharedRef()), TEXT("|")) : FString();
}

TArray<bool> FVandelSelectionUnderTest::ReadTicks() const
{
	TArray<bool> Ticks;
	for (const TSharedRef<SWidget>& Row : GetRowWidgets())
	{
		Ticks.Add(FSlateTestDriver::FindByType<SCheckBox>(Row)->IsChecked());
	}
	return Ticks;
}

// The index counts hidden rows too. An index out of range gives false, as the check comes before
// the row is read.
bool FVandelSelectionUnderTest::SetTick(int32 Row, bool bTicked) const
{
	const TArray<TSharedRef<SWidget>> Rows = GetRowWidgets();
	return Rows.IsValidIndex(Row)
		&& FSlateTestDriver::SetChecked(FSlateTestDriver::FindByType<SCheckBox>(Rows[Row]).ToSharedRef(),
			bTicked ? ECheckBoxState::Checked : ECheckBoxState::Unchecked);
}

// Returns the full state rather than a bool, because a check box can also be undetermined. The box
// must exist, or the dereference asserts.
ECheckBoxState FVandelSelectionUnderTest::ReadSelectAll() const
{
	return FSlateTestDriver::FindWithToolTip<SCheckBox>(Window, TEXT("全选 / 全不选"))->GetCheckedState();
}

bool FVandelSelectionUnderTest::ClickSelectAll() const
{
	const TSharedPtr<SCheckBox> SelectAll = FSlateTestDriver::FindWithToolTip<SCheckBox>(Window, TEXT("全选 / 全不选"));
	return SelectAll.IsValid() && FSlateTestDriver::Click(SelectAll.ToSharedRef());
}

bool FVandelSelectionUnderTest::PickFilter(const FString& Option) const
{
	// Takes the first combo box in the window, which must be the filter.
	return FSlateTestDriver::PickItem(FSlateTestDriver::FindByType<SComboBox<TSharedPtr<FString>>>(Window)
										  .ToSharedRef(),
		Option);
}

TArray<FString> FVandelSelectionUnderTest::ListFilterOptions() const
{
	return FSlateTestDriver::ListItems(
		FSlateTestDriver::FindByType<SComboBox<TSharedPtr<FString>>>(Window).ToSharedRef());
}

// "missing" means that no button has this text, "hidden" that it is there but cannot be used, and
// "on" that it can be clicked.
FString FVandelSelectionUnderTest::Describe(const FString& Text) const
{
	const TSharedPtr<SButton> Button = FSlateTestDriver::FindWithText<SButton>(Window, Text);
	if (!Button.IsValid())
	{
		return TEXT("missing");
	}
	return FSlateTestDriver::CanInteract(Button.ToSharedRef()) ? TEXT("on") : TEXT("hidden");
}

bool FVandelSelectionUnderTest::Click(const FString& Text) const
{
	return FSlateTestDriver::ClickButton(Window, Text);
}

void FVandelSelectionUnderTest::CloseFromTitleBar() const
{
	FSlateTestDriver::CloseWindow(Window);
}

// The first button in a row is its name. Null stands for a row that does not exist.
TSharedPtr<SWidget> FVandelSelectionUnderTest::FindRowName(int32 Row) const
{
	const TArray<TSharedRef<SWidget>> Rows = GetRowWidgets();
	return Rows.IsValidIndex(Row) ? FSlateTestDriver::FindByType<SButton>(Rows[Row]) : nullptr;
}

FString ReadChunkStatus(const TSharedRef<SWidget>& Root)
{
	return FSlateTestDriver::ReadText(GetChunkStatus(Root));
}

FLinearColor ReadChunkStatusColor(const TSharedRef<SWidget>& Root)
{
	return FSlateTestDriver::ReadColor(GetChunkStatus(Root)).GetSpecifiedColor();
}

FString ReadChunkStatus(const FVandelPanelUnderTest& Panel)
{
	return ReadChunkStatus(Panel.GetWindow());
}

FLinearColor ReadChunkStatusColor(const FVandelPanelUnderTest& Panel)
{
	return ReadChunkStatusColor(Panel.GetWindow());
}

// The status widget is looked up afresh on each try, so the wait survives a rebuilt row.
bool WaitForChunkStatus(const TSharedRef<SWidget>& Root, const FString& Text)
{
	return PumpUntil([&Root, &Text]() { return ReadChunkStatus(Root) == Text; });
}

bool WaitForChunkStatus(const FVandelPanelUnderTest& Panel, const FString& Text)
{
	return WaitForChunkStatus(Panel.GetWindow(), Text);
}

bool ClickChunkButton(const TSharedRef<SWidget>& Root, const FString& ChunkId)
{
	// The space and bracket after the id end the match there: "Chunk 4001 (" fits neither chunk
	// 40010 nor the id 4001/...
	const FString ToolTipStart = FString::Printf(TEXT("Chunk %s ("), *ChunkId);
	const TSharedPtr<SWidget> Button =
		FSlateTestDriver::FindFirst(Root, [&ToolTipStart](const TSharedRef<SWidget>& Widget)
	{
		return dynamic_cast<SButton*>(&Widget.Get()) != nullptr
			&& Widget->GetToolTipText().ToString().StartsWith(ToolTipStart, ESearchCase::CaseSensitive);
	});
	return Button.IsValid() && FSlateTestDriver::Click(Button.ToSharedRef());
}

bool WaitForShown(const TSharedRef<SWidget>& Root, const FString& Text)
{
	// The text block need not exist when the wait begins, since the search is repeated on each
	// try.
	return PumpUntil([&Root, &Text]() { return FSlateTestDriver::FindWithText<STextBlock>(Root, Text).IsValid(); });
}

#endif
