/*
 * Drives the panel's plug-in content row against a test server: its state text and colour, its
 * download button and its browse button. Opening a panel while logged in starts the row's check,
 * so server files, local files and any delayed or failing reply have to be set up before the panel
 * is created. The check and the download both ask for PluginManifestPath, and the tests count
 * those requests to tell whether one was sent, shared or left out. ReadRowState turns text and
 * colour into one string, which WaitForRowState polls until the expected state shows.
 */
#if WITH_DEV_AUTOMATION_TESTS

#include "MainWindow/VandelMainWindowTestFixture.h"
#include "Misc/AutomationTest.h"
#include "Misc/MessageDialogScript.h"
#include "Misc/Paths.h"
#include "Panel/VandelPanelTestFixture.h"
#include "Sync/VandelSyncTestFixture.h"
#include "Testing/ContentBrowserRecorder.h"
#include "VandelTestTransfers.h"
#include "VandelUploader.h"
#include "Widgets/SWindow.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
	constexpr EAutomationTestFlags PluginRowTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	using namespace VandelSyncTest;

	// The tests click the row's two buttons by these texts, so a change to the wording in the
	// panel has to be made here too.
	const TCHAR* const DownloadTip = TEXT("下载插件内容: 先弹出列表勾选要下载的文件, 勾完点下载才开始传");
	const TCHAR* const BrowseTip = TEXT("打开插件内容目录 /vandel (母材质、公共资产等)");

	/** The row's state text. */
	TSharedPtr<SWidget> FindRowState(const FVandelPanelUnderTest& Panel)
	{
		// The lookup goes by tag because the text itself changes with the state.
		return FSlateTestDriver::FindWithTag<STextBlock>(Panel.GetWindow(), TEXT("VandelPluginContentState"));
	}

	/** "text (r, g, b)" of the row's state, or "missing". */
	FString ReadRowState(const FVandelPanelUnderTest& Panel)
	{
		const TSharedPtr<SWidget> State = FindRowState(Panel);
		if (!State.IsValid())
		{
			return TEXT("missing");
		}
		// Two decimals are enough to tell the states' colours apart and keep float noise out of
		// the comparison: a grey of 0.65 reads as "0.65" in each channel.
		const FLinearColor Color = FSlateTestDriver::ReadColor(State.ToSharedRef()).GetSpecifiedColor();
		return FString::Printf(TEXT("%s (%.2f, %.2f, %.2f)"), *FSlateTestDriver::ReadText(State.ToSharedRef()), Color.R,
			Color.G, Color.B);
	}

	bool WaitForRowState(const FVandelPanelUnderTest& Panel, const FString& State)
	{
		// Text and colour are read together on each try, so the right text in an old colour does
		// not end the wait.
		return PumpUntil([&Panel, &State]() { return ReadRowState(Panel) == State; });
	}

	FString GetContentPath(const FString& RelativePath)
	{
		return FPaths::Combine(FVandelUploader::GetPluginContentDir(), RelativePath);
	}

	/** Four files on the server, one of them already here: three to download. */
	void PreparePluginContent(const FVandelSyncWorld& Sync)
	{
		for (const TCHAR* Path :
			{TEXT("Common/M_Skin.uasset"), TEXT("Common/M_Cloth.uasset"), TEXT("BP_Light.uasset"), TEXT("Same.uasset")})
		{
			// Each file's content is its own path, so the text of a downloaded file shows which
			// server file it came from.
			Sync.World.Server->PutFile(TEXT("plugin"), FString(), Path, ToUtf8(Path), Older);
		}
		// This copy has the server's text and needs no download. BP_Light.uasset is here with
		// another text, and the two files under Common are absent, which makes the three.
		WriteFileAt(GetContentPath(TEXT("Same.uasset")), TEXT("Same.uasset"));
		WriteFileAt(GetContentPath(TEXT("BP_Light.uasset")), TEXT("old light"));
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPluginRowLoggedOutTest, "VandelEditor.Sync.PluginContentRowLoggedOut",
	PluginRowTestFlags)

bool FVandelPluginRowLoggedOutTest::RunTest(const FString& Parameters)
{
	FVandelSyncWorld Sync(*this, false);
	if (!Sync.bReady)
	{
		return false;
	}
	FScopedMessageDialogScript Dialogs({EAppReturnType::Ok});
	const FVandelPanelUnderTest Panel;
	// Read straight after the panel opens, with no pumping: logged out, the row has its final
	// state at once and sends no manifest request.
	TestEqual(TEXT("not logged in, in grey"), ReadRowState(Panel), FString(TEXT("未登录 (0.65, 0.65, 0.65)")));
	TestEqual(TEXT("nothing asked"), Sync.CountRequests(PluginManifestPath), 0);
	TestTrue(TEXT("download clicked"), Panel.Click(DownloadTip));
	// The click must end in this one prompt instead of a transfer; the Ok queued above answers it.
	const TArray<FShownMessageDialog> Shown = FMessageDialogScript::GetShown();
	TestTrue(TEXT("asked to log in"),
		Shown.Num() == 1 && Shown[0].Type == EAppMsgType::Ok
			&& Shown[0].Message.ToString() == TEXT("请先登录后再下载插件内容。"));
	TestFalse(TEXT("no download"), FVandelUploader::IsUploading());

	// Cleared first, so that the single recorded sync can only come from the click on the browse
	// button, which works without a login.
	FContentBrowserRecorder::Reset();
	TestTrue(TEXT("browse clicked"), Panel.Click(BrowseTip));
	const TArray<FRecordedFolderSync> Syncs = FContentBrowserRecorder::GetFolderSyncs();
	TestTrue(TEXT("the plug-in content shown"),
		Syncs.Num() == 1 && Syncs[0].Folders == TArray<FString>{TEXT("/vandel")} && Syncs[0].bFocusContentBrowser
			&& !Syncs[0].bAllowLockedBrowsers && !Syncs[0].bNewSpawnBrowser);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPluginRowCheckAndDownloadTest,
	"VandelEditor.Sync.PluginContentRowChecksAndDownloads", PluginRowTestFlags)

bool FVandelPluginRowCheckAndDownloadTest::RunTest(const FString& Parameters)
{
	FVandelSyncWorld Sync(*this);
	if (!Sync.bReady)
	{
		return false;
	}
	FScopedMessageDialogScript Dialogs;
	PreparePluginContent(Sync);
	// The check is answered late enough that the chunk bar is rebuilt while it runs, even on a loaded machine.
	FVandelServerFault Slow;
	Slow.DelayMilliseconds = 1500;
	// Only the first manifest request is slow. The download's list and the check after it are
	// answered without the delay.
	Slow.Times = 1;
	Sync.World.Server->SetFault(PluginManifestPath, Slow);
	FVandelPanelRememberedChunk Remembered{FString()};
	const FVandelPanelUnderTest Panel;
	TestEqual(TEXT("checking"), ReadRowState(Panel), FString(TEXT("检查中... (0.70, 0.70, 0.70)")));
	// Rebuilding the chunk bar while the check runs sends no second request.
	TestTrue(TEXT("filter picked"), FSlateTestDriver::PickItem(Panel.GetFilter(), TEXT("40 开头")));
	// Going to another filter and back rebuilds the bar twice within the one delayed check.
	TestTrue(TEXT("filter picked again"), FSlateTestDriver::PickItem(Panel.GetFilter(), TEXT("全部")));
	TestTrue(TEXT("three to update"), WaitForRowState(Panel, TEXT("3 个待更新 (1.00, 0.45, 0.35)")));
	// Counted before the download is clicked, because the download sends a manifest request of its
	// own.
	TestEqual(TEXT("one request"), Sync.CountRequests(PluginManifestPath), 1);

	TestTrue(TEXT("download clicked"), Panel.Click(DownloadTip));
	const TSharedPtr<FVandelSelectionUnderTest> Selection = FVandelSelectionUnderTest::WaitForWindow();
	if (!TestTrue(TEXT("selection window"), Selection.IsValid()))
	{
		return false;
	}
	TestEqual(TEXT("title"), Selection->ReadTitle(), FString(TEXT("下载 - 插件内容 · 比对完成, 3 个待下载")));
	TestEqual(TEXT("no full button"), Selection->Describe(TEXT("完全覆盖")), FString(TEXT("hidden")));
	// The last column says whether a local copy exists instead of giving its time, and a file
	// outside any folder gets the category 根目录.
	TestEqual(TEXT("rows: no server time, whether the file is here"), Selection->ReadRows(),
		TArray<FString>{TEXT("M_Skin.uasset|Common|—|→|—"), TEXT("M_Cloth.uasset|Common|—|→|—"),
			TEXT("BP_Light.uasset|根目录|—|→|已存在")});
	const TSharedPtr<SWidget> Name = Selection->FindRowName(0);
	TestTrue(TEXT("a plug-in file lives under the plug-in's mount point"),
		Name.IsValid() && Name->GetToolTipText().ToString() == TEXT("/vandel/Common/M_Skin.uasset"));

	// Row 1 is M_Cloth.uasset in the order checked above. Without it two of the three files are
	// fetched, and the check that follows still finds one to update.
	Selection->SetTick(1, false);
	TestTrue(TEXT("confirmed"), Selection->Click(TEXT("确定")));
	TestTrue(TEXT("downloaded, then checked again"), WaitForRowState(Panel, TEXT("1 个待更新 (1.00, 0.45, 0.35)")));
	TestEqual(TEXT("the done message"), Panel.ReadStatus(), FString(TEXT("插件内容: 下载完成 2 个, 跳过 0 个 ✅")));
	// The file's text is its server path, so this proves that the right content landed in the
	// right place.
	TestEqual(TEXT("the skin"), ReadFileText(GetContentPath(TEXT("Common/M_Skin.uasset"))).Get(FString()),
		FString(TEXT("Common/M_Skin.uasset")));
	TestFalse(TEXT("not the cloth"), ReadFileText(GetContentPath(TEXT("Common/M_Cloth.uasset"))).IsSet());

	// Set only now, when the earlier checks are done, so it hits the next one. With no check
	// running, the filter change below starts a new check instead of sharing an old one.
	Sync.World.Server->SetFault(PluginManifestPath, FVandelServerFault::Reply(500));
	TestTrue(TEXT("filter picked"), FSlateTestDriver::PickItem(Panel.GetFilter(), TEXT("40 开头")));
	TestTrue(TEXT("failed check"), WaitForRowState(Panel, TEXT("检查失败 (1.00, 0.70, 0.30)")));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPluginRowEdgesTest, "VandelEditor.Sync.PluginContentRowBusyAndClosed",
	PluginRowTestFlags)

bool FVandelPluginRowEdgesTest::RunTest(const FString& Parameters)
{
	FVandelSyncWorld Sync(*this, false);
	FScopedMessageDialogScript Dialogs({EAppReturnType::Ok});
	// The upload is started only in a ready world. It is held so that it is still running when the
	// download is clicked further down.
	if (!Sync.bReady || !StartHeldPakUpload(*this, Sync.World, Chunk))
	{
		return false;
	}
	// The same text on both sides leaves nothing to fetch, and the row then shows the number of
	// files, here 1.
	Sync.World.Server->PutFile(TEXT("plugin"), FString(), TEXT("Same.uasset"), ToUtf8(TEXT("same")), Older);
	WriteFileAt(GetContentPath(TEXT("Same.uasset")), TEXT("same"));
	{
		// A panel closed while its check runs takes the late answer without harm.
		FVandelServerFault Slow;
		Slow.DelayMilliseconds = 500;
		Slow.Times = 1;
		Sync.World.Server->SetFault(PluginManifestPath, Slow);
		FVandelPanelUnderTest Closing;
		// Closed straight after opening, well within the half second that the answer is held back.
		Closing.Close();
		TestTrue(TEXT("the check was sent"), Sync.World.Server->WaitForRequests(PluginManifestPath, 1));
		// Waiting inside the block keeps the late answer apart from the next panel's check, so the
		// request count taken later is stable.
		TestTrue(TEXT("its late answer came"), PumpUntilSettled(PluginManifestPath));
	}

	const FVandelPanelUnderTest Panel;
	TestTrue(TEXT("up to date"), WaitForRowState(Panel, TEXT("已是最新 (1) (0.55, 0.80, 0.55)")));
	// Taken once the row has settled, so it already includes the checks of both panels. If it is
	// unchanged after the click, the download asked the server for nothing.
	const int32 Requests = Sync.CountRequests(PluginManifestPath);
	TestTrue(TEXT("download clicked during a pak upload"), Panel.Click(DownloadTip));
	const TArray<FShownMessageDialog> Shown = FMessageDialogScript::GetShown();
	TestTrue(TEXT("busy"),
		Shown.Num() == 1 && Shown[0].Message.ToString() == TEXT("已有传输任务在进行中，等它结束后再试。"));
	TestEqual(TEXT("no download started"), Sync.CountRequests(PluginManifestPath), Requests);
	// The pak upload is still being held, and left alone it could run on into the next test.
	FVandelUploader::CancelAllTransfers();
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPluginRowCancelTest, "VandelEditor.Sync.PluginContentRowEndsItsCheckOnACancel",
	PluginRowTestFlags)

bool FVandelPluginRowCancelTest::RunTest(const FString& Parameters)
{
	FVandelSyncWorld Sync(*this);
	if (!Sync.bReady)
	{
		return false;
	}
	FScopedMessageDialogScript Dialogs;
	PreparePluginContent(Sync);
	// The row's check is answered late; the download's own manifest request is not. The row's request must reach the
	// server first, so that the one slow answer is its own; the delay leaves time for the clicks on a loaded machine.
	constexpr float DelaySeconds = 4.0f;
	FVandelServerFault Slow;
	Slow.DelayMilliseconds = static_cast<int32>(DelaySeconds * 1000.0f);
	Slow.Times = 1;
	Sync.World.Server->SetFault(PluginManifestPath, Slow);
	FVandelPanelRememberedChunk Remembered{FString()};
	const FVandelPanelUnderTest Panel;
	TestEqual(TEXT("checking"), ReadRowState(Panel), FString(TEXT("检查中... (0.70, 0.70, 0.70)")));
	if (!TestTrue(TEXT("the row's check reached the server"),
			PumpUntil([&Sync]() { return Sync.World.Server->GetRequests(PluginManifestPath).Num() == 1; })))
	{
		return false;
	}

	// The row's check is still unanswered here. It has used up the one slow reply, so the
	// download's list comes back quickly and its window opens first.
	TestTrue(TEXT("download clicked"), Panel.Click(DownloadTip));
	const TSharedPtr<FVandelSelectionUnderTest> Selection = FVandelSelectionUnderTest::WaitForWindow();
	if (!TestTrue(TEXT("selection window"), Selection.IsValid()))
	{
		return false;
	}
	TestTrue(TEXT("cancelled"), Selection->Click(TEXT("取消")));
	// Read without pumping after the click, so the row must leave its checking state during the
	// cancel itself, not when the late answer arrives.
	TestEqual(TEXT("the cancelled check no longer shows as running"), ReadRowState(Panel),
		FString(TEXT("检查失败 (1.00, 0.70, 0.30)")));
	// The old reply would report three files to update. Only after it has come in does an
	// unchanged state prove that the row ignored it.
	TestTrue(TEXT("the late answer came"), PumpUntilSettled(PluginManifestPath));
	TestEqual(TEXT("its late answer changes nothing"), ReadRowState(Panel),
		FString(TEXT("检查失败 (1.00, 0.70, 0.30)")));

	TestTrue(TEXT("filter picked"), FSlateTestDriver::PickItem(Panel.GetFilter(), TEXT("40 开头")));
	// A cancelled check must not count as still running, or this refresh would wait for it and
	// send nothing.
	TestTrue(TEXT("the next refresh checks again"), WaitForRowState(Panel, TEXT("3 个待更新 (1.00, 0.45, 0.35)")));
	TestEqual(TEXT("the row's two checks and the download's list"), Sync.CountRequests(PluginManifestPath), 3);
	return true;
}

#endif
