/*
 * Checks the panel's chunk bar: which chunks it lists, and how the prefix filter, clicks, a
 * remembered id and owners from the server change its buttons, header and tint. Most tests load a
 * session with chunks and owners, and it must be in place before the panel is built, as the bar is
 * read straight afterwards. A selection passes from one panel to the next through the value
 * remembered on disk, so the scopes around the panels are part of what is tested. The scroll test
 * runs on a manual clock to pin down when the bar moves.
 */
#include "Panel/SVandelPanel.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "HAL/StandInClock.h"
#include "Misc/AutomationTest.h"
#include "Panel/VandelPanelTestFixture.h"
#include "VandelLogin.h"
#include "VandelTestEnvironment.h"
#include "VandelTestWorld.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/SWindow.h"

namespace
{
	constexpr EAutomationTestFlags PanelTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	const FLinearColor HeaderColor(0.8f, 0.8f, 0.8f, 1.0f);
	const FLinearColor SelectedHeaderColor(0.25f, 0.9f, 0.4f, 1.0f);
	const FLinearColor SelectedTint(0.15f, 0.55f, 0.25f, 1.0f);
	const TCHAR* const NoChunksText = TEXT(
		"当前账号还没有任何编辑许可。\n请联系我们获取编辑许可（提供你的账号名），授权后重新登录即可看到许可的 chunk。");

	/** The chunk buttons that show the selection tint. */
	TArray<FString> ListTintedChunks(const FVandelPanelUnderTest& Panel)
	{
		TArray<FString> Tinted;
		for (const FString& ChunkId : Panel.ListChunkButtons())
		{
			// The tint is the only sign of selection on a button, and the colours are compared
			// exactly, without tolerance. ToSharedRef needs a valid button, which holds because
			// the ids come from the panel's own list.
			if (FSlateTestDriver::ReadColor(Panel.FindChunkButton(ChunkId).ToSharedRef()).GetSpecifiedColor()
				== SelectedTint)
			{
				Tinted.Add(ChunkId);
			}
		}
		return Tinted;
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPanelChunkListTest, "VandelEditor.Panel.ChunkBar.ListAndPrefixFilter",
	PanelTestFlags)

bool FVandelPanelChunkListTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	FVandelPanelRememberedChunk Remembered(TEXT(""));
	// Only 4123 gets an owner, so the tool tips can be checked both with and without one.
	LoadPanelSession(Project, {TEXT("2001"), TEXT("3004"), TEXT("4023"), TEXT("4123")},
		{{TEXT("4123"), TEXT("alice")}});
	const FVandelPanelUnderTest Panel;

	TestEqual(TEXT("every chunk listed"), Panel.ListChunkButtons(),
		TArray<FString>{TEXT("2001"), TEXT("3004"), TEXT("4023"), TEXT("4123")});
	TestEqual(TEXT("header"), Panel.ReadHeader(), FString(TEXT("许可 Chunk (4 个)")));
	TestEqual(TEXT("header colour"), Panel.ReadHeaderColor(), HeaderColor);
	TestEqual(TEXT("nothing tinted"), ListTintedChunks(Panel), TArray<FString>());
	// The folder in the tool tip depends on the id: 4123 lies under MetaHumans, 3004 under
	// public_asset. Without an owner the second line is left out altogether.
	TestEqual(TEXT("tool tip with an owner"), Panel.FindChunkButton(TEXT("4123"))->GetToolTipText().ToString(),
		FString(TEXT("Chunk 4123 (Content/MetaHumans/4123)\n所属: alice")));
	TestEqual(TEXT("tool tip without an owner"), Panel.FindChunkButton(TEXT("3004"))->GetToolTipText().ToString(),
		FString(TEXT("Chunk 3004 (Content/public_asset/3004)")));
	TestTrue(TEXT("the owner under its chunk"), Panel.Shows(TEXT("alice")));
	TestEqual(TEXT("filter face"), FSlateTestDriver::ReadText(Panel.GetFilter()), FString(TEXT("全部")));
	TestEqual(TEXT("filter options"), FSlateTestDriver::ListItems(Panel.GetFilter()),
		TArray<FString>{TEXT("全部"), TEXT("20 开头"), TEXT("30 开头"), TEXT("40 开头"), TEXT("50 开头"),
			TEXT("60 开头"), TEXT("70 开头"), TEXT("80 开头"), TEXT("90 开头")});

	struct FCase
	{
		const TCHAR* Option;
		TArray<FString> Listed;
		const TCHAR* Header;
		bool bEmptyText;
	};
	// The filter compares two digits: 40 lists 4023 but not 4123, which starts with 41. A prefix
	// that matches nothing shows the no-permission text even though the account has four chunks.
	// The last row lifts the filter again and expects the full list back.
	const FCase Cases[] = {
		{TEXT("40 开头"), {TEXT("4023")}, TEXT("许可 Chunk (1 个) [前缀40]"), false},
		{TEXT("50 开头"), {}, TEXT("许可 Chunk (0 个) [前缀50]"), true},
		{TEXT("全部"), {TEXT("2001"), TEXT("3004"), TEXT("4023"), TEXT("4123")}, TEXT("许可 Chunk (4 个)"), false},
	};
	// All cases share one panel, so each pick replaces the filter left by the case before.
	for (const FCase& Case : Cases)
	{
		TestTrue(FString(Case.Option) + TEXT(": picked"), FSlateTestDriver::PickItem(Panel.GetFilter(), Case.Option));
		TestEqual(FString(Case.Option) + TEXT(": listed"), Panel.ListChunkButtons(), Case.Listed);
		TestEqual(FString(Case.Option) + TEXT(": header"), Panel.ReadHeader(), FString(Case.Header));
		TestEqual(FString(Case.Option) + TEXT(": face"), FSlateTestDriver::ReadText(Panel.GetFilter()),
			FString(Case.Option));
		TestEqual(FString(Case.Option) + TEXT(": no-permission text"), Panel.Shows(NoChunksText), Case.bEmptyText);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPanelChunkSelectionTest,
	"VandelEditor.Panel.ChunkBar.ClickSelectsRemembersAndDeselects", PanelTestFlags)

bool FVandelPanelChunkSelectionTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	FVandelPanelRememberedChunk Remembered(TEXT(""));
	LoadPanelSession(Project, {TEXT("2001"), TEXT("3004"), TEXT("4123")}, {{TEXT("4123"), TEXT("alice")}});
	{
		// This panel ends with the block, so the next one can learn the selection only from what
		// was stored.
		const FVandelPanelUnderTest Panel;
		TestTrue(TEXT("3004 clicked"), FSlateTestDriver::Click(Panel.FindChunkButton(TEXT("3004")).ToSharedRef()));
		TestEqual(TEXT("selected"), Panel.GetPanel()->GetSelectedChunkId(), FString(TEXT("3004")));
		TestEqual(TEXT("tinted"), ListTintedChunks(Panel), TArray<FString>{TEXT("3004")});
		TestEqual(TEXT("header without an owner"), Panel.ReadHeader(), FString(TEXT("Chunk 3004  未分配")));
		TestEqual(TEXT("header colour"), Panel.ReadHeaderColor(), SelectedHeaderColor);
		// Read while the panel is still open, which shows that the click itself writes the value
		// and not the closing of the panel.
		TestEqual(TEXT("remembered on disk at once"), FVandelPanelRememberedChunk::ReadFromDisk(),
			TOptional<FString>(TEXT("3004")));

		TestTrue(TEXT("4123 clicked"), FSlateTestDriver::Click(Panel.FindChunkButton(TEXT("4123")).ToSharedRef()));
		TestEqual(TEXT("header with an owner"), Panel.ReadHeader(), FString(TEXT("Chunk 4123  alice")));
		// Selecting 4123 must also take the tint away from 3004.
		TestEqual(TEXT("one tint"), ListTintedChunks(Panel), TArray<FString>{TEXT("4123")});
	}
	{
		const FVandelPanelUnderTest Panel;
		TestEqual(TEXT("the next panel restores the selection"), Panel.GetPanel()->GetSelectedChunkId(),
			FString(TEXT("4123")));
		// A click on the chunk that is already selected clears the selection.
		TestTrue(TEXT("4123 clicked again"),
			FSlateTestDriver::Click(Panel.FindChunkButton(TEXT("4123")).ToSharedRef()));
		TestEqual(TEXT("deselected"), Panel.GetPanel()->GetSelectedChunkId(), FString());
		// Deselecting stores an empty string. An unset optional would not compare equal to it.
		TestEqual(TEXT("empty value on disk"), FVandelPanelRememberedChunk::ReadFromDisk(),
			TOptional<FString>(FString()));
		TestEqual(TEXT("count header again"), Panel.ReadHeader(), FString(TEXT("许可 Chunk (3 个)")));
	}

	// A remembered chunk the account does not list stays selected and named, with nothing tinted.
	FVandelPanelRememberedChunk Foreign(TEXT("9001"));
	const FVandelPanelUnderTest Panel;
	TestEqual(TEXT("foreign selection"), Panel.GetPanel()->GetSelectedChunkId(), FString(TEXT("9001")));
	TestEqual(TEXT("foreign header"), Panel.ReadHeader(), FString(TEXT("Chunk 9001  未分配")));
	TestEqual(TEXT("foreign: nothing tinted"), ListTintedChunks(Panel), TArray<FString>());
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPanelChunkScrollTest,
	"VandelEditor.Panel.ChunkBar.ScrollsToTheRememberedChunkOnceLaidOut", PanelTestFlags)

bool FVandelPanelChunkScrollTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* What;
		FVector2D ButtonSize;
		// Both times are counted from the start of the case: at this one no scroll may have
		// happened yet, at ScrolledSeconds exactly one must have.
		double NotYetSeconds;
		double ScrolledSeconds;
	};
	// Each pair of times encloses the expected moment. A button with a size is scrolled to between
	// 0.5 and 0.7 seconds. One that keeps a zero size makes the panel wait longer, but between 1.9
	// and 2.1 seconds it scrolls anyway.
	const FCase Cases[] = {
		{TEXT("laid out"), FVector2D(60.0, 40.0), 0.5, 0.7},
		{TEXT("never laid out"), FVector2D(0.0, 0.0), 1.9, 2.1},
	};
	for (const FCase& Case : Cases)
	{
		FVandelTestProject Project;
		FVandelPanelRememberedChunk Remembered(TEXT("4123"));
		LoadPanelSession(Project, {TEXT("2001"), TEXT("3004"), TEXT("4123")});
		// In place before the panel is built, so that any time the panel takes at construction
		// comes from the manual clock too.
		FScopedManualClock Clock;
		FVandelPanelUnderTest Panel;
		Panel.Driver.SetFrameSeconds(0.05);
		// The geometry is set by hand, and its size is the only difference in setup between the
		// two cases: it decides whether the button counts as laid out.
		Panel.FindChunkButton(TEXT("4123"))->SetCachedGeometry(FGeometry(FVector2D(0.0, 0.0), Case.ButtonSize));
		// Takes the first scroll box found in the window to be the chunk bar's. Another one placed
		// ahead of it in the widget tree would be watched instead.
		const TSharedRef<SScrollBox> ScrollBox =
			FSlateTestDriver::FindAllOfType<SScrollBox>(StaticCastSharedRef<SWidget>(Panel.GetWindow()))[0];
		Panel.Driver.AdvanceTime(Case.NotYetSeconds);
		TestEqual(FString(Case.What) + TEXT(": not scrolled yet"), ScrollBox->GetScrollIntoViewCount(), 0);
		// AdvanceTime takes a duration, not a point in time, so only the rest is added: 0.7 - 0.5
		// = 0.2 seconds in the first case.
		Panel.Driver.AdvanceTime(Case.ScrolledSeconds - Case.NotYetSeconds);
		TestEqual(FString(Case.What) + TEXT(": scrolled once"), ScrollBox->GetScrollIntoViewCount(), 1);
		TestTrue(FString(Case.What) + TEXT(": to the chunk"),
			ScrollBox->GetLastScrolledIntoView() == Panel.FindChunkButton(TEXT("4123")));
		TestEqual(FString(Case.What) + TEXT(": centred"), ScrollBox->GetLastScrollDestination(),
			EDescendantScrollDestination::Center);
		// One more second of frames shows that the scroll is not repeated, which would pull the
		// bar back from wherever the user moved it.
		Panel.Driver.AdvanceTime(1.0);
		TestEqual(FString(Case.What) + TEXT(": only once"), ScrollBox->GetScrollIntoViewCount(), 1);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPanelChunkOwnersTest,
	"VandelEditor.Panel.ChunkBar.OwnersFetchedOnRefreshRebuildTheBar", PanelTestFlags)

bool FVandelPanelChunkOwnersTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	// Everything below needs a running server and a logged-in session, so the test ends here
	// without them. The server is checked first, before the login is tried.
	if (!World.Server || !TestTrue(TEXT("logged in"), World.LogInAsDeveloper()->bOk))
	{
		return false;
	}
	FVandelPanelRememberedChunk Remembered(TEXT(""));
	const FVandelPanelUnderTest Panel;
	// 3 stands before 12, an order that sorting the ids as text would turn around.
	TestEqual(TEXT("the account's chunks"), Panel.ListChunkButtons(), TArray<FString>{TEXT("3"), TEXT("12")});
	TestTrue(TEXT("no owners yet"), FVandelLogin::GetSession().ChunkOwners.IsEmpty());

	// Set only after the login, so the session starts without owners and the refresh has to bring
	// them.
	World.Server->SetChunkOwner(TEXT("12"), TEXT("carol"));
	Panel.GetPanel()->RefreshChunks();
	// The refresh returns before the owners are there, so the test pumps until the session holds
	// some.
	TestTrue(TEXT("the owners arrive"), PumpUntil([]() { return !FVandelLogin::GetSession().ChunkOwners.IsEmpty(); }));
	// Nothing is pumped between the owners' arrival and this check, so the bar must already be
	// rebuilt by the time the wait above ends.
	TestTrue(TEXT("the bar is rebuilt with the owner"), Panel.Shows(TEXT("carol")));
	TestEqual(TEXT("and its tool tip"), Panel.FindChunkButton(TEXT("12"))->GetToolTipText().ToString(),
		FString(TEXT("Chunk 12 (Content/MetaHumans/12)\n所属: carol")));
	return true;
}

#endif
