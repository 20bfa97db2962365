/*
 * Exercises how FVandelLogin keeps a login on disk and in memory: the session file, the cookie jar
 * and the saved credentials. A typical test writes a cache file into a fresh FVandelTestProject,
 * calls a static FVandelLogin method, and compares the in-memory session or the file's text with
 * what is expected. Because that session is reached through static calls, the tests put it into a
 * known state by loading FullSessionFile before they check what a later load, save or clear does
 * to it. TestSessionEquals does the comparison wherever the whole session matters.
 */
#include "VandelLogin.h"
#include "VandelTestEnvironment.h"
#include "Misc/AutomationTest.h"
#include "Misc/FileHelper.h"
#include "WindowsDataProtectionTesting.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace
{
	constexpr EAutomationTestFlags SessionTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	// Sets every field TestSessionEquals compares, apart from the cookie path and the login flag,
	// which are no members of the file. The token is under the plain "token" name, and token and
	// names hold non-ASCII text so that an encoding loss shows. Chunk "abc" has no owner on
	// purpose: ids and owners are separate lists.
	const TCHAR* const FullSessionFile = TEXT(R"({
		"server_url": "http://127.0.0.1:1/",
		"token": "tok-秘密-123",
		"username": "张三",
		"user_id": 42,
		"character_id": "Developer",
		"room_id": "7",
		"expire_date": "2099-12-31 23:59:59",
		"chunk_ids": ["12", "3", "abc"],
		"chunk_owners": [{"chunk": "12", "owner": "李四"}, {"chunk": "3", "owner": "王五"}]
	})");

	// Compares field by field so that a failure names the field. A field added to FVandelSession
	// goes unchecked in all these tests until it gets a line here.
	void TestSessionEquals(FAutomationTestBase& Test, const FString& What, const FVandelSession& Actual,
		const FVandelSession& Expected)
	{
		Test.TestEqual(What + TEXT(": ServerUrl"), Actual.ServerUrl, Expected.ServerUrl);
		Test.TestEqual(What + TEXT(": Token"), Actual.Token, Expected.Token);
		Test.TestEqual(What + TEXT(": Username"), Actual.Username, Expected.Username);
		Test.TestEqual(What + TEXT(": UserId"), Actual.UserId, Expected.UserId);
		Test.TestEqual(What + TEXT(": CharacterId"), Actual.CharacterId, Expected.CharacterId);
		Test.TestEqual(What + TEXT(": RoomId"), Actual.RoomId, Expected.RoomId);
		Test.TestEqual(What + TEXT(": ExpireDate"), Actual.ExpireDate, Expected.ExpireDate);
		// Joining makes the order of the ids count: "12,3" and "3,12" differ.
		Test.TestEqual(What + TEXT(": ChunkIds"), FString::Join(Actual.ChunkIds, TEXT(",")),
			FString::Join(Expected.ChunkIds, TEXT(",")));
		Test.TestEqual(What + TEXT(": ChunkOwners"), GetChunkOwnersText(Actual), GetChunkOwnersText(Expected));
		Test.TestEqual(What + TEXT(": CookieFile"), Actual.CookieFile, Expected.CookieFile);
		Test.TestEqual(What + TEXT(": bLoggedIn"), Actual.bLoggedIn, Expected.bLoggedIn);
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSessionRoundTripTest, "Vandel.Session.SaveAndLoadRoundTrip", SessionTestFlags)

bool FVandelSessionRoundTripTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	Project.WriteCacheFile(TEXT("session.json"), FullSessionFile);
	TestTrue(TEXT("an older session file with a plain token loads"), FVandelLogin::LoadSession());
	// A copy, because the load after the save replaces the session it is compared with.
	const FVandelSession Loaded = FVandelLogin::GetSession();
	TestEqual(TEXT("plain token of an older file"), Loaded.Token, FString(TEXT("tok-秘密-123")));

	// Overwrites the hand-written file, so everything read from here on is the saver's own output.
	FVandelLogin::SaveSession();
	const FString SessionPath = Project.GetCachePath(TEXT("session.json"));
	TArray<uint8> Bytes;
	// Read as raw bytes, since decoding to text can swallow a byte-order mark.
	FFileHelper::LoadFileToArray(Bytes, *SessionPath);
	const FString Text = Project.ReadCacheFile(TEXT("session.json"));
	TestFalse(TEXT("no byte-order mark"), Bytes.Num() >= 3 && Bytes[0] == 0xEF && Bytes[1] == 0xBB && Bytes[2] == 0xBF);
	TestTrue(TEXT("CR LF line ends"), Text.Contains(TEXT("{\r\n\t\"server_url\"")));
	// With every CR LF pair taken out, a line feed that is left had no carriage return before it.
	TestFalse(TEXT("no bare line feed"), Text.Replace(TEXT("\r\n"), TEXT("")).Contains(TEXT("\n")));
	// The comma belongs to the check: 42.0 would not match.
	TestTrue(TEXT("user id written as an integral number"), Text.Contains(TEXT("\"user_id\": 42,")));
	// The order is part of the format, and "token_protected" has taken the place of the plain
	// "token" that was loaded.
	TestEqual(TEXT("members in order"), FString::Join(GetJsonMemberNames(Text), TEXT(",")),
		FString(TEXT(
			"server_url,token_protected,username,user_id,character_id,room_id,expire_date,chunk_ids,chunk_owners")));
	TestFalse(TEXT("the token is not in the file in the clear"), Text.Contains(TEXT("tok-秘密-123")));
	TestTrue(TEXT("the session file is the owner's only"), IsOwnerOnlyFile(SessionPath));

	TestTrue(TEXT("the saved file loads"), FVandelLogin::LoadSession());
	// Equality with the first load covers the token too, so protecting and unprotecting it must
	// give back the same text.
	TestSessionEquals(*this, TEXT("after save and load"), FVandelLogin::GetSession(), Loaded);
	// The jar's path is not in the file; loading derives it from the project's cache folder.
	TestEqual(TEXT("cookie jar path"), FVandelLogin::GetSession().CookieFile,
		Project.GetCachePath(TEXT("cookies.txt")));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSessionLoadToleranceTest, "Vandel.Session.LoadTakesWhatTheFileHolds",
	SessionTestFlags)

bool FVandelSessionLoadToleranceTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		// The defaults after the text let a case name just the fields up to the one it is about;
		// the rest are expected empty or zero.
		const TCHAR* FileText;
		int32 UserId = 0;
		const TCHAR* ChunkIds = TEXT("");
		TMap<FString, FString> ChunkOwners;
		const TCHAR* Token = TEXT("");
	};
	// Fractions are cut towards zero (12.9 gives 12, -3.7 gives -3), and a number given as a
	// string counts as 0. Ids keep the file's order. In the owners list the bare "12" is skipped,
	// and the later entry for chunk 12 wins, so its owner is "b" and not "a".
	const FCase Cases[] = {
		{TEXT("{}")},
		{TEXT(R"({"user_id": 12.9})"), 12},
		{TEXT(R"({"user_id": -3.7})"), -3},
		{TEXT(R"({"user_id": "42"})"), 0},
		{TEXT(R"({"chunk_ids": ["10", "9"]})"), 0, TEXT("10,9")},
		{TEXT(
			 R"({"chunk_owners": ["12", {"chunk": "12", "owner": "a"}, {"chunk": "3", "owner": "c"}, {"chunk": "12", "owner": "b"}]})"),
			0, TEXT(""), {{TEXT("12"), TEXT("b")}, {TEXT("3"), TEXT("c")}}},
		{TEXT(R"({"token": "plain"})"), 0, TEXT(""), {}, TEXT("plain")},
	};
	for (const FCase& Case : Cases)
	{
		FVandelTestProject Project;
		Project.WriteCacheFile(TEXT("session.json"), Case.FileText);
		TestTrue(FString::Printf(TEXT("%s loads"), Case.FileText), FVandelLogin::LoadSession());
		// Starts from a default session, so any field the file does not mention has to come out at
		// its default.
		FVandelSession Expected;
		Expected.UserId = Case.UserId;
		// Culling empty parts turns an empty text into no ids rather than one empty id.
		FString(Case.ChunkIds).ParseIntoArray(Expected.ChunkIds, TEXT(","), true);
		Expected.ChunkOwners = Case.ChunkOwners;
		Expected.Token = Case.Token;
		Expected.CookieFile = Project.GetCachePath(TEXT("cookies.txt"));
		// A load that succeeds marks the session as logged in, even for an empty object.
		Expected.bLoggedIn = true;
		TestSessionEquals(*this, Case.FileText, FVandelLogin::GetSession(), Expected);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSessionLoadFailureTest, "Vandel.Session.UnreadableFileLeavesTheSession",
	SessionTestFlags)

bool FVandelSessionLoadFailureTest::RunTest(const FString& Parameters)
{
	// Text that is no JSON, valid JSON whose root is an array, and, as nullptr, no file at all.
	const TCHAR* const BadFiles[] = {TEXT("<html>not json</html>"), TEXT(R"(["server_url", "x"])"), nullptr};
	for (const TCHAR* BadFile : BadFiles)
	{
		FVandelTestProject Project;
		Project.WriteCacheFile(TEXT("session.json"), FullSessionFile);
		// Loads a filled session first: a failed load that emptied or half-filled the fields would
		// then differ from Before.
		FVandelLogin::LoadSession();
		const FVandelSession Before = FVandelLogin::GetSession();
		if (BadFile)
		{
			Project.WriteCacheFile(TEXT("session.json"), BadFile);
		}
		else
		{
			// Deletes just the file and leaves the session in memory, as
			// FVandelSessionClearingTest checks, so Before still holds.
			FVandelLogin::ClearSavedSession();
		}
		const FString What = BadFile ? FString(BadFile) : FString(TEXT("missing file"));
		TestFalse(What + TEXT(" does not load"), FVandelLogin::LoadSession());
		TestSessionEquals(*this, What, FVandelLogin::GetSession(), Before);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSessionTokenOfOtherUserTest, "Vandel.Session.TokenOfAnotherUserIsNotRead",
	SessionTestFlags)

bool FVandelSessionTokenOfOtherUserTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	Project.WriteCacheFile(TEXT("session.json"), FullSessionFile);
	FVandelLogin::LoadSession();
	// The save is what binds the token to the user. The hand-written file has it in plain form,
	// which would load for anyone.
	FVandelLogin::SaveSession();
	Project.SwitchToOtherUser();
	// An unreadable token does not fail the load; it is left empty while the other fields are
	// filled.
	TestTrue(TEXT("the file of another user loads"), FVandelLogin::LoadSession());
	TestEqual(TEXT("its token cannot be read"), FVandelLogin::GetSession().Token, FString());
	TestEqual(TEXT("the rest is read"), FVandelLogin::GetSession().Username, FString(TEXT("张三")));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSessionRolesTest, "Vandel.Session.Roles", SessionTestFlags)

bool FVandelSessionRolesTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* Role;
		bool bDeveloper;
		const TCHAR* DisplayName;
	};
	// Case does not matter, but the whole name has to match: "dev" is an ordinary user. An admin
	// counts as a developer too, yet shows under a name of its own.
	const FCase Cases[] = {
		{TEXT("developer"), true, TEXT("开发者")},
		{TEXT("DEVELOPER"), true, TEXT("开发者")},
		{TEXT("admin"), true, TEXT("管理员")},
		{TEXT("ADMIN"), true, TEXT("管理员")},
		{TEXT("Admin"), true, TEXT("管理员")},
		{TEXT("dev"), false, TEXT("普通用户")},
		{TEXT("player"), false, TEXT("普通用户")},
		{TEXT(""), false, TEXT("普通用户")},
	};
	for (const FCase& Case : Cases)
	{
		// Needs no project or file, since both answers follow from CharacterId.
		FVandelSession Session;
		Session.CharacterId = Case.Role;
		TestEqual(FString::Printf(TEXT("\"%s\" is a developer"), Case.Role), Session.IsDeveloper(), Case.bDeveloper);
		TestEqual(FString::Printf(TEXT("\"%s\" shows as"), Case.Role), Session.GetRoleDisplayName(),
			FString(Case.DisplayName));
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSessionCookieJarTest, "Vandel.Session.CookieHeaderFromTheJar", SessionTestFlags)

bool FVandelSessionCookieJarTest::RunTest(const FString& Parameters)
{
	const FString Header = TEXT(
		"# Netscape HTTP Cookie File\n# https://curl.se/docs/http-cookies.html\n# This file was generated by libcurl! Edit at your own risk.\n\n");
	// The first five of the seven tab-separated fields of a cookie line: domain, subdomain flag,
	// path, secure flag and expiry. Each case adds the name and the value.
	const FString Host = TEXT("127.0.0.1\tFALSE\t/\tFALSE\t0\t");
	struct FCase
	{
		const TCHAR* What;
		FString Jar;
		const TCHAR* Expected;
	};
	// The cookie named exactly "session" wins wherever it stands; without it the last cookie with
	// a value is taken. So "a=1" is expected when "session" is there but empty. A line that starts
	// with "#HttpOnly_" is a cookie although it begins like a comment, and fields after the value
	// are dropped.
	const FCase Cases[] = {
		{TEXT("session among others"),
			Header + Host + TEXT("a\t1\n") + Host + TEXT("session\tS1\n") + Host + TEXT("b\t2\n"), TEXT("session=S1")},
		{TEXT("no session cookie: the last one"), Header + Host + TEXT("a\t1\n") + Host + TEXT("b\t2\n"), TEXT("b=2")},
		{TEXT("HTTP-only session line"),
			Header + TEXT("#HttpOnly_") + Host + TEXT("session\tS2\n") + Host + TEXT("z\t9\n"), TEXT("session=S2")},
		{TEXT("Session is not session"), Header + Host + TEXT("Session\tX\n") + Host + TEXT("b\t2\n"), TEXT("b=2")},
		{TEXT("a cookie without value is ignored"), Header + Host + TEXT("a\t1\n") + Host + TEXT("session\t\n"),
			TEXT("a=1")},
		{TEXT("comment lines only"), Header, TEXT("")},
		{TEXT("CR LF lines"), Header.Replace(TEXT("\n"), TEXT("\r\n")) + Host + TEXT("session\tS3\r\n"),
			TEXT("session=S3")},
		{TEXT("parts after the value"), Host + TEXT("session\tS4\textra\n"), TEXT("session=S4")},
	};
	for (const FCase& Case : Cases)
	{
		FVandelTestProject Project;
		Project.WriteCacheFile(TEXT("cookies.txt"), Case.Jar);
		TestEqual(Case.What, FVandelLogin::GetCookieHeader(), FString(Case.Expected));
	}
	FVandelTestProject Project;
	TestEqual(TEXT("no jar"), FVandelLogin::GetCookieHeader(), FString());
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSessionCredentialsTest, "Vandel.Session.Credentials", SessionTestFlags)

bool FVandelSessionCredentialsTest::RunTest(const FString& Parameters)
{
	// Spaces, URL and format characters and non-ASCII text, each of which a careless encoding
	// would change.
	const FString Password = TEXT("p@ss w0rd&=%中文");
	{
		FVandelTestProject Project;
		FVandelLogin::SaveCredentials(TEXT("张三"), Password);
		const FString Text = Project.ReadCacheFile(TEXT("credentials.json"));
		TestEqual(TEXT("members"), FString::Join(GetJsonMemberNames(Text), TEXT(",")),
			FString(TEXT("username,password_protected")));
		TestFalse(TEXT("the password is not in the file in the clear"), Text.Contains(Password));
		TestTrue(TEXT("the credentials file is the owner's only"),
			IsOwnerOnlyFile(Project.GetCachePath(TEXT("credentials.json"))));
		FString User;
		FString Loaded;
		TestTrue(TEXT("loads"), FVandelLogin::LoadCredentials(User, Loaded));
		TestEqual(TEXT("user"), User, FString(TEXT("张三")));
		TestEqual(TEXT("password"), Loaded, Password);

		Project.SwitchToOtherUser();
		// User and Loaded still hold the first load's values, so an empty password here means the
		// load overwrote it.
		TestTrue(TEXT("the file of another user loads"), FVandelLogin::LoadCredentials(User, Loaded));
		TestEqual(TEXT("its user"), User, FString(TEXT("张三")));
		TestEqual(TEXT("its password cannot be read"), Loaded, FString());
	}

	struct FCase
	{
		const TCHAR* FileText;
		bool bLoads;
		const TCHAR* User;
		const TCHAR* Password;
	};
	// Once "password_protected" is present it decides: if it cannot be decoded the password is
	// empty, and the plain "password" beside it is not used instead. A missing member gives an
	// empty string, while a file whose root is no object fails and leaves both outputs alone.
	const FCase Cases[] = {
		{TEXT(R"({"username": "u"})"), true, TEXT("u"), TEXT("")},
		{TEXT(R"({"username": "u", "password": "plain"})"), true, TEXT("u"), TEXT("plain")},
		{TEXT(R"({"username": "u", "password_protected": "not base64!", "password": "plain"})"), true, TEXT("u"),
			TEXT("")},
		{TEXT(R"({"password": "plain"})"), true, TEXT(""), TEXT("plain")},
		{TEXT("not json"), false, TEXT("kept"), TEXT("kept")},
		{TEXT("[]"), false, TEXT("kept"), TEXT("kept")},
	};
	for (const FCase& Case : Cases)
	{
		FVandelTestProject Project;
		Project.WriteCacheFile(TEXT("credentials.json"), Case.FileText);
		// A start value that appears in none of the files tells an untouched output from an
		// emptied one.
		FString User = TEXT("kept");
		FString Loaded = TEXT("kept");
		TestEqual(FString::Printf(TEXT("%s loads"), Case.FileText), FVandelLogin::LoadCredentials(User, Loaded),
			Case.bLoads);
		TestEqual(FString::Printf(TEXT("%s: user"), Case.FileText), User, FString(Case.User));
		TestEqual(FString::Printf(TEXT("%s: password"), Case.FileText), Loaded, FString(Case.Password));
	}

	FVandelTestProject Project;
	FString User = TEXT("kept");
	FString Loaded = TEXT("kept");
	TestFalse(TEXT("no credentials file"), FVandelLogin::LoadCredentials(User, Loaded));
	TestEqual(TEXT("no credentials file: user kept"), User, FString(TEXT("kept")));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSessionUnprotectedPasswordTest, "Vandel.Session.CredentialsWithoutProtection",
	SessionTestFlags)

bool FVandelSessionUnprotectedPasswordTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	// Makes protecting fail during the save. The setting is not tied to a scope, so it has to be
	// switched back by hand straight after.
	UE::WindowsDataProtection::SetInjectedFailure(true, false);
	FVandelLogin::SaveCredentials(TEXT("u"), TEXT("secret"));
	UE::WindowsDataProtection::SetInjectedFailure(false, false);
	const FString Text = Project.ReadCacheFile(TEXT("credentials.json"));
	// A password that cannot be protected is left out of the file, not written in plain form.
	TestEqual(TEXT("the user name alone"), FString::Join(GetJsonMemberNames(Text), TEXT(",")),
		FString(TEXT("username")));
	TestFalse(TEXT("no password in the clear"), Text.Contains(TEXT("secret")));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSessionClearingTest, "Vandel.Session.Clearing", SessionTestFlags)

bool FVandelSessionClearingTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	Project.WriteCacheFile(TEXT("session.json"), FullSessionFile);
	Project.WriteCacheFile(TEXT("cookies.txt"), TEXT("127.0.0.1\tFALSE\t/\tFALSE\t0\tsession\tS\n"));
	FVandelLogin::SaveCredentials(TEXT("u"), TEXT("p"));
	// Fills the session in memory, without which the checks that ClearSavedSession keeps the login
	// would have nothing to keep.
	FVandelLogin::LoadSession();

	FVandelLogin::ClearSavedSession();
	TestFalse(TEXT("ClearSavedSession deletes the session file"), Project.CacheFileExists(TEXT("session.json")));
	TestTrue(TEXT("ClearSavedSession keeps the login in memory"), FVandelLogin::GetSession().bLoggedIn);
	TestEqual(TEXT("ClearSavedSession keeps the user"), FVandelLogin::GetSession().Username, FString(TEXT("张三")));
	TestTrue(TEXT("ClearSavedSession keeps the cookie jar"), Project.CacheFileExists(TEXT("cookies.txt")));

	// Puts back the file that ClearSavedSession deleted; otherwise the check that ClearSession
	// deletes it would pass without proving anything.
	FVandelLogin::SaveSession();
	FVandelLogin::ClearSession();
	// Memory must be back at a default-constructed session, cookie path and login flag included.
	TestSessionEquals(*this, TEXT("ClearSession"), FVandelLogin::GetSession(), FVandelSession());
	TestFalse(TEXT("ClearSession deletes the session file"), Project.CacheFileExists(TEXT("session.json")));
	TestFalse(TEXT("ClearSession deletes the cookie jar"), Project.CacheFileExists(TEXT("cookies.txt")));
	TestTrue(TEXT("the credentials survive"), Project.CacheFileExists(TEXT("credentials.json")));
	return true;
}

#endif
