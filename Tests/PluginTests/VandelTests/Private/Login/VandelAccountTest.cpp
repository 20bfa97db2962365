/*
 * Runs the account calls of FVandelLogin against a local test server and checks both what the
 * caller is told and what the server received. A test builds an FVandelServerWorld, puts a login
 * in place through session.json or a real login, makes the call, and pumps frames until an
 * FVandelDoneResult has counted a callback. The session is one static state behind FVandelLogin,
 * so it has to be arranged before the call, and several tests swap it while a request is out.
 * Results that must come without the server are checked with no pumping in between. The later
 * tests follow the token, the cookie and the saved credentials to see which address gets them.
 */
#include "VandelLogin.h"
#include "VandelSaveClient.h"
#include "VandelUploader.h"
#include "VandelTestWorld.h"
#include "HAL/PlatformTime.h"
#include "Misc/AutomationTest.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace
{
	// The automation framework wants a context and a filter for a test: these run in the editor
	// and are listed under the engine filter.
	constexpr EAutomationTestFlags AccountTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	/** A session as a saved file holds it, loaded: the test server's address and Token. */
	void LoadSessionWithToken(const FVandelServerWorld& World, const FString& Token,
		const FString& ServerUrl = FString())
	{
		// An empty ServerUrl stands for this world's own server; the destination tests pass
		// another address instead.
		const FString Address = ServerUrl.IsEmpty() ? World.Server->GetBaseUrl() : ServerUrl;
		// The file must be written before LoadSession reads it. Its single owner, chunk 1 owned by
		// x, is the starting value: owners that read "1:x" later show that a fetch changed
		// nothing.
		World.Project.WriteCacheFile(TEXT("session.json"),
			FString::Printf(
				TEXT(
					R"({"server_url": "%s", "token": "%s", "username": "dev", "character_id": "developer", "chunk_owners": [{"chunk": "1", "owner": "x"}]})"),
				*Address, *Token));
		FVandelLogin::LoadSession();
	}

	// A missing header becomes a fixed text, so it can be told apart from a header sent with an
	// empty value and reads clearly in a failed comparison.
	FString HeaderOrNone(const FVandelServerRequest& Request, const FString& Name)
	{
		return Request.FindHeader(Name).Get(TEXT("(not sent)"));
	}

	// Hands back the same result so a check can be chained to the call. What PumpUntil returns is
	// not looked at, so a callback that never came has to show in the caller's checks of Calls,
	// bOk or Message.
	TSharedRef<FVandelDoneResult> Wait(const TSharedRef<FVandelDoneResult>& Result)
	{
		PumpUntil([&Result]() { return Result->Calls > 0; });
		return Result;
	}

	// Returns without waiting. A caller can therefore check that the answer came at once, or
	// change the session while the request is still out, and call Wait when it needs the reply.
	TSharedRef<FVandelDoneResult> CheckToken(const FString& ServerUrl, const FString& Token)
	{
		const TSharedRef<FVandelDoneResult> Result = MakeShared<FVandelDoneResult>();
		FVandelLogin::CheckToken(ServerUrl, Token, RecordInto(Result));
		return Result;
	}

	/** The HTTP module's warning for a request that found no server. */
	const TCHAR* const NoConnectionWarning = TEXT("failed: Couldn't connect to server");

	// Like CheckToken, it leaves the waiting to the caller, which the no-token and swapped-session
	// checks depend on.
	TSharedRef<FVandelDoneResult> FetchChunkOwners()
	{
		const TSharedRef<FVandelDoneResult> Result = MakeShared<FVandelDoneResult>();
		FVandelLogin::FetchChunkOwners(RecordInto(Result));
		return Result;
	}
}

// Goes through the outcomes of a registration case by case, then sends one more to look at the
// request itself.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelRegisterTest, "Vandel.Account.Register", AccountTestFlags)

bool FVandelRegisterTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* What;
		const TCHAR* User;
		const TCHAR* Password;
		// Null where the server's normal behaviour is enough. Otherwise it runs after the account
		// "dev" is added and before the call.
		TFunction<void(FVandelTestServer&)> Arrange;
		bool bOk;
		const TCHAR* Message;
	};
	// Builds an Arrange function that answers the registration with a fixed status and body. Body
	// is captured as a pointer, so it has to be a literal or something else that outlives the
	// case.
	const auto Reply = [](int32 Status, const TCHAR* Body)
	{
		return [Status, Body](FVandelTestServer& Server)
		{ Server.SetFault(TEXT("/api/plugin/register"), FVandelServerFault::Reply(Status, Body)); };
	};
	// Which message wins: an "error" member in the reply is shown as it is, even when empty, as
	// the 409 row shows. Without one, status 400 gives a fixed text and 500 a text with the code.
	// A user name of blanks counts as empty.
	const FCase Cases[] = {
		{TEXT("blank user name"), TEXT("   "), TEXT("secret"), nullptr, false, TEXT("账号或密码不能为空")},
		{TEXT("empty password"), TEXT("new"), TEXT(""), nullptr, false, TEXT("账号或密码不能为空")},
		{TEXT("a new account"), TEXT(" 新 用户 "), TEXT(" p w "), nullptr, true, TEXT("注册成功")},
		{TEXT("a taken name"), TEXT("dev"), TEXT("secret"), nullptr, false, TEXT("用户名已被使用")},
		{TEXT("400 without text"), TEXT("new"), TEXT("secret"), Reply(400, TEXT("{}")), false,
			TEXT("账号或密码不合法")},
		{TEXT("500"), TEXT("new"), TEXT("secret"), Reply(500, TEXT("oops")), false, TEXT("注册失败 HTTP 500")},
		{TEXT("the server's text"), TEXT("new"), TEXT("secret"), Reply(400, TEXT(R"({"error": "名字太短"})")), false,
			TEXT("名字太短")},
		{TEXT("the server's empty text"), TEXT("new"), TEXT("secret"), Reply(409, TEXT(R"({"error": ""})")), false,
			TEXT("")},
		{TEXT("no server"), TEXT("new"), TEXT("secret"), [](FVandelTestServer& Server) { Server.Close(); }, false,
			TEXT("无法连接服务器")},
	};
	// One warning for the whole table, since only the "no server" row closes the server. A further
	// failed connection would exceed the count and fail the test.
	AddExpectedError(NoConnectionWarning, EAutomationExpectedErrorFlags::Contains, 1);
	for (const FCase& Case : Cases)
	{
		// A new world for each row, so that a fault set or a server closed by one row does not
		// reach the next.
		FVandelServerWorld World(*this);
		if (!World.Server)
		{
			return false;
		}
		// This account is what makes the row "a taken name" fail; the other rows that reach the
		// server register another name.
		World.Server->AddAccount({TEXT("dev"), TEXT("secret")});
		if (Case.Arrange)
		{
			Case.Arrange(*World.Server);
		}
		const TSharedRef<FVandelDoneResult> Result = MakeShared<FVandelDoneResult>();
		FVandelLogin::Register(Case.User, Case.Password, RecordInto(Result));
		Wait(Result);
		// Compared with exactly 1, because Wait is already content with one or more: a second
		// callback that came with the first shows up here.
		TestEqual(FString::Printf(TEXT("%s: reported once"), Case.What), Result->Calls, 1);
		TestEqual(FString::Printf(TEXT("%s: result"), Case.What), Result->bOk, Case.bOk);
		TestEqual(FString::Printf(TEXT("%s: message"), Case.What), Result->Message, FString(Case.Message));
		// Registering is not logging in: even the successful row must leave bLoggedIn false.
		TestFalse(FString::Printf(TEXT("%s: the session is not touched"), Case.What),
			FVandelLogin::GetSession().bLoggedIn);
	}

	FVandelServerWorld World(*this);
	if (!World.Server)
	{
		return false;
	}
	// The delegate is unbound, so Register must also cope with a caller that wants no answer. With
	// no result to wait on, the test waits for the request to reach the server.
	FVandelLogin::Register(TEXT(" 新 用户 "), TEXT(" p w "), FOnVandelLoginDone());
	World.Server->WaitForRequests(TEXT("/api/plugin/register"), 1);
	const TArray<FVandelServerRequest> Requests = World.Server->GetRequests(TEXT("/api/plugin/register"));
	// TestEqual's return value guards the index below: with no request recorded, Requests[0] would
	// be out of range.
	if (TestEqual(TEXT("registrations sent"), Requests.Num(), 1))
	{
		const FString Body = Requests[0].GetBodyText();
		TestEqual(TEXT("verb"), Requests[0].Method, FString(TEXT("POST")));
		TestEqual(TEXT("Content-Type"), HeaderOrNone(Requests[0], TEXT("Content-Type")),
			FString(TEXT("application/json")));
		TestEqual(TEXT("no Cookie"), HeaderOrNone(Requests[0], TEXT("Cookie")), FString(TEXT("(not sent)")));
		// The names are joined in the order they appear in the body, so this pins the order of the
		// members as well as their number.
		TestEqual(TEXT("body members"), FString::Join(GetJsonMemberNames(Body), TEXT(",")),
			FString(TEXT("username,password,character_id,room_id")));
		// The text includes tabs and CRLF line ends, so it fixes the JSON writer's layout too. The
		// user name lost its outer blanks but kept the inner one, while the password " p w " kept
		// both outer blanks.
		TestTrue(TEXT("the user name trimmed, the password as typed, a developer in room 0"),
			Body.Contains(TEXT(
				"\"username\": \"新 用户\",\r\n\t\"password\": \" p w \",\r\n\t\"character_id\": \"developer\",\r\n\t\"room_id\": \"0\"")));
	}
	return true;
}

// Logs out twice, first with nothing but leftover files and then from a real login, and checks
// that the local end does not wait for the server.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelLogoutTest, "Vandel.Account.Logout", AccountTestFlags)

bool FVandelLogoutTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server)
	{
		return false;
	}
	// The files are written but not loaded, so no login is in memory. Logout must delete them all
	// the same.
	World.Project.WriteCacheFile(TEXT("session.json"), TEXT("{}"));
	// A line of a Netscape cookie file: domain, subdomain flag, path, secure flag, expiry, name
	// and value, separated by tabs. Here the cookie is called session and its value is S.
	World.Project.WriteCacheFile(TEXT("cookies.txt"), TEXT("127.0.0.1\tFALSE\t/\tFALSE\t0\tsession\tS\n"));
	const TSharedRef<FVandelDoneResult> NotLoggedIn = MakeShared<FVandelDoneResult>();
	FVandelLogin::Logout(RecordInto(NotLoggedIn));
	// No frame is pumped between the call and this check, so the callback has to run inside
	// Logout.
	TestTrue(TEXT("not logged in: reported at once"),
		NotLoggedIn->Calls == 1 && NotLoggedIn->bOk && NotLoggedIn->Message == TEXT("已退出登录"));
	TestFalse(TEXT("not logged in: the session file is gone"), World.Project.CacheFileExists(TEXT("session.json")));
	TestFalse(TEXT("not logged in: the cookie jar is gone"), World.Project.CacheFileExists(TEXT("cookies.txt")));

	TestTrue(TEXT("logged in"), World.LogInAsDeveloper()->bOk);
	// Copied before the logout, which empties the session's token; the copy is needed to check the
	// request and to ask the server about it afterwards.
	const FString Token = FVandelLogin::GetSession().Token;
	const TSharedRef<FVandelDoneResult> LoggedIn = MakeShared<FVandelDoneResult>();
	FVandelLogin::Logout(RecordInto(LoggedIn));
	// Again nothing is pumped first: the user is told of the logout while the request is still on
	// its way.
	TestTrue(TEXT("logged in: reported at once, before the server answers"),
		LoggedIn->Calls == 1 && LoggedIn->bOk && LoggedIn->Message == TEXT("已退出登录"));
	TestFalse(TEXT("logged in: the session is reset"),
		FVandelLogin::GetSession().bLoggedIn || !FVandelLogin::GetSession().Token.IsEmpty());
	TestFalse(TEXT("logged in: the session file is gone"), World.Project.CacheFileExists(TEXT("session.json")));
	TestFalse(TEXT("logged in: the cookie jar is gone"), World.Project.CacheFileExists(TEXT("cookies.txt")));
	// This wait also orders the steps: the token check at the end must not reach the server before
	// the logout has.
	TestTrue(TEXT("the server hears of it"), World.Server->WaitForRequests(TEXT("/api/logout"), 1));
	const TArray<FVandelServerRequest> Logouts = World.Server->GetRequests(TEXT("/api/logout"));
	// Two logouts were made but one request is expected, because the first had no token to give
	// up.
	if (TestEqual(TEXT("only the logged-in logout is sent"), Logouts.Num(), 1))
	{
		TestEqual(TEXT("verb"), Logouts[0].Method, FString(TEXT("POST")));
		TestEqual(TEXT("token"), HeaderOrNone(Logouts[0], TEXT("X-Session-Token")), Token);
		TestEqual(TEXT("no Cookie"), HeaderOrNone(Logouts[0], TEXT("Cookie")), FString(TEXT("(not sent)")));
	}
	// Asks the server itself about the old token, which shows that the login ended there and not
	// just in the plugin.
	TestEqual(TEXT("the token is no longer valid"), Wait(CheckToken(World.Server->GetBaseUrl(), Token))->Message,
		FString(TEXT("会话已过期")));
	return true;
}

// Covers the verdicts on a token and, for each, whether the session in memory may be changed by
// it.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelCheckTokenTest, "Vandel.Account.CheckToken", AccountTestFlags)

bool FVandelCheckTokenTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server)
	{
		return false;
	}
	const FString Base = World.Server->GetBaseUrl();
	// The first pair lacks the address, the second the token. Either gap has to be caught before a
	// request is made.
	for (const TPair<FString, FString>& Missing :
		{TPair<FString, FString>(FString(), TEXT("t")), TPair<FString, FString>(Base, FString())})
	{
		const TSharedRef<FVandelDoneResult> Result = CheckToken(Missing.Key, Missing.Value);
		TestTrue(TEXT("missing address or token: reported at once"),
			Result->Calls == 1 && !Result->bOk && Result->Message == TEXT("缺少参数"));
	}
	TestEqual(TEXT("nothing sent without address or token"), World.Server->GetRequests(TEXT("/api/check_token")).Num(),
		0);

	TestTrue(TEXT("logged in"), World.LogInAsDeveloper()->bOk);
	const FString Token = FVandelLogin::GetSession().Token;
	// Joining the path to an address that ends in a slash could give "//api/check_token"; the
	// targets compared below must be the same for both addresses.
	for (const FString& Address : {Base, Base + TEXT("/")})
	{
		const TSharedRef<FVandelDoneResult> Valid = Wait(CheckToken(Address, Token));
		TestTrue(FString::Printf(TEXT("%s: a valid token"), *Address),
			Valid->bOk && Valid->Message == TEXT("登录状态有效"));
		TestTrue(FString::Printf(TEXT("%s: the session stays logged in"), *Address),
			FVandelLogin::GetSession().bLoggedIn);
	}
	const TArray<FVandelServerRequest> Checks = World.Server->GetRequests(TEXT("/api/check_token"));
	// The count covers the two valid checks alone, so it also confirms that the calls with a
	// missing argument sent nothing later.
	if (TestEqual(TEXT("checks sent"), Checks.Num(), 2))
	{
		TestEqual(TEXT("with and without a trailing slash: one address"),
			Checks[0].Target + TEXT(" ") + Checks[1].Target, FString(TEXT("/api/check_token /api/check_token")));
		TestEqual(TEXT("verb"), Checks[0].Method, FString(TEXT("GET")));
		TestEqual(TEXT("token header"), HeaderOrNone(Checks[0], TEXT("X-Session-Token")), Token);
		TestEqual(TEXT("no Cookie"), HeaderOrNone(Checks[0], TEXT("Cookie")), FString(TEXT("(not sent)")));
	}

	// The server never issued this token, yet loading it gives a session that counts as logged in.
	// That is what lets the next checks see the login being dropped.
	LoadSessionWithToken(World, TEXT("stale"));
	const TSharedRef<FVandelDoneResult> Expired = Wait(CheckToken(Base, TEXT("stale")));
	TestTrue(TEXT("an unknown token has expired"), !Expired->bOk && Expired->Message == TEXT("会话已过期"));
	TestFalse(TEXT("and the session is no longer logged in"), FVandelLogin::GetSession().bLoggedIn);

	// From here to Wait no frame may be pumped: the request goes out for "stale", and the session
	// must already hold "fresh" when the verdict is handled.
	LoadSessionWithToken(World, TEXT("stale"));
	const TSharedRef<FVandelDoneResult> Late = CheckToken(Base, TEXT("stale"));
	LoadSessionWithToken(World, TEXT("fresh"));
	Wait(Late);
	TestTrue(TEXT("a verdict on a token the session no longer holds is reported"),
		!Late->bOk && Late->Message == TEXT("会话已过期"));
	// The verdict is about "stale", so applying it here would throw out a newer login. The reply
	// has to be matched against the token the session holds now.
	TestTrue(TEXT("but leaves the session alone"), FVandelLogin::GetSession().bLoggedIn);

	AddExpectedError(NoConnectionWarning, EAutomationExpectedErrorFlags::Contains, 1);
	// The check above left the token "fresh" in the session. Loading "t" makes the session's token
	// and the checked one the same, so a wrong logout would show.
	LoadSessionWithToken(World, TEXT("t"));
	World.Server->Close();
	const TSharedRef<FVandelDoneResult> NoServer = Wait(CheckToken(Base, TEXT("t")));
	TestTrue(TEXT("no server"), !NoServer->bOk && NoServer->Message == TEXT("无法连接服务器"));
	// A failed connection says nothing about the token, so it must not end the login the way an
	// expired token does.
	TestTrue(TEXT("no server: the session stays logged in"), FVandelLogin::GetSession().bLoggedIn);
	return true;
}

// Checks which replies replace the session's chunk owners and which leave them as they were.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelChunkOwnersTest, "Vandel.Account.ChunkOwners", AccountTestFlags)

bool FVandelChunkOwnersTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* What;
		int32 Status;
		const TCHAR* Reply;
		// The owners as GetChunkOwnersText gives them, "chunk:owner" pairs joined by commas. "1:x"
		// is what LoadSessionWithToken put there, so it means unchanged.
		const TCHAR* Owners;
	};
	// Valid JSON replaces the owners, even "{}" without the member, which empties them. A reply
	// that is not JSON or has status 500 keeps the old ones. "12:u1,3:u2" follows the order of the
	// reply, not the number of the chunk.
	const FCase Cases[] = {
		{TEXT("two owners"), 200, TEXT(R"({"chunk_owners": {"12": "u1", "3": "u2"}})"), TEXT("12:u1,3:u2")},
		{TEXT("an empty object"), 200, TEXT("{}"), TEXT("")},
		{TEXT("no owners"), 200, TEXT(R"({"chunk_owners": {}})"), TEXT("")},
		{TEXT("not JSON"), 200, TEXT("<html>"), TEXT("1:x")},
		{TEXT("500"), 500, TEXT("{}"), TEXT("1:x")},
	};
	AddExpectedError(TEXT("[Vandel] FetchChunkOwners: JSON 解析失败, body=<html>"),
		EAutomationExpectedErrorFlags::Contains, 1);
	AddExpectedError(TEXT("[Vandel] FetchChunkOwners: 请求失败 (code=500)"), EAutomationExpectedErrorFlags::Contains,
		1);
	for (const FCase& Case : Cases)
	{
		FVandelServerWorld World(*this);
		if (!World.Server)
		{
			return false;
		}
		LoadSessionWithToken(World, TEXT("t"));
		World.Server->SetFault(TEXT("/api/chunk-owners"), FVandelServerFault::Reply(Case.Status, Case.Reply));
		const TSharedRef<FVandelDoneResult> Result = Wait(FetchChunkOwners());
		// For this call bOk means the fetch is over, not that it worked: the rows with "<html>"
		// and 500 expect true and an empty message too. Failures are visible in the log alone.
		TestTrue(FString::Printf(TEXT("%s: the fetch is over"), Case.What),
			Result->Calls == 1 && Result->bOk && Result->Message.IsEmpty());
		TestEqual(FString::Printf(TEXT("%s: owners"), Case.What), GetChunkOwnersText(FVandelLogin::GetSession()),
			FString(Case.Owners));
		const TArray<FVandelServerRequest> Requests = World.Server->GetRequests(TEXT("/api/chunk-owners"));
		TestTrue(FString::Printf(TEXT("%s: sent with the session's token"), Case.What),
			Requests.Num() == 1 && Requests[0].Method == TEXT("GET")
				&& HeaderOrNone(Requests[0], TEXT("X-Session-Token")) == TEXT("t"));
	}

	FVandelServerWorld World(*this);
	if (!World.Server)
	{
		return false;
	}
	// No session was loaded into this new world, so there is no token and the callback must come
	// without a request.
	const TSharedRef<FVandelDoneResult> NoToken = FetchChunkOwners();
	TestTrue(TEXT("no token: over at once"), NoToken->Calls == 1 && NoToken->bOk && NoToken->Message.IsEmpty());

	LoadSessionWithToken(World, TEXT("old"));
	World.Server->SetFault(TEXT("/api/chunk-owners"),
		FVandelServerFault::Reply(200, TEXT(R"({"chunk_owners": {"12": "u1"}})")));
	// The request leaves with the token "old", and the session is swapped before a frame can
	// deliver the reply. The reply names 12:u1, so a wrong update would replace 1:x.
	const TSharedRef<FVandelDoneResult> Late = FetchChunkOwners();
	LoadSessionWithToken(World, TEXT("new"));
	Wait(Late);
	TestTrue(TEXT("owners for a token the session no longer holds: the fetch is over"), Late->Calls == 1 && Late->bOk);
	TestEqual(TEXT("but the session's owners stay"), GetChunkOwnersText(FVandelLogin::GetSession()),
		FString(TEXT("1:x")));
	// The fetch without a token and the one for "old" were both made in this world; a count of 1
	// shows that the former sent nothing.
	TestEqual(TEXT("only the token-holding fetches were sent"),
		World.Server->GetRequests(TEXT("/api/chunk-owners")).Num(), 1);
	return true;
}

// Gives the session an address other than the configured one and checks, call by call, that the
// token stays back.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelTokenDestinationTest, "Vandel.Account.TokenGoesOnlyToTheConfiguredServer",
	AccountTestFlags)

bool FVandelTokenDestinationTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server)
	{
		return false;
	}
	// Another name of the same test server: what reaches it under that name would have reached any host.
	const FString Elsewhere =
		World.Server->GetBaseUrl().Replace(TEXT("127.0.0.1"), TEXT("localhost"), ESearchCase::CaseSensitive);
	// Four refusals are expected, one each from the chunk owners, the token check, the logout and
	// the plugin content request.
	AddExpectedError(
		TEXT("[Vandel] The session token is only sent to the configured server, not to \"http://localhost:"),
		EAutomationExpectedErrorFlags::Contains, 4);
	// The session itself names the other address. What a session file says must not be enough to
	// have the token sent there.
	LoadSessionWithToken(World, TEXT("t"), Elsewhere);
	const TSharedRef<FVandelDoneResult> Owners = FetchChunkOwners();
	TestTrue(TEXT("chunk owners: over at once"), Owners->Calls == 1 && Owners->bOk);
	const TSharedRef<FVandelDoneResult> Check = CheckToken(Elsewhere, TEXT("t"));
	TestTrue(TEXT("token check: no login here"),
		Check->Calls == 1 && !Check->bOk && Check->Message == TEXT("会话已过期"));
	const TSharedRef<FVandelDoneResult> Logout = MakeShared<FVandelDoneResult>();
	FVandelLogin::Logout(RecordInto(Logout));
	TestTrue(TEXT("logout: ended locally"), Logout->Calls == 1 && Logout->bOk && !FVandelLogin::GetSession().bLoggedIn);

	// The logout above cleared the session, so it is loaded again; otherwise the next request
	// would have no token to hold back.
	LoadSessionWithToken(World, TEXT("t"), Elsewhere);
	int32 Checked = 0;
	FVandelUploader::CheckPluginContent(Elsewhere, FString(),
		FOnVandelPluginContentChecked::CreateLambda([&Checked](int32, int32) { ++Checked; }));
	// The lambda refers to the local Checked, so the callback should have run before this function
	// returns.
	PumpUntil([&Checked]() { return Checked > 0; });
	const TArray<FVandelServerRequest> Manifests = World.Server->GetRequests(TEXT("/api/plugin_content/manifest"));
	// Unlike the three account calls, this request is still made; it just lacks the header.
	TestTrue(TEXT("a transfer request to another host goes without the token"),
		Manifests.Num() == 1 && HeaderOrNone(Manifests[0], TEXT("X-Session-Token")) == TEXT("(not sent)"));
	for (const TCHAR* Path : {TEXT("/api/chunk-owners"), TEXT("/api/check_token"), TEXT("/api/logout")})
	{
		TestEqual(FString::Printf(TEXT("nothing sent to %s"), Path), World.Server->GetRequests(Path).Num(), 0);
	}
	return true;
}

// Sends the same two requests to both names of the test server and compares their Cookie headers.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelCookieDestinationTest, "Vandel.Account.CookieGoesOnlyToTheConfiguredServer",
	AccountTestFlags)

bool FVandelCookieDestinationTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server || !TestTrue(TEXT("logged in"), World.LogInAsDeveloper()->bOk))
	{
		return false;
	}
	const FString Here = World.Server->GetBaseUrl();
	const FString Elsewhere = Here.Replace(TEXT("127.0.0.1"), TEXT("localhost"), ESearchCase::CaseSensitive);
	// Two refusals, one from ListBackups and one from ListScopes, both in the pass for the other
	// address.
	AddExpectedError(
		TEXT("[Vandel] The session cookie is only sent to the configured server, not to \"http://localhost:"),
		EAutomationExpectedErrorFlags::Contains, 2);
	// The order matters: the checks below take Requests[0] as the configured address and
	// Requests[1] as the other one.
	for (const FString& Url : {Here, Elsewhere})
	{
		int32 Answers = 0;
		FVandelUploader::ListBackups(TEXT("61"), Url, FString(),
			[&Answers](bool, const TArray<FString>&) { ++Answers; });
		FVandelSaveClient::ListScopes(Url,
			[&Answers](bool, const TArray<TPair<FString, FString>>&, const FString&) { ++Answers; });
		// Both answers are awaited before the next pass, which keeps the recorded requests in that
		// order and Answers alive while the lambdas refer to it.
		PumpUntil([&Answers]() { return Answers == 2; });
	}
	TestTrue(TEXT("a session cookie to send"), FVandelLogin::GetCookieHeader().StartsWith(TEXT("session=")));
	for (const TCHAR* Path : {TEXT("/admin/developer/list-backups"), TEXT("/api/plugin_saves/scopes")})
	{
		const TArray<FVandelServerRequest> Requests = World.Server->GetRequests(Path);
		if (TestEqual(FString::Printf(TEXT("%s: requests"), Path), Requests.Num(), 2))
		{
			TestEqual(FString::Printf(TEXT("%s: the configured server gets the cookie"), Path),
				HeaderOrNone(Requests[0], TEXT("Cookie")), FVandelLogin::GetCookieHeader());
			TestEqual(FString::Printf(TEXT("%s: another address does not"), Path),
				HeaderOrNone(Requests[1], TEXT("Cookie")), FString(TEXT("(not sent)")));
		}
	}
	return true;
}

// Starts four account requests side by side against a server that is too slow, and measures how
// long they take to end.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelAccountTimeLimitTest, "Vandel.Account.RequestsEndAtTheirTimeLimit",
	AccountTestFlags)

bool FVandelAccountTimeLimitTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server)
	{
		return false;
	}
	const FString Base = World.Server->GetBaseUrl();
	World.Server->AddAccount({TEXT("dev"), TEXT("secret")});
	// The server takes the requests and answers long after the fifteen seconds an account request may take.
	FVandelServerFault Silent;
	// Longer than the 22 seconds accepted below as well, so a late answer from the server cannot
	// be mistaken for the time limit.
	Silent.DelayMilliseconds = 25000;
	for (const TCHAR* Path :
		{TEXT("/api/login"), TEXT("/api/plugin/register"), TEXT("/api/check_token"), TEXT("/api/chunk-owners")})
	{
		World.Server->SetFault(Path, Silent);
	}
	// A count of 0 accepts any number of matches from one up, so the number of log lines per
	// request does not matter.
	AddExpectedError(TEXT("Timeout was reached"), EAutomationExpectedErrorFlags::Contains, 0);
	const double Start = FPlatformTime::Seconds();
	LoadSessionWithToken(World, TEXT("t"));
	// The login comes last: it clears the loaded session, so the owners' late failure is of a login gone by.
	const TSharedRef<FVandelDoneResult> Owners = FetchChunkOwners();
	const TSharedRef<FVandelDoneResult> Check = CheckToken(Base, TEXT("t"));
	const TSharedRef<FVandelDoneResult> Register = MakeShared<FVandelDoneResult>();
	FVandelLogin::Register(TEXT("new"), TEXT("pw"), RecordInto(Register));
	const TSharedRef<FVandelDoneResult> Login = MakeShared<FVandelDoneResult>();
	FVandelLogin::Login(TEXT("dev"), TEXT("secret"), RecordInto(Login));
	// The requests overlap, so the wait is about one limit. One after another, four times fifteen
	// seconds would be far above the upper bound.
	PumpUntil([&]() { return Login->Calls > 0 && Register->Calls > 0 && Check->Calls > 0 && Owners->Calls > 0; });
	const double Elapsed = FPlatformTime::Seconds() - Start;
	// The lower bound catches a request that failed early for another reason, the upper one a
	// limit that did not take effect.
	TestTrue(FString::Printf(TEXT("all ended after about fifteen seconds (%.1f s)"), Elapsed),
		Elapsed > 14.0 && Elapsed < 22.0);
	// A request that ran out of time is reported with the same message as a server that cannot be
	// reached.
	TestTrue(TEXT("login: no server"), !Login->bOk && Login->Message == TEXT("无法连接服务器"));
	TestTrue(TEXT("registration: no server"), !Register->bOk && Register->Message == TEXT("无法连接服务器"));
	TestTrue(TEXT("token check: no server"), !Check->bOk && Check->Message == TEXT("无法连接服务器"));
	TestTrue(TEXT("chunk owners: over"), Owners->bOk);
	return true;
}

// Checks when EnsureCookie is content with the jar, when it logs in again through curl, and when
// it must keep the saved credentials back.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelEnsureCookieTest, "Vandel.Account.EnsureCookie", AccountTestFlags)

bool FVandelEnsureCookieTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* What;
		bool bJarWithCookie;
		bool bCredentials;
		const TCHAR* SessionServer;
		bool bEnsured;
		// Tells apart a cookie that was already there (0) from one fetched by a new login (1).
		int32 CurlRuns;
	};
	// Stands in the table for the server's address, which is known only once a row's world exists.
	// "(configured)/" becomes that address with a slash at its end.
	const TCHAR* const Configured = TEXT("(configured)");
	const FCase Cases[] = {
		{TEXT("a jar with a cookie"), true, true, Configured, true, 0},
		{TEXT("no jar and no credentials"), false, false, Configured, false, 0},
		{TEXT("no jar, saved credentials"), false, true, Configured, true, 1},
		{TEXT("the configured server with a trailing slash"), false, true, TEXT("(configured)/"), true, 1},
		{TEXT("a session of another server"), false, true, TEXT("http://127.0.0.1:1"), false, 0},
		{TEXT("a session without a server"), false, true, TEXT(""), false, 0},
	};
	// Two refusals: the session of another server and the session without a server. The row
	// without credentials has nothing to hold back and logs nothing.
	AddExpectedError(TEXT("[Vandel] The saved credentials are only sent to the configured server"),
		EAutomationExpectedErrorFlags::Contains, 2);
	for (const FCase& Case : Cases)
	{
		FVandelServerWorld World(*this);
		if (!World.Server)
		{
			return false;
		}
		World.Server->AddAccount({TEXT("dev"), TEXT("secret")});
		const FString SessionServer =
			FString(Case.SessionServer).Replace(Configured, *World.Server->GetBaseUrl(), ESearchCase::CaseSensitive);
		World.Project.WriteCacheFile(TEXT("session.json"),
			FString::Printf(TEXT(R"({"server_url": "%s", "token": "t", "character_id": "developer"})"),
				*SessionServer));
		FVandelLogin::LoadSession();
		// Written after LoadSession, so the cookie has to be found in the file and not in what was
		// loaded.
		if (Case.bJarWithCookie)
		{
			World.Project.WriteCacheFile(TEXT("cookies.txt"), TEXT("127.0.0.1\tFALSE\t/\tFALSE\t0\tsession\tS\n"));
		}
		if (Case.bCredentials)
		{
			FVandelLogin::SaveCredentials(TEXT("dev"), TEXT("secret"));
		}
		// The result comes back as a return value with no frames pumped, so a login through curl
		// has to finish inside this call.
		TestEqual(FString::Printf(TEXT("%s: ensured"), Case.What), FVandelLogin::EnsureCookie(), Case.bEnsured);
		TestEqual(FString::Printf(TEXT("%s: curl runs"), Case.What), World.Curl.GetRuns().Num(), Case.CurlRuns);
		TestEqual(FString::Printf(TEXT("%s: a cookie at hand"), Case.What), !FVandelLogin::GetCookieHeader().IsEmpty(),
			Case.bEnsured);
	}
	return true;
}

#endif
