// A server that writes its paths with backslashes names the same files as the local folder: the download skips and
// keeps them, the upload's full sync leaves them, and the status check counts them as the same.
#if WITH_DEV_AUTOMATION_TESTS

#include "Misc/AutomationTest.h"
#include "Misc/MessageDialogScript.h"
#include "Sync/VandelSyncTestFixture.h"
#include "VandelTestTransfers.h"
#include "VandelUploader.h"
#include "Widgets/SWindow.h"

namespace
{
	constexpr EAutomationTestFlags ServerNamesTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	using namespace VandelSyncTest;

	// The C++ escape yields a single backslash, so the server stores Mesh\Body.uasset while the
	// local helper writes Mesh/Body.uasset.
	const TCHAR* const BackslashBody = TEXT("Mesh\\Body.uasset");

	/** The user's newer copy of a file that the server lists, older, under its backslash name. */
	void PutNewerLocalCopy(const FVandelSyncWorld& Sync)
	{
		// Body text and time both differ between the two copies, so a file that was overwritten
		// can be told from one that was kept.
		WriteChunkFile(Chunk, TEXT("Mesh/Body.uasset"), TEXT("my newer body"), Newer);
		Sync.PutServerFile(Chunk, BackslashBody, TEXT("older body"), Older);
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSyncBackslashDownloadTest,
	"VandelEditor.Sync.BackslashServerNames.FullOverwriteKeepsTheNewerLocalFile", ServerNamesTestFlags)

bool FVandelSyncBackslashDownloadTest::RunTest(const FString& Parameters)
{
	FVandelSyncWorld Sync(*this);
	// A failed login has already been reported by the fixture, so the test only has to stop.
	if (!Sync.bReady)
	{
		return false;
	}
	FScopedMessageDialogScript Dialogs({EAppReturnType::Yes});
	PutNewerLocalCopy(Sync);
	// This file is the one genuine difference. The title below must count 1; a backslash path
	// taken for a file of its own would make it 2.
	Sync.PutServerFile(Chunk, TEXT("Textures/New.uasset"), TEXT("new"), Newer);
	const FVandelSyncMainWindow Main;
	const TSharedPtr<FVandelSelectionUnderTest> Selection = Main.StartSync(*this, TEXT("下载资产"));
	if (!Selection.IsValid())
	{
		return false;
	}
	TestEqual(TEXT("only the server's new file offered"), Selection->ReadTitle(),
		FString(TEXT("下载 - Chunk 4001 · 比对完成, 1 个待下载")));
	TestTrue(TEXT("full overwrite"), Selection->Click(TEXT("完全覆盖")));
	// The uploader's flag covers downloads too. The panel status is read right after this with no
	// wait of its own, so the wait has to come first.
	TestTrue(TEXT("the download ended"), PumpUntil([]() { return !FVandelUploader::IsUploading(); }));
	// The whole text is compared, so any added note about removed files would fail the test.
	TestEqual(TEXT("nothing removed as an extra"), Main.Window.ReadPanelStatus(),
		FString(TEXT("Chunk 4001: 下载完成 1 个, 跳过 0 个 ✅")));
	// The fallback text turns a deleted file into a readable mismatch instead of a read from an
	// unset result.
	TestEqual(TEXT("the newer local file kept"),
		ReadFileText(GetChunkFilePath(Chunk, TEXT("Mesh/Body.uasset"))).Get(TEXT("<missing>")),
		FString(TEXT("my newer body")));
	TestEqual(TEXT("the new file fetched"),
		ReadFileText(GetChunkFilePath(Chunk, TEXT("Textures/New.uasset"))).Get(TEXT("<missing>")),
		FString(TEXT("new")));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSyncBackslashUploadTest,
	"VandelEditor.Sync.BackslashServerNames.FullSyncReplacesWithoutRemoving", ServerNamesTestFlags)

bool FVandelSyncBackslashUploadTest::RunTest(const FString& Parameters)
{
	FVandelSyncWorld Sync(*this);
	if (!Sync.bReady)
	{
		return false;
	}
	FScopedMessageDialogScript Dialogs({EAppReturnType::Yes});
	PutNewerLocalCopy(Sync);
	const FVandelSyncMainWindow Main;
	const TSharedPtr<FVandelSelectionUnderTest> Selection = Main.StartSync(*this, TEXT("上传资产"));
	if (!Selection.IsValid())
	{
		return false;
	}
	// One row holding both times shows that the two names were paired: the local copy of 2024/3/6
	// 07:09 against the server's, a day older.
	TestEqual(TEXT("the newer file offered"), Selection->ReadRows(),
		TArray<FString>{TEXT("Body.uasset|Mesh|2024/3/6-07:09|→|2024/3/5-07:09")});
	// Full sync is chosen over a plain confirm because it is the choice that also deals with
	// server files that have no local counterpart.
	TestTrue(TEXT("full sync"), Selection->Click(TEXT("完全同步")));
	TestTrue(TEXT("uploaded, the server's copy not taken for an extra"),
		WaitForShown(Main.Window.GetWindow(), TEXT("Chunk 4001: 上传完成 1 个, 跳过 0 个 ✅")));
	// The store is read directly. A second entry beside the backslash one would make the count 2,
	// and the count is tested first so that an empty list is never indexed.
	const TArray<FVandelServerFile> Files = Sync.World.Server->ListFiles(TEXT("chunk"), Chunk);
	TestTrue(TEXT("the server holds the one file, with the new content"),
		Files.Num() == 1 && Files[0].Bytes == ToUtf8(TEXT("my newer body")));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSyncBackslashStatusTest,
	"VandelEditor.Sync.BackslashServerNames.StatusSeesOneFile", ServerNamesTestFlags)

bool FVandelSyncBackslashStatusTest::RunTest(const FString& Parameters)
{
	FVandelSyncWorld Sync(*this);
	if (!Sync.bReady)
	{
		return false;
	}
	FScopedMessageDialogScript Dialogs;
	// Text and time are the same on both sides, which leaves the separator as the only difference
	// the check could trip over.
	WriteChunkFile(Chunk, TEXT("Mesh/Body.uasset"), TEXT("body"), Older);
	Sync.PutServerFile(Chunk, BackslashBody, TEXT("body"), Older);
	const FVandelSyncMainWindow Main;
	const TSharedRef<SWidget> Root = Main.Window.GetWindow();
	TestTrue(TEXT("the same file on both sides"), WaitForChunkStatus(Root, TEXT("✓ 已是最新")));
	return true;
}

#endif
