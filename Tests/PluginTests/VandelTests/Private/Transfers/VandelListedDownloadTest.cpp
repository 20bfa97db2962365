// A downloaded file replaces the local one only when it is the file the server listed: of its size and MD5.
#include "VandelTestTransfers.h"
#include "VandelTestWorld.h"
#include "VandelUploader.h"
#include "HAL/FileManager.h"
#include "Misc/AutomationTest.h"
#include "Misc/Paths.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace
{
	constexpr EAutomationTestFlags ListedDownloadTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;
	// The old chunk file on disk gets this time. The listing gives the server's copy a time 100
	// seconds later, 1700000100.0, so the listed file is the newer one.
	constexpr double LocalTime = 1700000000.0;

	/** Bodies a server or a broken connection may deliver instead of the listed file "server a" (8 bytes). */
	struct FBadBody
	{
		const TCHAR* Name;
		FVandelServerFault Fault;
	};

	// Each body differs from the listed file in its own way. "server" has 6 bytes instead of 8, so
	// the size alone gives it away. "server b" also has 8 bytes, so only the MD5 can tell. The
	// HTML page differs in both and comes with status 200, so the status cannot be the test.
	TArray<FBadBody> BadBodies()
	{
		return {
			{TEXT("cut short"), FVandelServerFault::Reply(200, TEXT("server"), TEXT("application/octet-stream"))},
			{TEXT("same size, other bytes"),
				FVandelServerFault::Reply(200, TEXT("server b"), TEXT("application/octet-stream"))},
			{TEXT("an error page sent with 200"),
				FVandelServerFault::Reply(200, TEXT("<html><body>502 Bad Gateway</body></html>"), TEXT("text/html"))},
		};
	}

	// The size is counted in UTF-8 bytes, not in characters, because it must match the length of
	// the body sent. For "server a" both are 8.
	FString ListedEntry(const FString& Path, const FString& Content, double Mtime)
	{
		return FString::Printf(TEXT("\"path\": \"%s\", \"md5\": \"%s\", \"size\": %d, \"mtime\": %.1f"), *Path,
			*Md5OfText(Content), ToUtf8(Content).Num(), Mtime);
	}

}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelListedDownloadTest, "Vandel.Transfer.DownloadKeptOnlyWhenAsListed",
	ListedDownloadTestFlags)

bool FVandelListedDownloadTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server || !TestTrue(TEXT("logged in"), World.LogInAsDeveloper()->bOk))
	{
		return false;
	}
	const FString Url = World.Server->GetBaseUrl();
	const TCHAR* const SyncFile = TEXT("/admin/developer/get-uasset");
	const TCHAR* const PluginFile = TEXT("/api/plugin_content/file");
	const TCHAR* const BackupFile = TEXT("/admin/developer/get-backup-file");
	// The listings are fixed replies, so they go on promising "server a" whatever the file routes
	// deliver. Only the body changes between the runs below.
	World.Server->SetFault(TEXT("/admin/developer/list-uasset"),
		FVandelServerFault::Reply(200,
			MakeFileListJson({ListedEntry(TEXT("A.uasset"), TEXT("server a"), LocalTime + 100.0)})));
	World.Server->SetFault(TEXT("/admin/developer/list-backup-files"),
		FVandelServerFault::Reply(200, MakeFileListJson({ListedEntry(TEXT("A.uasset"), TEXT("server a"), 0.0)})));
	// These stored copies match the listings. They are what the last run of each job should fetch,
	// once its file route no longer has a bad body set.
	World.Server->PutFile(TEXT("chunk"), TEXT("61"), TEXT("A.uasset"), ToUtf8(TEXT("server a")), LocalTime + 100.0);
	World.Server->PutFile(TEXT("plugin"), FString(), TEXT("A.uasset"), ToUtf8(TEXT("server a")));
	World.Server->PutFile(TEXT("backup"), TEXT("61_b1"), TEXT("A.uasset"), ToUtf8(TEXT("server a")));
	const FString ChunkLocal = WriteChunkFile(TEXT("61"), TEXT("A.uasset"), TEXT("old a"), LocalTime);
	const FString PluginLocal = FPaths::Combine(FVandelUploader::GetPluginContentDir(), TEXT("A.uasset"));
	const FString BackupLocal = FPaths::Combine(FPaths::ConvertRelativePathToFull(FPaths::ProjectContentDir()),
		TEXT("MetaHumans"), TEXT("61_b1"), TEXT("A.uasset"));
	WriteFileAt(PluginLocal, TEXT("old a"));
	WriteFileAt(BackupLocal, TEXT("old a"));
	FVandelSelectionScript Selection;
	Selection.AnswerInside({true}, false);

	struct FJob
	{
		const TCHAR* Name;
		const TCHAR* FilePath;
		FString Local;
		TFunction<void(const FVandelJobCallbacks&)> Start;
		// One text serves all three bad bodies, since the message counts the failed file and names
		// it but does not say what was wrong with it.
		FString FailureText;
	};
	const FJob Jobs[] = {
		{TEXT("chunk sync"), SyncFile, ChunkLocal,
			[&Url](const FVandelJobCallbacks& Callbacks)
	{
		FVandelUploader::DownloadChunkUAssets(TEXT("61"), Url, FString(), Callbacks.OnDone, Callbacks.OnProgress,
			nullptr);
	}, TEXT("Chunk 61: 下载完成 0 个, 跳过 0 个, 失败 1 个\n  A.uasset")},
		{TEXT("plug-in content"), PluginFile, PluginLocal, [&Url](const FVandelJobCallbacks& Callbacks)
	{ FVandelUploader::DownloadPluginContent(Url, FString(), Callbacks.OnDone, Callbacks.OnProgress); },
			TEXT("插件内容: 下载完成 0 个, 跳过 0 个, 失败 1 个\n  A.uasset")},
		{TEXT("backup"), BackupFile, BackupLocal, [&Url](const FVandelJobCallbacks& Callbacks)
	{ FVandelUploader::DownloadBackup(TEXT("61_b1"), Url, FString(), Callbacks.OnDone, Callbacks.OnProgress); },
			TEXT("下载备份未完成: 61_b1 (0 个文件, 失败 1 个)\n  A.uasset")},
	};
	// The bad bodies come before the good one. A good download replaces "old a", and the check
	// that the old file stays would then fail.
	for (const FJob& Job : Jobs)
	{
		for (const FBadBody& Bad : BadBodies())
		{
			const FString What = FString::Printf(TEXT("%s, %s: "), Job.Name, Bad.Name);
			World.Server->SetFault(Job.FilePath, Bad.Fault);
			const TSharedRef<FVandelJobRecord> Record = RunJob(Job.Start);
			TestFalse(What + TEXT("failed"), Record->bOk);
			TestEqual(What + TEXT("message"), Record->Message, Job.FailureText);
			// A missing file reads as empty text here, so deleting the old file fails this check
			// just as overwriting it would.
			TestEqual(What + TEXT("the old file stays"), ReadFileText(Job.Local).Get(FString()),
				FString(TEXT("old a")));
		}
		// An empty fault replaces the last bad body. This run shows that the failures came from
		// the bodies and not from a job that can never succeed.
		World.Server->SetFault(Job.FilePath, FVandelServerFault());
		const TSharedRef<FVandelJobRecord> Good = RunJob(Job.Start);
		TestTrue(FString(Job.Name) + TEXT(": the listed file is kept"),
			Good->bOk && ReadFileText(Job.Local).Get(FString()) == TEXT("server a"));
	}
	// The search covers the whole project directory after all twelve runs, three bad and one good
	// for each of three jobs. A failed run must therefore clean up its partial file too.
	TArray<FString> Leftovers;
	IFileManager::Get().FindFilesRecursive(Leftovers, *FPaths::ProjectDir(), TEXT("*.part"), true, false);
	TestEqual(TEXT("no temporary file left"), Leftovers.Num(), 0);
	return true;
}

#endif
