/*
 * Drives the login, token, registration and cookie endpoints over real HTTP and checks both the
 * replies and what the server recorded. Each test starts its own server with one known account,
 * "dev". The token tests go through the httplib client and pass the token in the X-Session-Token
 * header. The cookie tests run the curl program instead, then read the cookie jar it wrote and the
 * server's request log. Tests that need more accounts, chunk owners or another cookie name must
 * seed them before they send the login or query that depends on them.
 */
#include "FakeAccountStore.h"
#include "FakeServerTestClient.h"
#include "ScopedTempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace FakeContent
{
	namespace
	{
		class FAccountEndpointsTest : public testing::Test
		{
		protected:
			void SetUp() override
			{
				// A fatal failure here makes GoogleTest skip the test body, so no test runs
				// against a server that is not listening.
				ASSERT_TRUE(Server.Start());
				FFakeAccount Developer;
				Developer.Username = "dev";
				Developer.Password = "secret";
				Developer.ManagedChunkIds = "12,3,7";
				Developer.UserId = 42;
				Server.Accounts().AddAccount(Developer);
			}

			httplib::Result PostJson(const std::string& Path, const nlohmann::ordered_json& Body,
				const httplib::Headers& Headers = {})
			{
				httplib::Client Client = MakeClient(Server);
				return Client.Post(Path.c_str(), Headers, Body.dump(), "application/json");
			}

			// Returns an empty string when there was no reply or the reply has no "token", so
			// callers check for empty before they use it.
			std::string LoginToken()
			{
				const httplib::Result Result = PostJson("/api/login", {{"username", "dev"}, {"password", "secret"}});
				return Result ? ParseJson(Result->body).value("token", "") : std::string();
			}

			FFakeContentServer Server;
		};

		TEST_F(FAccountEndpointsTest, LoginAnswersTheAccountInTheDocumentedMemberOrder)
		{
			const httplib::Result Result = PostJson("/api/login", {{"username", "dev"}, {"password", "secret"}});
			ASSERT_TRUE(Result);
			EXPECT_EQ(Result->status, 200);
			const nlohmann::ordered_json Body = ParseJson(Result->body);
			std::vector<std::string> Members;
			for (const auto& Item : Body.items())
			{
				Members.push_back(Item.key());
			}
			// The order can be compared because ordered_json keeps members as they were parsed;
			// the plain json type would sort them by name.
			EXPECT_EQ(Members,
				(std::vector<std::string>{"token", "username", "user_id", "character_id", "room_id", "expire_date",
					"managed_chunkids"}));
			EXPECT_EQ(Body["user_id"], 42);
			// SetUp sets no role, so this is the default of FFakeAccount::Role.
			EXPECT_EQ(Body["character_id"], "developer");
			EXPECT_EQ(Body["managed_chunkids"], "12,3,7");
			// The token's value is not known in advance, so only its length is checked.
			EXPECT_EQ(Body["token"].get<std::string>().size(), 32u);
		}

		TEST_F(FAccountEndpointsTest, LoginRefusals)
		{
			FFakeAccount Disabled;
			Disabled.Username = "gone";
			Disabled.Password = "pw";
			// The login below uses this account's right password, so its 403 can come only from
			// this flag.
			Disabled.bDisabled = true;
			Server.Accounts().AddAccount(Disabled);

			struct FCase
			{
				std::string Body;
				int Status;
			};
			// A wrong password and an unknown user get the same 401. A missing password is 400,
			// and so is a form body, since it does not parse as JSON.
			const FCase Cases[] = {
				{R"({"username":"dev","password":"wrong"})", 401},
				{R"({"username":"nobody","password":"secret"})", 401},
				{R"({"username":"gone","password":"pw"})", 403},
				{R"({"username":"dev"})", 400},
				{"username=dev&password=secret", 400},
			};
			for (const FCase& Case : Cases)
			{
				httplib::Client Client = MakeClient(Server);
				const httplib::Result Result = Client.Post("/api/login", Case.Body, "application/json");
				ASSERT_TRUE(Result) << Case.Body;
				EXPECT_EQ(Result->status, Case.Status) << Case.Body;
			}
		}

		TEST_F(FAccountEndpointsTest, TokenLifecycle)
		{
			Server.Accounts().SetChunkOwner("12", "dev");
			Server.Accounts().SetChunkOwner("3", "other");
			const std::string Token = LoginToken();
			ASSERT_FALSE(Token.empty());
			const httplib::Headers Auth = {{"X-Session-Token", Token}};
			httplib::Client Client = MakeClient(Server);

			EXPECT_EQ(Client.Get("/api/check_token", Auth)->status, 200);
			EXPECT_EQ(Client.Get("/api/check_token", httplib::Headers{{"X-Session-Token", "bogus"}})->status, 401);
			EXPECT_EQ(Client.Get("/api/check_token")->status, 401);

			const httplib::Result Owners = Client.Get("/api/chunk-owners", Auth);
			ASSERT_TRUE(Owners);
			EXPECT_EQ(Owners->status, 200);
			// Compares the exact text, so spacing and order count: "12" comes before "3" because
			// it was set first.
			EXPECT_EQ(Owners->body, R"({"chunk_owners":{"12":"dev","3":"other"}})");

			EXPECT_EQ(Client.Post("/api/logout", Auth, "", "text/plain")->status, 200);
			// The same header that was accepted above must now be refused, which shows that logout
			// ended the token on the server.
			EXPECT_EQ(Client.Get("/api/check_token", Auth)->status, 401);
			EXPECT_EQ(Client.Get("/api/chunk-owners", Auth)->status, 401);
		}

		TEST_F(FAccountEndpointsTest, RegisterCreatesAnAccountThatCanLogIn)
		{
			const nlohmann::ordered_json NewUser = {{"username", "fresh"}, {"password", "pw"},
				{"character_id", "developer"}, {"room_id", "0"}};
			const httplib::Result Created = PostJson("/api/plugin/register", NewUser);
			ASSERT_TRUE(Created);
			EXPECT_EQ(Created->status, 201);
			EXPECT_FALSE(ParseJson(Created->body).contains("error"));

			// The first registration took the name, so the same request is now a conflict. The
			// login at the end shows that the refused repeat left the account usable.
			EXPECT_EQ(PostJson("/api/plugin/register", NewUser)->status, 409);
			EXPECT_EQ(PostJson("/api/plugin/register", {{"username", "x"}, {"password", ""}})->status, 400);
			EXPECT_EQ(PostJson("/api/login", {{"username", "fresh"}, {"password", "pw"}})->status, 200);
		}

		// Gives an empty string when the file cannot be opened, so a jar that was never written
		// reads like one without cookies.
		std::string ReadFile(const std::filesystem::path& Path)
		{
			std::ifstream File(Path, std::ios::binary);
			std::stringstream Text;
			Text << File.rdbuf();
			return Text.str();
		}

		/** Runs the real curl the way the cookie login does: the form on standard input, cookies into Jar. */
		void RunCurlCookieLogin(const std::string& Url, const std::filesystem::path& Jar, const std::string& Form)
		{
			// With -c curl keeps cookies in memory during the run and writes them to the jar at
			// the end; -L follows the redirect after the login and sends the new cookie along. "-d
			// @-" reads the form from the pipe until it is closed.
			const std::string Command =
				"curl -c \"" + Jar.string() + "\" -d @- \"" + Url + "/admin/login\" -s -L -o /dev/null --max-time 20";
			FILE* Pipe = popen(Command.c_str(), "w");
			ASSERT_NE(Pipe, nullptr);
			fwrite(Form.data(), 1, Form.size(), Pipe);
			// Closes curl's input, which completes the form, and waits for curl to exit. Only
			// after that can the callers read the jar and the request log.
			pclose(Pipe);
		}

		TEST_F(FAccountEndpointsTest, CurlCookieLoginWritesAnHttpOnlySessionCookie)
		{
			FFakeAccount Tricky;
			// The name and password contain characters that have a meaning in a form body, so the
			// login works only if the server splits the fields first and decodes them afterwards:
			// "a%26b%3Dc" must become "a&b=c", and "%2B" a plus sign, not a space.
			Tricky.Username = "a&b=c 用户";
			Tricky.Password = "p%w +!";
			Server.Accounts().AddAccount(Tricky);
			TestSupport::FScopedTempDir Dir;
			const std::filesystem::path Jar = Dir.GetPath() / "cookies.txt";

			RunCurlCookieLogin(Server.GetBaseUrl(), Jar,
				"username=a%26b%3Dc%20%E7%94%A8%E6%88%B7&password=p%25w%20%2B%21");

			const std::string JarText = ReadFile(Jar);
			// One line of curl's tab-separated jar: domain with the HttpOnly mark, subdomains,
			// path, secure, expiry and name, with the value after it. Expiry 0 means a cookie that
			// lasts for the session.
			const size_t Line = JarText.find("#HttpOnly_127.0.0.1\tFALSE\t/\tFALSE\t0\tsession\t");
			ASSERT_NE(Line, std::string::npos) << JarText;
			const std::string Value =
				JarText.substr(Line + std::string("#HttpOnly_127.0.0.1\tFALSE\t/\tFALSE\t0\tsession\t").size(), 32);

			// A hand-made request is enough to ask the store whose cookie this is; nothing is
			// sent.
			FFakeRequest Probe;
			Probe.Headers = {{"Cookie", "session=" + Value}};
			EXPECT_EQ(Server.Accounts().FindCookieUser(Probe), std::optional<std::string>("a&b=c 用户"));
			// The login redirects to "/admin/", and curl must have followed it once with the
			// cookie it had just received.
			ASSERT_EQ(Server.GetRequests("/admin/").size(), 1u);
			EXPECT_EQ(Server.GetRequests("/admin/")[0].GetHeader("Cookie"), "session=" + Value);
		}

		TEST_F(FAccountEndpointsTest, CookieLoginWithWrongPasswordSetsNoCookie)
		{
			TestSupport::FScopedTempDir Dir;
			const std::filesystem::path Jar = Dir.GetPath() / "cookies.txt";

			RunCurlCookieLogin(Server.GetBaseUrl(), Jar, "username=dev&password=nope");

			EXPECT_EQ(ReadFile(Jar).find("\tsession\t"), std::string::npos);
			// A refused login must not redirect to the administrative page either.
			EXPECT_TRUE(Server.GetRequests("/admin/").empty());
		}

		TEST_F(FAccountEndpointsTest, CookieNameCanBeChanged)
		{
			Server.Accounts().SetCookieName("other");
			TestSupport::FScopedTempDir Dir;
			const std::filesystem::path Jar = Dir.GetPath() / "cookies.txt";

			RunCurlCookieLogin(Server.GetBaseUrl(), Jar, "username=dev&password=secret");

			const std::string JarText = ReadFile(Jar);
			EXPECT_NE(JarText.find("\tother\t"), std::string::npos) << JarText;
			EXPECT_EQ(JarText.find("\tsession\t"), std::string::npos);
		}
	}
}
