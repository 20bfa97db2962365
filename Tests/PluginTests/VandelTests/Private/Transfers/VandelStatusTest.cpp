/*
 * Tests how FVandelUploader compares a chunk's local folder with the server, and how it fetches
 * the server's asset manifest. The status test builds up files on both sides step by step and
 * checks which ones are to be uploaded or updated, so its later counts depend on the files written
 * earlier. The manifest test mainly replaces the server's reply and checks how many entries
 * survive and which error is reported. StartCheck returns at once for cases answered without a
 * request, while Check and FetchManifest pump until their callback has run. The file hash and file
 * time functions are tested at the end.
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
	constexpr EAutomationTestFlags StatusTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;
	const TCHAR* const ListPath = TEXT("/admin/developer/list-uasset");
	const TCHAR* const ManifestPath = TEXT("/admin/developer/get-uasset-manifest");
	// Shared by both sides, so tests can place a local file before, at or after the server's time.
	constexpr double ServerTime = 1700000000.0;

	// Collects one status answer. The two lists hold paths relative to the chunk folder, and
	// Summary is the text made from them or the reason for a failure.
	struct FStatusResult
	{
		int32 Calls = 0;
		bool bOk = false;
		bool bUpToDate = false;
		TArray<FString> ToUpload;
		TArray<FString> ToUpdate;
		FString Summary;
	};

	// Does not pump, so a caller can tell an answer given before the function returns from one
	// that needs the server.
	TSharedRef<FStatusResult> StartCheck(const FString& Url, const FString& ChunkId = TEXT("61"))
	{
		const TSharedRef<FStatusResult> Result = MakeShared<FStatusResult>();
		FVandelUploader::CheckChunkUpToDate(ChunkId, Url, FString(),
			[Result](bool bOk, bool bUpToDate, const TArray<FString>& ToUpload, const TArray<FString>& ToUpdate,
				const FString& Summary)
		{
			// The count is raised first and then written back by the assignment, which replaces
			// every field at once.
			++Result->Calls;
			*Result = {Result->Calls, bOk, bUpToDate, ToUpload, ToUpdate, Summary};
		});
		return Result;
	}

	TSharedRef<FStatusResult> Check(const FString& Url)
	{
		const TSharedRef<FStatusResult> Result = StartCheck(Url);
		PumpUntil([&Result]() { return Result->Calls > 0; });
		return Result;
	}

	struct FManifestResult
	{
		int32 Calls = 0;
		bool bOk = false;
		TMap<FString, FVandelUploader::FOrskUAssetManifestEntry> Manifest;
		FString Error;
	};

	// Takes the cookie as an argument, which lets a test send a wrong one while the login is still
	// valid.
	TSharedRef<FManifestResult> FetchManifest(const FString& Url, const FString& Cookie)
	{
		const TSharedRef<FManifestResult> Result = MakeShared<FManifestResult>();
		FVandelUploader::FetchUAssetManifest(TEXT("61"), Url, Cookie,
			[Result](bool bOk, const TMap<FString, FVandelUploader::FOrskUAssetManifestEntry>& Manifest,
				const FString& Error)
		{
			++Result->Calls;
			Result->bOk = bOk;
			Result->Manifest = Manifest;
			Result->Error = Error;
		});
		PumpUntil([&Result]() { return Result->Calls > 0; });
		return Result;
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelStatusCheckTest, "Vandel.Status.UpToDateToUploadAndToUpdate", StatusTestFlags)

bool FVandelStatusCheckTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server)
	{
		return false;
	}
	const FString Url = World.Server->GetBaseUrl();
	// Has to run before the login below, which would provide the cookie.
	const TSharedRef<FStatusResult> NoCookie = StartCheck(Url);
	TestTrue(TEXT("no cookie: answered before returning"),
		NoCookie->Calls == 1 && !NoCookie->bOk && NoCookie->Summary == TEXT("Cookie 未就绪"));
	TestEqual(TEXT("no cookie: nothing sent"), World.Server->GetRequests(ListPath).Num(), 0);
	if (!TestTrue(TEXT("logged in"), World.LogInAsDeveloper()->bOk))
	{
		return false;
	}

	// The server and the folder agree: the same content, the chunk's own files aside.
	for (const TCHAR* Name : {TEXT("Same.uasset"), TEXT("Mesh/Same2.uasset")})
	{
		// The name doubles as the content, so both sides agree in size, hash and time.
		WriteChunkFile(TEXT("61"), Name, Name, ServerTime);
		World.Server->PutFile(TEXT("chunk"), TEXT("61"), Name, ToUtf8(Name), ServerTime);
	}
	// One file named after the chunk lies only in the folder, the next only on the server. Neither
	// may be listed, and the upper-case extension must not matter.
	WriteChunkFile(TEXT("61"), TEXT("61_Label.uasset"), TEXT("label"));
	World.Server->PutFile(TEXT("chunk"), TEXT("61"), TEXT("61.UASSET"), ToUtf8(TEXT("own")), ServerTime);
	const TSharedRef<FStatusResult> UpToDate = Check(Url);
	TestTrue(TEXT("up to date"),
		UpToDate->bOk && UpToDate->bUpToDate && UpToDate->ToUpload.IsEmpty() && UpToDate->ToUpdate.IsEmpty());
	TestEqual(TEXT("up to date summary"), UpToDate->Summary, FString(TEXT("已是最新")));
	// A single request in the log also confirms that the check without a cookie sent nothing.
	const TArray<FVandelServerRequest> Lists = World.Server->GetRequests(ListPath);
	TestTrue(TEXT("list request with the login's cookie"),
		Lists.Num() == 1 && Lists[0].FindHeader(TEXT("Cookie")).Get(FString()) == FVandelLogin::GetCookieHeader()
			&& Lists[0].Target == TEXT("/admin/developer/list-uasset?chunk_id=61"));

	// Local-only, server-only, and files that differ by content (same size) or by size, sorted by time.
	WriteChunkFile(TEXT("61"), TEXT("LocalOnly.uasset"), TEXT("local"));
	World.Server->PutFile(TEXT("chunk"), TEXT("61"), TEXT("61/ServerNested.uasset"), ToUtf8(TEXT("nested")),
		ServerTime);
	// Same size but other content, with the local copy ten seconds newer, so it goes to the upload
	// list.
	WriteChunkFile(TEXT("61"), TEXT("LaterLocal.uasset"), TEXT("xxxx"), ServerTime + 10.0);
	World.Server->PutFile(TEXT("chunk"), TEXT("61"), TEXT("LaterLocal.uasset"), ToUtf8(TEXT("yyyy")), ServerTime);
	// With equal times the server's copy wins, and the file goes to the update list.
	WriteChunkFile(TEXT("61"), TEXT("EqualTime.uasset"), TEXT("xxxx"), ServerTime);
	World.Server->PutFile(TEXT("chunk"), TEXT("61"), TEXT("EqualTime.uasset"), ToUtf8(TEXT("yyyy")), ServerTime);
	// Differs in size and is older than the server's copy, so it is to be updated. The server
	// spells it "longer.uasset", so the two must be paired without regard to case.
	WriteChunkFile(TEXT("61"), TEXT("Longer.uasset"), TEXT("longer text"), ServerTime - 10.0);
	World.Server->PutFile(TEXT("chunk"), TEXT("61"), TEXT("longer.uasset"), ToUtf8(TEXT("short")), ServerTime);
	const TSharedRef<FStatusResult> Mixed = Check(Url);
	TestTrue(TEXT("mixed: ok, not up to date"), Mixed->bOk && !Mixed->bUpToDate);
	TestEqual(TEXT("to upload"), SortedWithoutCase(Mixed->ToUpload),
		TArray<FString>{TEXT("LaterLocal.uasset"), TEXT("LocalOnly.uasset")});
	// The length is checked before indexing; with any other length the empty array fails the
	// comparison instead of reading out of range. The first two are sorted, as their order is not
	// part of this test.
	TestEqual(TEXT("to update: differing local files first, then server-only files"),
		Mixed->ToUpdate.Num() == 3 ? SortedWithoutCase({Mixed->ToUpdate[0], Mixed->ToUpdate[1]}) : TArray<FString>(),
		TArray<FString>{TEXT("EqualTime.uasset"), TEXT("Longer.uasset")});
	TestEqual(TEXT("server-only file under the chunk's own folder"),
		Mixed->ToUpdate.Num() == 3 ? Mixed->ToUpdate[2] : FString(), FString(TEXT("61/ServerNested.uasset")));
	// Two uploads are LaterLocal and LocalOnly; three updates are EqualTime, Longer and the
	// server-only file.
	TestEqual(TEXT("summary"), Mixed->Summary, FString(TEXT("待上传 2 个 · 需更新 3 个")));

	// Entries without size or MD5, and failures.
	const FString Body = MakeFileListJson({
		TEXT("\"path\": \"Same.uasset\", \"md5\": \"\", \"size\": 11, \"mtime\": 1"),
		TEXT("\"path\": \"LocalOnly.uasset\", \"md5\": \"x\", \"mtime\": 1"),
		TEXT("\"path\": \"../Escape.uasset\", \"md5\": \"x\", \"size\": 1"),
	});
	World.Server->SetFault(ListPath, FVandelServerFault::Reply(200, Body));
	// Size 11 is the length of "Same.uasset", which is also its content, so without a hash the
	// equal size is enough. LocalOnly has no size in the list and therefore counts as different.
	const TSharedRef<FStatusResult> Partial = Check(Url);
	TestTrue(TEXT("same size without MD5 is not listed; without size the file differs"),
		!Partial->ToUpload.Contains(TEXT("Same.uasset")) && !Partial->ToUpdate.Contains(TEXT("Same.uasset"))
			&& Partial->ToUpload.Contains(TEXT("LocalOnly.uasset")));
	TestFalse(TEXT("an unusable server path is not listed"), Partial->ToUpdate.Contains(TEXT("../Escape.uasset")));
	struct FCase
	{
		FVandelServerFault Fault;
		bool bOk;
		FString Summary;
	};
	// Nearly every broken reply fails the whole check with the same text, even a single element
	// that is no object. An object without a file list is valid and means an empty server: the six
	// ordinary local files are to be uploaded, the chunk's own label file is left out, and the
	// summary drops the update part.
	const FCase Cases[] = {
		{FVandelServerFault::Reply(500), false, TEXT("检查失败")},
		{FVandelServerFault::Reply(401), false, TEXT("检查失败")},
		{FVandelServerFault::Reply(200, TEXT("<html>"), TEXT("text/html")), false, TEXT("检查失败")},
		{FVandelServerFault::Reply(200, TEXT("{}")), true, TEXT("待上传 6 个")},
		{FVandelServerFault::Reply(200, TEXT("{\"files\": {}}")), false, TEXT("检查失败")},
		{FVandelServerFault::Reply(200, TEXT("{\"files\": \"x\"}")), false, TEXT("检查失败")},
		{FVandelServerFault::Reply(200, TEXT("{\"files\": null}")), false, TEXT("检查失败")},
		{FVandelServerFault::Reply(200, OversizeListReply()), false, TEXT("检查失败")},
		{FVandelServerFault::Reply(200, DeeplyNestedListReply()), false, TEXT("检查失败")},
		{FVandelServerFault::Reply(200, TEXT("{\"files\": [{\"path\": \"Same.uasset\"}, 1]}")), false,
			TEXT("检查失败")},
	};
	for (const FCase& Case : Cases)
	{
		World.Server->SetFault(ListPath, Case.Fault);
		const TSharedRef<FStatusResult> Result = Check(Url);
		// The rows have no names, so status and body identify them; the body is cut to 40
		// characters because some replies are very long.
		TestTrue(FString::Printf(TEXT("%d %s: outcome"), Case.Fault.Status.Get(0), *Case.Fault.Body.Left(40)),
			Result->bOk == Case.bOk && Result->Summary == Case.Summary);
	}
	World.Server->SetFault(ListPath, FVandelServerFault());
	// Read without pumping: a chunk id that climbs out of its folder must be refused before the
	// function returns.
	const TSharedRef<FStatusResult> Unsafe = StartCheck(Url, TEXT("../61"));
	TestEqual(TEXT("unsafe chunk id"), Unsafe->Summary, FString(TEXT("Chunk ID 不合法: ../61")));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelStatusManifestTest, "Vandel.Status.AssetManifest", StatusTestFlags)

bool FVandelStatusManifestTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server || !TestTrue(TEXT("logged in"), World.LogInAsDeveloper()->bOk))
	{
		return false;
	}
	const FString Url = World.Server->GetBaseUrl();
	const FString Cookie = FVandelLogin::GetCookieHeader();
	World.Server->PutFile(TEXT("chunk"), TEXT("61"), TEXT("Mesh/A.uasset"), ToUtf8(TEXT("a")), ServerTime);
	// The second file shows that times with a fraction are accepted as well.
	World.Server->PutFile(TEXT("chunk"), TEXT("61"), TEXT("B.uasset"), ToUtf8(TEXT("b")), ServerTime + 0.5);
	const TSharedRef<FManifestResult> Stored = FetchManifest(Url, Cookie);
	TestTrue(TEXT("ok"), Stored->bOk && Stored->Error.IsEmpty() && Stored->Manifest.Num() == 2);
	if (const FVandelUploader::FOrskUAssetManifestEntry* Entry = Stored->Manifest.Find(TEXT("mesh/a.uasset")))
	{
		TestEqual(TEXT("md5"), Entry->Md5, Md5OfText(TEXT("a")));
		TestEqual(TEXT("mtime"), Entry->Mtime, ServerTime);
	}
	else
	{
		AddError(TEXT("the manifest lacks Mesh/A.uasset (keys compare without case)"));
	}
	const TArray<FVandelServerRequest> Requests = World.Server->GetRequests(ManifestPath);
	TestTrue(TEXT("the third argument is the Cookie header"),
		Requests.Num() == 1 && Requests[0].FindHeader(TEXT("Cookie")).Get(FString()) == Cookie
			&& Requests[0].Target == TEXT("/admin/developer/get-uasset-manifest?chunk_id=61"));

	struct FCase
	{
		const TCHAR* Name;
		FVandelServerFault Fault;
		bool bOk;
		// The entries left after unusable names are dropped and equal paths merged; 0 when the
		// fetch fails.
		int32 Entries;
		FString Error;
	};
	// Here the files form an object keyed by path, so an array, which the status list uses, is an
	// error. An empty object still counts as an entry, but a number as a value fails the whole
	// manifest. Of the six odd names just "Mesh/Ok.uasset" stays, since the others are empty,
	// absolute or climb upwards. Backslash and slash lead to the same key, which leaves one entry
	// of two.
	const FCase Cases[] = {
		{TEXT("two objects"),
			FVandelServerFault::Reply(200,
				TEXT("{\"files\": {\"A.uasset\": {\"md5\": \"1\", \"mtime\": 2}, \"B.uasset\": {}}}")),
			true, 2, FString()},
		{TEXT("two objects and a number"),
			FVandelServerFault::Reply(200,
				TEXT("{\"files\": {\"A.uasset\": {\"md5\": \"1\", \"mtime\": 2}, \"B.uasset\": {}, \"C.uasset\": 3}}")),
			false, 0, TEXT("获取服务器清单失败")},
		{TEXT("401"), FVandelServerFault::Reply(401), false, 0, TEXT("获取服务器清单失败")},
		{TEXT("no files"), FVandelServerFault::Reply(200, TEXT("{}")), true, 0, FString()},
		{TEXT("not JSON"), FVandelServerFault::Reply(200, TEXT("<html>"), TEXT("text/html")), false, 0,
			TEXT("获取服务器清单失败")},
		{TEXT("files an array"), FVandelServerFault::Reply(200, TEXT("{\"files\": [{\"path\": \"A.uasset\"}]}")), false,
			0, TEXT("获取服务器清单失败")},
		{TEXT("files a string"), FVandelServerFault::Reply(200, TEXT("{\"files\": \"A.uasset\"}")), false, 0,
			TEXT("获取服务器清单失败")},
		{TEXT("files null"), FVandelServerFault::Reply(200, TEXT("{\"files\": null}")), false, 0,
			TEXT("获取服务器清单失败")},
		{TEXT("too long to read"), FVandelServerFault::Reply(200, OversizeListReply()), false, 0,
			TEXT("获取服务器清单失败")},
		{TEXT("names that would leave the chunk folder"),
			FVandelServerFault::Reply(200,
				TEXT(
					"{\"files\": {\"../../Config/x\": {}, \"/etc/passwd\": {}, \"C:/x.uasset\": {}, \"Mesh\\\\..\\\\..\\\\x.uasset\": {}, \"\": {}, \"Mesh/Ok.uasset\": {}}}")),
			true, 1, FString()},
		{TEXT("one file under either separator"),
			FVandelServerFault::Reply(200,
				TEXT("{\"files\": {\"Mesh\\\\A.uasset\": {\"md5\": \"1\"}, \"Mesh/A.uasset\": {\"md5\": \"2\"}}}")),
			true, 1, FString()},
	};
	for (const FCase& Case : Cases)
	{
		World.Server->SetFault(ManifestPath, Case.Fault);
		const TSharedRef<FManifestResult> Result = FetchManifest(Url, Cookie);
		TestTrue(Case.Name,
			Result->bOk == Case.bOk && Result->Manifest.Num() == Case.Entries && Result->Error == Case.Error);
	}
	// The fixed reply has to be lifted, so that the server itself judges the cookie.
	World.Server->SetFault(ManifestPath, FVandelServerFault());
	// The login is still valid at this point, so success here would mean that the given cookie was
	// ignored.
	TestFalse(TEXT("a wrong cookie"), FetchManifest(Url, TEXT("session=wrong"))->bOk);

	// The shared file functions.
	const FString Path = FPaths::Combine(FPaths::ProjectDir(), TEXT("abc.bin"));
	// A quarter of a second has an exact binary form, so the time can be compared without a
	// tolerance.
	WriteFileAt(Path, TEXT("abc"), ServerTime + 0.25);
	// Compared with the well-known MD5 of "abc" rather than with the test helper's result, so both
	// cannot be wrong in the same way.
	TestEqual(TEXT("MD5 of a file"), FVandelUploader::HashFileMd5(Path),
		FString(TEXT("900150983cd24fb0d6963f7d28e17f72")));
	// A file that cannot be found gives an empty string, so callers must not take the result for a
	// hash without looking.
	TestEqual(TEXT("MD5 of a missing file"), FVandelUploader::HashFileMd5(Path + TEXT(".missing")), FString());
	TestEqual(TEXT("time with its milliseconds"), FVandelUploader::GetFileUnixTime(Path), ServerTime + 0.25);
	return true;
}

#endif
