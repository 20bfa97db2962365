/*
 * These tests drive the upload of a chunk's pak against a test server and compare messages,
 * progress reports and recorded requests with exact expectations. An upload first asks the server
 * whether the pak exists, may ask the user about overwriting, and then sends a multipart body.
 * StartUpload returns while the request may still be running, and UploadToEnd also pumps until the
 * done callback has come. Both gather the callbacks in a shared record that the tests read
 * afterwards. The multipart stream is also tested alone, without a server. Most tests need a login
 * first, and dialog answers must be scripted before the upload that asks.
 */
#include "VandelUploader.h"
#include "VandelLogin.h"
#include "Transfers/VandelMultipartStream.h"
#include "VandelTestPackaging.h"
#include "VandelTestWorld.h"
#include "HAL/FileFaultInjection.h"
#include "HAL/FileManager.h"
#include "Misc/AutomationTest.h"
#include "Misc/FileHelper.h"
#include "Misc/MessageDialogScript.h"
#include "Misc/Paths.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace
{
	constexpr EAutomationTestFlags UploadTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;
	const TCHAR* const CheckPath = TEXT("/admin/developer/check-file-exists");
	const TCHAR* const UploadPath = TEXT("/admin/developer/confirm-overwrite");

	struct FProgressReport
	{
		EVandelTransferType Type;
		FString Subject;
		float Fraction;
		FString Text;
	};

	/** One upload request's callbacks. */
	struct FUploadRecord
	{
		FVandelDoneRecord Done;
		TArray<FProgressReport> Progress;
	};

	// Starts an upload and returns without waiting. The record is shared with both callbacks, so
	// it stays alive for as long as either of them can still be called. A refusal can be read from
	// it right after the return, while a real transfer needs pumping.
	TSharedRef<FUploadRecord> StartUpload(const FString& ChunkId, const FString& ServerUrl)
	{
		const TSharedRef<FUploadRecord> Record = MakeShared<FUploadRecord>();
		const TSharedRef<FVandelDoneRecord> Done = MakeShared<FVandelDoneRecord>();
		FVandelUploader::UploadChunk(ChunkId, ServerUrl, FVandelLogin::GetSession().CookieFile,
			FOnVandelTransferDone::CreateLambda(
				[Record](bool bOk, const FString& Subject, const FString& Message)
		{
			// Calls are counted rather than flagged, so a test can tell no callback, one callback
			// and a repeated one apart.
			++Record->Done.Calls;
			Record->Done.bOk = bOk;
			Record->Done.Subject = Subject;
			Record->Done.Message = Message;
		}),
			FOnVandelTransferProgress::CreateLambda(
				[Record](EVandelTransferType Type, const FString& Subject, float Fraction, const FString& Text)
		{ Record->Progress.Add({Type, Subject, Fraction, Text}); }));
		return Record;
	}

	// Use this only where the done callback is expected, since that is what ends the wait. A
	// cancelled upload makes no such call.
	TSharedRef<FUploadRecord> UploadToEnd(const FString& ChunkId, const FString& ServerUrl)
	{
		const TSharedRef<FUploadRecord> Record = StartUpload(ChunkId, ServerUrl);
		PumpUntil([&Record]() { return Record->Done.Calls > 0; });
		return Record;
	}

	// For chunk 61 the path ends in vandelcache/Paks/61/pakchunk61-Windows.pak. It has to agree
	// with where the uploader looks, because the missing-pak message is compared with this very
	// path.
	FString GetPakPath(const FString& ChunkId)
	{
		return FPaths::Combine(FPaths::ConvertRelativePathToFull(FPaths::ProjectDir()), TEXT("vandelcache/Paks"),
			ChunkId, FString::Printf(TEXT("pakchunk%s-Windows.pak"), *ChunkId));
	}

	// Saved without a byte order mark, so the file holds just the bytes of Content. A mark would
	// add three bytes in front and the comparison of the upload body would fail.
	FString WritePak(const FString& ChunkId, const FString& Content)
	{
		const FString Path = GetPakPath(ChunkId);
		FFileHelper::SaveStringToFile(Content, *Path, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);
		return Path;
	}

	/** The multipart body the upload must send with Boundary. */
	FString ExpectedUploadBody(const FString& Boundary, const FString& PakContent)
	{
		// The order is file name, chunk id, then pak. A blank line ends the headers of each part,
		// and the closing boundary has two more dashes. The text is fixed to chunk 61, so it fits
		// no other chunk.
		return FString::Printf(
				   TEXT("--%s\r\nContent-Disposition: form-data; name=\"filename\"\r\n\r\npakchunk61-Windows.pak\r\n"),
				   *Boundary)
			+ FString::Printf(TEXT("--%s\r\nContent-Disposition: form-data; name=\"chunk_id\"\r\n\r\n61\r\n"),
				*Boundary)
			+ FString::Printf(
				TEXT(
					"--%s\r\nContent-Disposition: form-data; name=\"pak_file\"; filename=\"pakchunk61-Windows.pak\"\r\n"),
				*Boundary)
			+ TEXT("Content-Type: application/octet-stream\r\n\r\n") + PakContent + TEXT("\r\n")
			+ FString::Printf(TEXT("--%s--\r\n"), *Boundary);
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPakUploadOverwriteTest, "Vandel.PakUpload.WithAndWithoutAPakOnTheServer",
	UploadTestFlags)

bool FVandelPakUploadOverwriteTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server || !TestTrue(TEXT("logged in"), World.LogInAsDeveloper()->bOk))
	{
		return false;
	}
	// The line break inside the content shows that the pak's bytes go through unchanged, even
	// where they look like the separators of the multipart body.
	const FString PakContent = TEXT("PAK bytes\r\nline two");
	WritePak(TEXT("61"), PakContent);
	const FString Cookie = FVandelLogin::GetCookieHeader();

	{
		FScopedMessageDialogScript NoQuestion;
		// The added slash must not alter the request paths, as the requests are looked up under
		// CheckPath and UploadPath below.
		const TSharedRef<FUploadRecord> First = UploadToEnd(TEXT("61"), World.Server->GetBaseUrl() + TEXT("/"));
		TestTrue(TEXT("first upload succeeds"), First->Done.bOk);
		TestEqual(TEXT("first upload's message"), First->Done.Message, FString(TEXT("Chunk 61: 上传成功")));
		TestEqual(TEXT("no question without a pak on the server"), FMessageDialogScript::GetShown().Num(), 0);
		TestTrue(TEXT("progress reports"), First->Progress.Num() >= 3);
		// Guards the fixed indexes 0 and 1 and the call of Last, which would fail on an empty
		// array.
		if (First->Progress.Num() >= 3)
		{
			TestEqual(TEXT("first report"), First->Progress[0].Text, FString(TEXT("正在检查服务器版本 (Chunk 61)...")));
			TestEqual(TEXT("first fraction"), First->Progress[0].Fraction, 0.0f);
			// The percentage depends on how the transfer proceeds, so only the text around it is
			// compared.
			TestTrue(TEXT("upload reports"),
				First->Progress[1].Text.StartsWith(TEXT("正在上传 pak ("))
					&& First->Progress[1].Text.EndsWith(TEXT("%)...")));
			TestEqual(TEXT("last report"), First->Progress.Last().Fraction, 1.0f);
			TestEqual(TEXT("last text"), First->Progress.Last().Text, First->Done.Message);
			TestTrue(TEXT("every report is a pak upload of chunk 61"),
				!First->Progress.ContainsByPredicate([](const FProgressReport& Report)
			{ return Report.Type != EVandelTransferType::PakUpload || Report.Subject != TEXT("61"); }));
		}
	}

	const TArray<FVandelServerRequest> Checks = World.Server->GetRequests(CheckPath);
	const TArray<FVandelServerRequest> Uploads = World.Server->GetRequests(UploadPath);
	// The first request of each list is read only when there is exactly one, so a missing request
	// fails the test without an index out of range.
	if (TestEqual(TEXT("one check"), Checks.Num(), 1) && TestEqual(TEXT("one upload"), Uploads.Num(), 1))
	{
		TestEqual(TEXT("check body"), Checks[0].GetBodyText(),
			FString(TEXT("filename=pakchunk61-Windows.pak&chunk_id=61")));
		TestEqual(TEXT("check content type"), Checks[0].FindHeader(TEXT("Content-Type")).Get(FString()),
			FString(TEXT("application/x-www-form-urlencoded")));
		TestEqual(TEXT("check cookie"), Checks[0].FindHeader(TEXT("Cookie")).Get(FString()), Cookie);
		TestEqual(TEXT("check requested with"), Checks[0].FindHeader(TEXT("X-Requested-With")).Get(FString()),
			FString(TEXT("XMLHttpRequest")));
		// RemoveFromStart cuts the prefix off in place, which leaves the bare boundary. The
		// expected body is then built with that same boundary, because the test cannot know it
		// beforehand.
		FString Boundary = Uploads[0].FindHeader(TEXT("Content-Type")).Get(FString());
		TestTrue(TEXT("multipart content type"),
			Boundary.RemoveFromStart(TEXT("multipart/form-data; boundary="), ESearchCase::CaseSensitive));
		TestTrue(TEXT("the boundary is 32 upper-case hexadecimal digits"),
			Boundary.Len() == 32 && Boundary.ToUpper().Equals(Boundary)
				&& FString(Boundary).Replace(TEXT("0"), TEXT("")).Len() <= 32);
		TestEqual(TEXT("upload body"), Uploads[0].GetBodyText(), ExpectedUploadBody(Boundary, PakContent));
		TestEqual(TEXT("upload cookie"), Uploads[0].FindHeader(TEXT("Cookie")).Get(FString()), Cookie);
	}

	{
		// The first upload left the pak on the server, so this one meets the question. It depends
		// on the block above having run.
		FScopedMessageDialogScript Declined({EAppReturnType::No});
		const TSharedRef<FUploadRecord> Second = UploadToEnd(TEXT("61"), World.Server->GetBaseUrl());
		TestFalse(TEXT("declined"), Second->Done.bOk);
		TestEqual(TEXT("declined message"), Second->Done.Message,
			FString(TEXT("Chunk 61: 已取消上传，未覆盖服务器版本")));
		TestEqual(TEXT("declined last progress"), Second->Progress.Last().Fraction, 0.0f);
		const TArray<FShownMessageDialog> Shown = FMessageDialogScript::GetShown();
		if (TestEqual(TEXT("one question"), Shown.Num(), 1))
		{
			TestEqual(TEXT("question type"), Shown[0].Type, EAppMsgType::YesNo);
			TestEqual(TEXT("question"), Shown[0].Message.ToString(),
				FString(TEXT("服务器已存在 pakchunk61-Windows.pak (Chunk 61)。\n\n是否覆盖旧版本？")));
		}
		// The one request counted here is the first upload. The declined one must have stopped
		// after its check.
		TestEqual(TEXT("nothing uploaded when declined"), World.Server->GetRequests(UploadPath).Num(), 1);
	}
	{
		FScopedMessageDialogScript Accepted({EAppReturnType::Yes});
		const TSharedRef<FUploadRecord> Third = UploadToEnd(TEXT("61"), World.Server->GetBaseUrl());
		TestTrue(TEXT("overwritten"), Third->Done.bOk);
		TestEqual(TEXT("uploaded again"), World.Server->GetRequests(UploadPath).Num(), 2);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPakUploadFailuresTest, "Vandel.PakUpload.Failures", UploadTestFlags)

bool FVandelPakUploadFailuresTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server || !TestTrue(TEXT("logged in"), World.LogInAsDeveloper()->bOk))
	{
		return false;
	}
	const FString PakPath = WritePak(TEXT("61"), TEXT("pak"));
	// The reply is 1100 characters long, 100 lines of 11. The message should keep the first 300,
	// which is 27 whole lines and "err", with the line breaks turned into spaces.
	FString LongReply;
	for (int32 Index = 0; Index < 100; ++Index)
	{
		LongReply += TEXT("error line\n");
	}
	struct FCase
	{
		const TCHAR* Name;
		const TCHAR* Path;
		FVandelServerFault Fault;
		bool bOk;
		FString Message;
	};
	// A check answered with 401 or 500 ends the job, and its message has no chunk prefix. A check
	// answered with 200 but without a usable "exists" counts as no pak, and the upload goes on.
	// For the upload itself, status 200 is not enough: "success" decides, and the server's message
	// is shown if there is one, else the status and the reply.
	const FCase Cases[] = {
		{TEXT("check 401"), CheckPath, FVandelServerFault::Reply(401), false,
			TEXT("认证失败，Cookie 已失效，请重新登录")},
		{TEXT("check 500"), CheckPath, FVandelServerFault::Reply(500), false,
			TEXT("无法检查服务器版本，请检查网络/服务器")},
		{TEXT("check reply not JSON"), CheckPath, FVandelServerFault::Reply(200, TEXT("<html>"), TEXT("text/html")),
			true, TEXT("Chunk 61: 上传成功")},
		{TEXT("check reply without exists"), CheckPath, FVandelServerFault::Reply(200, TEXT("{}")), true,
			TEXT("Chunk 61: 上传成功")},
		{TEXT("upload 401"), UploadPath, FVandelServerFault::Reply(401), false,
			TEXT("Chunk 61: 认证失败，Cookie 已失效，请重新登录")},
		{TEXT("upload 500 with a long reply"), UploadPath,
			FVandelServerFault::Reply(500, LongReply, TEXT("text/plain")), false,
			TEXT("Chunk 61: 上传失败 (HTTP 500) ") + LongReply.Left(300).Replace(TEXT("\n"), TEXT(" "))},
		{TEXT("upload refused with a message"), UploadPath,
			FVandelServerFault::Reply(200, TEXT("{\"success\": false, \"message\": \"磁盘已满\"}")), false,
			TEXT("Chunk 61: 磁盘已满")},
		{TEXT("upload refused without a message"), UploadPath,
			FVandelServerFault::Reply(200, TEXT("{\"success\": false}")), false,
			TEXT("Chunk 61: 上传失败 (HTTP 200) {\"success\": false}")},
		{TEXT("upload accepted without a message"), UploadPath,
			FVandelServerFault::Reply(200, TEXT("{\"success\": true}")), true, TEXT("Chunk 61: ")},
	};
	// The uploads that succeed store the pak: the server says it has none, so that no question comes.
	const FVandelServerFault NoPakOnServer = FVandelServerFault::Reply(200, TEXT("{\"exists\": false}"));
	World.Server->SetFault(CheckPath, NoPakOnServer);
	for (const FCase& Case : Cases)
	{
		FScopedMessageDialogScript NoQuestion;
		World.Server->SetFault(Case.Path, Case.Fault);
		const TSharedRef<FUploadRecord> Record = UploadToEnd(TEXT("61"), World.Server->GetBaseUrl());
		// Undoes the case's fault so that it cannot leak into the next one. The check goes back to
		// "no pak" and the upload route to its normal behaviour. Comparing the pointers works
		// because the table holds CheckPath itself.
		World.Server->SetFault(Case.Path, Case.Path == CheckPath ? NoPakOnServer : FVandelServerFault());
		const FString What = FString(Case.Name) + TEXT(": ");
		TestEqual(What + TEXT("outcome"), Record->Done.bOk, Case.bOk);
		TestEqual(What + TEXT("message"), Record->Done.Message, Case.Message);
		// The value -1 stands for no report at all, so it cannot pass for the 0 of a failure or
		// the 1 of a success.
		TestEqual(What + TEXT("last progress"), Record->Progress.Num() > 0 ? Record->Progress.Last().Fraction : -1.0f,
			Case.bOk ? 1.0f : 0.0f);
		// A job that stayed marked as running would make the next case fail with the refusal
		// tested below.
		TestFalse(What + TEXT("the job has ended"), FVandelUploader::IsUploading());
	}

	// Nothing is pumped between the two starts, so the first upload is still running when the
	// second is asked for.
	const TSharedRef<FUploadRecord> Running = StartUpload(TEXT("61"), World.Server->GetBaseUrl());
	const TSharedRef<FUploadRecord> Busy = StartUpload(TEXT("61"), World.Server->GetBaseUrl());
	TestEqual(TEXT("a second upload is refused at once"), Busy->Done.Message, FString(TEXT("已有上传任务在进行中")));
	// The count is already 1 without pumping, so the refusal is reported before UploadChunk
	// returns.
	TestTrue(TEXT("a refusal reports no progress"), Busy->Progress.Num() == 0 && Busy->Done.Calls == 1);
	PumpUntil([&Running]() { return Running->Done.Calls > 0; });
	TestTrue(TEXT("the running upload went on"), Running->Done.bOk);

	// The id goes into a form body and a file path. The first value would add a field of its own
	// to the form, and the second would climb out of its directory. Both must be refused before
	// any waiting.
	for (const TCHAR* Unsafe : {TEXT("61&exists=1"), TEXT("../61")})
	{
		const TSharedRef<FUploadRecord> Refused = StartUpload(Unsafe, World.Server->GetBaseUrl());
		TestEqual(FString::Printf(TEXT("unsafe chunk id %s"), Unsafe), Refused->Done.Message,
			FString::Printf(TEXT("Chunk ID 不合法: %s"), Unsafe));
	}
	IFileManager::Get().Delete(*PakPath);
	const TSharedRef<FUploadRecord> NoPak = StartUpload(TEXT("61"), World.Server->GetBaseUrl());
	TestEqual(TEXT("no pak"), NoPak->Done.Message, FString::Printf(TEXT("pak 文件不存在: %s（请先打包）"), *PakPath));
	TestEqual(TEXT("no pak: no progress"), NoPak->Progress.Num(), 0);

	// The pak is put back so that the closed server is the only cause of failure left. Otherwise
	// the missing-pak message would come first. Closing comes last because everything above needs
	// the server.
	WritePak(TEXT("61"), TEXT("pak"));
	World.Server->Close();
	const TSharedRef<FUploadRecord> Offline = UploadToEnd(TEXT("61"), World.Server->GetBaseUrl());
	TestEqual(TEXT("no connection"), Offline->Done.Message, FString(TEXT("无法检查服务器版本，请检查网络/服务器")));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPakUploadUnreadablePakTest, "Vandel.PakUpload.PakGoneOrUnreadableWhenSent",
	UploadTestFlags)

bool FVandelPakUploadUnreadablePakTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server || !TestTrue(TEXT("logged in"), World.LogInAsDeveloper()->bOk))
	{
		return false;
	}
	// The pak is opened only when the upload is sent: here, after the check's slow reply.
	FVandelServerFault SlowCheck = FVandelServerFault::Reply(200, TEXT("{\"exists\": false}"));
	// The delay leaves time to spoil the pak after StartUpload has found it and before the upload
	// opens it.
	SlowCheck.DelayMilliseconds = 300;
	World.Server->SetFault(CheckPath, SlowCheck);
	struct FCase
	{
		const TCHAR* Name;
		// Runs between the start of the upload and the first pumping, with the full path of the
		// pak.
		TFunction<void(const FString&)> Spoil;
	};
	const FCase Cases[] = {
		{TEXT("deleted meanwhile"), [](const FString& Path) { IFileManager::Get().Delete(*Path); }},
		{TEXT("unreadable"), [](const FString& Path) { FFileFaultInjection::MarkUnreadable(Path); }},
	};
	// Each case logs the error line with the pak's path once.
	AddExpectedError(FString(TEXT("[Vandel] 读取文件失败: ")) + GetPakPath(TEXT("61")),
		EAutomationExpectedErrorFlags::Contains, UE_ARRAY_COUNT(Cases));
	for (const FCase& Case : Cases)
	{
		const FString PakPath = WritePak(TEXT("61"), TEXT("pak"));
		const TSharedRef<FUploadRecord> Record = StartUpload(TEXT("61"), World.Server->GetBaseUrl());
		Case.Spoil(PakPath);
		PumpUntil([&Record]() { return Record->Done.Calls > 0; });
		// Lifts the unreadable mark, since the same path is used again. It comes after the wait,
		// or the upload could still read the file.
		FFileFaultInjection::Clear(PakPath);
		const FString What = FString(Case.Name) + TEXT(": ");
		TestEqual(What + TEXT("message"), Record->Done.Message, FString(TEXT("Chunk 61: 读取 pak 文件失败")));
		TestEqual(What + TEXT("last progress"), Record->Progress.Num() > 0 ? Record->Progress.Last().Fraction : -1.0f,
			0.0f);
	}
	TestEqual(TEXT("nothing was uploaded"), World.Server->GetRequests(UploadPath).Num(), 0);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelMultipartStreamTest, "Vandel.PakUpload.StreamedBody", UploadTestFlags)

bool FVandelMultipartStreamTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	const FString Path = FPaths::Combine(Project.GetScratchDir(), TEXT("pakchunk7-Windows.pak"));
	FString Content;
	// Makes a file of 10000 bytes, long enough that the block sizes below split it many times.
	for (int32 Index = 0; Index < 1000; ++Index)
	{
		Content += TEXT("0123456789");
	}
	FFileHelper::SaveStringToFile(Content, *Path, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);
	const FString Head = TEXT("--B\r\nContent-Disposition: form-data; name=\"chunk_id\"\r\n\r\n7\r\n") TEXT(
		"--B\r\nContent-Disposition: form-data; name=\"pak_file\"; filename=\"pakchunk7-Windows.pak\"\r\nContent-Type: application/octet-stream\r\n\r\n");
	const FString Expected = Head + Content + TEXT("\r\n--B--\r\n");
	// Reads Count bytes in pieces of at most Block, with the last piece cut to what is left: 8
	// bytes in blocks of 3 are read as 3, 3 and 2. The buffer starts zeroed, so a failed read
	// leaves defined contents.
	const auto ReadText = [](FArchive& Stream, int64 Count, int64 Block)
	{
		TArray<uint8> Bytes;
		Bytes.SetNumZeroed(Count);
		for (int64 Done = 0; Done < Count; Done += Block)
		{
			Stream.Serialize(Bytes.GetData() + Done, FMath::Min(Block, Count - Done));
		}
		return FString(FUTF8ToTCHAR(reinterpret_cast<const char*>(Bytes.GetData()), Bytes.Num()));
	};

	const TSharedPtr<FVandelMultipartStream, ESPMode::ThreadSafe> Stream =
		FVandelMultipartStream::Open({{TEXT("chunk_id"), TEXT("7")}}, TEXT("pak_file"), Path, TEXT("B"));
	if (!TestTrue(TEXT("opened"), Stream.IsValid()))
	{
		return false;
	}
	// All the text is ASCII, so its length in characters equals its size in bytes. The seek
	// positions below rely on that as well.
	TestEqual(TEXT("size"), Stream->TotalSize(), static_cast<int64>(Expected.Len()));
	TestEqual(TEXT("read in odd blocks"), ReadText(*Stream, Stream->TotalSize(), 333), Expected);
	TestTrue(TEXT("at the end"), Stream->AtEnd() && !Stream->IsError());
	// Ten bytes from here are the last five of the head and the first five of the file, so a
	// single read has to join the two.
	Stream->Seek(Head.Len() - 5);
	TestEqual(TEXT("from the head into the file"), ReadText(*Stream, 10, 10), Expected.Mid(Head.Len() - 5, 10));
	// Four bytes of the file are left, followed by the first four of the closing text. With blocks
	// of 3, the second read takes one byte from the file and two from the closing text.
	Stream->Seek(Head.Len() + Content.Len() - 4);
	TestEqual(TEXT("from the file into the end"), ReadText(*Stream, 8, 3),
		Expected.Mid(Head.Len() + Content.Len() - 4, 8));
	// Going back to the start must give the same bytes again, so that the body can be sent a
	// second time.
	Stream->Seek(0);
	TestEqual(TEXT("from the start again"), ReadText(*Stream, Stream->TotalSize(), 4096), Expected);
	// The full read just before left the stream at its end, so one more byte lies beyond it.
	ReadText(*Stream, 1, 1);
	TestTrue(TEXT("reading past the end is an error"), Stream->IsError());

	// The stream is opened while the file has 10000 bytes, and the file is then overwritten with a
	// few. Reading the full size must set the error instead of passing off a short body as
	// complete.
	const TSharedPtr<FVandelMultipartStream, ESPMode::ThreadSafe> Shrinking =
		FVandelMultipartStream::Open({}, TEXT("pak_file"), Path, TEXT("B"));
	FFileHelper::SaveStringToFile(TEXT("short"), *Path);
	ReadText(*Shrinking, Shrinking->TotalSize(), 4096);
	TestTrue(TEXT("a file that shrank after opening is an error"), Shrinking->IsError());
	TestFalse(TEXT("a missing file is not opened"),
		FVandelMultipartStream::Open({}, TEXT("pak_file"), Path + TEXT(".missing"), TEXT("B")).IsValid());
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPakUploadNoCookieTest, "Vandel.PakUpload.NoCookie", UploadTestFlags)

bool FVandelPakUploadNoCookieTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this, EVandelCurl::Missing);
	if (!World.Server)
	{
		return false;
	}
	// With the pak in place, the refusal can only come from the cookie and not from a missing
	// file.
	WritePak(TEXT("61"), TEXT("pak"));
	const TSharedRef<FUploadRecord> Record = StartUpload(TEXT("61"), World.Server->GetBaseUrl());
	TestEqual(TEXT("message"), Record->Done.Message, FString(TEXT("Cookie 未就绪，请重新登录")));
	TestTrue(TEXT("progress 0 with the same text, then the callback"),
		Record->Progress.Num() == 1 && Record->Progress[0].Fraction == 0.0f
			&& Record->Progress[0].Text == Record->Done.Message);
	TestEqual(TEXT("nothing was sent"), World.Server->GetRequests(CheckPath).Num(), 0);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelTransferCancelTest, "Vandel.Transfer.LateReplyAfterCancel", UploadTestFlags)

bool FVandelTransferCancelTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server || !TestTrue(TEXT("logged in"), World.LogInAsDeveloper()->bOk))
	{
		return false;
	}
	WritePak(TEXT("61"), TEXT("pak"));
	FScopedMessageDialogScript NoQuestion;
	FVandelServerFault Exists = FVandelServerFault::Reply(200, TEXT("{\"exists\": true}"));
	// The delay keeps the reply away until after the cancel, which follows the start directly.
	Exists.DelayMilliseconds = 200;
	World.Server->SetFault(CheckPath, Exists);

	const TSharedRef<FUploadRecord> Cancelled = StartUpload(TEXT("61"), World.Server->GetBaseUrl());
	TestTrue(TEXT("running"), FVandelUploader::IsUploading());
	FVandelUploader::CancelAllTransfers();
	TestFalse(TEXT("cancelled at once"), FVandelUploader::IsUploading());
	// Makes sure the request reached the server. Without it, the checks below could pass simply
	// because no reply was ever due.
	World.Server->WaitForRequests(CheckPath, 1);
	// The server holds its reply for 0.2 s; once it has come, it must have done nothing.
	TestTrue(TEXT("the late reply came"), PumpUntilSettled());
	TestEqual(TEXT("no callback after a cancel"), Cancelled->Done.Calls, 0);
	// The one report is the one made at the start, before the cancel.
	TestEqual(TEXT("only the first progress report"), Cancelled->Progress.Num(), 1);
	TestEqual(TEXT("no question"), FMessageDialogScript::GetShown().Num(), 0);
	TestEqual(TEXT("no upload"), World.Server->GetRequests(UploadPath).Num(), 0);

	// A done callback may start the next upload at once.
	World.Server->SetFault(CheckPath, FVandelServerFault());
	// One answer is enough. Nothing has been uploaded so far, so the first upload asks nothing,
	// and the pak it stores makes the second one ask.
	FMessageDialogScript::AddAnswer(EAppReturnType::Yes);
	const TSharedRef<FVandelDoneRecord> Chained = MakeShared<FVandelDoneRecord>();
	const FString ServerUrl = World.Server->GetBaseUrl();
	// The second upload starts inside the first one's callback, so the first must no longer count
	// as running by then. ServerUrl and Chained are captured by value because the lambda runs
	// later.
	FVandelUploader::UploadChunk(TEXT("61"), ServerUrl, FString(),
		FOnVandelTransferDone::CreateLambda(
			[ServerUrl, Chained](bool, const FString&, const FString&)
	{
		FVandelUploader::UploadChunk(TEXT("61"), ServerUrl, FString(), RecordDoneInto(Chained),
			FOnVandelTransferProgress());
	}),
		FOnVandelTransferProgress());
	PumpUntil([&Chained]() { return Chained->Calls > 0; });
	// A refused second upload would also call back once, so bOk is what shows that it really ran.
	TestTrue(TEXT("the upload started from a done callback ran"), Chained->Calls == 1 && Chained->bOk);
	return true;
}

#endif
