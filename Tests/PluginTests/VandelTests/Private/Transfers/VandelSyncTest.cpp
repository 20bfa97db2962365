/*
 * Drives chunk uploads and downloads through FVandelUploader against a test server and checks the
 * outcome at both ends: messages, progress, requests, stored bytes and local files. A test sets up
 * local files with WriteChunkFile and server files with PutFile, starts a job that fills a shared
 * record, and pumps until that record is done. SetFault swaps the reply of one server path until
 * another fault is set, so tests that go on using the path put a default fault back. While an
 * FVandelSelectionScript exists, the job stops to ask which files to move; without one it moves
 * its candidates unasked.
 */
#include "VandelLogin.h"
#include "VandelTestTransfers.h"
#include "VandelTestWorld.h"
#include "VandelUploader.h"
#include "HAL/FileFaultInjection.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformFileManager.h"
#include "Misc/AutomationTest.h"
#include "Misc/Paths.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace
{
	constexpr EAutomationTestFlags SyncTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;
	const TCHAR* const ListPath = TEXT("/admin/developer/list-uasset");
	const TCHAR* const UploadPath = TEXT("/admin/developer/upload-uasset");
	const TCHAR* const DeletePath = TEXT("/admin/developer/delete-uasset");
	const TCHAR* const DownloadPath = TEXT("/admin/developer/get-uasset");
	// A fixed moment in whole seconds. Tests place server times 100 seconds before or after it, or
	// exactly on it, to pick the outcome of the time comparison.
	constexpr double LocalTime = 1700000000.0;

	// Returns while the job may still be running; the callbacks write into the shared record,
	// which outlives this function. A job refused at the start has its message in the record
	// already. A null OnlyFiles means the whole chunk, and a list restricts the job to those
	// paths.
	TSharedRef<FVandelJobRecord> StartUpload(const FString& Url, const TArray<FString>* OnlyFiles = nullptr,
		const FString& ChunkId = TEXT("61"))
	{
		const FVandelJobCallbacks Callbacks;
		FVandelUploader::UploadChunkUAssets(ChunkId, Url, FString(), Callbacks.OnDone, Callbacks.OnProgress, OnlyFiles);
		return Callbacks.Record;
	}

	TSharedRef<FVandelJobRecord> StartDownload(const FString& Url, const TArray<FString>* OnlyFiles = nullptr,
		const FString& ChunkId = TEXT("61"))
	{
		const FVandelJobCallbacks Callbacks;
		FVandelUploader::DownloadChunkUAssets(ChunkId, Url, FString(), Callbacks.OnDone, Callbacks.OnProgress,
			OnlyFiles);
		return Callbacks.Record;
	}

	// For jobs that need no help on the way. A test that must act in the middle, for example to
	// submit a selection or cancel, calls StartUpload or StartDownload and pumps by itself.
	TSharedRef<FVandelJobRecord> RunToEnd(const TSharedRef<FVandelJobRecord>& Record)
	{
		PumpUntilDone(Record);
		return Record;
	}

	// Sorting makes the result comparable with a literal list, whatever order the server lists its
	// files in.
	TArray<FString> GetServerPaths(FVandelTestServer& Server)
	{
		TArray<FString> Paths;
		for (const FVandelServerFile& File : Server.ListFiles(TEXT("chunk"), TEXT("61")))
		{
			Paths.Add(File.Path);
		}
		return SortedWithoutCase(Paths);
	}

	// Builds the members of one JSON object without its braces. Path goes in unescaped, so a
	// caller must write a backslash in its JSON form. An unset Mtime leaves the key out
	// altogether, which the uploader reports as time 0.
	FString ListEntry(const FString& Path, const FString& Md5, TOptional<double> Mtime)
	{
		FString Entry = FString::Printf(TEXT("\"path\": \"%s\", \"md5\": \"%s\""), *Path, *Md5);
		if (Mtime.IsSet())
		{
			Entry += FString::Printf(TEXT(", \"mtime\": %.3f"), Mtime.GetValue());
		}
		return Entry;
	}

	// Paths that must not be used from a server list: a parent folder, an absolute path, a drive
	// letter, no name, and a climb with backslashes. In the last one four backslashes in the
	// source are two in the JSON and one in the parsed path. Both rule tests append these entries,
	// since an upload could take them for deletable extras and a download for new files.
	TArray<FString> UnsafeListEntries()
	{
		return {ListEntry(TEXT("../Config/A.uasset"), TEXT("x"), 1.0), ListEntry(TEXT("/abs.uasset"), TEXT("x"), 1.0),
			ListEntry(TEXT("C:/x.uasset"), TEXT("x"), 1.0), ListEntry(TEXT(""), TEXT("x"), 1.0),
			ListEntry(TEXT("Mesh\\\\..\\\\..\\\\Up.uasset"), TEXT("x"), 1.0)};
	}

	// The check of World.Server comes first because the login goes through that server; without
	// one the result is false and no login is tried.
	bool LoggedIn(FAutomationTestBase& Test, const FVandelServerWorld& World)
	{
		return World.Server && Test.TestTrue(TEXT("logged in"), World.LogInAsDeveloper()->bOk);
	}
}

// Uploads a chunk, repeats the upload, wipes the local folder, downloads and repeats the download.
// The repeats prove that both directions recognise equal files, because they must end without
// moving anything.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSyncRoundTripTest, "Vandel.Sync.UploadThenDownloadRoundTrip", SyncTestFlags)

bool FVandelSyncRoundTripTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!LoggedIn(*this, World))
	{
		return false;
	}
	const FString Url = World.Server->GetBaseUrl();
	// The three files cover a subfolder, a deeper subfolder with text outside ASCII, and the
	// chunk's root.
	const TMap<FString, FString> Files = {{TEXT("Mesh/A.uasset"), TEXT("mesh a")},
		{TEXT("Mesh/Sub/B.uasset"), TEXT("mesh b 中文")}, {TEXT("C.uasset"), TEXT("c")}};
	for (const TPair<FString, FString>& File : Files)
	{
		WriteChunkFile(TEXT("61"), File.Key, File.Value);
	}
	// A file named after the chunk and the folder of the same name do not belong to its sources.
	// Five files lie on disk, yet the messages below count 3.
	WriteChunkFile(TEXT("61"), TEXT("61.uasset"), TEXT("label"));
	WriteChunkFile(TEXT("61"), TEXT("61/Nested.uasset"), TEXT("nested"));

	const TSharedRef<FVandelJobRecord> Up = RunToEnd(StartUpload(Url));
	TestTrue(TEXT("uploaded"), Up->bOk);
	TestEqual(TEXT("upload message"), Up->Message, FString(TEXT("Chunk 61: 上传完成 3 个, 跳过 0 个 ✅")));
	TestEqual(TEXT("upload subject"), Up->Subject, FString(TEXT("61")));
	if (TestTrue(TEXT("upload progress"), Up->Progress.Num() >= 2))
	{
		TestEqual(TEXT("first report"), Up->Progress[0].Text, FString(TEXT("需上传 3 个, 跳过 0 个")));
		// The upload order is not fixed here, so the number before "/3" is left open. Upload
		// reports give the bare file name, while download reports give the path within the chunk.
		TestTrue(TEXT("per-file reports"),
			Up->Progress.ContainsByPredicate([](const FVandelProgressReport& Report)
		{ return Report.Text.StartsWith(TEXT("上传资产 ")) && Report.Text.EndsWith(TEXT("/3: A.uasset")); }));
		TestEqual(TEXT("last report"), Up->Progress.Last().Fraction, 1.0f);
		TestTrue(TEXT("every report is an upload of chunk 61"),
			!Up->Progress.ContainsByPredicate([](const FVandelProgressReport& Report)
		{ return Report.Type != EVandelTransferType::UAssetUpload || Report.Subject != TEXT("61"); }));
	}
	TestEqual(TEXT("the server holds the chunk's own sources only"), GetServerPaths(*World.Server),
		TArray<FString>{TEXT("C.uasset"), TEXT("Mesh/A.uasset"), TEXT("Mesh/Sub/B.uasset")});
	for (const FVandelServerFile& File : World.Server->ListFiles(TEXT("chunk"), TEXT("61")))
	{
		// FindRef yields an empty string for a path that was not written above, so an unexpected
		// server file fails here as well.
		TestEqual(FString::Printf(TEXT("server bytes of %s"), *File.Path), File.Bytes,
			ToUtf8(Files.FindRef(File.Path)));
	}
	const TArray<FVandelServerRequest> Lists = World.Server->GetRequests(ListPath);
	if (TestEqual(TEXT("one list request"), Lists.Num(), 1))
	{
		TestEqual(TEXT("list target"), Lists[0].Target, FString(TEXT("/admin/developer/list-uasset?chunk_id=61")));
		TestEqual(TEXT("list cookie"), Lists[0].FindHeader(TEXT("Cookie")).Get(FString()),
			FVandelLogin::GetCookieHeader());
		TestEqual(TEXT("list requested with"), Lists[0].FindHeader(TEXT("X-Requested-With")).Get(FString()),
			FString(TEXT("XMLHttpRequest")));
	}
	for (const FVandelServerRequest& Upload : World.Server->GetRequests(UploadPath))
	{
		FString Boundary = Upload.FindHeader(TEXT("Content-Type")).Get(FString());
		// Removing the prefix leaves the bare boundary in the variable, which the body check below
		// needs to rebuild the expected start.
		TestTrue(TEXT("multipart upload"),
			Boundary.RemoveFromStart(TEXT("multipart/form-data; boundary="), ESearchCase::CaseSensitive)
				&& Boundary.Len() == 32);
		const FString Body = Upload.GetBodyText();
		// Fixes the order of the parts: chunk_id with the value 61 first, then path. A server that
		// reads the body as a stream knows the chunk before the file arrives.
		TestTrue(TEXT("chunk id field first"),
			Body.StartsWith(
				FString::Printf(
					TEXT(
						"--%s\r\nContent-Disposition: form-data; name=\"chunk_id\"\r\n\r\n61\r\n--%s\r\nContent-Disposition: form-data; name=\"path\"\r\n\r\n"),
					*Boundary, *Boundary),
				ESearchCase::CaseSensitive));
	}

	const TSharedRef<FVandelJobRecord> UpAgain = RunToEnd(StartUpload(Url));
	TestEqual(TEXT("nothing to upload"), UpAgain->Message,
		FString(TEXT("Chunk 61: 全部 3 个 uasset 已是最新, 无需上传 ✅")));
	// With nothing to move the job sends no progress at all, so a caller must rely on the done
	// callback to learn that it ended.
	TestTrue(TEXT("nothing to upload ends with the done callback alone"), UpAgain->bOk && UpAgain->Progress.IsEmpty());

	// C.uasset lies at the chunk's root, so its parent is the chunk folder itself. The whole tree
	// goes, which makes the three server files new again.
	IFileManager::Get().DeleteDirectory(*FPaths::GetPath(GetChunkFilePath(TEXT("61"), TEXT("C.uasset"))), false, true);
	const TSharedRef<FVandelJobRecord> Down = RunToEnd(StartDownload(Url));
	TestTrue(TEXT("downloaded"), Down->bOk);
	TestEqual(TEXT("download message"), Down->Message, FString(TEXT("Chunk 61: 下载完成 3 个, 跳过 0 个 ✅")));
	// A file can report the same text several times while its bytes come in. AddUnique folds the
	// repeats and keeps the order of first appearance, leaving one line per step.
	const TArray<FString> Texts = [&Down]()
	{
		TArray<FString> Result;
		for (const FVandelProgressReport& Report : Down->Progress)
		{
			Result.AddUnique(Report.Text);
		}
		return Result;
	}();
	TestEqual(TEXT("download reports in path order"), Texts,
		TArray<FString>{TEXT("需下载 3 个, 跳过 0 个"), TEXT("下载资产 1/3: C.uasset"),
			TEXT("下载资产 2/3: Mesh/A.uasset"), TEXT("下载资产 3/3: Mesh/Sub/B.uasset"), Down->Message});
	for (const FVandelServerFile& File : World.Server->ListFiles(TEXT("chunk"), TEXT("61")))
	{
		const FString Local = GetChunkFilePath(TEXT("61"), File.Path);
		TestEqual(FString::Printf(TEXT("content of %s"), *File.Path), ReadFileText(Local).Get(FString()),
			Files.FindRef(File.Path));
		// HTTP dates carry whole seconds, so a server time ending in .7 comes back without the
		// fraction; hence the floor on the expected side.
		TestEqual(FString::Printf(TEXT("time of %s from Last-Modified"), *File.Path),
			FVandelUploader::GetFileUnixTime(Local), FMath::FloorToDouble(File.Mtime));
	}
	const TArray<FVandelServerRequest> Gets = World.Server->GetRequests(DownloadPath);
	TestTrue(TEXT("download target"),
		Gets.ContainsByPredicate([](const FVandelServerRequest& Get)
	{ return Get.Target == TEXT("/admin/developer/get-uasset?chunk_id=61&filename=Mesh%2FA.uasset"); }));
	// Downloads go through a temporary .part file. One left in the content folder would mean that
	// a finished job did not tidy up.
	TArray<FString> Leftovers;
	IFileManager::Get().FindFilesRecursive(Leftovers, *FPaths::ProjectContentDir(), TEXT("*.part"), true, false);
	TestEqual(TEXT("no temporary file left"), Leftovers.Num(), 0);

	const TSharedRef<FVandelJobRecord> DownAgain = RunToEnd(StartDownload(Url));
	TestEqual(TEXT("nothing to download"), DownAgain->Message,
		FString(TEXT("Chunk 61: 本地已是最新, 无需下载 (3 个) ✅")));
	TestTrue(TEXT("nothing to download ends with the done callback alone"),
		DownAgain->bOk && DownAgain->Progress.IsEmpty());

	// The other three files are up to date, so D.uasset is the one request that meets this fault.
	// Its body matches the listed file, but the made-up reply carries no Last-Modified header.
	World.Server->PutFile(TEXT("chunk"), TEXT("61"), TEXT("D.uasset"), ToUtf8(TEXT("d")), LocalTime);
	World.Server->SetFault(DownloadPath, FVandelServerFault::Reply(200, TEXT("d"), TEXT("application/octet-stream")));
	TestTrue(TEXT("a reply without Last-Modified"), RunToEnd(StartDownload(Url))->bOk);
	// The stored server time equals LocalTime. A local time more than a million seconds (about
	// 11.6 days) later can only come from the moment of writing, not from the list.
	TestTrue(TEXT("keeps the time of the write"),
		FVandelUploader::GetFileUnixTime(GetChunkFilePath(TEXT("61"), TEXT("D.uasset"))) > LocalTime + 1.0e6);
	return true;
}

// Feeds a made-up file list to an upload and holds the job at the selection, so that the
// candidates and the pending state can be inspected before the answer is sent.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSyncUploadRulesTest, "Vandel.Sync.UploadConflictsExtrasAndSelection",
	SyncTestFlags)

bool FVandelSyncUploadRulesTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!LoggedIn(*this, World))
	{
		return false;
	}
	const FString Url = World.Server->GetBaseUrl();
	// Has the 32 digits of an MD5 text and is listed for files whose content must count as
	// different from the local one.
	const FString Other = FString::ChrN(32, TEXT('0'));
	// Each file holds its own name as content and has the time LocalTime, so the list below
	// decides alone how it compares.
	for (const TCHAR* Name : {TEXT("New"), TEXT("EmptyMd5"), TEXT("SameCase"), TEXT("NoTime"), TEXT("LocalLater"),
			 TEXT("EqualTime"), TEXT("ServerLater")})
	{
		WriteChunkFile(TEXT("61"), FString(Name) + TEXT(".uasset"), Name, LocalTime);
	}
	// An upload takes a file that the server lacks (New), lists without a hash (EmptyMd5) or
	// without a time (NoTime), or holds in a different, older version (LocalLater). It skips equal
	// content, where path and hash are matched without regard to case (SameCase), and different
	// content that is as new or newer on the server (EqualTime, ServerLater). Gone exists on the
	// server alone and is therefore an extra.
	TArray<FString> Entries = {
		ListEntry(TEXT("EmptyMd5.uasset"), TEXT(""), 5.0),
		ListEntry(TEXT("samecase.UASSET"), Md5OfText(TEXT("SameCase")).ToUpper(), LocalTime + 100.0),
		ListEntry(TEXT("NoTime.uasset"), Other, {}),
		ListEntry(TEXT("LocalLater.uasset"), Other, LocalTime - 100.0),
		ListEntry(TEXT("EqualTime.uasset"), Other, LocalTime),
		ListEntry(TEXT("ServerLater.uasset"), Other, LocalTime + 100.0),
		ListEntry(TEXT("Gone.uasset"), Other, 1.0),
	};
	Entries.Append(UnsafeListEntries());
	World.Server->SetFault(ListPath, FVandelServerFault::Reply(200, MakeFileListJson(Entries)));
	// The fault replaces the list reply but not the store. Gone.uasset has to be stored for real
	// so that its deletion can succeed and show in the final listing.
	World.Server->PutFile(TEXT("chunk"), TEXT("61"), TEXT("Gone.uasset"), ToUtf8(TEXT("gone")));

	FVandelSelectionScript Selection;
	// The script has no prepared answer, so the job stays at the question until SubmitSelection is
	// called.
	const TSharedRef<FVandelJobRecord> Up = StartUpload(Url);
	PumpUntil([]() { return FVandelUploader::IsAwaitingSelection(); });
	if (!TestEqual(TEXT("one selection asked"), Selection.GetCalls().Num(), 1))
	{
		return false;
	}
	const FVandelSelectionCall& Call = Selection.GetCalls()[0];
	TestEqual(TEXT("selection type"), Call.Type, EVandelTransferType::UAssetUpload);
	TestEqual(TEXT("selection chunk"), Call.ChunkId, FString(TEXT("61")));
	TestEqual(TEXT("candidates"), SortedWithoutCase(Call.Files),
		TArray<FString>{TEXT("EmptyMd5.uasset"), TEXT("LocalLater.uasset"), TEXT("New.uasset"), TEXT("NoTime.uasset")});
	// Both a file missing on the server and one listed without a time are shown with server time
	// 0.
	const TMap<FString, double> ServerTimes = {{TEXT("EmptyMd5.uasset"), 5.0},
		{TEXT("LocalLater.uasset"), LocalTime - 100.0}, {TEXT("New.uasset"), 0.0}, {TEXT("NoTime.uasset"), 0.0}};
	// Files, ServerTimes and LocalTimes run in parallel. The loop stops at the shortest, so a
	// wrong length cannot cause an access past the end, and values are looked up by name because
	// the order is not fixed.
	for (int32 Index = 0; Index < Call.Files.Num() && Index < Call.ServerTimes.Num() && Index < Call.LocalTimes.Num();
		++Index)
	{
		TestEqual(FString::Printf(TEXT("server time of %s"), *Call.Files[Index]), Call.ServerTimes[Index],
			ServerTimes.FindRef(Call.Files[Index]));
		TestEqual(FString::Printf(TEXT("local time of %s"), *Call.Files[Index]), Call.LocalTimes[Index], LocalTime);
	}
	TestEqual(TEXT("all ticked to start with"), Call.Checked, TArray<bool>{true, true, true, true});
	TestFalse(TEXT("extras kept to start with"), Call.bRemoveExtras);
	TestTrue(TEXT("whole chunk"), Call.bWholeChunk);
	TestTrue(TEXT("the job runs while the selection is pending"), FVandelUploader::IsUploading());
	// The refusal is complete when the call returns, so the message is read without pumping. The
	// slot is shared: a waiting upload blocks a download too.
	const TSharedRef<FVandelJobRecord> Busy = StartDownload(Url);
	TestEqual(TEXT("another sync is refused meanwhile"), Busy->Message, FString(TEXT("已有上传任务在进行中")));

	// One tick per candidate, then the choice to remove extras. The job resumes from here.
	FVandelUploader::SubmitSelection({true, true, true, true}, true);
	PumpUntilDone(Up);
	TestTrue(TEXT("done"), Up->bOk);
	// Four candidates sent, Gone deleted, and SameCase, EqualTime and ServerLater skipped.
	TestEqual(TEXT("message"), Up->Message, FString(TEXT("Chunk 61: 上传完成 4 个, 删除 1 个, 跳过 3 个 ✅")));
	TestTrue(TEXT("prepare report"),
		Up->Progress.ContainsByPredicate(
			[](const FVandelProgressReport& Report) { return Report.Text == TEXT("准备上传 4 个..."); }));
	TestTrue(TEXT("delete report"),
		Up->Progress.ContainsByPredicate(
			[](const FVandelProgressReport& Report) { return Report.Text == TEXT("删除服务器多余文件 0/1..."); }));
	TestEqual(TEXT("four uploads"), World.Server->GetRequests(UploadPath).Num(), 4);
	const TArray<FVandelServerRequest> Deletes = World.Server->GetRequests(DeletePath);
	// The list holds six files that do not exist locally, but five have unusable paths, so a
	// single request remains.
	if (TestEqual(TEXT("only the safe server-only file is deleted"), Deletes.Num(), 1))
	{
		TestEqual(TEXT("delete body"), Deletes[0].GetBodyText(), FString(TEXT("chunk_id=61&filename=Gone.uasset")));
		TestEqual(TEXT("delete content type"), Deletes[0].FindHeader(TEXT("Content-Type")).Get(FString()),
			FString(TEXT("application/x-www-form-urlencoded")));
	}
	TestEqual(TEXT("server now"), GetServerPaths(*World.Server),
		TArray<FString>{TEXT("EmptyMd5.uasset"), TEXT("LocalLater.uasset"), TEXT("New.uasset"), TEXT("NoTime.uasset")});
	return true;
}

// The download counterpart: one run with a scripted selection checks the choice of files and the
// removal of extras, and a second run without a handler checks the defaults.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSyncDownloadRulesTest, "Vandel.Sync.DownloadConflictsExtrasAndSelection",
	SyncTestFlags)

bool FVandelSyncDownloadRulesTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!LoggedIn(*this, World))
	{
		return false;
	}
	const FString Url = World.Server->GetBaseUrl();
	const FString Other = FString::ChrN(32, TEXT('0'));
	// LocalOnly is missing from the server list and thus an extra. The file named 61 is the
	// chunk's own label and must be neither replaced nor removed.
	for (const TCHAR* Name : {TEXT("EmptyMd5"), TEXT("Same"), TEXT("NoTime"), TEXT("EqualTime"), TEXT("C_ServerLater"),
			 TEXT("LocalOnly"), TEXT("61")})
	{
		WriteChunkFile(TEXT("61"), FString(Name) + TEXT(".uasset"), Name, LocalTime);
	}
	// A download takes files that are missing locally (A, b) and different ones with a later
	// server time (C_ServerLater). Unlike an upload, it leaves an existing file alone when the
	// server gives no hash or no time, even though EmptyMd5 is listed as 100 seconds newer. For a
	// missing file the time does not matter, as A shows.
	TArray<FString> Entries = {
		ListEntry(TEXT("EmptyMd5.uasset"), TEXT(""), LocalTime + 100.0),
		ListEntry(TEXT("Same.uasset"), Md5OfText(TEXT("Same")).ToUpper(), LocalTime + 100.0),
		ListEntry(TEXT("NoTime.uasset"), Other, {}),
		ListEntry(TEXT("EqualTime.uasset"), Other, LocalTime),
		ListEntry(TEXT("C_ServerLater.uasset"), Md5OfText(TEXT("server c")), LocalTime + 100.0),
		ListEntry(TEXT("b.uasset"), Md5OfText(TEXT("server b")), 7.0),
		ListEntry(TEXT("A.uasset"), Md5OfText(TEXT("server a")), {}),
		ListEntry(TEXT("61.uasset"), Md5OfText(TEXT("61")), LocalTime),
	};
	Entries.Append(UnsafeListEntries());
	World.Server->SetFault(ListPath, FVandelServerFault::Reply(200, MakeFileListJson(Entries)));
	// These are the bytes that the download requests return; the made-up list only describes them.
	// The hashes in the list match this content.
	World.Server->PutFile(TEXT("chunk"), TEXT("61"), TEXT("A.uasset"), ToUtf8(TEXT("server a")), LocalTime + 50.0);
	World.Server->PutFile(TEXT("chunk"), TEXT("61"), TEXT("b.uasset"), ToUtf8(TEXT("server b")));
	World.Server->PutFile(TEXT("chunk"), TEXT("61"), TEXT("C_ServerLater.uasset"), ToUtf8(TEXT("server c")),
		LocalTime + 100.0);

	{
		FVandelSelectionScript Selection;
		// The answer has to be prepared before the job starts, because it is given from inside the
		// question. The ticks follow the order A, b, C_ServerLater, so b stays behind.
		Selection.AnswerInside({true, false, true}, true);
		const TSharedRef<FVandelJobRecord> Down = RunToEnd(StartDownload(Url));
		if (!TestEqual(TEXT("one selection asked"), Selection.GetCalls().Num(), 1))
		{
			return false;
		}
		const FVandelSelectionCall& Call = Selection.GetCalls()[0];
		TestEqual(TEXT("selection type"), Call.Type, EVandelTransferType::UAssetDownload);
		// The mix of cases is deliberate: a comparison with case would put C_ServerLater before b.
		TestEqual(TEXT("candidates in path order without case"), Call.Files,
			TArray<FString>{TEXT("A.uasset"), TEXT("b.uasset"), TEXT("C_ServerLater.uasset")});
		TestEqual(TEXT("server times"), Call.ServerTimes, TArray<double>{0.0, 7.0, LocalTime + 100.0});
		TestEqual(TEXT("local times (0 when missing)"), Call.LocalTimes, TArray<double>{0.0, 0.0, LocalTime});
		TestTrue(TEXT("whole chunk"), Call.bWholeChunk);
		TestTrue(TEXT("done"), Down->bOk);
		// EmptyMd5, Same, NoTime and EqualTime needed no transfer, yet the message says 0 skipped,
		// and the unticked b is not counted either. An upload keeps its skipped count after the
		// answer.
		TestEqual(TEXT("message: the counters restart at the answer"), Down->Message,
			FString(TEXT("Chunk 61: 下载完成 2 个, 删除本地多余 1 个, 跳过 0 个 ✅")));
		TestEqual(TEXT("A written"), ReadFileText(GetChunkFilePath(TEXT("61"), TEXT("A.uasset"))).Get(FString()),
			FString(TEXT("server a")));
		TestFalse(TEXT("b not ticked"),
			IFileManager::Get().FileExists(*GetChunkFilePath(TEXT("61"), TEXT("b.uasset"))));
		const FString Later = GetChunkFilePath(TEXT("61"), TEXT("C_ServerLater.uasset"));
		TestEqual(TEXT("C replaced"), ReadFileText(Later).Get(FString()), FString(TEXT("server c")));
		TestEqual(TEXT("C's time from Last-Modified"), FVandelUploader::GetFileUnixTime(Later), LocalTime + 100.0);
		TestFalse(TEXT("local-only file removed"),
			IFileManager::Get().FileExists(*GetChunkFilePath(TEXT("61"), TEXT("LocalOnly.uasset"))));
		for (const TCHAR* Kept : {TEXT("EmptyMd5"), TEXT("NoTime"), TEXT("EqualTime"), TEXT("61")})
		{
			TestEqual(FString::Printf(TEXT("%s kept"), Kept),
				ReadFileText(GetChunkFilePath(TEXT("61"), FString(Kept) + TEXT(".uasset"))).Get(FString()),
				FString(Kept));
		}
		TestEqual(TEXT("two downloads"), World.Server->GetRequests(DownloadPath).Num(), 2);
		TestFalse(TEXT("nothing written outside the chunk folder"),
			IFileManager::Get().FileExists(*FPaths::Combine(FPaths::ProjectDir(), TEXT("Config/A.uasset"))));
	}

	// Without a handler every candidate moves, nothing local is removed, and equal files count as skipped.
	WriteChunkFile(TEXT("61"), TEXT("LocalOnly.uasset"), TEXT("again"));
	// The script left scope with the block above. Now b is the one candidate. The six skipped
	// files are EmptyMd5, Same, NoTime and EqualTime plus A and C_ServerLater from the first run;
	// the label 61 is not counted.
	const TSharedRef<FVandelJobRecord> Unasked = RunToEnd(StartDownload(Url));
	TestEqual(TEXT("without a handler"), Unasked->Message, FString(TEXT("Chunk 61: 下载完成 1 个, 跳过 6 个 ✅")));
	TestTrue(TEXT("local-only file stays"),
		IFileManager::Get().FileExists(*GetChunkFilePath(TEXT("61"), TEXT("LocalOnly.uasset"))));
	return true;
}

// Walks through the ways a selection can end: cancelled, short, repeated, empty, extras alone, and
// restricted to given files. The steps build on each other, since each leaves the server and local
// files in the state that the next one expects.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSyncSelectionOutcomesTest, "Vandel.Sync.SelectionOutcomes", SyncTestFlags)

bool FVandelSyncSelectionOutcomesTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!LoggedIn(*this, World))
	{
		return false;
	}
	const FString Url = World.Server->GetBaseUrl();
	for (const TCHAR* Name : {TEXT("Mesh/A.uasset"), TEXT("B.uasset"), TEXT("C.uasset")})
	{
		WriteChunkFile(TEXT("61"), Name, Name);
	}
	{
		FVandelSelectionScript Selection;
		const TSharedRef<FVandelJobRecord> Cancelled = StartUpload(Url);
		PumpUntil([]() { return FVandelUploader::IsAwaitingSelection(); });
		// Cancelling during the question ends the job at once, without a done callback. The answer
		// submitted afterwards finds no waiting job and must not revive it.
		FVandelUploader::CancelAllTransfers();
		TestFalse(TEXT("cancelled: the job has ended"),
			FVandelUploader::IsUploading() || FVandelUploader::IsAwaitingSelection());
		FVandelUploader::SubmitSelection({true, true, true}, false);
		PumpUntilSettled();
		TestEqual(TEXT("cancelled: no callback"), Cancelled->DoneCalls, 0);
		TestEqual(TEXT("cancelled: nothing uploaded"), World.Server->GetRequests(UploadPath).Num(), 0);

		// There are three candidates but two answers; the third candidate counts as not ticked.
		// One file is sent.
		Selection.AnswerInside({false, true}, false);
		const TSharedRef<FVandelJobRecord> Shorter = RunToEnd(StartUpload(Url));
		TestEqual(TEXT("a shorter answer drops the tail"), Shorter->Message,
			FString(TEXT("Chunk 61: 上传完成 1 个, 跳过 0 个 ✅")));
		// The candidate order is not fixed, so the expected name is taken from the recorded
		// question: index 1 was the ticked one.
		TestEqual(TEXT("the ticked candidate was uploaded"), GetServerPaths(*World.Server),
			TArray<FString>{Selection.GetCalls().Last().Files[1]});
		FVandelUploader::SubmitSelection({true, true, true}, true);
		PumpUntilSettled();
		// Still one request in total, because the cancelled job had sent none.
		TestEqual(TEXT("a second answer has no effect"), World.Server->GetRequests(UploadPath).Num(), 1);
	}
	// With no handler the two files left over go up unasked, so local and server files match
	// before the extras are added.
	RunToEnd(StartUpload(Url));
	World.Server->PutFile(TEXT("chunk"), TEXT("61"), TEXT("Extra1.uasset"), ToUtf8(TEXT("x")));
	World.Server->PutFile(TEXT("chunk"), TEXT("61"), TEXT("Extra2.uasset"), ToUtf8(TEXT("y")));

	// Extras alone do not keep an unasked upload going: it reports that everything is current and
	// deletes nothing.
	const TSharedRef<FVandelJobRecord> Unasked = RunToEnd(StartUpload(Url));
	TestEqual(TEXT("server-only files without a handler"), Unasked->Message,
		FString(TEXT("Chunk 61: 全部 3 个 uasset 已是最新, 无需上传 ✅")));
	TestEqual(TEXT("nothing deleted without a handler"), World.Server->GetRequests(DeletePath).Num(), 0);
	{
		FVandelSelectionScript Selection;
		// With a handler, server-only files are reason enough for an upload to ask, even when the
		// list of candidates is empty.
		Selection.AnswerInside({}, false);
		const TSharedRef<FVandelJobRecord> Kept = RunToEnd(StartUpload(Url));
		if (TestEqual(TEXT("asked with server-only files alone"), Selection.GetCalls().Num(), 1))
		{
			TestTrue(TEXT("no candidate, whole chunk"),
				Selection.GetCalls()[0].Files.IsEmpty() && Selection.GetCalls()[0].bWholeChunk);
		}
		TestEqual(TEXT("nothing ticked"), Kept->Message, FString(TEXT("Chunk 61: 未勾选任何文件, 已取消上传")));
		TestTrue(TEXT("nothing ticked ends with the done callback alone"), Kept->bOk && Kept->Progress.IsEmpty());

		// The same empty ticks now carry out a job, because removing the two extras is work in
		// itself. The three equal files are counted as skipped.
		Selection.AnswerInside({}, true);
		const TSharedRef<FVandelJobRecord> Removed = RunToEnd(StartUpload(Url));
		TestEqual(TEXT("extras removed"), Removed->Message,
			FString(TEXT("Chunk 61: 上传完成 0 个, 删除 2 个, 跳过 3 个 ✅")));
		TestEqual(TEXT("server after removal"), GetServerPaths(*World.Server).Num(), 3);

		// The first path matches Mesh/A.uasset without regard to case, and the question shows the
		// local spelling. The second has no local file and drops out silently. A restricted job is
		// not about the whole chunk, which the question tells the handler.
		const TArray<FString> OnlyFiles = {TEXT("mesh/a.uasset"), TEXT("NotHere.uasset")};
		WriteChunkFile(TEXT("61"), TEXT("Mesh/A.uasset"), TEXT("changed"));
		Selection.AnswerInside({true}, true);
		const TSharedRef<FVandelJobRecord> Restricted = RunToEnd(StartUpload(Url, &OnlyFiles));
		const FVandelSelectionCall& Call = Selection.GetCalls().Last();
		TestEqual(TEXT("restricted candidates"), Call.Files, TArray<FString>{TEXT("Mesh/A.uasset")});
		TestFalse(TEXT("restricted: not the whole chunk"), Call.bWholeChunk);
		TestEqual(TEXT("restricted upload"), Restricted->Message,
			FString(TEXT("Chunk 61: 上传完成 1 个, 跳过 0 个 ✅")));

		const TArray<FString> Nothing = {TEXT("Missing.uasset")};
		const int32 ListsBefore = World.Server->GetRequests(ListPath).Num();
		// The restriction is applied after the list request, so even a job that matches no file
		// costs one request. It ends with its own message, not the one for a whole chunk.
		const TSharedRef<FVandelJobRecord> Unmatched = RunToEnd(StartUpload(Url, &Nothing));
		TestEqual(TEXT("restriction matching nothing"), Unmatched->Message,
			FString(TEXT("Chunk 61: 所选待上传文件已是最新, 无需上传")));
		TestEqual(TEXT("it still asked for the list"), World.Server->GetRequests(ListPath).Num(), ListsBefore + 1);

		WriteChunkFile(TEXT("61"), TEXT("LocalOnly.uasset"), TEXT("local"));
		const int32 CallsBefore = Selection.GetCalls().Num();
		// Here the directions differ: an upload asks about server-only files alone, but a download
		// with nothing to fetch ends without asking about local-only ones. LocalOnly is not part
		// of the 3 in the message.
		const TSharedRef<FVandelJobRecord> LocalOnly = RunToEnd(StartDownload(Url));
		TestEqual(TEXT("local-only files alone"), LocalOnly->Message,
			FString(TEXT("Chunk 61: 本地已是最新, 无需下载 (3 个) ✅")));
		TestEqual(TEXT("local-only files alone ask nothing"), Selection.GetCalls().Num(), CallsBefore);
		const TSharedRef<FVandelJobRecord> RestrictedDown = RunToEnd(StartDownload(Url, &OnlyFiles));
		TestEqual(TEXT("restricted download, all equal"), RestrictedDown->Message,
			FString(TEXT("Chunk 61: 所选待更新文件已是最新, 无需下载")));

		World.Server->PutFile(TEXT("chunk"), TEXT("61"), TEXT("New.uasset"), ToUtf8(TEXT("new")));
		// New.uasset gives the download something to ask about. With no tick the whole job is
		// called off, so the wish to remove extras is dropped with it and LocalOnly stays.
		Selection.AnswerInside({false}, true);
		const TSharedRef<FVandelJobRecord> NoneTicked = RunToEnd(StartDownload(Url));
		TestEqual(TEXT("download, nothing ticked"), NoneTicked->Message,
			FString(TEXT("Chunk 61: 未勾选任何文件, 已取消下载")));
		TestTrue(TEXT("local-only file not removed"),
			IFileManager::Get().FileExists(*GetChunkFilePath(TEXT("61"), TEXT("LocalOnly.uasset"))));
	}
	return true;
}

// Goes from refusals before the login to bad replies and finally to local write errors. The login
// is delayed on purpose, because the first checks need a state without a cookie.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSyncFailuresTest, "Vandel.Sync.Failures", SyncTestFlags)

bool FVandelSyncFailuresTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server)
	{
		return false;
	}
	const FString Url = World.Server->GetBaseUrl();
	WriteChunkFile(TEXT("61"), TEXT("61.uasset"), TEXT("label"));
	WriteChunkFile(TEXT("61"), TEXT("61/Nested.uasset"), TEXT("nested"));
	// Read without pumping: the refusal happens inside the call. The missing login is not
	// mentioned, so the search for local files comes before the check of the cookie.
	const TSharedRef<FVandelJobRecord> NoFiles = StartUpload(Url);
	// The name x is a placeholder; GetPath cuts it off and leaves the chunk folder that the
	// message names.
	TestEqual(TEXT("only the chunk's own files"), NoFiles->Message,
		FString::Printf(TEXT("未找到 uasset 文件: %s"), *FPaths::GetPath(GetChunkFilePath(TEXT("61"), TEXT("x")))));
	TestTrue(TEXT("refused without progress"), NoFiles->Progress.IsEmpty() && !FVandelUploader::IsUploading());
	WriteChunkFile(TEXT("61"), TEXT("A.uasset"), TEXT("a"));
	WriteChunkFile(TEXT("61"), TEXT("B.uasset"), TEXT("b"));
	const TSharedRef<FVandelJobRecord> NoCookie = RunToEnd(StartDownload(Url));
	TestEqual(TEXT("no cookie"), NoCookie->Message, FString(TEXT("Cookie 未就绪，请重新登录")));
	// The first id would climb out of the chunk's parent folder, the second would add a parameter
	// to the request's query. Both are refused during the call and ahead of the cookie check,
	// since no login has happened yet.
	for (const TCHAR* Unsafe : {TEXT("../61"), TEXT("61&x=1")})
	{
		TestEqual(FString::Printf(TEXT("unsafe chunk id %s"), Unsafe), StartUpload(Url, nullptr, Unsafe)->Message,
			FString::Printf(TEXT("Chunk ID 不合法: %s"), Unsafe));
		TestEqual(FString::Printf(TEXT("unsafe chunk id %s (download)"), Unsafe),
			StartDownload(Url, nullptr, Unsafe)->Message, FString::Printf(TEXT("Chunk ID 不合法: %s"), Unsafe));
	}
	if (!TestTrue(TEXT("logged in"), World.LogInAsDeveloper()->bOk))
	{
		return false;
	}

	// One faulty reply: the server path it is set on, and the text that the final message must
	// start with. Failed files may follow that text.
	struct FCase
	{
		const TCHAR* Name;
		const TCHAR* Path;
		FVandelServerFault Fault;
		FString Message;
	};
	// A list is accepted only as an object whose "files" is an array of objects. A single wrong
	// element rejects the whole list, and such replies give the same message as an HTTP error,
	// with status 200. For uploads a 401 ends the job, while a 500 or a missing success counts as
	// a failure of that file and the job goes on.
	const FCase ListCases[] = {
		{TEXT("list 401"), ListPath, FVandelServerFault::Reply(401), TEXT("认证失败，Cookie 已失效，请重新登录")},
		{TEXT("list 500"), ListPath, FVandelServerFault::Reply(500), TEXT("获取服务器文件列表失败 (HTTP 500)")},
		{TEXT("list not JSON"), ListPath, FVandelServerFault::Reply(200, TEXT("<html>"), TEXT("text/html")),
			TEXT("获取服务器文件列表失败 (HTTP 200)")},
		{TEXT("list without files"), ListPath, FVandelServerFault::Reply(200, TEXT("{}")),
			TEXT("获取服务器文件列表失败 (HTTP 200)")},
		{TEXT("files an object"), ListPath, FVandelServerFault::Reply(200, TEXT("{\"files\": {\"A.uasset\": {}}}")),
			TEXT("获取服务器文件列表失败 (HTTP 200)")},
		{TEXT("files a string"), ListPath, FVandelServerFault::Reply(200, TEXT("{\"files\": \"A.uasset\"}")),
			TEXT("获取服务器文件列表失败 (HTTP 200)")},
		{TEXT("files null"), ListPath, FVandelServerFault::Reply(200, TEXT("{\"files\": null}")),
			TEXT("获取服务器文件列表失败 (HTTP 200)")},
		{TEXT("a list too long to read"), ListPath, FVandelServerFault::Reply(200, OversizeListReply()),
			TEXT("获取服务器文件列表失败 (HTTP 200)")},
		{TEXT("a list nested too deep"), ListPath, FVandelServerFault::Reply(200, DeeplyNestedListReply()),
			TEXT("获取服务器文件列表失败 (HTTP 200)")},
		{TEXT("a file that is no object"), ListPath,
			FVandelServerFault::Reply(200, TEXT("{\"files\": [{\"path\": \"A.uasset\"}, \"B.uasset\"]}")),
			TEXT("获取服务器文件列表失败 (HTTP 200)")},
		{TEXT("upload 401"), UploadPath, FVandelServerFault::Reply(401), TEXT("认证失败，Cookie 已失效，请重新登录")},
		{TEXT("upload 500"), UploadPath, FVandelServerFault::Reply(500),
			TEXT("Chunk 61: 上传完成 0 个, 跳过 0 个, 失败 2 个")},
		{TEXT("upload without success"), UploadPath, FVandelServerFault::Reply(200, TEXT("{\"success\": false}")),
			TEXT("Chunk 61: 上传完成 0 个, 跳过 0 个, 失败 2 个")},
	};
	for (const FCase& Case : ListCases)
	{
		// A new capture for each case, so a warning from an earlier case cannot satisfy the check
		// below.
		FVandelLogCapture Log;
		World.Server->SetFault(Case.Path, Case.Fault);
		const int32 UploadsBefore = World.Server->GetRequests(UploadPath).Num();
		const TSharedRef<FVandelJobRecord> Record = RunToEnd(StartUpload(Url));
		// Restores normal replies before the next case, which may put its fault on another path.
		World.Server->SetFault(Case.Path, FVandelServerFault());
		const FString What = FString(Case.Name) + TEXT(": ");
		TestFalse(What + TEXT("failed"), Record->bOk);
		TestTrue(What + TEXT("message ") + Record->Message,
			Record->Message.StartsWith(Case.Message, ESearchCase::CaseSensitive));
		// A failed job reports a last fraction of 0. The -1 keeps a job without any report from
		// passing as one.
		TestEqual(What + TEXT("last progress"), Record->Progress.Num() > 0 ? Record->Progress.Last().Fraction : -1.0f,
			0.0f);
		// Comparing the pointers is enough here, because the table stores the UploadPath pointer
		// itself.
		if (Case.Path == UploadPath && Case.Fault.Status == 401)
		{
			TestEqual(What + TEXT("later files are not sent"), World.Server->GetRequests(UploadPath).Num(),
				UploadsBefore + 1);
		}
		if (Case.Message.Contains(TEXT("失败 2 个")))
		{
			// Both files fail and the upload order is not fixed, so either name may stand last.
			TestTrue(What + TEXT("names the files"),
				Record->Message.EndsWith(TEXT("\n  A.uasset")) || Record->Message.EndsWith(TEXT("\n  B.uasset")));
			TestTrue(What + TEXT("warning"), Log.Contains(TEXT("[Vandel] 上传资产失败: ")));
		}
	}

	// None of the faulty uploads stored a file. This one puts A and B on the server, and wiping
	// the local folder then leaves both to be downloaded.
	RunToEnd(StartUpload(Url));
	IFileManager::Get().DeleteDirectory(*FPaths::GetPath(GetChunkFilePath(TEXT("61"), TEXT("x"))), false, true);
	World.Server->SetFault(DownloadPath, FVandelServerFault::Reply(401));
	const TSharedRef<FVandelJobRecord> Unauthorised = RunToEnd(StartDownload(Url));
	World.Server->SetFault(DownloadPath, FVandelServerFault());
	TestEqual(TEXT("download 401"), Unauthorised->Message, FString(TEXT("认证失败，Cookie 已失效，请重新登录")));
	// Two files were missing, so a single request shows that the job stopped at the first 401.
	TestEqual(TEXT("download 401: later files are not fetched"), World.Server->GetRequests(DownloadPath).Num(), 1);

	// Together with A and B this makes the seven files that the next message counts.
	for (int32 Index = 0; Index < 5; ++Index)
	{
		World.Server->PutFile(TEXT("chunk"), TEXT("61"), FString::Printf(TEXT("F%d.uasset"), Index), ToUtf8(TEXT("f")));
	}
	// Status 200 with an empty body counts as a failed download, so no empty asset is written. The
	// message names five files at most and leaves out the advice about locked files, because no
	// local write was at fault.
	World.Server->SetFault(DownloadPath, FVandelServerFault::Reply(200, FString(), TEXT("application/octet-stream")));
	const TSharedRef<FVandelJobRecord> Empty = RunToEnd(StartDownload(Url));
	World.Server->SetFault(DownloadPath, FVandelServerFault());
	TestEqual(TEXT("seven empty bodies: the first five named, no hint about locked files"), Empty->Message,
		FString(TEXT(
			"Chunk 61: 下载完成 0 个, 跳过 0 个, 失败 7 个\n  A.uasset\n  B.uasset\n  F0.uasset\n  F1.uasset\n  F2.uasset")));

	// The old local time and the different text make A and B candidates again: the server copies
	// were stored during this test and are newer than LocalTime.
	const FString ReadOnly = WriteChunkFile(TEXT("61"), TEXT("A.uasset"), TEXT("old a"), LocalTime);
	FPlatformFileManager::Get().GetPlatformFile().SetReadOnly(*ReadOnly, true);
	const FString InUse = WriteChunkFile(TEXT("61"), TEXT("B.uasset"), TEXT("old b"), LocalTime);
	FFileFaultInjection::MarkInUse(InUse);
	World.Server->PutFile(TEXT("chunk"), TEXT("61"), TEXT("../Escape.uasset"), ToUtf8(TEXT("escape")));
	World.Server->PutFile(TEXT("chunk"), TEXT("61"), TEXT("Mesh/../../Escape2.uasset"), ToUtf8(TEXT("escape")));
	// Naming the two climbing paths rules out the restriction as the reason for their absence. It
	// also keeps F0 to F4 out of the counts.
	const TArray<FString> Restriction = {TEXT("A.uasset"), TEXT("B.uasset"), TEXT("../Escape.uasset"),
		TEXT("Mesh/../../Escape2.uasset")};
	const TSharedRef<FVandelJobRecord> Writes = RunToEnd(StartDownload(Url, &Restriction));
	// The marks outlive the job, so they are cleared before the checks read the files again.
	FFileFaultInjection::ClearAll();
	// Replacing a read-only file is part of the job, but a file in use fails and brings the advice
	// to close its window. The two climbing paths appear neither as failed nor as skipped.
	TestEqual(TEXT("a read-only file is replaced, a file in use is not"), Writes->Message,
		FString(TEXT(
			"Chunk 61: 下载完成 1 个, 跳过 0 个, 失败 1 个(文件被占用/只读, 请关闭占用该资产的窗口后重试)\n  B.uasset")));
	TestEqual(TEXT("read-only file replaced"), ReadFileText(ReadOnly).Get(FString()), FString(TEXT("a")));
	TestEqual(TEXT("the file in use keeps its content"), ReadFileText(InUse).Get(FString()), FString(TEXT("old b")));
	TArray<FString> Leftovers;
	IFileManager::Get().FindFilesRecursive(Leftovers, *FPaths::ProjectContentDir(), TEXT("*.part"), true, false);
	TestEqual(TEXT("no temporary file left"), Leftovers.Num(), 0);
	// From the chunk folder in pet, both paths would resolve to a file directly in pet:
	// "Mesh/../../" goes down one level and up two.
	TestFalse(TEXT("a server path with \"..\" is refused"),
		IFileManager::Get().FileExists(*FPaths::Combine(FPaths::ProjectContentDir(), TEXT("pet/Escape.uasset")))
			|| IFileManager::Get().FileExists(
				*FPaths::Combine(FPaths::ProjectContentDir(), TEXT("pet/Escape2.uasset"))));
	// The text Escape is also part of Escape2, so one search covers both files.
	TestFalse(TEXT("nor requested"),
		World.Server->GetRequests(DownloadPath)
			.ContainsByPredicate([](const FVandelServerRequest& Get) { return Get.Target.Contains(TEXT("Escape")); }));
	return true;
}

// Sends a file with a quote mark in its name up and then asks for it back. The two directions
// treat the name differently.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSyncUnusualNamesTest, "Vandel.Sync.UnusualLocalFileNames", SyncTestFlags)

bool FVandelSyncUnusualNamesTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!LoggedIn(*this, World))
	{
		return false;
	}
	const FString Url = World.Server->GetBaseUrl();
	WriteChunkFile(TEXT("61"), TEXT("Quote\"d.uasset"), TEXT("q"));
	const TSharedRef<FVandelJobRecord> Up = RunToEnd(StartUpload(Url));
	TestEqual(TEXT("uploaded"), Up->Message, FString(TEXT("Chunk 61: 上传完成 1 个, 跳过 0 个 ✅")));
	const TArray<FVandelServerRequest> Uploads = World.Server->GetRequests(UploadPath);
	// An unencoded quote mark would end the quoted filename parameter early and spoil the part
	// header; %22 keeps the header readable.
	TestTrue(TEXT("the quote mark of the file name is encoded in the part header"),
		Uploads.Num() == 1
			&& Uploads[0].GetBodyText().Contains(TEXT("; filename=\"Quote%22d.uasset\"\r\n"),
				ESearchCase::CaseSensitive));
	// The path is a field value in the body, not a quoted header parameter, so it needs no
	// encoding and the server stores the real name.
	TestEqual(TEXT("the path field carries the name as it is"), GetServerPaths(*World.Server),
		TArray<FString>{TEXT("Quote\"d.uasset")});
	const TSharedRef<FVandelJobRecord> Down = RunToEnd(StartDownload(Url));
	// The file is on both sides with equal content, yet the count is 0 rather than 1: the server's
	// entry is dropped before files are compared.
	TestEqual(TEXT("a server name with a quote mark is never written locally"), Down->Message,
		FString(TEXT("Chunk 61: 本地已是最新, 无需下载 (0 个) ✅")));
	return true;
}

// Changes local files at moments when a job already counts on them: a queued file vanishes before
// it is read, and an extra is locked before it is to be removed.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSyncLocalChangesTest, "Vandel.Sync.LocalFilesChangingUnderTheJob",
	SyncTestFlags)

bool FVandelSyncLocalChangesTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!LoggedIn(*this, World))
	{
		return false;
	}
	const FString Url = World.Server->GetBaseUrl();
	// The script has no answer for the upload, which opens a gap between the gathering of
	// candidates and the reading of their content.
	FVandelSelectionScript Selection;
	const FString Gone = WriteChunkFile(TEXT("61"), TEXT("Gone.uasset"), TEXT("gone"));
	const TSharedRef<FVandelJobRecord> Up = StartUpload(Url);
	PumpUntil([]() { return FVandelUploader::IsAwaitingSelection(); });
	IFileManager::Get().Delete(*Gone);
	// The automation framework turns a logged error into a test failure unless it is expected, so
	// this has to be registered before the answer lets the job read the file.
	AddExpectedError(TEXT("[Vandel] 读取文件失败: "), EAutomationExpectedErrorFlags::Contains, 1);
	FVandelUploader::SubmitSelection({true}, false);
	PumpUntilDone(Up);
	// A file that cannot be read ends the upload with a message of its own and the full path,
	// instead of being counted among failed files.
	TestEqual(TEXT("a queued file that can no longer be read"), Up->Message,
		FString::Printf(TEXT("Chunk 61: 读取 uasset 失败: %s"), *Gone));
	TestEqual(TEXT("nothing sent"), World.Server->GetRequests(UploadPath).Num(), 0);

	const FString Extra = WriteChunkFile(TEXT("61"), TEXT("Extra.uasset"), TEXT("extra"));
	// A download asks nothing for local extras alone. New.uasset supplies the candidate that
	// brings up the question, and with it the choice to remove Extra.uasset.
	World.Server->PutFile(TEXT("chunk"), TEXT("61"), TEXT("New.uasset"), ToUtf8(TEXT("new")));
	FFileFaultInjection::MarkInUse(Extra);
	Selection.AnswerInside({true}, true);
	const TSharedRef<FVandelJobRecord> Down = RunToEnd(StartDownload(Url));
	FFileFaultInjection::ClearAll();
	// New.uasset still counts as downloaded. The locked extra moves from the deleted files to the
	// failed ones and brings the same advice as a failed write.
	TestEqual(TEXT("a local extra that cannot be removed is a failure"), Down->Message,
		FString(TEXT(
			"Chunk 61: 下载完成 1 个, 跳过 0 个, 失败 1 个(文件被占用/只读, 请关闭占用该资产的窗口后重试)\n  Extra.uasset")));
	TestTrue(TEXT("the extra stays"), IFileManager::Get().FileExists(*Extra));
	return true;
}

// Cancels each direction while its first file request is under way, then keeps pumping to see
// whether the late reply still has an effect.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSyncLateRepliesTest, "Vandel.Sync.LateRepliesAfterCancel", SyncTestFlags)

bool FVandelSyncLateRepliesTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!LoggedIn(*this, World))
	{
		return false;
	}
	const FString Url = World.Server->GetBaseUrl();
	// Two files exist on the server alone and two on disk alone. Each direction therefore has a
	// second file waiting, and without that the check for a next request would prove nothing.
	World.Server->PutFile(TEXT("chunk"), TEXT("61"), TEXT("A.uasset"), ToUtf8(TEXT("server a")));
	World.Server->PutFile(TEXT("chunk"), TEXT("61"), TEXT("B.uasset"), ToUtf8(TEXT("server b")));
	WriteChunkFile(TEXT("61"), TEXT("C.uasset"), TEXT("local c"));
	WriteChunkFile(TEXT("61"), TEXT("D.uasset"), TEXT("local d"));
	// FilePath is the server path that moves file content in this direction. The delay is set on
	// it and its requests are counted, while list requests stay fast.
	struct FDirection
	{
		const TCHAR* Name;
		const TCHAR* FilePath;
		TFunction<TSharedRef<FVandelJobRecord>()> Start;
	};
	const FDirection Directions[] = {
		{TEXT("download"), DownloadPath, [&Url]() { return StartDownload(Url); }},
		{TEXT("upload"), UploadPath, [&Url]() { return StartUpload(Url); }},
	};
	for (const FDirection& Direction : Directions)
	{
		// The server holds the first file's reply back until the job has been cancelled.
		FVandelServerFault Slow;
		// Long enough for the cancel below to come before the reply, since the test cancels as
		// soon as it sees the request arrive.
		Slow.DelayMilliseconds = 1500;
		World.Server->SetFault(Direction.FilePath, Slow);
		const TSharedRef<FVandelJobRecord> Cancelled = Direction.Start();
		// Waits for the request to reach the server, so the cancel hits a transfer that is under
		// way and not one still being prepared.
		PumpUntil([&World, &Direction]() { return World.Server->GetRequests(Direction.FilePath).Num() > 0; });
		FVandelUploader::CancelAllTransfers();
		// Taken after the cancel, so reports sent up to that point are allowed and later ones are
		// not.
		const int32 ReportsAtCancel = Cancelled->Progress.Num();
		// A further request would now be answered without delay and would show up in the count
		// while pumping goes on.
		World.Server->SetFault(Direction.FilePath, FVandelServerFault());
		PumpUntilSettled();
		TestEqual(FString::Printf(TEXT("%s: no callback after the cancel"), Direction.Name), Cancelled->DoneCalls, 0);
		TestEqual(FString::Printf(TEXT("%s: no progress after the cancel"), Direction.Name), Cancelled->Progress.Num(),
			ReportsAtCancel);
		// Each direction has its own path, so the count is not mixed with the other run: the
		// cancelled request is the one expected.
		TestEqual(FString::Printf(TEXT("%s: no next file"), Direction.Name),
			World.Server->GetRequests(Direction.FilePath).Num(), 1);
	}
	// An unset result means that the file could not be read, so even an empty A.uasset would be
	// noticed.
	TestFalse(TEXT("the late download reply wrote no file"),
		ReadFileText(GetChunkFilePath(TEXT("61"), TEXT("A.uasset"))).IsSet());
	TArray<FString> Leftovers;
	IFileManager::Get().FindFilesRecursive(Leftovers, *FPaths::ProjectContentDir(), TEXT("*.part"), true, false);
	TestEqual(TEXT("no temporary file"), Leftovers.Num(), 0);
	return true;
}

#endif
