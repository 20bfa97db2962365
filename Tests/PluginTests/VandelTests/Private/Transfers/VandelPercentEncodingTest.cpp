// Names beyond ASCII in request addresses: each UTF-8 byte percent-encoded, as the server decodes them.
#include "VandelTestTransfers.h"
#include "VandelTestWorld.h"
#include "VandelSaveClient.h"
#include "VandelUploader.h"
#include "Misc/AutomationTest.h"

#if WITH_DEV_AUTOMATION_TESTS

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPercentEncodingTest, "Vandel.Transfer.NonAsciiNamesArePercentEncoded",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FVandelPercentEncodingTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server || !TestTrue(TEXT("logged in"), World.LogInAsDeveloper()->bOk))
	{
		return false;
	}
	const FString Url = World.Server->GetBaseUrl();
	// The names mix characters of several UTF-8 bytes with a space, a plus sign and a slash. A
	// plain plus in a query can be decoded as a space, so it has to be encoded as well.
	World.Server->PutFile(TEXT("chunk"), TEXT("61"), TEXT("网格/A 1+é.uasset"), ToUtf8(TEXT("a")));
	World.Server->PutFile(TEXT("backup"), TEXT("61_备份 1"), TEXT("材质/M.uasset"), ToUtf8(TEXT("m")));
	World.Server->PutFile(TEXT("plugin"), FString(), TEXT("材质/M 1.uasset"), ToUtf8(TEXT("p")));
	World.Server->PutSave(TEXT("角色"), TEXT("灯光"), TEXT("灯光 存档.sav"), ToUtf8(TEXT("s")), 1.0);
	FVandelSelectionScript Selection;
	Selection.AnswerInside({true}, false);

	const TSharedRef<FVandelJobRecord> Sync = RunJob([&Url](const FVandelJobCallbacks& Callbacks)
	{
		FVandelUploader::DownloadChunkUAssets(TEXT("61"), Url, FString(), Callbacks.OnDone, Callbacks.OnProgress,
			nullptr);
	});
	const TSharedRef<FVandelJobRecord> Restore = RunJob([&Url](const FVandelJobCallbacks& Callbacks)
	{ FVandelUploader::DownloadBackup(TEXT("61_备份 1"), Url, FString(), Callbacks.OnDone, Callbacks.OnProgress); });
	const TSharedRef<FVandelJobRecord> Content = RunJob([&Url](const FVandelJobCallbacks& Callbacks)
	{ FVandelUploader::DownloadPluginContent(Url, FString(), Callbacks.OnDone, Callbacks.OnProgress); });
	bool bDownloaded = false;
	// The flag is captured by reference and stays in scope through the wait. A failed download
	// leaves it false, which fails the check below.
	FVandelSaveClient::Download(Url, TEXT("角色"), TEXT("灯光"), TEXT("灯光 存档.sav"),
		[&bDownloaded](bool bOk, const TArray<uint8>&, const FString&) { bDownloaded = bOk; });
	PumpUntil([&bDownloaded]() { return bDownloaded; });
	TestTrue(TEXT("every download arrived"), Sync->bOk && Restore->bOk && Content->bOk && bDownloaded);

	struct FCase
	{
		// Path selects the recorded requests, and Target is the whole address expected, query
		// included.
		const TCHAR* Path;
		const TCHAR* Target;
	};
	// Traced for the first case: 网 is the three bytes E7 BD 91, the slash becomes %2F, the space
	// %20, the plus %2B, and é the two bytes C3 A9. The slash is encoded because the name is a
	// query value and not part of the path.
	const FCase Cases[] = {
		{TEXT("/admin/developer/get-uasset"),
			TEXT("/admin/developer/get-uasset?chunk_id=61&filename=%E7%BD%91%E6%A0%BC%2FA%201%2B%C3%A9.uasset")},
		{TEXT("/admin/developer/list-backup-files"),
			TEXT("/admin/developer/list-backup-files?backup_name=61_%E5%A4%87%E4%BB%BD%201")},
		{TEXT("/admin/developer/get-backup-file"),
			TEXT(
				"/admin/developer/get-backup-file?backup_name=61_%E5%A4%87%E4%BB%BD%201&filename=%E6%9D%90%E8%B4%A8%2FM.uasset")},
		{TEXT("/api/plugin_content/file"), TEXT("/api/plugin_content/file?path=%E6%9D%90%E8%B4%A8%2FM%201.uasset")},
		{TEXT("/api/plugin_saves/download"),
			TEXT(
				"/api/plugin_saves/download?scope=%E8%A7%92%E8%89%B2&cat=%E7%81%AF%E5%85%89&name=%E7%81%AF%E5%85%89%20%E5%AD%98%E6%A1%A3.sav")},
	};
	for (const FCase& Case : Cases)
	{
		const TArray<FVandelServerRequest> Requests = World.Server->GetRequests(Case.Path);
		// The raw target is compared, before any decoding. A decoded name would look right even if
		// the address had been encoded in another way. Exactly one request is allowed, so a retry
		// with a different spelling fails too.
		TestTrue(FString::Printf(TEXT("%s sent as %s"), Case.Path, Case.Target),
			Requests.Num() == 1 && Requests[0].Target == Case.Target);
	}
	return true;
}

#endif
