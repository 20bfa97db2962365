/*
 * Drives the uploader's chunk backups against a test server: one test takes files through backup,
 * listing and restore, the other through refused names, failing requests, malformed replies and a
 * cancel. The Start helpers only launch a job and hand back a shared record, which the callbacks
 * fill in while frames are pumped, so a test can look at a job before it ends. A fault set on the
 * server stays in force until it is replaced or used up, hence the resets between steps. Files
 * written or stored by one step remain for the next, so later counts depend on earlier uploads.
 */
#include "VandelLogin.h"
#include "VandelTestTransfers.h"
#include "VandelTestWorld.h"
#include "VandelUploader.h"
#include "HAL/FileManager.h"
#include "Misc/AutomationTest.h"
#include "Misc/Paths.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace
{
	constexpr EAutomationTestFlags BackupTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;
	// These serve both to set faults and to look up logged requests. The lookup goes by path
	// alone: fetches found under FetchPath still carry their query in Target.
	const TCHAR* const UploadPath = TEXT("/admin/developer/backup-upload");
	const TCHAR* const ListFilesPath = TEXT("/admin/developer/list-backup-files");
	const TCHAR* const FetchPath = TEXT("/admin/developer/get-backup-file");
	const TCHAR* const ListBackupsPath = TEXT("/admin/developer/list-backups");

	// Returns without pumping, so a refusal given inside the call can be read from the record at
	// once, while an accepted job is still running. The record is shared and outlives the local
	// Callbacks.
	TSharedRef<FVandelJobRecord> StartBackup(const FString& Url, const FString& BackupName,
		const FString& ChunkId = TEXT("61"))
	{
		const FVandelJobCallbacks Callbacks;
		FVandelUploader::BackupChunkUAssets(ChunkId, BackupName, Url, FString(), Callbacks.OnDone,
			Callbacks.OnProgress);
		return Callbacks.Record;
	}

	TSharedRef<FVandelJobRecord> StartRestore(const FString& Url, const FString& BackupName)
	{
		const FVandelJobCallbacks Callbacks;
		FVandelUploader::DownloadBackup(BackupName, Url, FString(), Callbacks.OnDone, Callbacks.OnProgress);
		return Callbacks.Record;
	}

	// Drops the result of the wait, so a job that did not finish shows up only in the caller's
	// checks on the record.
	TSharedRef<FVandelJobRecord> RunToEnd(const TSharedRef<FVandelJobRecord>& Record)
	{
		PumpUntilDone(Record);
		return Record;
	}

	// Calls counts the answers, so that none, one and a doubled one can be told apart; bOk alone
	// could not show a missing answer.
	struct FListResult
	{
		int32 Calls = 0;
		bool bOk = false;
		TArray<FString> Names;
	};

	// The callback holds its own reference to the result, so a late answer still writes to live
	// memory. Names are taken over on failure too, which lets the tests demand that a failed list
	// is empty.
	TSharedRef<FListResult> StartList(const FString& Url)
	{
		const TSharedRef<FListResult> Result = MakeShared<FListResult>();
		FVandelUploader::ListBackups(TEXT("61"), Url, FString(), [Result](bool bOk, const TArray<FString>& Names)
		{
			++Result->Calls;
			Result->bOk = bOk;
			Result->Names = Names;
		});
		return Result;
	}

	// 61_first with Mesh/A.uasset gives MetaHumans/61_first/Mesh/A.uasset under the content
	// folder: a restore goes into a folder named after the backup and keeps the subfolders.
	FString GetRestoredPath(const FString& BackupName, const FString& RelativePath)
	{
		return FPaths::Combine(FPaths::ConvertRelativePathToFull(FPaths::ProjectContentDir()), TEXT("MetaHumans"),
			BackupName, RelativePath);
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelBackupRoundTripTest, "Vandel.Backup.RoundTrip", BackupTestFlags)

bool FVandelBackupRoundTripTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server)
	{
		return false;
	}
	const FString Url = World.Server->GetBaseUrl();
	// Has to run before the login. Without a cookie the answer comes inside the call, so it is
	// checked with no frame pumped.
	const TSharedRef<FListResult> NoCookie = StartList(Url);
	TestTrue(TEXT("list without a cookie: answered before returning"),
		NoCookie->Calls == 1 && !NoCookie->bOk && NoCookie->Names.IsEmpty());
	if (!TestTrue(TEXT("logged in"), World.LogInAsDeveloper()->bOk))
	{
		return false;
	}
	// One file lies in a subfolder, so that relative paths, not bare file names, must survive the
	// round trip.
	const TMap<FString, FString> Files = {{TEXT("Mesh/A.uasset"), TEXT("a")}, {TEXT("B.uasset"), TEXT("b")},
		{TEXT("C.uasset"), TEXT("c")}};
	for (const TPair<FString, FString>& File : Files)
	{
		WriteChunkFile(TEXT("61"), File.Key, File.Value);
	}
	// The label file belongs to the folder but not to the backup: the counts below stay at 3 with
	// four files on disk.
	WriteChunkFile(TEXT("61"), TEXT("61_Label.uasset"), TEXT("label"));

	const TSharedRef<FVandelJobRecord> Backup = RunToEnd(StartBackup(Url, TEXT("61_first")));
	TestTrue(TEXT("backed up"), Backup->bOk);
	TestEqual(TEXT("backup subject"), Backup->Subject, FString(TEXT("61_first")));
	TestEqual(TEXT("backup message"), Backup->Message, FString(TEXT("备份完成: 61_first (3 个文件) ✅")));
	// The reports are indexed only if there are at least two, since Progress[0] on an empty array
	// would assert.
	if (TestTrue(TEXT("backup progress"), Backup->Progress.Num() >= 2))
	{
		TestEqual(TEXT("first report"), Backup->Progress[0].Text, FString(TEXT("开始备份 3 个文件...")));
		// While the third of three files is being sent two are done, so its fraction must have
		// reached at least 2/3.
		TestTrue(TEXT("file reports"),
			Backup->Progress.ContainsByPredicate([](const FVandelProgressReport& Report)
		{ return Report.Text.StartsWith(TEXT("备份 3/3: ")) && Report.Fraction >= 2.0f / 3.0f; }));
		// On success exactly one report, the full bar, comes after the done callback; a failed job
		// sends none there.
		TestTrue(TEXT("the last report follows the done callback"),
			Backup->ProgressAfterDone == 1 && Backup->Progress.Last().Fraction == 1.0f
				&& Backup->Progress.Last().Type == EVandelTransferType::UAssetUpload);
	}
	TArray<FString> Stored;
	for (const FVandelServerFile& File : World.Server->ListFiles(TEXT("backup"), TEXT("61_first")))
	{
		Stored.Add(File.Path);
		// FindRef gives an empty string for a path that is not in Files, so a surplus file with
		// content fails here as well as in the list of names.
		TestEqual(FString::Printf(TEXT("stored %s"), *File.Path), File.Bytes, ToUtf8(Files.FindRef(File.Path)));
	}
	TestEqual(TEXT("stored files"), SortedWithoutCase(Stored),
		TArray<FString>{TEXT("B.uasset"), TEXT("C.uasset"), TEXT("Mesh/A.uasset")});
	const TArray<FVandelServerRequest> Uploads = World.Server->GetRequests(UploadPath);
	// The closing line break and dashes are part of the match, so the field must hold exactly
	// 61_first and nothing longer.
	TestTrue(TEXT("fields in order"),
		Uploads.Num() == 3 && Uploads[0].GetBodyText().Contains(TEXT("name=\"backup_name\"\r\n\r\n61_first\r\n--")));

	const TSharedRef<FListResult> Listed = StartList(Url);
	PumpUntil([&Listed]() { return Listed->Calls > 0; });
	TestTrue(TEXT("listed"), Listed->bOk && Listed->Names == TArray<FString>{TEXT("61_first")});

	// A file already in the way, with other content: the restore has to overwrite it, which the
	// comparison with Files further down shows.
	const FString Existing = GetRestoredPath(TEXT("61_first"), TEXT("B.uasset"));
	WriteFileAt(Existing, TEXT("older"));
	const TSharedRef<FVandelJobRecord> Restore = RunToEnd(StartRestore(Url, TEXT("61_first")));
	TestTrue(TEXT("restored"), Restore->bOk);
	TestEqual(TEXT("restore message"), Restore->Message, FString(TEXT("下载备份完成: 61_first (3 个文件) ✅")));
	TestTrue(TEXT("restore progress"),
		Restore->Progress.Num() >= 2 && Restore->Progress[0].Text == TEXT("正在获取备份文件列表...")
			&& Restore->Progress.Last().Fraction == 1.0f);
	for (int32 Number = 1; Number <= 3; ++Number)
	{
		// The files done so far, whatever the bytes of the one in flight.
		const FString Prefix = FString::Printf(TEXT("下载备份 %d/3: "), Number);
		// For three files this gives 0, 1/3 and 2/3. The comparison below is exact, so the job
		// must arrive at the same float.
		const float Fraction = static_cast<float>(Number - 1) / 3;
		const auto OfThisFile = [&Prefix](const FVandelProgressReport& Report)
		{ return Report.Text.StartsWith(Prefix, ESearchCase::CaseSensitive); };
		// Needed beside the next check, which looks for a wrong report and would pass if this file
		// had none at all.
		TestTrue(Prefix + TEXT("reported"), Restore->Progress.ContainsByPredicate(OfThisFile));
		TestFalse(Prefix + TEXT("fraction"),
			Restore->Progress.ContainsByPredicate([&OfThisFile, Fraction](const FVandelProgressReport& Report)
		{
			return OfThisFile(Report)
				&& (Report.Fraction != Fraction || Report.Type != EVandelTransferType::UAssetDownload
					|| Report.Subject != TEXT("61_first"));
		}));
	}
	for (const TPair<FString, FString>& File : Files)
	{
		TestEqual(FString::Printf(TEXT("restored %s"), *File.Key),
			ReadFileText(GetRestoredPath(TEXT("61_first"), File.Key)).Get(FString()), File.Value);
	}
	const TArray<FVandelServerRequest> Fetches = World.Server->GetRequests(FetchPath);
	TestTrue(TEXT("fetch target"),
		Fetches.ContainsByPredicate([](const FVandelServerRequest& Fetch)
	{
		// The slash inside the file name must be sent as %2F, so that the whole relative path
		// stays one query value.
		return Fetch.Target == TEXT("/admin/developer/get-backup-file?backup_name=61_first&filename=Mesh%2FA.uasset");
	}));

	// A backup runs beside a transfer job; a second backup job is refused.
	FVandelSelectionScript Selection;
	const FVandelJobCallbacks Sync;
	FVandelUploader::UploadChunkUAssets(TEXT("61"), Url, FString(), Sync.OnDone, Sync.OnProgress, nullptr);
	// From here the transfer job is parked at its selection, which keeps it alive for the rest of
	// the test.
	PumpUntil([]() { return FVandelUploader::IsAwaitingSelection(); });
	const TSharedRef<FVandelJobRecord> Beside = StartBackup(Url, TEXT("61_second"));
	// No frame is pumped between the two starts, so the backup is still running and the restore is
	// refused inside its call. Backup and restore thus share one slot.
	const TSharedRef<FVandelJobRecord> Second = StartRestore(Url, TEXT("61_first"));
	TestEqual(TEXT("second backup job refused"), Second->Message, FString(TEXT("已有备份任务在进行中")));
	// The refusal carries the subject of the refused job, 61_first, not that of the running one,
	// 61_second.
	TestEqual(TEXT("refusal subject"), Second->Subject, FString(TEXT("61_first")));
	TestTrue(TEXT("a backup runs beside a transfer job"), PumpUntilDone(Beside) && Beside->bOk);
	TestTrue(TEXT("the transfer job still waits for its selection"),
		FVandelUploader::IsAwaitingSelection() && !Sync.Record->IsDone());
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelBackupFailuresTest, "Vandel.Backup.Failures", BackupTestFlags)

bool FVandelBackupFailuresTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server || !TestTrue(TEXT("logged in"), World.LogInAsDeveloper()->bOk))
	{
		return false;
	}
	const FString Url = World.Server->GetBaseUrl();
	// A file named after the chunk and a file in a subfolder of that name are both left out of
	// backups, so this folder counts as having nothing to back up.
	WriteChunkFile(TEXT("61"), TEXT("61.uasset"), TEXT("own"));
	WriteChunkFile(TEXT("61"), TEXT("61/Nested.uasset"), TEXT("own"));
	const TSharedRef<FVandelJobRecord> Nothing = StartBackup(Url, TEXT("61_b"));
	TestEqual(TEXT("only the chunk's own files"), Nothing->Message,
		FString::Printf(TEXT("未找到可备份的 uasset 文件: %s"),
			*FPaths::GetPath(GetChunkFilePath(TEXT("61"), TEXT("x")))));
	// This refusal has the chunk id as its subject, not the backup name, and must leave the backup
	// slot free for the next job.
	TestTrue(TEXT("refused with the chunk id"), Nothing->Subject == TEXT("61") && !FVandelUploader::IsBackupBusy());
	TestEqual(TEXT("unsafe backup name"), StartBackup(Url, TEXT("../x"))->Message,
		FString(TEXT("备份名称不合法: ../x")));
	for (const TCHAR* Name : {TEXT("A"), TEXT("B"), TEXT("C"), TEXT("D")})
	{
		WriteChunkFile(TEXT("61"), FString(Name) + TEXT(".uasset"), Name);
	}

	// Fails a single upload: of the four files A to D one is lost and the job goes on with the
	// other three, hence 3 stored and 1 failed in the message.
	FVandelServerFault Once = FVandelServerFault::Reply(500);
	Once.Times = 1;
	World.Server->SetFault(UploadPath, Once);
	FVandelLogCapture Log;
	const TSharedRef<FVandelJobRecord> Partial = RunToEnd(StartBackup(Url, TEXT("61_b")));
	TestFalse(TEXT("a file not stored fails the backup"), Partial->bOk);
	TestTrue(TEXT("partial message"), Partial->Message.StartsWith(TEXT("备份未完成: 61_b (3 个文件, 失败 1 个)\n  ")));
	TestTrue(TEXT("warning"), Log.Contains(TEXT("[Vandel] 备份上传失败: ")));
	TestEqual(TEXT("no progress after a failure"), Partial->ProgressAfterDone, 0);

	// Unlike a single 500, a 401 ends the whole job with the login message instead of a count of
	// failed files.
	World.Server->SetFault(UploadPath, FVandelServerFault::Reply(401));
	const TSharedRef<FVandelJobRecord> Unauthorised = RunToEnd(StartBackup(Url, TEXT("61_c")));
	TestTrue(TEXT("401"),
		!Unauthorised->bOk && Unauthorised->Message == TEXT("认证失败，Cookie 已失效，请重新登录")
			&& Unauthorised->Subject == TEXT("61_c"));
	TestFalse(TEXT("401 ends the job"), FVandelUploader::IsBackupBusy());
	World.Server->SetFault(UploadPath, FVandelServerFault());

	// An absolute path, a drive prefix, a bare parent folder and a parent step hidden in the
	// middle. Each is refused inside the call.
	for (const TCHAR* Unsafe : {TEXT("/x"), TEXT("C:x"), TEXT(".."), TEXT("a/../../b")})
	{
		const TSharedRef<FVandelJobRecord> Refused = StartRestore(Url, Unsafe);
		TestEqual(FString::Printf(TEXT("unsafe name %s"), Unsafe), Refused->Message,
			FString::Printf(TEXT("备份名称不合法: %s"), Unsafe));
	}
	TestEqual(TEXT("nothing created for unsafe names"), World.Server->GetRequests(ListFilesPath).Num(), 0);

	struct FCase
	{
		const TCHAR* Name;
		FVandelServerFault Fault;
		FString Message;
	};
	// Elements with a missing or empty path are skipped, which leaves an empty backup, but an
	// element of the wrong type spoils the whole list, even beside a valid one. A reply that
	// cannot be used is reported with its status, so HTTP 200 appears in failures.
	const FCase ListCases[] = {
		{TEXT("elements without path"),
			FVandelServerFault::Reply(200, TEXT("{\"files\": [{\"name\": \"A.uasset\"}, {\"path\": \"\"}]}")),
			TEXT("备份目录为空")},
		{TEXT("an element that is no object"),
			FVandelServerFault::Reply(200, TEXT("{\"files\": [{\"path\": \"A.uasset\"}, 3]}")),
			TEXT("获取备份文件列表失败 (HTTP 200)")},
		{TEXT("401"), FVandelServerFault::Reply(401), TEXT("认证失败，Cookie 已失效，请重新登录")},
		{TEXT("500"), FVandelServerFault::Reply(500), TEXT("获取备份文件列表失败 (HTTP 500)")},
		{TEXT("not JSON"), FVandelServerFault::Reply(200, TEXT("<html>"), TEXT("text/html")),
			TEXT("获取备份文件列表失败 (HTTP 200)")},
		{TEXT("files an object"), FVandelServerFault::Reply(200, TEXT("{\"files\": {\"path\": \"A.uasset\"}}")),
			TEXT("获取备份文件列表失败 (HTTP 200)")},
		{TEXT("files null"), FVandelServerFault::Reply(200, TEXT("{\"files\": null}")),
			TEXT("获取备份文件列表失败 (HTTP 200)")},
		{TEXT("too long to read"), FVandelServerFault::Reply(200, OversizeListReply()),
			TEXT("获取备份文件列表失败 (HTTP 200)")},
	};
	for (const FCase& Case : ListCases)
	{
		World.Server->SetFault(ListFilesPath, Case.Fault);
		const TSharedRef<FVandelJobRecord> Record = RunToEnd(StartRestore(Url, TEXT("61_b")));
		TestTrue(Case.Name, !Record->bOk && Record->Message == Case.Message && Record->ProgressAfterDone == 0);
	}
	World.Server->SetFault(ListFilesPath, FVandelServerFault());

	// Unsafe paths inside a backup are never fetched; an empty body keeps the old file.
	World.Server->PutFile(TEXT("backup"), TEXT("61_b"), TEXT("../../Escape.uasset"), ToUtf8(TEXT("escape")));
	const FString Kept = GetRestoredPath(TEXT("61_b"), TEXT("A.uasset"));
	WriteFileAt(Kept, TEXT("old"));
	FVandelServerFault EmptyOnce = FVandelServerFault::Reply(200, FString(), TEXT("application/octet-stream"));
	EmptyOnce.Times = 1;
	// The server now holds the three files stored earlier plus the escaping one. One fetch comes
	// back empty and the escaping path is rejected, which makes 2 restored and 2 failed.
	World.Server->SetFault(FetchPath, EmptyOnce);
	const TSharedRef<FVandelJobRecord> Restore = RunToEnd(StartRestore(Url, TEXT("61_b")));
	TestFalse(TEXT("a partial restore fails"), Restore->bOk);
	TestTrue(TEXT("it names the failures ") + Restore->Message,
		Restore->Message.StartsWith(TEXT("下载备份未完成: 61_b (2 个文件, 失败 2 个)"))
			&& Restore->Message.Contains(TEXT("\n  ../../Escape.uasset")));
	TestFalse(TEXT("the unsafe path was not requested"),
		World.Server->GetRequests(FetchPath).ContainsByPredicate(
			[](const FVandelServerRequest& Fetch) { return Fetch.Target.Contains(TEXT("Escape")); }));
	// Two steps up from MetaHumans/61_b is the content folder itself, so this is where the
	// escaping path would have landed.
	TestFalse(TEXT("nothing written outside"),
		IFileManager::Get().FileExists(*FPaths::Combine(FPaths::ProjectContentDir(), TEXT("Escape.uasset"))));

	// ListBackups failures, and a cancelled backup's late reply.
	struct FListCase
	{
		FVandelServerFault Fault;
		bool bOk;
	};
	// Only a reply without the backups field counts as a valid empty list. One wrong element fails
	// the whole answer, so the 61_a beside the 7 is not handed out either.
	const FListCase ListBackupsCases[] = {
		{FVandelServerFault::Reply(500), false},
		{FVandelServerFault::Reply(200, TEXT("<html>"), TEXT("text/html")), false},
		{FVandelServerFault::Reply(200, DeeplyNestedListReply(TEXT("backups"))), false},
		{FVandelServerFault::Reply(200, TEXT("{\"backups\": [{\"name\": \"61_a\"}]}")), false},
		{FVandelServerFault::Reply(200, TEXT("{\"backups\": [\"61_a\", 7]}")), false},
		{FVandelServerFault::Reply(200, TEXT("{}")), true},
		{FVandelServerFault::Reply(200, TEXT("{\"backups\": \"61_a\"}")), false},
		{FVandelServerFault::Reply(200, TEXT("{\"backups\": {\"61_a\": 1}}")), false},
		{FVandelServerFault::Reply(200, OversizeListReply()), false},
	};
	for (const FListCase& Case : ListBackupsCases)
	{
		World.Server->SetFault(ListBackupsPath, Case.Fault);
		const TSharedRef<FListResult> Result = StartList(Url);
		PumpUntil([&Result]() { return Result->Calls > 0; });
		// The body is cut to 40 characters to keep the oversized reply out of the test's name.
		TestTrue(FString::Printf(TEXT("list %d %s"), Case.Fault.Status.Get(0), *Case.Fault.Body.Left(40)),
			Result->bOk == Case.bOk && Result->Names.IsEmpty());
	}
	FVandelServerFault Slow;
	Slow.DelayMilliseconds = 300;
	World.Server->SetFault(UploadPath, Slow);
	const TSharedRef<FVandelJobRecord> Cancelled = StartBackup(Url, TEXT("61_d"));
	World.Server->WaitForRequests(UploadPath, 1);
	FVandelUploader::CancelAllTransfers();
	World.Server->SetFault(UploadPath, FVandelServerFault());
	// Started with no frame pumped since the cancel, so the cancel itself must have freed the
	// backup slot.
	const TSharedRef<FVandelJobRecord> Next = StartBackup(Url, TEXT("61_e"));
	PumpUntilDone(Next);
	// Gives the cancelled job's delayed reply time to arrive before the checks; without it they
	// could pass too early.
	PumpUntilSettled();
	TestEqual(TEXT("no callback after a cancel"), Cancelled->DoneCalls, 0);
	TestEqual(TEXT("the late reply does not advance the next backup"), Next->Message,
		FString(TEXT("备份完成: 61_e (4 个文件) ✅")));
	// The file in flight may or may not have been stored by the time of the cancel, so both 0 and
	// 1 are right; more would mean the job went on.
	TestTrue(TEXT("the cancelled backup sent nothing after the file in flight"),
		World.Server->ListFiles(TEXT("backup"), TEXT("61_d")).Num() <= 1);
	return true;
}

#endif
