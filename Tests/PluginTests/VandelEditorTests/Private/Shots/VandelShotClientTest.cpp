/*
 * Checks the screenshot client against a local test server: what its requests look like on the
 * wire, and how an answer becomes a success flag, a text, names or bytes. FShotServer logs in and
 * wraps the client's calls; a wrapper sends, Settle pumps until the callback has come and the
 * traffic is over, and the test gets an FShotReply back. Tests then compare that reply, the
 * requests the server recorded, or both. SetFault puts prepared answers in place for the status
 * and list cases. Tests stop early when bReady is false, because the wrappers use the server
 * without a null check.
 */
#include "Shots/VandelShotClient.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "Dom/JsonObject.h"
#include "HAL/UnrealMemory.h"
#include "Interfaces/IPluginManager.h"
#include "Misc/AutomationTest.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "VandelLogin.h"
#include "VandelShotTestFixture.h"
#include "VandelTestWorld.h"

namespace
{
	constexpr EAutomationTestFlags ShotClientTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	const TCHAR* const ListPath = TEXT("/admin/developer/list-screenshots");
	const TCHAR* const DeletePath = TEXT("/admin/developer/delete-screenshot");
	const TCHAR* const UploadPath = TEXT("/admin/developer/upload-screenshot");
	const TCHAR* const SceneInfoPath = TEXT("/admin/developer/set-scene-info");

	/** What one request's callback reported, and how often. */
	struct FShotReply
	{
		// Counted rather than flagged, so that a callback run twice shows up as 2.
		int32 Calls = 0;
		bool bOk = false;
		FString Message;
		TArray<FString> Files;
		TArray<uint8> Bytes;
	};

	FOnVandelShotDone RecordDone(const TSharedRef<FShotReply>& Reply)
	{
		// The lambda holds its own reference to the reply, so an answer that arrives after the
		// test stopped waiting still has somewhere to write.
		return [Reply](bool bOk, const FString& Message)
		{
			++Reply->Calls;
			Reply->bOk = bOk;
			Reply->Message = Message;
		};
	}

	FOnVandelShotList RecordList(const TSharedRef<FShotReply>& Reply)
	{
		return [Reply](bool bOk, const TArray<FString>& Files, const FString& Error)
		{
			++Reply->Calls;
			Reply->bOk = bOk;
			Reply->Files = Files;
			// The error goes into the same field as the other calls' message, so tests read
			// failure texts in one place.
			Reply->Message = Error;
		};
	}

	FOnVandelShotImage RecordImage(const TSharedRef<FShotReply>& Reply)
	{
		return [Reply](bool bOk, const TArray<uint8>& Bytes)
		{
			++Reply->Calls;
			Reply->bOk = bOk;
			Reply->Bytes = Bytes;
		};
	}

	/** Waits for the reply, then until everything its request started is over, so that a second call would show. */
	TSharedRef<FShotReply> Settle(const TSharedRef<FShotReply>& Reply)
	{
		// When no callback comes the wait gives up and Calls stays 0, which the checks for exactly
		// one call then report.
		PumpUntil([&Reply]() { return Reply->Calls > 0; });
		PumpUntilSettled();
		return Reply;
	}

	/** A logged-in developer against the test server, with a chunk's screenshots stored there. */
	struct FShotServer
	{
		explicit FShotServer(FAutomationTestBase& Test)
			: World(Test)
			, bReady(World.Server != nullptr
				  && Test.TestTrue(TEXT("the developer logged in"), World.LogInAsDeveloper()->bOk))
		{
		}

		FString Url() const { return World.Server->GetBaseUrl(); }
		FString Cookie() const { return FVandelLogin::GetCookieHeader(); }

		TSharedRef<FShotReply> Delete(const FString& ChunkId, const FString& FileName) const
		{
			const TSharedRef<FShotReply> Reply = MakeShared<FShotReply>();
			FVandelShotClient::DeleteScreenshot(Url(), Cookie(), ChunkId, FileName, RecordDone(Reply));
			return Settle(Reply);
		}

		TSharedRef<FShotReply> Upload(const FString& ChunkId, const FString& FileName, const TArray64<uint8>& Png,
			const FString& Base = FString()) const
		{
			const TSharedRef<FShotReply> Reply = MakeShared<FShotReply>();
			// An empty Base means the test server's own address. A test passes another one to see
			// how the client treats it, while the cookie stays that of the login.
			FVandelShotClient::UploadScreenshot(Base.IsEmpty() ? Url() : Base, Cookie(), ChunkId, FileName, Png,
				RecordDone(Reply));
			return Settle(Reply);
		}

		TSharedRef<FShotReply> SetSceneInfo(const FString& ChunkId, const FString& Name, const FString& Text) const
		{
			const TSharedRef<FShotReply> Reply = MakeShared<FShotReply>();
			FVandelShotClient::SetSceneInfo(Url(), Cookie(), ChunkId, Name, Text, RecordDone(Reply));
			return Settle(Reply);
		}

		TSharedRef<FShotReply> List(const FString& ChunkId, const FString& Base = FString()) const
		{
			const TSharedRef<FShotReply> Reply = MakeShared<FShotReply>();
			FVandelShotClient::ListScreenshots(Base.IsEmpty() ? Url() : Base, Cookie(), ChunkId, RecordList(Reply));
			return Settle(Reply);
		}

		// Has to be declared before bReady: members are initialised in the order of declaration,
		// and bReady logs in through World. If the server did not start, bReady is false and no
		// login is tried.
		FVandelServerWorld World;
		bool bReady;
	};

	TArray64<uint8> GoldenPng()
	{
		// The golden upload file has to hold the same bytes, since the body is compared byte for
		// byte; the two change together.
		const uint8 Bytes[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0xFF, 0x2D, 0x2D};
		return TArray64<uint8>(Bytes, UE_ARRAY_COUNT(Bytes));
	}

	FString GoldenFilePath()
	{
		// The golden file lies outside the plugin and is reached by going two folders up from its
		// base, so moving either the plugin or the tests breaks this path.
		const TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(TEXT("vandel"));
		return FPaths::Combine(Plugin.IsValid() ? Plugin->GetBaseDir() : FString(), TEXT("../../Tests/PluginTests"),
			TEXT("VandelEditorTests/Private/Shots/ShotUpload.multipart"));
	}

	/** The golden body with its placeholder replaced by the boundary of the request. */
	TArray<uint8> ExpectedBody(const TArray<uint8>& Golden, const FString& Boundary)
	{
		const FTCHARToUTF8 Placeholder(TEXT("{BOUNDARY}"));
		const FTCHARToUTF8 Actual(*Boundary);
		TArray<uint8> Body;
		// Works on bytes, not on text, because the picture inside the body need not be valid
		// UTF-8. The loop header has no step: a match moves on by the placeholder's 10 bytes,
		// anything else by one.
		for (int32 Index = 0; Index < Golden.Num();)
		{
			// The length test comes first and keeps the comparison from reading past the end. A
			// match swaps 10 bytes for the boundary, 32 when it is a GUID in digits, so the result
			// outgrows the golden file.
			if (Index + Placeholder.Length() <= Golden.Num()
				&& FMemory::Memcmp(&Golden[Index], Placeholder.Get(), Placeholder.Length()) == 0)
			{
				Body.Append(reinterpret_cast<const uint8*>(Actual.Get()), Actual.Length());
				Index += Placeholder.Length();
				continue;
			}
			Body.Add(Golden[Index++]);
		}
		return Body;
	}

	bool IsUpperHexGuid(const FString& Text)
	{
		// Exactly 32 digits means a GUID without hyphens or braces; a lower-case letter fails
		// below.
		if (Text.Len() != 32)
		{
			return false;
		}
		for (const TCHAR Char : Text)
		{
			if (!((Char >= '0' && Char <= '9') || (Char >= 'A' && Char <= 'F')))
			{
				return false;
			}
		}
		return true;
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelShotClientUploadBodyTest, "VandelEditor.ShotClient.UploadBodyMatchesGoldenFile",
	ShotClientTestFlags)

bool FVandelShotClientUploadBodyTest::RunTest(const FString& Parameters)
{
	TArray<uint8> Golden;
	if (!TestTrue(TEXT("the golden file is there"), FFileHelper::LoadFileToArray(Golden, *GoldenFilePath())))
	{
		return false;
	}
	FShotServer Shots(*this);
	if (!Shots.bReady)
	{
		return false;
	}
	// Characters outside ASCII make the golden body pin how the form writes a file name; the name
	// here and the one in that file must agree.
	const FString FileName(TEXT("40001-头发-前发.png"));
	const TSharedRef<FShotReply> Reply = Shots.Upload(TEXT("40001"), FileName, GoldenPng());
	TestTrue(TEXT("uploaded"), Reply->bOk);
	TestEqual(TEXT("the success text"), Reply->Message, FString(TEXT("上传成功")));
	TestEqual(TEXT("called back once"), Reply->Calls, 1);

	const TArray<FVandelServerRequest> Requests = Shots.World.Server->GetRequests(UploadPath);
	if (!TestEqual(TEXT("one upload"), Requests.Num(), 1))
	{
		return false;
	}
	const FVandelServerRequest& Upload = Requests[0];
	const FString ContentType = Upload.FindHeader(TEXT("Content-Type")).Get(FString());
	FString Boundary;
	// Split leaves Boundary empty when the prefix is missing, and the GUID check after it then
	// fails as well.
	TestTrue(TEXT("a multipart form"),
		ContentType.Split(TEXT("multipart/form-data; boundary="), nullptr, &Boundary, ESearchCase::CaseSensitive));
	TestTrue(FString::Printf(TEXT("the boundary %s is a GUID in 32 upper-case digits"), *Boundary),
		IsUpperHexGuid(Boundary));
	// The boundary differs between uploads, so the one from the header is put into the golden body
	// first. A body that used another boundary than its header names would fail here.
	TestEqual(TEXT("the body, byte for byte"), Upload.Body, ExpectedBody(Golden, Boundary));
	TestEqual(TEXT("the cookie"), Upload.FindHeader(TEXT("Cookie")).Get(FString()), FVandelLogin::GetCookieHeader());
	TestEqual(TEXT("an XMLHttpRequest"), Upload.FindHeader(TEXT("X-Requested-With")).Get(FString()),
		FString(TEXT("XMLHttpRequest")));

	const TArray<FVandelServerFile> Stored = Shots.World.Server->ListFiles(TEXT("shot"), TEXT("40001"));
	TestTrue(TEXT("the server keeps it under its own name"), Stored.Num() == 1 && Stored[0].Path == FileName);

	// Each upload has a boundary of its own; an empty picture still sends the whole frame.
	Shots.Upload(TEXT("40001"), TEXT("empty.png"), TArray64<uint8>());
	const TArray<FVandelServerRequest> Both = Shots.World.Server->GetRequests(UploadPath);
	if (TestEqual(TEXT("two uploads"), Both.Num(), 2))
	{
		const FString Body = Both[1].GetBodyText();
		// The first two line breaks end the part's headers. The third follows with no bytes in
		// between and leads into the next boundary, which is what a file of length zero looks
		// like.
		TestTrue(TEXT("an empty file part"),
			Body.Contains(TEXT("Content-Type: application/octet-stream\r\n\r\n\r\n--"), ESearchCase::CaseSensitive));
		// Only the last boundary of a multipart body has two dashes behind it, so this ending
		// shows that the form was finished.
		TestTrue(TEXT("closed"), Body.EndsWith(TEXT("--\r\n"), ESearchCase::CaseSensitive));
		TestNotEqual(TEXT("a new boundary"), Both[1].FindHeader(TEXT("Content-Type")).Get(FString()), ContentType);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelShotClientStatusTest, "VandelEditor.ShotClient.StatusMapping",
	ShotClientTestFlags)

bool FVandelShotClientStatusTest::RunTest(const FString& Parameters)
{
	FShotServer Shots(*this);
	if (!Shots.bReady)
	{
		return false;
	}
	struct FOperation
	{
		const TCHAR* Path;
		// The lambdas refer to Shots, which therefore has to outlive the table. Sending through a
		// function lets one loop cover three calls with different arguments.
		TFunction<TSharedRef<FShotReply>()> Send;
		const TCHAR* Success;
		const TCHAR* StatusFormat;
		const TCHAR* NoConnection;
	};
	const FOperation Operations[] = {
		{DeletePath, [&Shots]() { return Shots.Delete(TEXT("40001"), TEXT("a.png")); }, TEXT("已删除"),
			TEXT("删除失败 (HTTP %d)"), TEXT("删除失败（无法连接服务器）")},
		{UploadPath, [&Shots]() { return Shots.Upload(TEXT("40001"), TEXT("a.png"), GoldenPng()); }, TEXT("上传成功"),
			TEXT("上传失败 (HTTP %d)"), TEXT("上传失败（无法连接服务器）")},
		{SceneInfoPath, [&Shots]() { return Shots.SetSceneInfo(TEXT("20001"), TEXT("1-亭子"), TEXT("a\nb")); },
			TEXT("名字与说明已保存到服务器"), TEXT("保存失败 (HTTP %d)"), TEXT("保存失败（无法连接服务器）")},
	};
	for (const FOperation& Operation : Operations)
	{
		// Only 200 counts as success: 204 fails with its number in the text although it is a 2xx
		// status. 401 gives one text shared by the three operations, and a delete answered with
		// 500 reads 删除失败 (HTTP 500).
		for (const int32 Status : {200, 401, 404, 204, 500})
		{
			// Set anew for each round, so the status comes from the table and not from what the
			// server has stored.
			Shots.World.Server->SetFault(Operation.Path, FVandelServerFault::Reply(Status));
			const TSharedRef<FShotReply> Reply = Operation.Send();
			const FString What = FString::Printf(TEXT("%s answered %d"), Operation.Path, Status);
			const FString Expected = Status == 200 ? FString(Operation.Success)
				: Status == 401                    ? FString(TEXT("认证失败，Cookie 已失效，请重新登录"))
												   : FString::Printf(Operation.StatusFormat, Status);
			TestEqual(What, Reply->bOk, Status == 200);
			TestEqual(What, Reply->Message, Expected);
			TestEqual(What + TEXT(": called back once"), Reply->Calls, 1);
		}
	}
	// Comes last, because the operations above need the server to answer. With no answer there is
	// no status to print, so each operation has a separate text for it.
	Shots.World.Server->Close();
	for (const FOperation& Operation : Operations)
	{
		const TSharedRef<FShotReply> Reply = Operation.Send();
		TestFalse(FString::Printf(TEXT("%s without a server"), Operation.Path), Reply->bOk);
		TestEqual(FString::Printf(TEXT("%s without a server"), Operation.Path), Reply->Message,
			FString(Operation.NoConnection));
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelShotClientListTest, "VandelEditor.ShotClient.ListReplies", ShotClientTestFlags)

bool FVandelShotClientListTest::RunTest(const FString& Parameters)
{
	FShotServer Shots(*this);
	if (!Shots.bReady)
	{
		return false;
	}
	// Stored out of alphabetical order, so a client that sorted the names would fail the check
	// below.
	Shots.World.Server->PutFile(TEXT("shot"), TEXT("40001"), TEXT("b.png"), Utf8Bytes(TEXT("b")));
	Shots.World.Server->PutFile(TEXT("shot"), TEXT("40001"), TEXT("a 头.png"), Utf8Bytes(TEXT("a")));
	const TSharedRef<FShotReply> Listed = Shots.List(TEXT("40001"));
	TestTrue(TEXT("listed"), Listed->bOk);
	TestEqual(TEXT("in the server's order"), Listed->Files, TArray<FString>{TEXT("b.png"), TEXT("a 头.png")});

	struct FCase
	{
		int32 Status;
		const TCHAR* Body;
		bool bOk;
		TArray<FString> Files;
	};
	// A missing list counts as empty, and empty names are dropped: "x.png", "", "y.png" gives two
	// names. A single number among the names spoils the whole reply, and a well-formed body does
	// not rescue a 401 or a 500.
	const FCase Cases[] = {
		{200, TEXT("{}"), true, {}},
		{200, TEXT("{\"files\":[]}"), true, {}},
		{200, TEXT("{\"files\":[\"x.png\",\"\",\"y.png\"]}"), true, {TEXT("x.png"), TEXT("y.png")}},
		// Anything that is no list of names is a failure, never an empty list.
		{200, TEXT("<html>busy</html>"), false, {}},
		{200, TEXT("{\"files\":\"x.png\"}"), false, {}},
		{200, TEXT("{\"files\":[\"x.png\",3]}"), false, {}},
		{200, TEXT("[\"x.png\"]"), false, {}},
		{401, TEXT("{\"files\":[\"x.png\"]}"), false, {}},
		{500, TEXT("{\"files\":[\"x.png\"]}"), false, {}},
	};
	for (const FCase& Case : Cases)
	{
		Shots.World.Server->SetFault(ListPath, FVandelServerFault::Reply(Case.Status, Case.Body));
		const TSharedRef<FShotReply> Reply = Shots.List(TEXT("40001"));
		const FString What = FString::Printf(TEXT("%d %s"), Case.Status, Case.Body);
		TestEqual(What, Reply->bOk, Case.bOk);
		TestEqual(What + TEXT(": names"), Reply->Files, Case.Files);
		// One text covers the failures here, 401 included, unlike the delete, upload and scene
		// information calls, which ask for a new login.
		TestEqual(What + TEXT(": text"), Reply->Message,
			Case.bOk ? FString() : FString(TEXT("获取服务器图片列表失败")));
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelShotClientEncodingTest, "VandelEditor.ShotClient.AddressesAndEncoding",
	ShotClientTestFlags)

bool FVandelShotClientEncodingTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* Text;
		const TCHAR* Encoded;
	};
	// What gets escaped is the UTF-8 form, byte by byte in upper-case hex, so é gives %C3%A9 and 头
	// gives three escapes. A space becomes %20 and not the + of form encoding, while the four
	// marks ~-._ pass unchanged.
	const FCase Cases[] = {
		{TEXT("a b/é"), TEXT("a%20b%2F%C3%A9")},
		{TEXT("~-._AZaz09"), TEXT("~-._AZaz09")},
		{TEXT("+%&="), TEXT("%2B%25%26%3D")},
		{TEXT(""), TEXT("")},
		{TEXT("头"), TEXT("%E5%A4%B4")},
	};
	for (const FCase& Case : Cases)
	{
		TestEqual(FString::Printf(TEXT("\"%s\""), Case.Text), FVandelShotClient::UrlEncode(Case.Text),
			FString(Case.Encoded));
	}

	FShotServer Shots(*this);
	if (!Shots.bReady)
	{
		return false;
	}
	const FString ChunkId(TEXT("4 é"));
	// The replies are dropped, as only the recorded requests matter here. The wrappers still wait
	// for each answer, which fixes the order that Lists[0] and Lists[1] rely on.
	Shots.List(ChunkId);
	Shots.List(ChunkId, Shots.Url() + TEXT("/"));
	Shots.Delete(ChunkId, TEXT("a&b.png"));
	Shots.Upload(ChunkId, TEXT("a.png"), GoldenPng());
	Shots.SetSceneInfo(ChunkId, TEXT("1-\"亭\""), TEXT("第一行\n第二行"));

	const TArray<FVandelServerRequest> Lists = Shots.World.Server->GetRequests(ListPath);
	if (TestEqual(TEXT("two lists"), Lists.Num(), 2))
	{
		TestEqual(TEXT("the chunk id encoded in the query"), Lists[0].Target,
			FString(TEXT("/admin/developer/list-screenshots?chunk_id=4%20%C3%A9")));
		// If the slash were kept, the second target would begin with two of them and differ from
		// the first.
		TestEqual(TEXT("one trailing slash of the base is dropped"), Lists[1].Target, Lists[0].Target);
	}
	const TArray<FVandelServerRequest> Deletes = Shots.World.Server->GetRequests(DeletePath);
	if (TestEqual(TEXT("one delete"), Deletes.Num(), 1))
	{
		// Left as it is, the & of a&b.png would end the filename value and begin another field.
		TestEqual(TEXT("the form, encoded"), Deletes[0].GetBodyText(),
			FString(TEXT("chunk_id=4%20%C3%A9&filename=a%26b.png")));
		TestEqual(TEXT("as a form"), Deletes[0].FindHeader(TEXT("Content-Type")).Get(FString()),
			FString(TEXT("application/x-www-form-urlencoded")));
	}
	const TArray<FVandelServerRequest> Uploads = Shots.World.Server->GetRequests(UploadPath);
	if (TestEqual(TEXT("one upload"), Uploads.Num(), 1))
	{
		// A multipart value is framed by the boundary and not by reserved characters. Escapes
		// would reach the server as literal text, so the id must stay raw here, unlike in the
		// query and the delete form.
		TestTrue(TEXT("the chunk id travels as it is in the form"),
			Uploads[0].GetBodyText().Contains(TEXT("name=\"chunk_id\"\r\n\r\n4 é\r\n"), ESearchCase::CaseSensitive));
	}
	const TArray<FVandelServerRequest> Infos = Shots.World.Server->GetRequests(SceneInfoPath);
	if (TestEqual(TEXT("one scene information"), Infos.Num(), 1))
	{
		// The order is read from the raw text, since the parsed object below is asked by name and
		// cannot show it.
		TestEqual(TEXT("the members in order"), GetJsonMemberNames(Infos[0].GetBodyText()),
			TArray<FString>{TEXT("chunk_id"), TEXT("name"), TEXT("text")});
		TSharedPtr<FJsonObject> Info;
		// Comparing after parsing leaves open how quotes and line breaks were escaped. A body that
		// is not JSON leaves Info null, which the check tests before it reads a field.
		FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Infos[0].GetBodyText()), Info);
		TestTrue(TEXT("the values as they are"),
			Info.IsValid() && Info->GetStringField(TEXT("chunk_id")) == ChunkId
				&& Info->GetStringField(TEXT("name")) == TEXT("1-\"亭\"")
				&& Info->GetStringField(TEXT("text")) == TEXT("第一行\n第二行"));
		TestEqual(TEXT("as JSON"), Infos[0].FindHeader(TEXT("Content-Type")).Get(FString()),
			FString(TEXT("application/json")));
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelShotClientFetchTest, "VandelEditor.ShotClient.FetchImage", ShotClientTestFlags)

bool FVandelShotClientFetchTest::RunTest(const FString& Parameters)
{
	FShotServer Shots(*this);
	if (!Shots.bReady)
	{
		return false;
	}
	Shots.World.Server->PutFile(TEXT("shot"), TEXT("40001"), TEXT("a.png"), Utf8Bytes(TEXT("picture")));
	// URL schemes ignore case, so the client must not accept the lower-case spelling alone.
	const FString Picture =
		Shots.Url().Replace(TEXT("http://"), TEXT("HTTP://")) + TEXT("/Patching/webData/pic/40001/a.png");
	// The lambda is called on the spot and sends the request; Settle then waits on the reply it
	// returns.
	const TSharedRef<FShotReply> Fetched = Settle([&Picture]()
	{
		const TSharedRef<FShotReply> Reply = MakeShared<FShotReply>();
		FVandelShotClient::FetchImage(Picture, RecordImage(Reply));
		return Reply;
	}());
	TestTrue(TEXT("an upper-case scheme is fetched"), Fetched->bOk);
	TestEqual(TEXT("the bytes"), Fetched->Bytes, Utf8Bytes(TEXT("picture")));
	const TArray<FVandelServerRequest> Requests =
		Shots.World.Server->GetRequests(TEXT("/Patching/webData/pic/40001/a.png"));
	if (TestEqual(TEXT("one request"), Requests.Num(), 1))
	{
		// The upload test expects both of these headers; a picture fetch must carry neither.
		TestFalse(TEXT("without a cookie"), Requests[0].FindHeader(TEXT("Cookie")).IsSet());
		TestFalse(TEXT("without X-Requested-With"), Requests[0].FindHeader(TEXT("X-Requested-With")).IsSet());
	}

	const TSharedRef<FShotReply> Missing = Settle([&Shots]()
	{
		const TSharedRef<FShotReply> Reply = MakeShared<FShotReply>();
		FVandelShotClient::FetchImage(Shots.Url() + TEXT("/Patching/webData/pic/40001/none.png"), RecordImage(Reply));
		return Reply;
	}());
	TestTrue(TEXT("a missing picture fails with no bytes"), !Missing->bOk && Missing->Bytes.IsEmpty());

	// No Settle here: an address that does not begin with an http scheme is refused inside the
	// call, so the callback has already run once when it returns.
	for (const TCHAR* Url : {TEXT("ftp://127.0.0.1/a.png"), TEXT("/Patching/webData/pic/40001/a.png"), TEXT("")})
	{
		const TSharedRef<FShotReply> Reply = MakeShared<FShotReply>();
		FVandelShotClient::FetchImage(Url, RecordImage(Reply));
		TestEqual(FString::Printf(TEXT("\"%s\" fails at once"), Url), Reply->Calls, 1);
		TestFalse(FString::Printf(TEXT("\"%s\" fails"), Url), Reply->bOk);
	}
	// Has to be counted before the fetch below, which asks for the same path and would raise the
	// number. The missing picture had another path and does not count.
	TestEqual(TEXT("nothing more was requested"),
		Shots.World.Server->GetRequests(TEXT("/Patching/webData/pic/40001/a.png")).Num(), 1);

	// Nobody waits for the reply; the request still runs.
	FVandelShotClient::FetchImage(Picture, FOnVandelShotImage());
	FVandelShotClient::ListScreenshots(Shots.Url(), Shots.Cookie(), TEXT("40001"), FOnVandelShotList());
	// This test sends no other list request, so a single one proves that the call without a
	// callback went out.
	TestTrue(TEXT("unbound callbacks still send"), Shots.World.Server->WaitForRequests(ListPath, 1));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelShotClientCookieTest, "VandelEditor.ShotClient.ExpiredOrForeignCookie",
	ShotClientTestFlags)

bool FVandelShotClientCookieTest::RunTest(const FString& Parameters)
{
	FShotServer Shots(*this);
	if (!Shots.bReady)
	{
		return false;
	}
	// A cookie the server no longer knows: the upload is refused as an expired login.
	const FString Stale = Shots.Cookie() + TEXT("stale");
	const TSharedRef<FShotReply> Expired = MakeShared<FShotReply>();
	// Calls the client directly, because the Upload wrapper would pass the valid cookie.
	FVandelShotClient::UploadScreenshot(Shots.Url(), Stale, TEXT("40001"), TEXT("a.png"), GoldenPng(),
		RecordDone(Expired));
	Settle(Expired);
	TestFalse(TEXT("an expired cookie fails"), Expired->bOk);
	TestEqual(TEXT("and says so"), Expired->Message, FString(TEXT("认证失败，Cookie 已失效，请重新登录")));
	TestTrue(TEXT("nothing stored"), Shots.World.Server->ListFiles(TEXT("shot"), TEXT("40001")).IsEmpty());

	// Another address than the configured server never gets the login's cookie.
	const FString Elsewhere = Shots.Url().Replace(TEXT("127.0.0.1"), TEXT("localhost"));
	// The wrapper hands over the real cookie even here, so the refusal shows that it was held back
	// on the way and not merely left out by the test.
	const TSharedRef<FShotReply> Foreign = Shots.Upload(TEXT("40001"), TEXT("a.png"), GoldenPng(), Elsewhere);
	TestEqual(TEXT("refused there"), Foreign->Message, FString(TEXT("认证失败，Cookie 已失效，请重新登录")));
	const TArray<FVandelServerRequest> Uploads = Shots.World.Server->GetRequests(UploadPath);
	// Index 1 is this upload, after the one with the stale cookie; the count is tested first so
	// that the index exists. A missing and an empty header both pass.
	TestTrue(TEXT("sent without the cookie"),
		Uploads.Num() == 2 && Uploads[1].FindHeader(TEXT("Cookie")).Get(FString()).IsEmpty());
	return true;
}

#endif
