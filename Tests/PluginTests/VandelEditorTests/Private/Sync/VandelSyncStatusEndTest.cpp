// The chunk row's status check always ends: a cancel answers it at once, and a chunk id that could lead out of the
// chunk's folder is refused before any folder is read.
#if WITH_DEV_AUTOMATION_TESTS

#include "Misc/AutomationTest.h"
#include "Misc/MessageDialogScript.h"
#include "Panel/VandelPanelTestFixture.h"
#include "Sync/VandelSyncTestFixture.h"
#include "VandelTestTransfers.h"
#include "Widgets/SWindow.h"

namespace
{
	constexpr EAutomationTestFlags StatusEndTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	using namespace VandelSyncTest;
}

// Opens a selection window, starts a slow status check behind it and then cancels the selection.
// The row must fail at once, ignore the late reply and work again when the chunk is next selected.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSyncCancelledStatusTest, "VandelEditor.Sync.CancelledStatusCheckEndsTheRow",
	StatusEndTestFlags)

bool FVandelSyncCancelledStatusTest::RunTest(const FString& Parameters)
{
	FVandelSyncWorld Sync(*this);
	if (!Sync.bReady)
	{
		return false;
	}
	FScopedMessageDialogScript Dialogs;
	WriteChunkFile(Chunk, TEXT("A.uasset"), TEXT("a"), Newer);
	// Must exist before the panel, which checks the remembered chunk as it opens; no click starts
	// the first check here.
	FVandelPanelRememberedChunk Remembered(Chunk);
	const FVandelPanelUnderTest Panel;
	const TSharedRef<SWidget> Root = Panel.GetWindow();
	const FString PendingUpload(TEXT("↑ 待上传 1 个"));
	TestTrue(TEXT("the row found the file to upload"),
		PumpUntil([&Panel, &PendingUpload]() { return Panel.Describe(PendingUpload) == TEXT("on"); }));
	TestTrue(TEXT("pending upload clicked"), Panel.Click(PendingUpload));
	const TSharedPtr<FVandelSelectionUnderTest> Selection = FVandelSelectionUnderTest::WaitForWindow();
	if (!TestTrue(TEXT("the selection window opened"), Selection.IsValid()))
	{
		return false;
	}

	// The row's next check is answered late; the delay leaves time for the clicks on a loaded machine.
	constexpr float DelaySeconds = 3.0f;
	FVandelServerFault Slow;
	Slow.DelayMilliseconds = static_cast<int32>(DelaySeconds * 1000.0f);
	// Only one request is delayed, so the check at the end of the test gets a prompt answer.
	Slow.Times = 1;
	Sync.World.Server->SetFault(ListPath, Slow);
	// Taken before the clicks, as both later counts are relative to it.
	const int32 Lists = Sync.CountRequests(ListPath);
	// Deselecting and selecting the same chunk is what makes the row check again; the pair of
	// clicks sends one list request.
	TestTrue(TEXT("chunk deselected"), ClickChunkButton(Root, Chunk));
	TestTrue(TEXT("chunk selected again"), ClickChunkButton(Root, Chunk));
	TestEqual(TEXT("checking"), ReadChunkStatus(Root), FString(TEXT("检查中...")));
	// The raw request list is polled because CountRequests runs frames of its own. The cancel has
	// to fall after the request was sent and before its answer, or it would prove nothing.
	if (!TestTrue(TEXT("the row's check reached the server"),
			PumpUntil([&Sync, Lists]() { return Sync.World.Server->GetRequests(ListPath).Num() == Lists + 1; })))
	{
		return false;
	}

	// Cancelling the selection ends every transfer and check.
	TestTrue(TEXT("selection cancelled"), Selection->Click(TEXT("取消")));
	// Read straight after the click with no wait: the cancel itself must change the row, not the
	// answer that is still seconds away.
	TestEqual(TEXT("the cancelled check no longer shows as running"), ReadChunkStatus(Root), FString(TEXT("检查失败")));
	TestEqual(TEXT("in the error colour"), ReadChunkStatusColor(Root), VandelPanelTestColors::Error);
	TestEqual(TEXT("no pending button"), Panel.Describe(PendingUpload), FString(TEXT("hidden")));
	// Without this wait the next comparison would run before the late answer had any chance to
	// overwrite the row.
	TestTrue(TEXT("the late answer came"), PumpUntilSettled(ListPath));
	TestEqual(TEXT("its late answer changes nothing"), ReadChunkStatus(Root), FString(TEXT("检查失败")));

	TestTrue(TEXT("chunk deselected"), ClickChunkButton(Root, Chunk));
	TestTrue(TEXT("chunk selected again"), ClickChunkButton(Root, Chunk));
	TestTrue(TEXT("the next refresh checks again"),
		PumpUntil([&Panel, &PendingUpload]() { return Panel.Describe(PendingUpload) == TEXT("on"); }));
	// The delayed request and this last one make two; the cancelled check was not sent again by
	// itself.
	TestEqual(TEXT("one more check"), Sync.CountRequests(ListPath), Lists + 2);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSyncUnsafeStatusTest, "VandelEditor.Sync.StatusRefusesAnUnsafeChunkIdUnread",
	StatusEndTestFlags)

bool FVandelSyncUnsafeStatusTest::RunTest(const FString& Parameters)
{
	// The fixture's own login is turned off because this account needs an additional chunk id in
	// its list.
	FVandelSyncWorld Sync(*this, false);
	if (!Sync.bReady)
	{
		return false;
	}
	// The id leads from the chunks' category folder back to it, where another chunk's files lie.
	const FString Unsafe(TEXT("4001/.."));
	// The last field is a comma-separated list, here 4001 and 4001/.., and the panel offers a
	// button for each entry.
	Sync.World.Server->AddAccount({TEXT("dev"), TEXT("secret"), TEXT("developer"), Chunk + TEXT(",") + Unsafe});
	if (!TestTrue(TEXT("logged in"), Sync.World.LogIn(TEXT("dev"), TEXT("secret"))->bOk))
	{
		return false;
	}
	// Gives a check that followed the id something to find, so that a refusal cannot be mistaken
	// for an empty folder.
	WriteChunkFile(Chunk, TEXT("Mesh/Body.uasset"), TEXT("body"), Older);
	// An empty id keeps the panel from checking 4001 on opening, which the count of zero below
	// relies on. The braces matter: with parentheses the line would declare a function.
	FVandelPanelRememberedChunk Remembered{FString()};
	const FVandelPanelUnderTest Panel;
	TestTrue(TEXT("the unsafe chunk clicked"), ClickChunkButton(Panel.GetWindow(), Unsafe));
	// No wait is needed, since the refusal does not depend on an answer from the server.
	TestEqual(TEXT("refused by name"), ReadChunkStatus(Panel), FString(TEXT("Chunk ID 无效: 4001/..")));
	TestEqual(TEXT("in the error colour"), ReadChunkStatusColor(Panel), VandelPanelTestColors::Error);
	TestEqual(TEXT("nothing asked of the server"), Sync.CountRequests(ListPath), 0);
	return true;
}

#endif
