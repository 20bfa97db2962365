/*
 * Runs logins through FVandelLogin against a local test server and checks the session in memory,
 * the files in the cache folder and the recorded requests. A successful login has three parts: a
 * JSON request to /api/login, a form posted to /admin/login by curl for the cookie jar, and a
 * request for the chunk owners with the new token. The tests break these parts one at a time, by
 * server faults, by a curl that is missing or hangs, or by a session file that cannot be written.
 * They show that a failed API login or an unsaved session fails the login, while a failed cookie
 * login does not. FVandelLogin's session is static, so a test arranges an earlier login first
 * where it matters what becomes of it.
 */
#include "VandelLogin.h"
#include "VandelTestWorld.h"
#include "GenericPlatform/GenericPlatformHttp.h"
#include "HAL/FileFaultInjection.h"
#include "HAL/FileManager.h"
#include "Misc/AutomationTest.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace
{
	constexpr EAutomationTestFlags LoginTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	// The common start of the cookie login's messages; the reason follows in brackets, so this
	// matches whichever reason is given.
	const TCHAR* const CookieLoginFailed = TEXT("[Vandel] Cookie login failed");

	/** A login from before: in memory, in the session file and in the cookie jar. */
	void ArrangeEarlierLogin(const FVandelTestProject& Project)
	{
		// The user name 张三 belongs to no account on the test server, so finding it in the session
		// later shows that this login is still there.
		Project.WriteCacheFile(TEXT("session.json"),
			TEXT(
				R"({"server_url": "http://127.0.0.1:1", "token": "earlier", "username": "张三", "character_id": "developer"})"));
		Project.WriteCacheFile(TEXT("cookies.txt"), TEXT("127.0.0.1\tFALSE\t/\tFALSE\t0\tsession\tearlier\n"));
		// Loads what was just written; with the files alone, the tests could not see whether the
		// login in memory is kept or cleared.
		FVandelLogin::LoadSession();
	}

	// An absent header gives a readable fixed text, which an empty header value could not be
	// confused with.
	FString HeaderOrNone(const FVandelServerRequest& Request, const FString& Name)
	{
		return Request.FindHeader(Name).Get(TEXT("(not sent)"));
	}

	/** The account requests carry neither the administrative cookie nor the page marker. */
	void TestNoAdministrativeHeaders(FAutomationTestBase& Test, const FString& What,
		const FVandelServerRequest& Request)
	{
		Test.TestEqual(What + TEXT(": Cookie"), HeaderOrNone(Request, TEXT("Cookie")), FString(TEXT("(not sent)")));
		Test.TestEqual(What + TEXT(": X-Requested-With"), HeaderOrNone(Request, TEXT("X-Requested-With")),
			FString(TEXT("(not sent)")));
	}
}

// Follows one complete login from the typed name and password to the session, the files and the
// three kinds of request.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelLoginDeveloperTest, "Vandel.Account.Login.DeveloperLogsIn", LoginTestFlags)

bool FVandelLoginDeveloperTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server)
	{
		return false;
	}
	// Blanks, "&", "=", "%", "+" and Chinese text have to survive two encodings, JSON for the API
	// and a form for curl. Sent unencoded in the form, "&" would split a field and "+" would be
	// read as a blank.
	const FString User = TEXT("dev 测试&=%");
	const FString Password = TEXT("p&=% 密码+/?");
	// The id list is untidy on purpose: outer blanks, an empty entry and a second 3. " 12,3,,7,3 "
	// must come out as 3,7,12, hence the three chunks in the message.
	World.Server->AddAccount({User, Password, TEXT("developer"), TEXT(" 12,3,,7,3 "), 42});
	World.Server->SetChunkOwner(TEXT("12"), User);
	World.Server->SetChunkOwner(TEXT("3"), TEXT("其他"));

	const TSharedRef<FVandelDoneResult> Result = World.LogIn(User, Password);
	TestEqual(TEXT("reported once"), Result->Calls, 1);
	TestTrue(TEXT("logged in"), Result->bOk);
	TestEqual(TEXT("message"), Result->Message, FString::Printf(TEXT("登录成功：%s（开发者）许可 Chunk: 3 个"), *User));

	// A reference to the session inside FVandelLogin, so the checks read its current state and not
	// a copy made at login.
	const FVandelSession& Session = FVandelLogin::GetSession();
	TestEqual(TEXT("server"), Session.ServerUrl, World.Server->GetBaseUrl());
	TestFalse(TEXT("token"), Session.Token.IsEmpty());
	TestEqual(TEXT("user"), Session.Username, User);
	TestEqual(TEXT("user id"), Session.UserId, 42);
	TestEqual(TEXT("role"), Session.CharacterId, FString(TEXT("developer")));
	TestEqual(TEXT("room"), Session.RoomId, FString(TEXT("0")));
	TestEqual(TEXT("expiry"), Session.ExpireDate, FString(TEXT("2099-12-31 23:59:59")));
	// Sorting as text would give 12,3,7; the expected 3,7,12 needs a comparison by number.
	TestEqual(TEXT("chunk ids: repeated and empty ones dropped, by number"), FString::Join(Session.ChunkIds, TEXT(",")),
		FString(TEXT("3,7,12")));
	// The owners are not sorted like the ids: 12 stays before 3, in the order in which they were
	// set on the server.
	TestEqual(TEXT("chunk owners"), GetChunkOwnersText(Session), FString::Printf(TEXT("12:%s,3:其他"), *User));
	TestEqual(TEXT("cookie jar"), Session.CookieFile, World.Project.GetCachePath(TEXT("cookies.txt")));
	TestTrue(TEXT("logged in flag"), Session.bLoggedIn);
	// The file holds the session token, so access for other users of the machine has to be shut
	// off.
	TestTrue(TEXT("session file saved, owner-only"),
		World.Project.CacheFileExists(TEXT("session.json"))
			&& IsOwnerOnlyFile(World.Project.GetCachePath(TEXT("session.json"))));
	TestTrue(TEXT("cookie jar written by curl, owner-only"), IsOwnerOnlyFile(Session.CookieFile));
	TestTrue(TEXT("the session cookie"),
		FVandelLogin::GetCookieHeader().StartsWith(TEXT("session="), ESearchCase::CaseSensitive));

	const TArray<FVandelServerRequest> ApiLogins = World.Server->GetRequests(TEXT("/api/login"));
	// Exactly one request, and the check guards the index below as well.
	if (TestEqual(TEXT("API logins"), ApiLogins.Num(), 1))
	{
		const FVandelServerRequest& Request = ApiLogins[0];
		TestEqual(TEXT("API login verb"), Request.Method, FString(TEXT("POST")));
		TestEqual(TEXT("API login Content-Type"), HeaderOrNone(Request, TEXT("Content-Type")),
			FString(TEXT("application/json")));
		TestNoAdministrativeHeaders(*this, TEXT("API login"), Request);
		const FString Body = Request.GetBodyText();
		TestEqual(TEXT("API login body members"), FString::Join(GetJsonMemberNames(Body), TEXT(",")),
			FString(TEXT("username,password")));
		// Pins the JSON writer's layout, with CRLF line ends and a tab before the first member.
		TestTrue(TEXT("API login body in the engine's layout"), Body.StartsWith(TEXT("{\r\n\t\"username\": ")));
		// In the JSON body the password stands unencoded; form encoding belongs to curl's request
		// alone.
		TestTrue(TEXT("API login body carries the password as typed"),
			Body.Contains(TEXT("\"password\": \"p&=% 密码+/?\"")));
	}
	const TArray<FVandelServerRequest> CookieLogins = World.Server->GetRequests(TEXT("/admin/login"));
	if (TestEqual(TEXT("cookie logins"), CookieLogins.Num(), 1))
	{
		const TArray<TPair<FString, FString>> Form = CookieLogins[0].GetFormFields();
		TestEqual(TEXT("form fields"), Form.Num(), 2);
		// Equals compares case-sensitively, which == on FString does not, so a change of case on
		// the way is caught.
		TestTrue(TEXT("the form's user name, decoded"),
			Form.Num() == 2 && Form[0].Key == TEXT("username") && Form[0].Value.Equals(User));
		TestTrue(TEXT("the form's password, decoded"),
			Form.Num() == 2 && Form[1].Key == TEXT("password") && Form[1].Value.Equals(Password));
	}
	const TArray<FVandelServerRequest> OwnerRequests = World.Server->GetRequests(TEXT("/api/chunk-owners"));
	if (TestEqual(TEXT("chunk owner requests"), OwnerRequests.Num(), 1))
	{
		TestEqual(TEXT("chunk owners verb"), OwnerRequests[0].Method, FString(TEXT("GET")));
		// The token in the session came with the login reply, so the owners can be asked for only
		// after that reply has been read.
		TestEqual(TEXT("chunk owners token"), HeaderOrNone(OwnerRequests[0], TEXT("X-Session-Token")), Session.Token);
		TestNoAdministrativeHeaders(*this, TEXT("chunk owners"), OwnerRequests[0]);
	}
	return true;
}

// Checks that name and password reach curl through its standard input, and that they turn up
// neither in the log nor, for the password, in the cache files.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelLoginSecretsTest, "Vandel.Account.Login.SecretsStayOffTheCommandLine",
	LoginTestFlags)

bool FVandelLoginSecretsTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server)
	{
		return false;
	}
	const FString User = TEXT("dev&name");
	// Chosen so that its encoded form differs: it becomes s3cr3t%20p%26ss%3D%25. The log is
	// searched for both forms, since either would give the password away.
	const FString Password = TEXT("s3cr3t p&ss=%");
	World.Server->AddAccount({User, Password});
	// Has to exist before the login starts, or the lines to be searched would not be captured.
	FVandelLogCapture Log;
	TestTrue(TEXT("logged in"), World.LogIn(User, Password)->bOk);
	// Saving comes within the capture too, and it creates the credentials.json that is read at the
	// end.
	FVandelLogin::SaveCredentials(User, Password);

	const FString Jar = World.Project.GetCachePath(TEXT("cookies.txt"));
	const FString Url = World.Server->GetBaseUrl() + TEXT("/admin/login");
	const TArray<FVandelCurlRun> Runs = World.Curl.GetRuns();
	if (TestEqual(TEXT("curl runs"), Runs.Num(), 1))
	{
		// "-d @-" makes curl read the form from standard input, because other processes can read a
		// command line. "-c" names the jar to write, "-o NUL" throws the page away, and the two
		// limits end the connection attempt after 10 s and the whole transfer after 20 s.
		const TArray<FString> Expected = {TEXT("-c"), Jar, TEXT("-d"), TEXT("@-"), Url, TEXT("-s"), TEXT("-L"),
			TEXT("-o"), TEXT("NUL"), TEXT("--connect-timeout"), TEXT("10"), TEXT("--max-time"), TEXT("20")};
		TestEqual(TEXT("curl's arguments"), FString::Join(Runs[0].Args, TEXT(" | ")),
			FString::Join(Expected, TEXT(" | ")));
		// Name and value are encoded separately and the separators are not, so the "&" and "="
		// inside the values cannot be taken for separators.
		TestEqual(TEXT("curl's standard input"), Runs[0].Stdin,
			TEXT("username=") + FGenericPlatformHttp::UrlEncode(User) + TEXT("&password=")
				+ FGenericPlatformHttp::UrlEncode(Password));
	}
	TestTrue(TEXT("the cookie login is logged"),
		Log.Contains(FString::Printf(
			TEXT(
				"[Vandel] curl cookie login: curl.exe -c \"%s\" -d @- \"%s\" -s -L -o NUL --connect-timeout 10 --max-time 20"),
			*Jar, *Url)));
	// Without this loop, the expected log line above would prove little: it shows that one line is
	// as it should be, not that other lines are free of the secrets.
	for (const FString& Secret :
		{Password, FGenericPlatformHttp::UrlEncode(Password), User, FGenericPlatformHttp::UrlEncode(User)})
	{
		TestFalse(FString::Printf(TEXT("\"%s\" in the log"), *Secret), Log.Contains(Secret));
	}
	// Only the password is looked for here, since the session file stores the user name openly.
	for (const TCHAR* File : {TEXT("session.json"), TEXT("credentials.json"), TEXT("cookies.txt")})
	{
		TestFalse(FString::Printf(TEXT("the password in %s"), File),
			World.Project.ReadCacheFile(File).Contains(Password));
	}
	return true;
}

// Goes through logins that fail and checks what is left of an earlier one.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelLoginFailuresTest, "Vandel.Account.Login.Failures", LoginTestFlags)

bool FVandelLoginFailuresTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* What;
		const TCHAR* User;
		const TCHAR* Password;
		TFunction<void(FVandelTestServer&)> Arrange;
		const TCHAR* Message;
		// Set for input that is refused before the login begins. The earlier login must then
		// survive, whereas an attempt that did start clears it, even if it fails.
		bool bStartsNothing = false;
	};
	// A refusal by the server keeps its own message, status 500 is named by its code, and a 200
	// reply that is not JSON gets the general text. The player account has a correct password and
	// is turned down for its role.
	const FCase Cases[] = {
		{TEXT("empty password"), TEXT("dev"), TEXT(""), nullptr, TEXT("账号或密码不能为空"), true},
		{TEXT("empty user name"), TEXT(""), TEXT("secret"), nullptr, TEXT("账号或密码不能为空"), true},
		{TEXT("wrong password"), TEXT("dev"), TEXT("wrong"), nullptr, TEXT("用户名或密码错误")},
		{TEXT("disabled account"), TEXT("off"), TEXT("secret"), nullptr, TEXT("账户已禁用或过期")},
		{TEXT("server error"), TEXT("dev"), TEXT("secret"), [](FVandelTestServer& Server)
	{ Server.SetFault(TEXT("/api/login"), FVandelServerFault::Reply(500, TEXT("{}"))); }, TEXT("登录失败 HTTP 500")},
		{TEXT("HTML reply"), TEXT("dev"), TEXT("secret"),
			[](FVandelTestServer& Server)
	{
		Server.SetFault(TEXT("/api/login"),
			FVandelServerFault::Reply(200, TEXT("<html><body>maintenance</body></html>"), TEXT("text/html")));
	}, TEXT("登录失败")},
		{TEXT("player account"), TEXT("player"), TEXT("secret"), nullptr,
			TEXT("该账号不是开发者账号，请使用 developer/admin 账号登录")},
		{TEXT("no server"), TEXT("dev"), TEXT("secret"), [](FVandelTestServer& Server) { Server.Close(); },
			TEXT("无法连接服务器")},
	};
	// Wrong password, disabled account and no server: the page sets no cookie either.
	AddExpectedError(CookieLoginFailed, EAutomationExpectedErrorFlags::Contains, 3);
	AddExpectedError(TEXT("failed: Couldn't connect to server"), EAutomationExpectedErrorFlags::Contains, 1);
	for (const FCase& Case : Cases)
	{
		// Each row gets a fresh server and project, so a closed server, a fault or a recorded
		// request does not carry over.
		FVandelServerWorld World(*this);
		if (!World.Server)
		{
			return false;
		}
		World.Server->AddAccount({TEXT("dev"), TEXT("secret")});
		// The last value marks the account as disabled; the password is right, so the message must
		// come from that state.
		World.Server->AddAccount({TEXT("off"), TEXT("secret"), TEXT("developer"), TEXT(""), 0, true});
		World.Server->AddAccount({TEXT("player"), TEXT("secret"), TEXT("player")});
		// Puts a session, a session file and a cookie jar in place. Without them, the checks that
		// nothing is kept would pass even if a login cleared nothing.
		ArrangeEarlierLogin(World.Project);
		if (Case.Arrange)
		{
			Case.Arrange(*World.Server);
		}

		const TSharedRef<FVandelDoneResult> Result = World.LogIn(Case.User, Case.Password);
		TestEqual(FString::Printf(TEXT("%s: reported once"), Case.What), Result->Calls, 1);
		TestFalse(FString::Printf(TEXT("%s: fails"), Case.What), Result->bOk);
		TestEqual(FString::Printf(TEXT("%s: message"), Case.What), Result->Message, FString(Case.Message));

		const FVandelSession& Session = FVandelLogin::GetSession();
		if (Case.bStartsNothing)
		{
			TestEqual(FString::Printf(TEXT("%s: the earlier login stays"), Case.What), Session.Username,
				FString(TEXT("张三")));
			TestTrue(FString::Printf(TEXT("%s: its session file stays"), Case.What),
				World.Project.CacheFileExists(TEXT("session.json")));
			TestTrue(FString::Printf(TEXT("%s: its cookie jar stays"), Case.What),
				World.Project.CacheFileExists(TEXT("cookies.txt")));
			// Requests and curl runs are added up, so a single 0 covers both the API login and the
			// cookie login.
			TestEqual(FString::Printf(TEXT("%s: nothing sent"), Case.What),
				World.Server->GetRequests(TEXT("/api/login")).Num() + World.Curl.GetRuns().Num(), 0);
			continue;
		}
		TestFalse(FString::Printf(TEXT("%s: not logged in"), Case.What), Session.bLoggedIn);
		// The fields are checked one by one because bLoggedIn alone could be false while the token
		// or the ids of the earlier login remain.
		TestTrue(FString::Printf(TEXT("%s: nothing of the login kept"), Case.What),
			Session.Username.IsEmpty() && Session.Token.IsEmpty() && Session.CookieFile.IsEmpty()
				&& Session.ChunkIds.IsEmpty());
		TestFalse(FString::Printf(TEXT("%s: no session file"), Case.What),
			World.Project.CacheFileExists(TEXT("session.json")));
		// In the rows for 500, HTML and the player account the login page still hands out a
		// cookie, so the jar has to be removed after curl has written it.
		TestFalse(FString::Printf(TEXT("%s: no cookie jar"), Case.What),
			World.Project.CacheFileExists(TEXT("cookies.txt")));
	}
	return true;
}

// Feeds made-up login replies to the client to see how it reads numbers, roles and members of an
// unexpected type.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelLoginRepliesTest, "Vandel.Account.Login.ReadsTheReply", LoginTestFlags)

bool FVandelLoginRepliesTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* What;
		int32 Status;
		const TCHAR* Reply;
		const TCHAR* Message;
		const TCHAR* ChunkIds;
		int32 UserId;
	};
	// Fractions are cut towards zero: 42.9 gives 42 and -3.7 gives -3, not -4. The role is
	// compared without regard to case. A user id sent as text counts as 0 and a list of ids sent
	// as an array as none. "10,9,abc" becomes abc,9,10, and without a user name in the reply the
	// typed one is shown.
	const FCase Cases[] = {
		{TEXT("201, an admin"), 201,
			TEXT(
				R"({"token": "t", "username": "Boss", "user_id": 42.9, "character_id": "Admin", "room_id": "5", "expire_date": "e", "managed_chunkids": "10,9,abc"})"),
			TEXT("登录成功：Boss（管理员）许可 Chunk: 3 个"), TEXT("abc,9,10"), 42},
		{TEXT("members of other types"), 200,
			TEXT(R"({"token": "t", "user_id": "42", "character_id": "developer", "managed_chunkids": ["1", "2"]})"),
			TEXT("登录成功：dev（开发者）许可 Chunk: 0 个"), TEXT(""), 0},
		{TEXT("a negative user id"), 200,
			TEXT(R"({"token": "t", "user_id": -3.7, "character_id": "DEVELOPER", "managed_chunkids": "7"})"),
			TEXT("登录成功：dev（开发者）许可 Chunk: 1 个"), TEXT("7"), -3},
	};
	for (const FCase& Case : Cases)
	{
		FVandelServerWorld World(*this);
		if (!World.Server)
		{
			return false;
		}
		// The login reply is made up, but the cookie login still goes to the real login page and
		// needs this account.
		World.Server->AddAccount({TEXT("dev"), TEXT("secret")});
		World.Server->SetFault(TEXT("/api/login"), FVandelServerFault::Reply(Case.Status, Case.Reply));
		// The token "t" comes from the made-up reply and was not issued by the server, so the
		// request for the owners gets a prepared answer as well.
		World.Server->SetFault(TEXT("/api/chunk-owners"),
			FVandelServerFault::Reply(200, TEXT(R"({"chunk_owners": {}})")));

		const TSharedRef<FVandelDoneResult> Result = World.LogIn(TEXT("dev"), TEXT("secret"));
		TestTrue(FString::Printf(TEXT("%s: logged in"), Case.What), Result->bOk);
		TestEqual(FString::Printf(TEXT("%s: message"), Case.What), Result->Message, FString(Case.Message));
		TestEqual(FString::Printf(TEXT("%s: chunk ids"), Case.What),
			FString::Join(FVandelLogin::GetSession().ChunkIds, TEXT(",")), FString(Case.ChunkIds));
		TestEqual(FString::Printf(TEXT("%s: user id"), Case.What), FVandelLogin::GetSession().UserId, Case.UserId);
		TestEqual(FString::Printf(TEXT("%s: token"), Case.What), FVandelLogin::GetSession().Token, FString(TEXT("t")));
	}
	return true;
}

// Lets the cookie login fail in two ways and checks that the login stands and the cookie can be
// fetched later.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelLoginCookieFailureTest, "Vandel.Account.Login.FailedCookieLoginKeepsTheLogin",
	LoginTestFlags)

bool FVandelLoginCookieFailureTest::RunTest(const FString& Parameters)
{
	// One message per mode, while the missing program below is reported in the first mode alone.
	AddExpectedError(TEXT("[Vandel] Cookie login failed (no session cookie)"), EAutomationExpectedErrorFlags::Contains,
		2);
	AddExpectedError(TEXT("Cannot find the program \"curl.exe\""), EAutomationExpectedErrorFlags::Contains, 1);
	for (const EVandelCurl Mode : {EVandelCurl::Missing, EVandelCurl::NoCookie})
	{
		const FString What = Mode == EVandelCurl::Missing ? TEXT("no curl") : TEXT("no cookie");
		FVandelServerWorld World(*this);
		if (!World.Server)
		{
			return false;
		}
		{
			// Stands in for curl until the block ends. It must be gone before EnsureCookie runs
			// below, which needs a curl that works.
			FVandelScopedCurl FailingCurl(World.Project, Mode);
			TestTrue(What + TEXT(": logged in"), World.LogInAsDeveloper()->bOk);
		}
		// An empty path, so later code does not look for cookies in a jar that was never filled.
		TestEqual(What + TEXT(": no cookie jar in the session"), FVandelLogin::GetSession().CookieFile, FString());
		TestFalse(What + TEXT(": no cookie jar"), World.Project.CacheFileExists(TEXT("cookies.txt")));
		TestEqual(What + TEXT(": no cookie"), FVandelLogin::GetCookieHeader(), FString());

		// EnsureCookie can log in again only with saved credentials; the login above did not store
		// them for it.
		FVandelLogin::SaveCredentials(TEXT("dev"), TEXT("secret"));
		TestTrue(What + TEXT(": a later EnsureCookie logs in again"), FVandelLogin::EnsureCookie());
		TestTrue(What + TEXT(": and gets the session cookie"),
			FVandelLogin::GetCookieHeader().StartsWith(TEXT("session="), ESearchCase::CaseSensitive));
		// The new login must also put the path back into the session, which the failed one had
		// left empty.
		TestEqual(What + TEXT(": the jar is in the session"), FVandelLogin::GetSession().CookieFile,
			World.Project.GetCachePath(TEXT("cookies.txt")));
	}
	return true;
}

// A login whose session cannot be written to disk must be reported as failed, even though the
// server accepted it.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelLoginUnsavedSessionTest, "Vandel.Account.Login.UnsavedSessionFailsTheLogin",
	LoginTestFlags)

bool FVandelLoginUnsavedSessionTest::RunTest(const FString& Parameters)
{
	// Two obstacles: a folder where the file should go, and an existing file that is in use.
	for (const bool bFolderInPlace : {false, true})
	{
		const FString What = bFolderInPlace ? TEXT("a folder in its place") : TEXT("the file in use");
		FVandelServerWorld World(*this);
		if (!World.Server)
		{
			return false;
		}
		const FString SessionPath = World.Project.GetCachePath(TEXT("session.json"));
		if (bFolderInPlace)
		{
			IFileManager::Get().MakeDirectory(*SessionPath, true);
		}
		else
		{
			// The file must exist before it can be marked as in use, and here it also holds an
			// earlier login.
			ArrangeEarlierLogin(World.Project);
			FFileFaultInjection::MarkInUse(SessionPath);
		}
		const TSharedRef<FVandelDoneResult> Result = World.LogInAsDeveloper();
		// The fault is set through a static call and would outlast this pass, so it is lifted as
		// soon as the login is over and before the next world is built.
		FFileFaultInjection::ClearAll();
		TestEqual(What + TEXT(": reported once"), Result->Calls, 1);
		TestFalse(What + TEXT(": the login fails"), Result->bOk);
		TestEqual(What + TEXT(": naming the file"), Result->Message,
			FString::Printf(TEXT("登录状态保存失败: %s"), *SessionPath));
		// The server did issue a token, but a login that was reported as failed must not stay in
		// memory.
		TestFalse(What + TEXT(": not logged in"), FVandelLogin::GetSession().bLoggedIn);
	}
	return true;
}

// Checks that the cookie login does not insist on a cookie named "session".
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelLoginAnyCookieTest, "Vandel.Account.Login.AnyCookieCounts", LoginTestFlags)

bool FVandelLoginAnyCookieTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server)
	{
		return false;
	}
	World.Server->SetCookieName(TEXT("sid"));
	TestTrue(TEXT("logged in"), World.LogInAsDeveloper()->bOk);
	TestEqual(TEXT("the jar is in the session"), FVandelLogin::GetSession().CookieFile,
		World.Project.GetCachePath(TEXT("cookies.txt")));
	// The header takes the cookie's name from the jar, so it starts with "sid=" here.
	TestTrue(TEXT("the other cookie is the header"),
		FVandelLogin::GetCookieHeader().StartsWith(TEXT("sid="), ESearchCase::CaseSensitive));
	return true;
}

// Uses a curl that never ends by itself and checks that the login stops waiting for it and still
// succeeds.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelLoginBoundedWaitTest, "Vandel.Account.Login.CurlWaitIsBounded", LoginTestFlags)

bool FVandelLoginBoundedWaitTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this, EVandelCurl::Hang);
	if (!World.Server)
	{
		return false;
	}
	World.Server->AddAccount({TEXT("dev"), TEXT("secret")});
	// The 25 s lie above the 20 s curl is given on its command line, so this limit matters only
	// when curl fails to keep its own.
	AddExpectedError(TEXT("[Vandel] Cookie login failed (curl did not finish within 25 s and was ended)"),
		EAutomationExpectedErrorFlags::Contains, 1);
	const TSharedRef<FVandelDoneResult> Result = MakeShared<FVandelDoneResult>();
	{
		// The condition becomes true once curl has been started. The clock lives no longer than
		// the Login call, so the pumping below runs without it.
		FVandelRacingClock Clock([&World]() { return World.Curl.GetRuns().Num() > 0; });
		FVandelLogin::Login(TEXT("dev"), TEXT("secret"), RecordInto(Result));
	}
	PumpUntil([&Result]() { return Result->Calls > 0; });
	TestTrue(TEXT("the login itself succeeds"), Result->bOk);
	// A curl that was ended must not be started a second time within the same login.
	TestEqual(TEXT("curl ran"), World.Curl.GetRuns().Num(), 1);
	TestEqual(TEXT("no cookie jar in the session"), FVandelLogin::GetSession().CookieFile, FString());
	TestFalse(TEXT("no cookie jar"), World.Project.CacheFileExists(TEXT("cookies.txt")));
	return true;
}

// Starts a second login while the first has a request out, and checks that the late reply of the
// first changes nothing.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelLoginReplacedTest, "Vandel.Account.Login.ANewerLoginReplacesOneInFlight",
	LoginTestFlags)

bool FVandelLoginReplacedTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* What;
		/** The request of the first login that is still out when the second starts. */
		const TCHAR* SlowPath;
	};
	const FCase Cases[] = {
		{TEXT("replaced while its login reply is out"), TEXT("/api/login")},
		{TEXT("replaced while its chunk owners are out"), TEXT("/api/chunk-owners")},
	};
	for (const FCase& Case : Cases)
	{
		FVandelServerWorld World(*this);
		if (!World.Server)
		{
			return false;
		}
		// The two accounts manage different chunks, 1 against 2 and 3, so leftovers of the first
		// login would show in the ids as well as in the name.
		World.Server->AddAccount({TEXT("first"), TEXT("pw1"), TEXT("developer"), TEXT("1")});
		World.Server->AddAccount({TEXT("second"), TEXT("pw2"), TEXT("developer"), TEXT("2,3")});
		FVandelServerFault SlowOnce;
		SlowOnce.DelayMilliseconds = 1500;
		// Only the first request to the path is held back. The second login passes at full speed
		// and can finish before the first one's reply arrives.
		SlowOnce.Times = 1;
		World.Server->SetFault(Case.SlowPath, SlowOnce);
		const TSharedRef<FVandelDoneResult> First = MakeShared<FVandelDoneResult>();
		FVandelLogin::Login(TEXT("first"), TEXT("pw1"), RecordInto(First));
		// Frames must run meanwhile: the first login asks for its chunk owners only once its login reply is in.
		if (FCString::Strcmp(Case.SlowPath, TEXT("/api/chunk-owners")) == 0
			&& !TestTrue(TEXT("the first login asks for its chunk owners"),
				PumpUntil([&]() { return World.Server->GetRequests(Case.SlowPath).Num() == 1; })))
		{
			return false;
		}
		const TSharedRef<FVandelDoneResult> Second = MakeShared<FVandelDoneResult>();
		FVandelLogin::Login(TEXT("second"), TEXT("pw2"), RecordInto(Second));
		// Besides both callbacks, this waits until the slow path has been asked twice, once per
		// login, so the checks cannot run before the second login has got that far.
		const bool bBothCalledBack = PumpUntil([&]()
		{ return First->Calls > 0 && Second->Calls > 0 && World.Server->GetRequests(Case.SlowPath).Num() == 2; });
		TestTrue(FString(Case.What) + TEXT(": both logins called back after both slow requests"), bBothCalledBack);
		const FString What = FString(Case.What) + TEXT(": ");
		// The replaced login must still call back, exactly once and as a failure, or its caller
		// would wait for ever or be told twice.
		TestTrue(What + TEXT("the first login fails"),
			First->Calls == 1 && !First->bOk && First->Message == TEXT("登录失败"));
		TestTrue(What + TEXT("the second logs in ") + Second->Message, Second->Calls == 1 && Second->bOk);
		const FVandelSession& Session = FVandelLogin::GetSession();
		TestTrue(What + TEXT("the session is the second login's"),
			Session.bLoggedIn && Session.Username == TEXT("second")
				&& FString::Join(Session.ChunkIds, TEXT(",")) == TEXT("2,3"));
		// The file is checked separately: a late write by the first login would leave memory right
		// and bring back the wrong user at the next LoadSession.
		TestTrue(What + TEXT("and so is the saved session"),
			World.Project.ReadCacheFile(TEXT("session.json")).Contains(TEXT("\"username\": \"second\"")));
	}
	return true;
}

#endif
