/*
 * Tests FVandelSaveClient, from the exact requests it sends to the way it reads replies and
 * handles local save files. The helpers at the top start one call each, store what its callback
 * reports in a shared FSaveResult and pump until it has been called, so the tests read as plain
 * sequential steps. Most tests run against a server of their own, whose replies can be replaced by
 * faults or which can be closed to force a connection error. The last one needs no server and
 * works in a scratch folder with injected file faults.
 */
#include "VandelSaveClient.h"
#include "VandelTestWorld.h"
#include "HAL/FileFaultInjection.h"
#include "HAL/FileManager.h"
#include "Misc/AutomationTest.h"
#include "Misc/Paths.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace
{
	constexpr EAutomationTestFlags SavesTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	/** What one save-client call reported, whatever its kind. */
	struct FSaveResult
	{
		// Raised last in each callback, after the other fields are filled, because Wait takes any
		// value above 0 as the end of the call.
		int32 Calls = 0;
		bool bOk = false;
		/** The message or error text. */
		FString Text;
		/** Listed scopes or files as "a:b" items separated by ",", or the downloaded bytes' count. */
		FString Items;
		// Filled by Download alone; the other helpers leave it empty.
		TArray<uint8> Bytes;
	};

	using FSaveResultRef = TSharedRef<FSaveResult>;

	// Hands the same result back, so a helper can start a call and return its finished result in
	// one expression.
	FSaveResultRef Wait(const FSaveResultRef& Result)
	{
		PumpUntil([&Result]() { return Result->Calls > 0; });
		return Result;
	}

	// Each scope becomes "id:label"; a scope without a label keeps its colon, as in "chunk/12:".
	FSaveResultRef ListScopes(const FString& ServerUrl)
	{
		const FSaveResultRef Result = MakeShared<FSaveResult>();
		FVandelSaveClient::ListScopes(ServerUrl,
			[Result](bool bOk, const TArray<TPair<FString, FString>>& Scopes, const FString& Error)
		{
			Result->Items = FString::JoinBy(Scopes, TEXT(","),
				[](const TPair<FString, FString>& Scope) { return Scope.Key + TEXT(":") + Scope.Value; });
			Result->bOk = bOk;
			Result->Text = Error;
			++Result->Calls;
		});
		return Wait(Result);
	}

	// Each file becomes "name:size:time" with one decimal for the time, for example
	// "a.sav:12:1700000000.5", so one string comparison covers names, numbers and order.
	FSaveResultRef ListFiles(const FString& ServerUrl, const FString& Scope, const FString& Category)
	{
		const FSaveResultRef Result = MakeShared<FSaveResult>();
		FVandelSaveClient::ListFiles(ServerUrl, Scope, Category,
			[Result](bool bOk, const TArray<FVandelSaveFile>& Files, const FString& Error)
		{
			Result->Items = FString::JoinBy(Files, TEXT(","), [](const FVandelSaveFile& File)
			{ return FString::Printf(TEXT("%s:%lld:%.1f"), *File.Name, File.Size, File.Mtime); });
			Result->bOk = bOk;
			Result->Text = Error;
			++Result->Calls;
		});
		return Wait(Result);
	}

	// Upload and Delete report through the same callback type, so both use this one. The returned
	// function keeps its own reference to the result.
	FVandelSaveClient::FOnSaveDone RecordDone(const FSaveResultRef& Result)
	{
		return [Result](bool bOk, const FString& Message)
		{
			Result->bOk = bOk;
			Result->Text = Message;
			++Result->Calls;
		};
	}

	// Text stays empty when the upload succeeds; otherwise it holds the client's reason.
	FSaveResultRef Upload(const FString& ServerUrl, const FString& Scope, const FString& Category, const FString& Name,
		const TArray<uint8>& Bytes, bool bOverwrite)
	{
		const FSaveResultRef Result = MakeShared<FSaveResult>();
		FVandelSaveClient::Upload(ServerUrl, Scope, Category, Name, Bytes, bOverwrite, RecordDone(Result));
		return Wait(Result);
	}

	FSaveResultRef Delete(const FString& ServerUrl, const FString& Scope, const FString& Category, const FString& Name)
	{
		const FSaveResultRef Result = MakeShared<FSaveResult>();
		FVandelSaveClient::Delete(ServerUrl, Scope, Category, Name, RecordDone(Result));
		return Wait(Result);
	}

	// The bytes are copied into the result, because the callback receives them by reference and
	// the test compares them after it has returned.
	FSaveResultRef Download(const FString& ServerUrl, const FString& Scope, const FString& Category,
		const FString& Name)
	{
		const FSaveResultRef Result = MakeShared<FSaveResult>();
		FVandelSaveClient::Download(ServerUrl, Scope, Category, Name,
			[Result](bool bOk, const TArray<uint8>& Bytes, const FString& Error)
		{
			Result->Bytes = Bytes;
			Result->bOk = bOk;
			Result->Text = Error;
			++Result->Calls;
		});
		return Wait(Result);
	}

	FString HeaderOrNone(const FVandelServerRequest& Request, const FString& Name)
	{
		return Request.FindHeader(Name).Get(TEXT("(not sent)"));
	}

	// The length stops at the first zero byte and leaves out the terminator: "new" gives 3 bytes.
	// Data with a zero inside has to be written as a byte list instead.
	TArray<uint8> BytesOf(const ANSICHAR* Text)
	{
		return TArray<uint8>(reinterpret_cast<const uint8*>(Text), FCStringAnsi::Strlen(Text));
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSaveRequestsTest, "Vandel.Saves.RequestsAndHeaders", SavesTestFlags)

bool FVandelSaveRequestsTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server || !TestTrue(TEXT("logged in"), World.LogInAsDeveloper()->bOk))
	{
		return false;
	}
	const FString Cookie = FVandelLogin::GetCookieHeader();
	// Three trailing slashes, all of which the client has to remove before it adds its path.
	const FString Base = World.Server->GetBaseUrl() + TEXT("///");
	// The slash here and the spaces and Chinese characters in the next two values are what makes
	// encoding necessary.
	const FString Scope = TEXT("chunk/12");
	const FString Category = TEXT("灯光 a");
	const FString Name = TEXT("存档 1.sav");
	// Each value is encoded as UTF-8 and then escaped byte by byte: the slash becomes %2F, the
	// space %20, and each Chinese character three escapes.
	const FString Query = TEXT("scope=chunk%2F12&cat=%E7%81%AF%E5%85%89%20a");
	// Kept apart from Query because the list request carries a scope and a category but no name.
	const FString NameQuery = TEXT("&name=%E5%AD%98%E6%A1%A3%201.sav");
	// The zero byte would cut the body short and 0xFF would be changed if the client treated it as
	// text.
	const TArray<uint8> Bytes = {0x53, 0x00, 0xFF};
	// One row for each kind of request. Path finds the request in the server's log, while Target
	// is the full address expected there, query included.
	struct FCase
	{
		const TCHAR* What;
		// The rows capture the locals above by reference, so they must be run within this
		// function.
		TFunction<void()> Send;
		const TCHAR* Path;
		FString Target;
		const TCHAR* Method;
		const TCHAR* ContentType;
	};
	const FCase Cases[] = {
		{TEXT("scopes"), [&]() { ListScopes(Base); }, TEXT("/api/plugin_saves/scopes"),
			TEXT("/api/plugin_saves/scopes"), TEXT("GET"), TEXT("application/json")},
		{TEXT("list"), [&]() { ListFiles(Base, Scope, Category); }, TEXT("/api/plugin_saves/list"),
			TEXT("/api/plugin_saves/list?") + Query, TEXT("GET"), TEXT("application/json")},
		{TEXT("upload"), [&]() { Upload(Base, Scope, Category, Name, Bytes, false); }, TEXT("/api/plugin_saves/upload"),
			TEXT("/api/plugin_saves/upload?") + Query + NameQuery + TEXT("&overwrite=0"), TEXT("POST"),
			TEXT("application/octet-stream")},
		{TEXT("upload over"), [&]() { Upload(Base, Scope, Category, Name, Bytes, true); },
			TEXT("/api/plugin_saves/upload"),
			TEXT("/api/plugin_saves/upload?") + Query + NameQuery + TEXT("&overwrite=1"), TEXT("POST"),
			TEXT("application/octet-stream")},
		{TEXT("download"), [&]() { Download(Base, Scope, Category, Name); }, TEXT("/api/plugin_saves/download"),
			TEXT("/api/plugin_saves/download?") + Query + NameQuery, TEXT("GET"), TEXT("(not sent)")},
		{TEXT("delete"), [&]() { Delete(Base, Scope, Category, Name); }, TEXT("/api/plugin_saves/delete"),
			TEXT("/api/plugin_saves/delete"), TEXT("POST"), TEXT("application/json")},
	};
	for (const FCase& Case : Cases)
	{
		Case.Send();
		const TArray<FVandelServerRequest> Requests = World.Server->GetRequests(Case.Path);
		if (!TestTrue(FString::Printf(TEXT("%s: sent"), Case.What), Requests.Num() > 0))
		{
			continue;
		}
		// Both upload rows use the same path and the log keeps earlier requests, so the newest one
		// belongs to this row.
		const FVandelServerRequest& Request = Requests.Last();
		TestEqual(FString::Printf(TEXT("%s: one slash before the path"), Case.What), Request.Target, Case.Target);
		TestEqual(FString::Printf(TEXT("%s: verb"), Case.What), Request.Method, FString(Case.Method));
		TestEqual(FString::Printf(TEXT("%s: Content-Type"), Case.What), HeaderOrNone(Request, TEXT("Content-Type")),
			FString(Case.ContentType));
		TestEqual(FString::Printf(TEXT("%s: Cookie"), Case.What), HeaderOrNone(Request, TEXT("Cookie")), Cookie);
		TestEqual(FString::Printf(TEXT("%s: X-Requested-With"), Case.What),
			HeaderOrNone(Request, TEXT("X-Requested-With")), FString(TEXT("XMLHttpRequest")));
		// Checks the values after decoding as well. A parameter such as overwrite is compared with
		// itself and so passes; its value is already covered by Target. Requests without a query
		// skip the loop.
		for (const TPair<FString, FString>& Parameter : Request.Query)
		{
			const FString Expected = Parameter.Key == TEXT("scope") ? Scope
				: Parameter.Key == TEXT("cat")                      ? Category
				: Parameter.Key == TEXT("name")                     ? Name
																	: Parameter.Value;
			TestEqual(FString::Printf(TEXT("%s: %s decoded"), Case.What, *Parameter.Key), Parameter.Value, Expected);
		}
	}
	const TArray<FVandelServerRequest> Uploads = World.Server->GetRequests(TEXT("/api/plugin_saves/upload"));
	// Two uploads were sent, one for each overwrite value; the body of the first is compared.
	TestTrue(TEXT("the upload's body is the file's bytes"), Uploads.Num() == 2 && Uploads[0].Body == Bytes);
	const TArray<FVandelServerRequest> Deletes = World.Server->GetRequests(TEXT("/api/plugin_saves/delete"));
	if (TestEqual(TEXT("deletes"), Deletes.Num(), 1))
	{
		// Delete sends its parameters as JSON in the body, which is why its expected target has no
		// query.
		const FString Body = Deletes[0].GetBodyText();
		TestEqual(TEXT("delete body members"), FString::Join(GetJsonMemberNames(Body), TEXT(",")),
			FString(TEXT("scope,cat,name")));
		// Fixes the text layout too: CRLF line ends, tab indents and unescaped Chinese characters.
		// The comparison stops before the closing brace.
		TestTrue(TEXT("delete body in the engine's layout"),
			Body.StartsWith(
				TEXT("{\r\n\t\"scope\": \"chunk/12\",\r\n\t\"cat\": \"灯光 a\",\r\n\t\"name\": \"存档 1.sav\"")));
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSaveListsTest, "Vandel.Saves.ListReplies", SavesTestFlags)

bool FVandelSaveListsTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* What;
		bool bScopes;
		// Left unset for the rows in which the server is closed before the call.
		TOptional<int32> Status;
		const TCHAR* Reply;
		bool bOk;
		const TCHAR* Error;
		const TCHAR* Items;
	};
	const TOptional<int32> NoServer;
	// In the first row the size 12.9 is cut to 12, the entry with an empty name is dropped, and a
	// size given as text or a missing time reads as 0. An absent list member means an empty list,
	// but a member of the wrong type, or one element that is no object, fails the whole reply and
	// no items are reported.
	const FCase Cases[] = {
		{TEXT("files"), false, 200,
			TEXT(
				R"({"files": [{"name": "a.sav", "size": 12.9, "mtime": 1700000000.5}, {"name": "", "size": 1}, {"name": "b.sav", "size": "3"}]})"),
			true, TEXT(""), TEXT("a.sav:12:1700000000.5,b.sav:0:0.0")},
		{TEXT("no files member"), false, 200, TEXT("{}"), true, TEXT(""), TEXT("")},
		{TEXT("files not an array"), false, 200, TEXT(R"({"files": {"name": "a.sav"}})"), false,
			TEXT("\"files\" 不是数组"), TEXT("")},
		{TEXT("a file that is no object"), false, 200, TEXT(R"({"files": [{"name": "a.sav"}, "b.sav"]})"), false,
			TEXT("\"files\" 的元素不是对象"), TEXT("")},
		{TEXT("an array"), false, 200, TEXT("[]"), false, TEXT("返回不是合法 JSON"), TEXT("")},
		{TEXT("a failure status"), false, 500, TEXT(R"({"files": [{"name": "a.sav"}]})"), false, TEXT("HTTP 500"),
			TEXT("")},
		{TEXT("no server"), false, NoServer, TEXT(""), false, TEXT("HTTP 0"), TEXT("")},
		{TEXT("scopes"), true, 200,
			TEXT(R"({"scopes": [{"id": "", "label": "x"}, {"id": "public", "label": "公共"}, {"id": "chunk/12"}]})"),
			true, TEXT(""), TEXT("public:公共,chunk/12:")},
		{TEXT("scopes: not JSON"), true, 200, TEXT("<html>"), false, TEXT("返回不是合法 JSON"), TEXT("")},
		{TEXT("scopes: a text"), true, 200, TEXT(R"({"scopes": "public"})"), false, TEXT("\"scopes\" 不是数组"),
			TEXT("")},
		{TEXT("scopes: no server"), true, NoServer, TEXT(""), false, TEXT("HTTP 0"), TEXT("")},
	};
	// The count must equal the number of rows without a server, one for files and one for scopes.
	// A further such row needs a higher count, or the test fails on the log.
	AddExpectedError(TEXT("failed: Couldn't connect to server"), EAutomationExpectedErrorFlags::Contains, 2);
	for (const FCase& Case : Cases)
	{
		// Each row gets a new world, because a closed server or a fault would otherwise carry over
		// into the next row.
		FVandelServerWorld World(*this);
		if (!World.Server)
		{
			return false;
		}
		if (Case.Status.IsSet())
		{
			World.Server->SetFault(Case.bScopes ? TEXT("/api/plugin_saves/scopes") : TEXT("/api/plugin_saves/list"),
				FVandelServerFault::Reply(Case.Status.GetValue(), Case.Reply));
		}
		else
		{
			// The address is still used below, but nothing answers there any more, which the
			// client reports as status 0.
			World.Server->Close();
		}
		const FString Base = World.Server->GetBaseUrl();
		const FSaveResultRef Result = Case.bScopes ? ListScopes(Base) : ListFiles(Base, TEXT("public"), TEXT("light"));
		// Waiting ends at the first report, so a count of 2 would mean that the callback ran
		// twice.
		TestEqual(FString::Printf(TEXT("%s: reported once"), Case.What), Result->Calls, 1);
		TestEqual(FString::Printf(TEXT("%s: result"), Case.What), Result->bOk, Case.bOk);
		TestEqual(FString::Printf(TEXT("%s: error"), Case.What), Result->Text, FString(Case.Error));
		TestEqual(FString::Printf(TEXT("%s: items"), Case.What), Result->Items, FString(Case.Items));
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSaveUploadDownloadTest, "Vandel.Saves.UploadAndDownload", SavesTestFlags)

bool FVandelSaveUploadDownloadTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server || !TestTrue(TEXT("logged in"), World.LogInAsDeveloper()->bOk))
	{
		return false;
	}
	const FString Base = World.Server->GetBaseUrl();
	// Includes a zero, a 0xFF and a line feed, so any text conversion on the way would change the
	// bytes.
	const TArray<uint8> First = {0x53, 0x41, 0x56, 0x00, 0xFF, 0x0A};
	const TArray<uint8> Second = BytesOf("new");

	const FSaveResultRef Stored = Upload(Base, TEXT("public"), TEXT("light"), TEXT("灯 a.sav"), First, false);
	TestTrue(TEXT("a new name is stored"), Stored->bOk && Stored->Text.IsEmpty());
	TestTrue(TEXT("the server keeps the bytes"),
		World.Server->GetSave(TEXT("public"), TEXT("light"), TEXT("灯 a.sav")).Get(TArray<uint8>()) == First);
	// Sends other bytes under the same name without permission to overwrite. The answer is a fixed
	// marker that callers can compare, not a status with a reply.
	const FSaveResultRef Exists = Upload(Base, TEXT("public"), TEXT("light"), TEXT("灯 a.sav"), Second, false);
	TestTrue(TEXT("an existing name without overwrite"), !Exists->bOk && Exists->Text == TEXT("__EXISTS__"));
	const FSaveResultRef Replaced = Upload(Base, TEXT("public"), TEXT("light"), TEXT("灯 a.sav"), Second, true);
	TestTrue(TEXT("an existing name with overwrite"), Replaced->bOk && Replaced->Text.IsEmpty());

	const FSaveResultRef Listed = ListFiles(Base, TEXT("public"), TEXT("light"));
	// Size 3 is the length of "new"; the first upload would have given 6. The time after it is
	// left open, as the test does not set it.
	TestTrue(TEXT("listed"), Listed->bOk && Listed->Items.StartsWith(TEXT("灯 a.sav:3:")));
	const FSaveResultRef Downloaded = Download(Base, TEXT("public"), TEXT("light"), TEXT("灯 a.sav"));
	TestTrue(TEXT("downloaded"), Downloaded->bOk && Downloaded->Bytes == Second && Downloaded->Text.IsEmpty());
	const FSaveResultRef Missing = Download(Base, TEXT("public"), TEXT("light"), TEXT("missing.sav"));
	// Download names the status alone, whereas a failed upload or delete adds a space and the
	// reply.
	TestTrue(TEXT("a missing file"), !Missing->bOk && Missing->Bytes.IsEmpty() && Missing->Text == TEXT("HTTP 404"));

	World.Server->SetFault(TEXT("/api/plugin_saves/download"),
		FVandelServerFault::Reply(200, TEXT(""), TEXT("application/octet-stream")));
	const FSaveResultRef Empty = Download(Base, TEXT("public"), TEXT("light"), TEXT("灯 a.sav"));
	// A success status without any bytes still counts as a failure. Text is empty in this case
	// too, so bOk is what tells it from a good download.
	TestTrue(TEXT("an empty download fails without a text"),
		!Empty->bOk && Empty->Bytes.IsEmpty() && Empty->Text.IsEmpty());

	// The reply is 300 characters long, and the client must cut it to the first 200 in its
	// message.
	World.Server->SetFault(TEXT("/api/plugin_saves/upload"),
		FVandelServerFault::Reply(500, FString::ChrN(300, TEXT('x')), TEXT("text/plain")));
	const FSaveResultRef Failed = Upload(Base, TEXT("public"), TEXT("light"), TEXT("b.sav"), First, false);
	TestTrue(TEXT("a failed upload names the status and the start of the reply"),
		!Failed->bOk && Failed->Text == TEXT("HTTP 500 ") + FString::ChrN(200, TEXT('x')));

	FVandelLogin::ClearSession();
	// The fault has to go first, or its status 500 would hide the server's own answer to the
	// missing cookie.
	World.Server->SetFault(TEXT("/api/plugin_saves/upload"), FVandelServerFault());
	const FSaveResultRef WithoutCookie = Upload(Base, TEXT("public"), TEXT("light"), TEXT("c.sav"), First, false);
	// Only the beginning is compared, because the rest is the server's own reply text.
	TestTrue(TEXT("without the cookie the server refuses"),
		!WithoutCookie->bOk && WithoutCookie->Text.StartsWith(TEXT("HTTP 401 ")));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSaveDeleteTest, "Vandel.Saves.Delete", SavesTestFlags)

bool FVandelSaveDeleteTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server || !TestTrue(TEXT("logged in"), World.LogInAsDeveloper()->bOk))
	{
		return false;
	}
	const FString Base = World.Server->GetBaseUrl();
	// Stored directly on the server, so this test does not depend on Upload.
	World.Server->PutSave(TEXT("public"), TEXT("light"), TEXT("a.sav"), BytesOf("SAV"), 1700000000.0);
	const FSaveResultRef Deleted = Delete(Base, TEXT("public"), TEXT("light"), TEXT("a.sav"));
	TestTrue(TEXT("deleted"), Deleted->bOk && Deleted->Text.IsEmpty());
	// Looks at the server's store as well, since a success report alone does not prove that the
	// file is gone.
	TestFalse(TEXT("gone from the server"),
		World.Server->GetSave(TEXT("public"), TEXT("light"), TEXT("a.sav")).IsSet());
	// Deleting the same name again is a failure, not a silent success; the brace in the expected
	// text begins the server's JSON reply.
	const FSaveResultRef Again = Delete(Base, TEXT("public"), TEXT("light"), TEXT("a.sav"));
	TestTrue(TEXT("a missing file names the status and the reply"),
		!Again->bOk && Again->Text.StartsWith(TEXT("HTTP 404 {")));

	// Must be registered before the call that logs it, and the log has to contain it exactly once.
	AddExpectedError(TEXT("failed: Couldn't connect to server"), EAutomationExpectedErrorFlags::Contains, 1);
	World.Server->Close();
	const FSaveResultRef NoServer = Delete(Base, TEXT("public"), TEXT("light"), TEXT("a.sav"));
	// The trailing space is part of the format: status, space, reply. With an empty reply nothing
	// follows it, while the lists report "HTTP 0" without the space.
	TestTrue(TEXT("no server: the status 0 and an empty reply"), !NoServer->bOk && NoServer->Text == TEXT("HTTP 0 "));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSaveLocalFilesTest, "Vandel.Saves.LocalFiles", SavesTestFlags)

bool FVandelSaveLocalFilesTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	// Neither folder level exists yet, so the first write has to create both, one of them with a
	// Chinese name.
	const FString Folder = FPaths::Combine(Project.GetScratchDir(), TEXT("SaveGames/光"));
	const FString Path = FPaths::Combine(Folder, TEXT("a.sav"));
	const TArray<uint8> First = {0x01, 0x00, 0xFE};
	const TArray<uint8> Second = BytesOf("second");

	TestTrue(TEXT("written into a folder that did not exist"), FVandelSaveClient::WriteLocalFile(Path, First));
	// The old byte shows whether reading replaces the array's content or adds to it.
	TArray<uint8> Read = {0x7F};
	TestTrue(TEXT("read back"), FVandelSaveClient::ReadLocalFile(Path, Read) && Read == First);
	TestTrue(TEXT("replaced"),
		FVandelSaveClient::WriteLocalFile(Path, Second) && FVandelSaveClient::ReadLocalFile(Path, Read)
			&& Read == Second);

	// Simulates a file held open elsewhere: the write must report failure and leave the old
	// content whole.
	FFileFaultInjection::MarkInUse(Path);
	TestFalse(TEXT("a file in use is not replaced"), FVandelSaveClient::WriteLocalFile(Path, First));
	// Lifted before reading, so that the next check depends on the file's content and not on the
	// injected fault.
	FFileFaultInjection::ClearAll();
	TestTrue(TEXT("and keeps its bytes"), FVandelSaveClient::ReadLocalFile(Path, Read) && Read == Second);
	TArray<FString> Left;
	// Lists files and no folders; a temporary file left by the failed write would appear next to
	// a.sav.
	IFileManager::Get().FindFiles(Left, *FPaths::Combine(Folder, TEXT("*")), true, false);
	TestEqual(TEXT("nothing left beside it"), FString::Join(Left, TEXT(",")), FString(TEXT("a.sav")));

	const FString Unmakeable = FPaths::Combine(Project.GetScratchDir(), TEXT("Blocked"));
	// This fault makes the folder's creation fail, so the write has to stop there and return
	// false.
	FFileFaultInjection::FailDirectoryCreation(Unmakeable);
	TestFalse(TEXT("a folder that cannot be made"),
		FVandelSaveClient::WriteLocalFile(FPaths::Combine(Unmakeable, TEXT("b.sav")), First));
	FFileFaultInjection::ClearAll();

	// Filled again, because an array that was already empty would not prove that a failed read
	// clears it.
	Read = {0x7F};
	TestFalse(TEXT("a missing file is not read"),
		FVandelSaveClient::ReadLocalFile(FPaths::Combine(Folder, TEXT("missing.sav")), Read));
	TestTrue(TEXT("and leaves no bytes"), Read.IsEmpty());
	return true;
}

#endif
