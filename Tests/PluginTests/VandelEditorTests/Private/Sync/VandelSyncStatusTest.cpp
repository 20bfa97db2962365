/*
 * Drives the panel's chunk row against a test server and checks what the user sees: status text
 * and colour, the two pending buttons, the transfers they start and the dialog about files changed
 * on both sides. The tests put files and server faults in place and remember a chunk before they
 * open the panel, because opening it starts the check. Answers arrive only while frames are
 * pumped, so a test waits for a text, button or request before it compares. Requests are counted
 * at the server by path, which reveals checks that leave no trace in the row.
 */
#if WITH_DEV_AUTOMATION_TESTS

#include "Engine/DataTable.h"
#include "HAL/FileManager.h"
#include "HAL/StandInClock.h"
#include "Misc/AutomationTest.h"
#include "Misc/MessageDialogScript.h"
#include "Panel/VandelPanelTestFixture.h"
#include "Sync/VandelSyncTestFixture.h"
#include "Tests/ChunkTools/VandelChunkTestAssets.h"
#include "VandelChunkTools.h"
#include "VandelTestTransfers.h"
#include "VandelUploader.h"
#include "Widgets/Input/SButton.h"

namespace
{
	constexpr EAutomationTestFlags SyncStatusTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	using namespace VandelSyncTest;

	// The buttons are found by tooltip because their labels contain a count that changes from test
	// to test.
	const TCHAR* const UploadPendingTip = TEXT("上传本地较新/服务器缺失的文件");
	const TCHAR* const DownloadPendingTip = TEXT("下载服务器较新/本地缺失的文件");
	const FLinearColor CheckingColor(0.8f, 0.8f, 0.8f, 1.0f);

	/** "shown <label>" or "hidden": a pending button as the user meets it. */
	FString DescribePending(const FVandelPanelUnderTest& Panel, const TCHAR* ToolTip)
	{
		const TSharedPtr<SButton> Button = Panel.FindButton(ToolTip);
		// A button inside a hidden parent counts as hidden too, and so does one that is not in the
		// widget tree at all.
		if (!Button.IsValid() || !Button->IsVisibleInHierarchy())
		{
			return TEXT("hidden");
		}
		return TEXT("shown ") + FSlateTestDriver::ReadText(Button.ToSharedRef());
	}

	/** Saves a new asset under the package path as the editor does. */
	void SaveAsset(const FString& PackageName)
	{
		// A data table serves as a plain asset; the callers vary only the package path.
		FVandelChunkTestAssets::Save(FVandelChunkTestAssets::Make<UDataTable>(PackageName));
	}
}

// Runs a table of states, each with a fresh world and panel, and compares text, colour and both
// buttons. Add a state by giving it an enum value, a table entry and a branch in the setup switch.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSyncStatusStatesTest, "VandelEditor.Sync.ChunkStatusStates",
	SyncStatusTestFlags)

bool FVandelSyncStatusStatesTest::RunTest(const FString& Parameters)
{
	enum class ESetup
	{
		NoChunk,
		EmptyFolders,
		ServerError,
		Identical,
		ThreeToUpload,
		OneToUpdate,
		SlowServer,
	};
	struct FCase
	{
		const TCHAR* What;
		ESetup Setup;
		// Empty when the row shows no text, as with no chunk or when a pending button takes its
		// place. An empty text also turns off the colour comparison and changes what the test
		// waits for.
		const TCHAR* Status;
		FLinearColor Color;
		const TCHAR* Upload;
		const TCHAR* Download;
	};
	// A filler for entries with an empty status, whose colour is not compared.
	const FLinearColor Unset = FLinearColor::White;
	const FCase Cases[] = {
		{TEXT("no chunk"), ESetup::NoChunk, TEXT(""), Unset, TEXT("hidden"), TEXT("hidden")},
		{TEXT("only empty folders"), ESetup::EmptyFolders, TEXT("本机未下载,请先下载该 Chunk"),
			VandelPanelTestColors::Warning, TEXT("hidden"), TEXT("hidden")},
		{TEXT("server error"), ESetup::ServerError, TEXT("检查失败"), VandelPanelTestColors::Error, TEXT("hidden"),
			TEXT("hidden")},
		{TEXT("identical"), ESetup::Identical, TEXT("✓ 已是最新"), VandelPanelTestColors::Success, TEXT("hidden"),
			TEXT("hidden")},
		{TEXT("three to upload"), ESetup::ThreeToUpload, TEXT(""), Unset, TEXT("shown ↑ 待上传 3 个"), TEXT("hidden")},
		{TEXT("one to update"), ESetup::OneToUpdate, TEXT(""), Unset, TEXT("hidden"), TEXT("shown ↓ 待更新 1 个")},
		{TEXT("slow server"), ESetup::SlowServer, TEXT("检查中..."), CheckingColor, TEXT("hidden"), TEXT("hidden")},
	};
	for (const FCase& Case : Cases)
	{
		// Built anew in each pass, so the files and faults of one case do not reach the next.
		FVandelSyncWorld Sync(*this);
		if (!Sync.bReady)
		{
			return false;
		}
		switch (Case.Setup)
		{
		case ESetup::NoChunk:
		case ESetup::ServerError:
		case ESetup::Identical:
		case ESetup::SlowServer:
			// These four cases share an identical pair of files. The server cases need a local
			// file, because a chunk without any is reported as not downloaded, and the slow case
			// ends as up to date once its answer comes.
			WriteChunkFile(Chunk, TEXT("Mesh/Body.uasset"), TEXT("body"), Older);
			Sync.PutServerFile(Chunk, TEXT("Mesh/Body.uasset"), TEXT("body"), Older);
			break;
		case ESetup::EmptyFolders:
			// Creates the whole folder tree without a single file. Folders alone must not make the
			// chunk count as downloaded.
			IFileManager::Get().MakeDirectory(*(FVandelChunkTools::ChunkDiskDir(Chunk) / TEXT("Mesh/Parts")), true);
			break;
		case ESetup::ThreeToUpload:
			for (const TCHAR* Path : {TEXT("A.uasset"), TEXT("Mesh/B.uasset"), TEXT("Mesh/C.uasset")})
			{
				// Nothing is put on the server, so each of the three files is missing there and
				// the upload count is 3.
				WriteChunkFile(Chunk, Path, Path, Newer);
			}
			break;
		case ESetup::OneToUpdate:
			// The server's copy is newer and its text differs, which makes one update and no
			// upload.
			WriteChunkFile(Chunk, TEXT("Mesh/Body.uasset"), TEXT("body v1"), Older);
			Sync.PutServerFile(Chunk, TEXT("Mesh/Body.uasset"), TEXT("body v2"), Newer);
			break;
		}
		if (Case.Setup == ESetup::ServerError)
		{
			// Faults are set before the panel exists, so its very first check already meets them.
			Sync.World.Server->SetFault(ListPath, FVandelServerFault::Reply(500));
		}
		if (Case.Setup == ESetup::SlowServer)
		{
			FVandelServerFault Slow;
			// A full second keeps the row in its checking state long enough to be read right after
			// the panel opens.
			Slow.DelayMilliseconds = 1000;
			Sync.World.Server->SetFault(ListPath, Slow);
		}
		FVandelPanelRememberedChunk Remembered(Case.Setup == ESetup::NoChunk ? FString() : Chunk);
		const FVandelPanelUnderTest Panel;
		// A known text can be waited for directly. The slow server must be read before its answer,
		// and with no chunk there is nothing to wait for, so both skip the waiting. The wait's
		// result is ignored because the comparisons below report a mismatch with both values.
		if (Case.Setup != ESetup::SlowServer && *Case.Status)
		{
			WaitForChunkStatus(Panel, Case.Status);
		}
		else if (Case.Setup != ESetup::SlowServer && Case.Setup != ESetup::NoChunk)
		{
			PumpUntil([&Panel]()
			{
				// Either button ends the wait, so a wrong one shows up in the comparisons below
				// rather than as a timeout.
				return DescribePending(Panel, UploadPendingTip) != TEXT("hidden")
					|| DescribePending(Panel, DownloadPendingTip) != TEXT("hidden");
			});
		}
		TestEqual(FString::Printf(TEXT("%s: status"), Case.What), ReadChunkStatus(Panel), FString(Case.Status));
		if (*Case.Status)
		{
			TestEqual(FString::Printf(TEXT("%s: colour"), Case.What), ReadChunkStatusColor(Panel), Case.Color);
		}
		TestEqual(FString::Printf(TEXT("%s: upload button"), Case.What), DescribePending(Panel, UploadPendingTip),
			FString(Case.Upload));
		TestEqual(FString::Printf(TEXT("%s: download button"), Case.What), DescribePending(Panel, DownloadPendingTip),
			FString(Case.Download));
		if (Case.Setup == ESetup::SlowServer)
		{
			// The files match, so the delayed check must end as up to date. Waiting here also lets
			// the answer arrive before the panel and the world are destroyed.
			TestTrue(TEXT("slow server: answered in the end"), WaitForChunkStatus(Panel, TEXT("✓ 已是最新")));
		}
	}
	return true;
}

// Switches to another chunk while the first chunk's check is still waiting, then lets that answer
// arrive. It must not touch the row, which by then belongs to the other chunk.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSyncLateStatusTest, "VandelEditor.Sync.LateStatusForAnotherChunkIsDropped",
	SyncStatusTestFlags)

bool FVandelSyncLateStatusTest::RunTest(const FString& Parameters)
{
	FVandelSyncWorld Sync(*this);
	if (!Sync.bReady)
	{
		return false;
	}
	// A local file that the server lacks makes the late answer visible if it were applied: it
	// would bring up the upload button.
	WriteChunkFile(Chunk, TEXT("A.uasset"), TEXT("a"), Newer);
	FVandelServerFault Slow;
	Slow.DelayMilliseconds = 500;
	Sync.World.Server->SetFault(ListPath, Slow);
	FVandelPanelRememberedChunk Remembered(Chunk);
	const FVandelPanelUnderTest Panel;
	TestEqual(TEXT("checking the first chunk"), ReadChunkStatus(Panel), FString(TEXT("检查中...")));
	const TSharedPtr<SButton> Other = Panel.FindChunkButton(OtherChunk);
	TestTrue(TEXT("the other chunk clicked"), Other.IsValid() && FSlateTestDriver::Click(Other.ToSharedRef()));
	// The other chunk has no folder on disk, so its status is there at once, ahead of the delayed
	// answer for the first.
	TestEqual(TEXT("the other chunk has no folder"), ReadChunkStatus(Panel),
		FString(TEXT("本机未下载,请先下载该 Chunk")));
	TestTrue(TEXT("the first answer arrived"), Sync.World.Server->WaitForRequests(ListPath, 1));
	// Arrival at the server is not enough: the answer must also have been handled here, or the
	// next two comparisons would pass too early.
	TestTrue(TEXT("and was dealt with"), PumpUntilSettled(ListPath));
	TestEqual(TEXT("and changed nothing"), ReadChunkStatus(Panel), FString(TEXT("本机未下载,请先下载该 Chunk")));
	TestEqual(TEXT("no pending button"), DescribePending(Panel, UploadPendingTip), FString(TEXT("hidden")));
	return true;
}

// Follows both pending buttons through to the transfer. Three local files go up first, then two
// server files come down, and after each transfer the row must recheck itself.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSyncPendingTest, "VandelEditor.Sync.PendingButtonsSyncTheirFiles",
	SyncStatusTestFlags)

bool FVandelSyncPendingTest::RunTest(const FString& Parameters)
{
	FVandelSyncWorld Sync(*this);
	if (!Sync.bReady)
	{
		return false;
	}
	FScopedMessageDialogScript Dialogs;
	for (const TCHAR* Path : {TEXT("A.uasset"), TEXT("Mesh/B.uasset"), TEXT("Mesh/C.uasset")})
	{
		WriteChunkFile(Chunk, Path, Path, Newer);
	}
	// Two kinds of update: Old.uasset is older here than on the server, and Gone.uasset is missing
	// here. Together they give the count of 2.
	WriteChunkFile(Chunk, TEXT("Old.uasset"), TEXT("old v1"), Older);
	Sync.PutServerFile(Chunk, TEXT("Old.uasset"), TEXT("old v2"), Newer);
	Sync.PutServerFile(Chunk, TEXT("Gone.uasset"), TEXT("gone"), Newer);
	FVandelPanelRememberedChunk Remembered(Chunk);
	const FVandelPanelUnderTest Panel;
	TestTrue(TEXT("differences found"),
		PumpUntil([&Panel]() { return DescribePending(Panel, UploadPendingTip) == TEXT("shown ↑ 待上传 3 个"); }));
	TestEqual(TEXT("two to update"), DescribePending(Panel, DownloadPendingTip), FString(TEXT("shown ↓ 待更新 2 个")));

	TestTrue(TEXT("pending upload clicked"), Panel.Click(UploadPendingTip));
	// Read straight after the click, before the selection window has been waited for.
	TestEqual(TEXT("working"), Panel.ReadStatus(), FString(TEXT("正在上传 3 个待上传文件...")));
	TestEqual(TEXT("working colour"), Panel.ReadStatusColor(), VandelPanelTestColors::Working);
	TSharedPtr<FVandelSelectionUnderTest> Selection = FVandelSelectionUnderTest::WaitForWindow();
	if (!TestTrue(TEXT("upload selection"), Selection.IsValid()))
	{
		return false;
	}
	TestEqual(TEXT("upload title"), Selection->ReadTitle(), FString(TEXT("上传 - Chunk 4001 · 比对完成, 3 个待上传")));
	// The window was given only the pending files, not the whole chunk, so the choice that treats
	// the chunk as a whole is not offered.
	TestEqual(TEXT("a partial sync has no full button"), Selection->Describe(TEXT("完全同步")),
		FString(TEXT("hidden")));
	TestTrue(TEXT("confirmed"), Selection->Click(TEXT("确定")));
	// Only the start is compared, which leaves the rest of the message after the count open.
	TestTrue(TEXT("uploaded"),
		PumpUntil([&Panel]()
	{ return Panel.ReadStatus().StartsWith(TEXT("Chunk 4001: 上传完成 3 个"), ESearchCase::CaseSensitive); }));
	// The done handler checks the row again: the uploads are gone from it, the updates still wait.
	TestTrue(TEXT("the status row is checked again"),
		PumpUntil([&Panel]() { return DescribePending(Panel, DownloadPendingTip) == TEXT("shown ↓ 待更新 2 个"); }));
	TestEqual(TEXT("nothing to upload"), DescribePending(Panel, UploadPendingTip), FString(TEXT("hidden")));
	// Three uploads plus the two files that were there before: the partial upload must not remove
	// Gone.uasset, although it has no local copy.
	TestEqual(TEXT("on the server"), Sync.ListServerFiles(Chunk),
		TArray<FString>{TEXT("A.uasset"), TEXT("Gone.uasset"), TEXT("Mesh/B.uasset"), TEXT("Mesh/C.uasset"),
			TEXT("Old.uasset")});

	// WaitForWindow takes the first open selection window it finds, so the upload's window must be
	// closed before the download's is looked for.
	PumpUntil([&Selection]() { return !Selection->IsOpen(); });
	TestTrue(TEXT("pending download clicked"), Panel.Click(DownloadPendingTip));
	Selection = FVandelSelectionUnderTest::WaitForWindow();
	if (!TestTrue(TEXT("download selection"), Selection.IsValid()))
	{
		return false;
	}
	TestEqual(TEXT("download title"), Selection->ReadTitle(),
		FString(TEXT("下载 - Chunk 4001 · 比对完成, 2 个待下载")));
	TestEqual(TEXT("no full overwrite"), Selection->Describe(TEXT("完全覆盖")), FString(TEXT("hidden")));
	TestTrue(TEXT("confirmed"), Selection->Click(TEXT("确定")));
	// Covers the download and the recheck after it: the text appears only when no difference is
	// left on either side.
	TestTrue(TEXT("up to date in the end"), WaitForChunkStatus(Panel, TEXT("✓ 已是最新")));
	TestEqual(TEXT("nothing pending"), DescribePending(Panel, DownloadPendingTip), FString(TEXT("hidden")));
	// The local text was "old v1", so this shows that the file was replaced and not merely given a
	// new time.
	TestEqual(TEXT("downloaded"), ReadFileText(GetChunkFilePath(Chunk, TEXT("Old.uasset"))).Get(FString()),
		FString(TEXT("old v2")));
	return true;
}

// Saves assets under a clock that the test controls and counts the list requests they cause. Saves
// close together share a check, and saves outside the chunk cause none.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSyncSaveThrottleTest, "VandelEditor.Sync.SavesRecheckAtMostOncePerSecond",
	SyncStatusTestFlags)

bool FVandelSyncSaveThrottleTest::RunTest(const FString& Parameters)
{
	FVandelSyncWorld Sync(*this);
	if (!Sync.bReady)
	{
		return false;
	}
	FVandelScopedGamePackages GamePackages;
	WriteChunkFile(Chunk, TEXT("A.uasset"), TEXT("a"), Older);
	// With a manual clock, whether two saves fall within the same second does not depend on the
	// speed of the machine.
	FScopedManualClock Clock(1000.0);
	FVandelPanelRememberedChunk Remembered(Chunk);
	const FVandelPanelUnderTest Panel;
	if (!TestTrue(TEXT("the first check finds the file to upload"),
			PumpUntil([&Panel]() { return DescribePending(Panel, UploadPendingTip) == TEXT("shown ↑ 待上传 1 个"); })))
	{
		return false;
	}
	// The panel's opening check has already sent its request, so later counts are relative to this
	// one.
	const int32 Before = Sync.CountRequests(ListPath);

	// A check may send its list request some frames after the save: wait for the one expected, then count.
	const auto CountOnceArrived = [&Sync](int32 Expected)
	{
		// The wait ends at the expected number or above it. A surplus request therefore does not
		// hang the wait, and the count that follows catches it.
		PumpUntil([&Sync, Expected]() { return Sync.World.Server->GetRequests(ListPath).Num() >= Expected; });
		return Sync.CountRequests(ListPath);
	};
	// Counting runs frames, which move the manual clock: the saves that must fall within one second come first.
	SaveAsset(TEXT("/Game/MetaHumans/4001/Mesh/First"));
	SaveAsset(TEXT("/Game/MetaHumans/4001/Mesh/Second"));
	TestEqual(TEXT("two saves of the chunk within a second check once"), CountOnceArrived(Before + 1), Before + 1);

	// Moves past the one-second limit, so that the throttle cannot be what keeps the next two
	// saves from checking.
	FStandInClock::Advance(2.0);
	SaveAsset(TEXT("/Game/MetaHumans/4002/Other"));
	// 40010 begins with 4001: comparing package paths without the closing slash would take this
	// save for one in the chunk.
	SaveAsset(TEXT("/Game/MetaHumans/40010/Lookalike"));
	// No request is expected, so there is no arrival to wait for and the settled count is taken
	// directly.
	TestEqual(TEXT("saves outside the chunk do not check"), Sync.CountRequests(ListPath), Before + 1);
	// Steps past the limit again, so the coming save is judged by its path alone.
	FStandInClock::Advance(2.0);
	SaveAsset(TEXT("/Game/MetaHumans/4001/Third"));
	TestEqual(TEXT("a save after the second checks again"), CountOnceArrived(Before + 2), Before + 2);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSyncConflictReportTest, "VandelEditor.Sync.ConflictReport", SyncStatusTestFlags)

bool FVandelSyncConflictReportTest::RunTest(const FString& Parameters)
{
	FVandelSyncWorld Sync(*this);
	if (!Sync.bReady)
	{
		return false;
	}
	// Changed on both sides since the base: ten files, listed by the time the server gives.
	TMap<FString, FString> Base;
	for (int32 Index = 0; Index < 10; ++Index)
	{
		const FString Path = FString::Printf(TEXT("Both/F%d.uasset"), Index);
		// The base, the local file and the server's file have three different contents, which is
		// what makes a path a conflict.
		Base.Add(Path, Md5OfText(TEXT("base")));
		WriteChunkFile(Chunk, Path, TEXT("mine"), Newer);
		// The server times lie a minute apart, from 07:09 for F0 to 07:18 for F9, so each line of
		// the report has its own time.
		Sync.PutServerFile(Chunk, Path, TEXT("theirs"), Older + Index * 60.0);
	}
	// Changed on one side only, unknown to the base or to the server, or equal to the base but for the case of its MD5.
	Base.Add(TEXT("LocalOnly.uasset"), Md5OfText(TEXT("base")));
	WriteChunkFile(Chunk, TEXT("LocalOnly.uasset"), TEXT("mine"), Newer);
	Sync.PutServerFile(Chunk, TEXT("LocalOnly.uasset"), TEXT("base"), Older);
	Base.Add(TEXT("ServerOnly.uasset"), Md5OfText(TEXT("base")));
	WriteChunkFile(Chunk, TEXT("ServerOnly.uasset"), TEXT("base"), Older);
	Sync.PutServerFile(Chunk, TEXT("ServerOnly.uasset"), TEXT("theirs"), Newer);
	// This file differs on the two sides but has no base entry, so nothing tells who changed it
	// and it stays out of the report.
	WriteChunkFile(Chunk, TEXT("NoBase.uasset"), TEXT("mine"), Newer);
	Sync.PutServerFile(Chunk, TEXT("NoBase.uasset"), TEXT("theirs"), Older);
	Base.Add(TEXT("NotOnServer.uasset"), Md5OfText(TEXT("base")));
	WriteChunkFile(Chunk, TEXT("NotOnServer.uasset"), TEXT("mine"), Newer);
	// The base MD5 is in capitals and the local content equals the base. A case-sensitive
	// comparison would see a local change and report an eleventh file.
	Base.Add(TEXT("Case.uasset"), Md5OfText(TEXT("base")).ToUpper());
	WriteChunkFile(Chunk, TEXT("Case.uasset"), TEXT("base"), Older);
	Sync.PutServerFile(Chunk, TEXT("Case.uasset"), TEXT("theirs"), Newer);
	// Written before the panel opens, since the check on opening is the one that reads it.
	WriteBaseManifest(Sync.World.Project, Chunk, Base);

	FScopedMessageDialogScript Dialogs({EAppReturnType::Ok});
	FVandelPanelRememberedChunk Remembered(Chunk);
	const FVandelPanelUnderTest Panel;
	TestTrue(TEXT("reported"), PumpUntil([]() { return FMessageDialogScript::GetShown().Num() > 0; }));
	const TArray<FShownMessageDialog> Shown = FMessageDialogScript::GetShown();
	if (!TestEqual(TEXT("one dialog"), Shown.Num(), 1))
	{
		return false;
	}
	FString Expected = TEXT("检测到 10 个资产：本地与服务器都改过（可能与他人冲突）：\n\n");
	// The first eight of the ten are listed, F0 at 07:09 to F7 at 07:16, and the closing line
	// counts the other 10 - 8 = 2.
	for (int32 Index = 0; Index < 8; ++Index)
	{
		Expected += FString::Printf(TEXT("Both/F%d.uasset  (服务器 2024/03/05 07:%02d 更新)\n"), Index, 9 + Index);
	}
	Expected += TEXT("\n… 其余 2 个\n\n上传/下载前会再次确认，避免覆盖他人或你的修改。");
	TestEqual(TEXT("text"), Shown[0].Message.ToString(), Expected);
	TestTrue(TEXT("an OK box with the default title"), Shown[0].Type == EAppMsgType::Ok && Shown[0].Title.IsEmpty());
	return true;
}

// Uses a file that differs on both sides, yet no dialog may appear when the base is absent or the
// server's manifest cannot be had.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSyncNoConflictReportTest, "VandelEditor.Sync.ConflictReportStaysSilent",
	SyncStatusTestFlags)

bool FVandelSyncNoConflictReportTest::RunTest(const FString& Parameters)
{
	// The conflict report asks a different address from the status check, so the two can be failed
	// and counted separately.
	const TCHAR* const ManifestPath = TEXT("/admin/developer/get-uasset-manifest");
	struct FCase
	{
		const TCHAR* What;
		bool bManifest;
		bool bServerError;
		/** Manifest requests expected. */
		int32 Requests;
	};
	// Without a base there is nothing to compare with, so the manifest is not even requested. With
	// one, a single request is made and its failure stays silent.
	const FCase Cases[] = {
		{TEXT("no base manifest"), false, false, 0},
		{TEXT("server error"), true, true, 1},
	};
	for (const FCase& Case : Cases)
	{
		FVandelSyncWorld Sync(*this);
		if (!Sync.bReady)
		{
			return false;
		}
		WriteChunkFile(Chunk, TEXT("A.uasset"), TEXT("mine"), Newer);
		Sync.PutServerFile(Chunk, TEXT("A.uasset"), TEXT("theirs"), Older);
		if (Case.bManifest)
		{
			WriteBaseManifest(Sync.World.Project, Chunk, {{TEXT("A.uasset"), Md5OfText(TEXT("base"))}});
		}
		if (Case.bServerError)
		{
			// Only the manifest request fails. The file list still answers, so the upload button
			// waited for below can appear.
			Sync.World.Server->SetFault(ManifestPath, FVandelServerFault::Reply(500));
		}
		FScopedMessageDialogScript Dialogs;
		FVandelPanelRememberedChunk Remembered(Chunk);
		const FVandelPanelUnderTest Panel;
		// The newer local file brings up the upload button, a sign that the check was answered.
		// Counting before that could find zero requests merely because none had been sent yet.
		PumpUntil([&Panel]() { return DescribePending(Panel, UploadPendingTip) != TEXT("hidden"); });
		TestEqual(FString::Printf(TEXT("%s: requests"), Case.What), Sync.CountRequests(ManifestPath), Case.Requests);
		TestEqual(FString::Printf(TEXT("%s: no dialog"), Case.What), FMessageDialogScript::GetShown().Num(), 0);
	}
	return true;
}

#endif
