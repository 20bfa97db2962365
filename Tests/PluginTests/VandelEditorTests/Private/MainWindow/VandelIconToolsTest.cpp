/*
 * Runs the icon listing and icon upload of FVandelIconTools and compares the results with fixed
 * expectations. The upload tests log a developer in on a test server, write files to the icon
 * folder, start an upload and then read back both the reported message and the requests the server
 * recorded. RunUpload turns the callback-driven upload into a waiting call by pumping engine
 * frames, so its callers can check results in plain order. The login has to come first, because
 * the session and the cookie header are taken from FVandelLogin. The last test goes through the
 * real windows instead, to see which address is given the session cookie.
 */
#include "MainWindow/VandelIconTools.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "HAL/FileFaultInjection.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/FileManager.h"
#include "MainWindow/SVandelWindow.h"
#include "Misc/AutomationTest.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Testing/HttpRequestsInFlight.h"
#include "VandelLogin.h"
#include "VandelMainWindowTestFixture.h"
#include "VandelTestEnvironment.h"
#include "VandelTestWorld.h"
#include "Widgets/SWindow.h"

namespace
{
	constexpr EAutomationTestFlags IconTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	const FString UploadPath(TEXT("/admin/developer/upload-icon"));

	// The path starts from the engine directory and goes one level up, so it does not depend on
	// the project a test works in.
	FString GetGoldenFile(const FString& Name)
	{
		return FPaths::ConvertRelativePathToFull(
			FPaths::Combine(FPaths::EngineDir(), TEXT("../Tests/PluginTests/VandelEditorTests/Golden"), Name));
	}

	// Can be called before the icon folder exists, since the file writer makes missing parent
	// directories. The result of the write is not reported; a failed one shows up later as a
	// missing icon.
	void WriteIcon(const FString& Name, const FString& Text = TEXT("icon"))
	{
		FFileHelper::SaveStringToFile(Text, *FPaths::Combine(FVandelIconTools::GetIconFolder(), Name));
	}

	/** What one upload run reported, and a probe that lives exactly as long as the run keeps its completion. */
	struct FUploadRecord
	{
		int32 Calls = 0;
		bool bAnyOk = false;
		FString Message;
		// Weak, so the record does not keep the counter alive itself. It turns invalid when the
		// last copy of the completion callback is destroyed.
		TWeakPtr<int32> CompletionProbe;
	};

	/** UploadIcons with the logged-in session (its address replaced when given), waited for. */
	FUploadRecord RunUpload(const FString& ChunkId, const TOptional<FString>& ServerUrl = TOptional<FString>())
	{
		// A copy: replacing the address below leaves the login in memory as it is, and the cookie
		// header is still made from that stored login.
		FVandelSession Session = FVandelLogin::GetSession();
		if (ServerUrl.IsSet())
		{
			Session.ServerUrl = ServerUrl.GetValue();
		}
		// Shared with the callback, so a report that arrives after this function has returned
		// still writes to live memory.
		const TSharedRef<FUploadRecord> Record = MakeShared<FUploadRecord>();
		// Captured only for its lifetime; the number is never read. The local reference ends with
		// this function, and from then on just the callback's copies keep it alive.
		const TSharedRef<int32> Probe = MakeShared<int32>(0);
		Record->CompletionProbe = Probe;
		FVandelIconTools::UploadIcons(ChunkId, Session, FVandelLogin::GetCookieHeader(),
			[Record, Probe](bool bAnyOk, const FString& Message)
		{
			// Counted instead of flagged, so a run that reports twice can be told from one that
			// reports once.
			++Record->Calls;
			Record->bAnyOk = bAnyOk;
			Record->Message = Message;
		});
		// The result of the wait is dropped. If no report came, Calls stays 0 and the callers that
		// compare it with 1 fail.
		PumpUntil([&Record]() { return Record->Calls > 0; });
		// A second report would come with the replies still to be handled.
		PumpUntilSettled();
		return *Record;
	}

	// Cuts the text between filename=" and the next quote out of the multipart body. The key is 10
	// characters long, so with the key at 50 and the closing quote at 65 the name is the 5
	// characters from 60, as in b.jpg. A missing key or closing quote gives an empty string.
	// Escapes are left as they were sent.
	FString GetUploadedName(const FVandelServerRequest& Request)
	{
		const FString Body = Request.GetBodyText();
		const FString Key = TEXT("filename=\"");
		const int32 Start = Body.Find(Key, ESearchCase::CaseSensitive);
		const int32 End = Start == INDEX_NONE
			? INDEX_NONE
			: Body.Find(TEXT("\""), ESearchCase::CaseSensitive, ESearchDir::FromStart, Start + Key.Len());
		return End == INDEX_NONE ? FString() : Body.Mid(Start + Key.Len(), End - Start - Key.Len());
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelIconChunkTest, "VandelEditor.Icons.IconChunksAreCharacterChunksAndTheProps",
	IconTestFlags)

bool FVandelIconChunkTest::RunTest(const FString& Parameters)
{
	// The cases pin two rules, both applied after surrounding spaces and tabs are dropped: an id
	// that begins with 4 counts whatever follows, and 3004 counts only as a whole. So "4abc"
	// passes, while "30040" and "14" do not.
	const TPair<const TCHAR*, bool> Cases[] = {
		{TEXT("4"), true},
		{TEXT("401"), true},
		{TEXT("4abc"), true},
		{TEXT(" 4001 "), true},
		{TEXT("\t4001\t"), true},
		{TEXT("3004"), true},
		{TEXT(" 3004 "), true},
		{TEXT("30040"), false},
		{TEXT("1004"), false},
		{TEXT("3005"), false},
		{TEXT("14"), false},
		{TEXT(""), false},
		{TEXT("   "), false},
	};
	for (const TPair<const TCHAR*, bool>& Case : Cases)
	{
		// The id is quoted in the title so that the empty case and the blank one can be told apart
		// in a report.
		TestEqual(FString::Printf(TEXT("\"%s\""), Case.Key), FVandelIconTools::IsIconChunk(Case.Key), Case.Value);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelIconListTest,
	"VandelEditor.Icons.ListHoldsTheImagesOfTheMoviesFolderSortedWithoutCase", IconTestFlags)

bool FVandelIconListTest::RunTest(const FString& Parameters)
{
	const FVandelTestProject Project;
	const FString Folder = FVandelIconTools::GetIconFolder();
	TestEqual(TEXT("the folder"), FPaths::ConvertRelativePathToFull(Folder),
		FPaths::ConvertRelativePathToFull(FPaths::Combine(FPaths::ProjectContentDir(), TEXT("Movies"))));

	// Has to run before any file is written below, because the first write creates the folder.
	TestEqual(TEXT("a missing folder lists nothing"), FVandelIconTools::ListIconFiles().Num(), 0);
	TestFalse(TEXT("listing does not create the folder"), IFileManager::Get().DirectoryExists(*Folder));

	// The mixed-case extensions show that matching ignores case. g.png.txt must be left out
	// because only its last extension counts, and h because it has none.
	for (const TCHAR* Name : {TEXT("d.webp"), TEXT("c.mp4"), TEXT("b.jpg"), TEXT("a.PNG"), TEXT("E.Jpeg"),
			 TEXT("f.bmp"), TEXT("g.png.txt"), TEXT("h")})
	{
		FFileHelper::SaveStringToFile(TEXT("x"), *FPaths::Combine(Folder, Name));
	}
	// A folder with an image's name that holds an image: it must be neither listed nor searched,
	// so e.png and inner.png are both absent from the expected list.
	IFileManager::Get().MakeDirectory(*FPaths::Combine(Folder, TEXT("e.png")), true);
	FFileHelper::SaveStringToFile(TEXT("x"), *FPaths::Combine(Folder, TEXT("e.png"), TEXT("inner.png")));

	// A case-sensitive sort would put E.Jpeg first; without case it falls between d.webp and
	// f.bmp.
	TestEqual(TEXT("the icons"), FString::Join(FVandelIconTools::ListIconFiles(), TEXT(",")),
		FString(TEXT("a.PNG,b.jpg,d.webp,E.Jpeg,f.bmp")));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelIconUploadBytesTest, "VandelEditor.Icons.UploadSendsTheGoldenMultipartBytes",
	IconTestFlags)

bool FVandelIconUploadBytesTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server || !TestTrue(TEXT("logged in"), World.LogInAsDeveloper()->bOk))
	{
		return false;
	}
	TArray<uint8> Icon;
	TArray<uint8> Golden;
	// The two golden files belong together: the request holds the bytes of this icon, so replacing
	// one means replacing the other.
	if (!TestTrue(TEXT("golden icon"), FFileHelper::LoadFileToArray(Icon, *GetGoldenFile(TEXT("IconUploadIcon.png"))))
		|| !TestTrue(TEXT("golden request"),
			FFileHelper::LoadFileToArray(Golden, *GetGoldenFile(TEXT("IconUploadRequest.bin")))))
	{
		return false;
	}
	// The space and the non-ASCII characters make the golden bytes also fix how a file name is
	// encoded in the part header. Another name here would no longer match them.
	FFileHelper::SaveArrayToFile(Icon, *FPaths::Combine(FVandelIconTools::GetIconFolder(), TEXT("头像 a.png")));

	// Every trailing "/" of the address goes.
	const FUploadRecord Record = RunUpload(TEXT("4001"), World.Server->GetBaseUrl() + TEXT("///"));
	TestEqual(TEXT("one report"), Record.Calls, 1);
	TestTrue(TEXT("accepted"), Record.bAnyOk);
	TestEqual(TEXT("message"), Record.Message, FString(TEXT("图标上传完成: 1/1 张")));
	const TArray<FVandelServerRequest> Requests = World.Server->GetRequests(UploadPath);
	if (!TestEqual(TEXT("one request"), Requests.Num(), 1))
	{
		return false;
	}
	const FVandelServerRequest& Request = Requests[0];
	TestEqual(TEXT("target"), Request.Target, UploadPath);
	TestEqual(TEXT("verb"), Request.Method, FString(TEXT("POST")));
	// Compared as raw bytes, so line ends, part headers and the closing boundary all count.
	TestTrue(TEXT("the body is the golden one"), Request.Body == Golden);
	// The boundary announced here has to be the one that separates the parts in the golden body,
	// so the two can only change together.
	TestEqual(TEXT("content type"), Request.FindHeader(TEXT("Content-Type")).Get(FString()),
		FString(TEXT("multipart/form-data; boundary=----VandelIconBoundary7dk39")));
	TestEqual(TEXT("cookie"), Request.FindHeader(TEXT("Cookie")).Get(FString()), FVandelLogin::GetCookieHeader());
	TestEqual(TEXT("requested with"), Request.FindHeader(TEXT("X-Requested-With")).Get(FString()),
		FString(TEXT("XMLHttpRequest")));
	const TArray<FVandelServerFile> Stored = World.Server->ListFiles(TEXT("icon"), TEXT("4001"));
	TestTrue(TEXT("the server keeps the icon"),
		Stored.Num() == 1 && Stored[0].Path == TEXT("头像 a.png") && Stored[0].Bytes == Icon);
	// RunUpload has returned by now, so a probe still alive would mean that something goes on
	// holding the completion callback.
	TestFalse(TEXT("the run is released once it has reported"), Record.CompletionProbe.IsValid());
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelIconUploadOrderTest, "VandelEditor.Icons.UploadSendsOneFileAfterAnother",
	IconTestFlags)

bool FVandelIconUploadOrderTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server || !TestTrue(TEXT("logged in"), World.LogInAsDeveloper()->bOk))
	{
		return false;
	}
	// Written in the reverse of the expected order and with one file that is no image, so sending
	// in order of creation, or sending everything, would show.
	for (const TCHAR* Name : {TEXT("d.webp"), TEXT("c.mp4"), TEXT("b.jpg"), TEXT("a.PNG")})
	{
		WriteIcon(Name, Name);
	}
	// A name that would break out of its quotes in the part header.
	WriteIcon(TEXT("e\"q.png"));
	// Only the first answer is held back, for 400 ms. That gives the polling below time to notice
	// a second request sent before the first was answered.
	FVandelServerFault Slow;
	Slow.DelayMilliseconds = 400;
	Slow.Times = 1;
	World.Server->SetFault(UploadPath, Slow);

	// RunUpload is not used here, because the requests in flight have to be sampled while the
	// upload is still running.
	const TSharedRef<int32> Calls = MakeShared<int32>(0);
	FVandelIconTools::UploadIcons(TEXT("4001"), FVandelLogin::GetSession(), FVandelLogin::GetCookieHeader(),
		[Calls](bool, const FString&) { ++*Calls; });
	// A request is sent and answered in different frames, so two sent at once show between frames.
	int32 MostInFlight = 0;
	PumpUntil([&Calls, &MostInFlight]()
	{
		MostInFlight = FMath::Max(MostInFlight, FHttpRequestsInFlight::GetNum(UploadPath));
		return *Calls > 0;
	});
	// The highest count over all polls: 0 would mean that no request was ever seen and 2 that two
	// overlapped, so exactly 1 rules out both.
	TestEqual(TEXT("each file waits for the answer to the one before"), MostInFlight, 1);

	const TArray<FVandelServerRequest> Requests = World.Server->GetRequests(UploadPath);
	// The quote in the last name arrives as %22, so it cannot end the quoted name early. c.mp4 is
	// not sent.
	TestEqual(TEXT("the files in order"),
		FString::JoinBy(Requests, TEXT(","),
			[](const FVandelServerRequest& Request) { return GetUploadedName(Request); }),
		FString(TEXT("a.PNG,b.jpg,d.webp,e%22q.png")));
	TestEqual(TEXT("the server keeps four icons"), World.Server->ListFiles(TEXT("icon"), TEXT("4001")).Num(), 4);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelIconUploadFailureTest, "VandelEditor.Icons.UploadNamesItsFirstFailure",
	IconTestFlags)

bool FVandelIconUploadFailureTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* Name;
		/** What the server answers instead of accepting, and to how many requests (all when negative). */
		int32 Status;
		int32 Times;
		// Marks a.png as unreadable before the upload, so its failure is reported with a reason in
		// words and without an HTTP status.
		bool bFirstUnreadable;
		bool bAnyOk;
		const TCHAR* Message;
	};
	// a.png goes first. In the first case it takes the single 500 and b.png is accepted, which
	// gives 1/2. In the last one a.png cannot be read and b.png gets the 404, yet the message
	// names a.png alone.
	const FCase Cases[] = {
		{TEXT("500 then 200"), 500, 1, false, true, TEXT("图标上传完成: 1/2 张\n失败: a.png (HTTP 500)")},
		{TEXT("all refused"), 401, -1, false, false, TEXT("图标上传完成: 0/2 张\n失败: a.png (HTTP 401)")},
		{TEXT("unreadable, then refused"), 404, -1, true, false, TEXT("图标上传完成: 0/2 张\n失败: a.png(读不到文件)")},
	};
	for (const FCase& Case : Cases)
	{
		FVandelServerWorld World(*this);
		if (!World.Server || !TestTrue(TEXT("logged in"), World.LogInAsDeveloper()->bOk))
		{
			return false;
		}
		WriteIcon(TEXT("a.png"));
		WriteIcon(TEXT("b.png"));
		if (Case.bFirstUnreadable)
		{
			FFileFaultInjection::MarkUnreadable(FPaths::Combine(FVandelIconTools::GetIconFolder(), TEXT("a.png")));
		}
		FVandelServerFault Fault = FVandelServerFault::Reply(Case.Status);
		Fault.Times = Case.Times;
		World.Server->SetFault(UploadPath, Fault);
		const FUploadRecord Record = RunUpload(TEXT("4001"));
		// The mark is set through a static call and is not tied to World, so it is taken back by
		// hand before the next case writes its own a.png.
		FFileFaultInjection::ClearAll();
		const FString What = Case.Name;
		TestEqual(What + TEXT(": one report"), Record.Calls, 1);
		TestEqual(What + TEXT(": any accepted"), Record.bAnyOk, Case.bAnyOk);
		TestEqual(What + TEXT(": message"), Record.Message, FString(Case.Message));
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelIconUploadRefusedTest, "VandelEditor.Icons.UploadWithNothingToSend",
	IconTestFlags)

bool FVandelIconUploadRefusedTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server || !TestTrue(TEXT("logged in"), World.LogInAsDeveloper()->bOk))
	{
		return false;
	}
	const FUploadRecord NoFolder = RunUpload(TEXT("4001"));
	TestEqual(TEXT("no folder"), NoFolder.Message,
		FVandelIconTools::GetIconFolder() + TEXT(" 里没有图标, 请先点\"获取图标\""));
	TestFalse(TEXT("no folder: nothing accepted"), NoFolder.bAnyOk);
	WriteIcon(TEXT("clip.mp4"));
	TestEqual(TEXT("no image"), RunUpload(TEXT("4001")).Message,
		FVandelIconTools::GetIconFolder() + TEXT(" 里没有图标, 请先点\"获取图标\""));

	// An image must exist before the bad id is tried, so that the empty folder cannot be the
	// reason for the refusal.
	WriteIcon(TEXT("a.png"));
	// The line break and the dashes could pass for multipart structure if they reached the body.
	// The id is refused as a whole, and the message repeats it unchanged.
	const FUploadRecord BadId = RunUpload(TEXT("4001\r\n--x"));
	TestEqual(TEXT("an unsafe chunk id"), BadId.Message, FString(TEXT("Chunk ID 不合法: 4001\r\n--x")));
	TestEqual(TEXT("one report"), BadId.Calls, 1);
	// Counts over the three runs above: each of them must report without sending a request.
	TestEqual(TEXT("nothing sent"), World.Server->GetRequests(UploadPath).Num(), 0);

	const FString BaseUrl = World.Server->GetBaseUrl();
	World.Server->Close();
	const FUploadRecord Offline = RunUpload(TEXT("4001"), BaseUrl);
	// Without an answer there is no status, which the message shows as 0. The file still counts in
	// the total, hence 0/1.
	TestEqual(TEXT("no connection"), Offline.Message, FString(TEXT("图标上传完成: 0/1 张\n失败: a.png (HTTP 0)")));
	TestFalse(TEXT("no connection: nothing accepted"), Offline.bAnyOk);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelIconUploadCookieTest,
	"VandelEditor.Icons.UploadSendsTheCookieOnlyToTheConfiguredServer", IconTestFlags)

bool FVandelIconUploadCookieTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server || !TestTrue(TEXT("logged in"), World.LogInAsDeveloper()->bOk))
	{
		return false;
	}
	// Taken before the loop, which loads the session anew in each round.
	const FString Cookie = FVandelLogin::GetCookieHeader();
	WriteIcon(TEXT("a.png"));
	// Another name of the test server, as a saved login may name it: what reaches it would have reached any host.
	const FString Here = World.Server->GetBaseUrl();
	const FString Elsewhere = Here.Replace(TEXT("127.0.0.1"), TEXT("localhost"), ESearchCase::CaseSensitive);
	// The screenshot window's list and the icon upload.
	AddExpectedError(
		TEXT("[Vandel] The session cookie is only sent to the configured server, not to \"http://localhost:"),
		EAutomationExpectedErrorFlags::Contains, 2);
	// The order matters: Requests[0] and Requests[1] below are read as the configured address and
	// the other one.
	for (const FString& Address : {Here, Elsewhere})
	{
		const FVandelRememberedChunk Remembered(TEXT("4001"));
		const FVandelMainWindowUnderTest Window;
		Window.GetContent()->SwitchToPanel();
		// The login in memory names that address: a session saved under another server setting, loaded again.
		World.Project.WriteCacheFile(TEXT("session.json"),
			FString::Printf(
				TEXT(
					R"({"server_url": "%s", "token": "t", "username": "dev", "character_id": "developer", "chunk_ids": ["4001"]})"),
				*Address));
		FVandelLogin::LoadSession();
		TestTrue(Address + TEXT(": screenshot clicked"), Window.Click(TEXT("截图")));
		const TSharedPtr<SWindow> Shot = FSlateTestDriver::FindWindow(TEXT("截图上传 - Chunk 4001"));
		if (!TestTrue(Address + TEXT(": the screenshot window opened"), Shot.IsValid()))
		{
			return false;
		}
		TestTrue(Address + TEXT(": 上传图标 clicked"),
			FSlateTestDriver::ClickButton(Shot.ToSharedRef(), TEXT("上传图标")));
		TestTrue(Address + TEXT(": the upload ends"),
			PumpUntil([&Window]() { return Window.ReadPanelStatus().StartsWith(TEXT("图标上传完成")); }));
		// Both rounds open a window with the same title, so this one has to go before the next
		// search by title.
		FSlateApplication::Get().DestroyWindowImmediately(Shot.ToSharedRef());
	}
	const TArray<FVandelServerRequest> Requests = World.Server->GetRequests(UploadPath);
	if (TestEqual(TEXT("one upload to each address"), Requests.Num(), 2))
	{
		// The default text tells a header that was not sent from one that was sent empty.
		TestEqual(TEXT("the configured server gets the cookie"),
			Requests[0].FindHeader(TEXT("Cookie")).Get(TEXT("(not sent)")), Cookie);
		TestEqual(TEXT("another address does not"), Requests[1].FindHeader(TEXT("Cookie")).Get(TEXT("(not sent)")),
			FString(TEXT("(not sent)")));
	}
	return true;
}

#endif
