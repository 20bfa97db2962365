/*
 * Drives the save-file endpoints over real HTTP against a server started for each test. SetUp logs
 * in once and keeps the session cookie, which the Get and Post helpers send with their requests.
 * The tests seed or inspect FFakeSaveFileStore directly where they need to tell what the server
 * holds from what it answers.
 */
#include "FakeAccountStore.h"
#include "FakeSaveFileStore.h"
#include "FakeServerTestClient.h"

#include <gtest/gtest.h>

namespace FakeContent
{
	namespace
	{
		class FSaveFileEndpointsTest : public testing::Test
		{
		protected:
			void SetUp() override
			{
				// The server has to be started before MakeClient, which reads its port. A failed
				// assertion in SetUp also keeps the test body from running.
				ASSERT_TRUE(Server.Start());
				Server.Accounts().AddAccount({.Username = "dev", .Password = "secret"});
				httplib::Client Client = MakeClient(Server);
				const httplib::Result Login =
					Client.Post("/admin/login", "username=dev&password=secret", "application/x-www-form-urlencoded");
				ASSERT_TRUE(Login);
				const std::string SetCookie = Login->get_header_value("Set-Cookie");
				// Keeps only the name=value pair: "sid=1; Path=/" becomes "sid=1". Without a
				// semicolon, find gives npos and the whole text is kept.
				Cookie = {{"Cookie", SetCookie.substr(0, SetCookie.find(';'))}};
			}

			// Each call uses a new client, so the login lives in the Cookie headers alone and not
			// in a connection.
			httplib::Result Get(const std::string& Target) { return MakeClient(Server).Get(Target.c_str(), Cookie); }

			httplib::Result Post(const std::string& Target, const std::string& Body, const std::string& ContentType)
			{
				return MakeClient(Server).Post(Target.c_str(), Cookie, Body, ContentType.c_str());
			}

			FFakeContentServer Server;
			httplib::Headers Cookie;
		};

		TEST_F(FSaveFileEndpointsTest, EveryEndpointNeedsTheSessionCookie)
		{
			// This client is used directly, without the fixture's helpers, so its requests carry
			// no cookie.
			httplib::Client Client = MakeClient(Server);
			for (const char* Target : {"/api/plugin_saves/scopes", "/api/plugin_saves/list?scope=public&cat=light",
					 "/api/plugin_saves/download?scope=public&cat=light&name=a.sav"})
			{
				const httplib::Result Result = Client.Get(Target);
				ASSERT_TRUE(Result) << Target;
				EXPECT_EQ(Result->status, 401) << Target;
			}
			for (const char* Target :
				{"/api/plugin_saves/upload?scope=public&cat=light&name=a.sav&overwrite=0", "/api/plugin_saves/delete"})
			{
				// The body "{}" names no file, which a logged-in caller would get 400 for on
				// delete. Expecting 401 therefore also checks that the session is examined first.
				const httplib::Result Result = Client.Post(Target, "{}", "application/json");
				ASSERT_TRUE(Result) << Target;
				EXPECT_EQ(Result->status, 401) << Target;
			}
		}

		TEST_F(FSaveFileEndpointsTest, UploadListDownloadAndDeleteOneFile)
		{
			// The length is given because the text holds a zero byte: built from the bare literal,
			// the string would end after "SAV" with 3 bytes instead of 6.
			const std::string Bytes("SAV\0\x01\xFF", 6);
			// The query is percent-encoded: %2F is the slash in "chunk/12", %E7%81%AF the three
			// UTF-8 bytes of 灯, and %20 a space.
			const httplib::Result Upload =
				Post("/api/plugin_saves/upload?scope=chunk%2F12&cat=light&name=%E7%81%AF%20a.sav&overwrite=0", Bytes,
					"application/octet-stream");
			ASSERT_TRUE(Upload);
			EXPECT_EQ(Upload->status, 200);
			// Looks into the store itself, so a wrongly decoded scope or name shows here even if
			// the endpoints agree with each other.
			const std::optional<FFakeSaveFile> Stored =
				Server.GetState<FFakeSaveFileStore>().Find("chunk/12", "light", "灯 a.sav");
			ASSERT_TRUE(Stored);
			EXPECT_EQ(Stored->Bytes, Bytes);

			const httplib::Result List = Get("/api/plugin_saves/list?scope=chunk%2F12&cat=light");
			ASSERT_TRUE(List);
			const nlohmann::ordered_json Files = ParseJson(List->body)["files"];
			ASSERT_EQ(Files.size(), 1u);
			EXPECT_EQ(Files[0]["name"], "灯 a.sav");
			EXPECT_EQ(Files[0]["size"], 6);

			// The name is taken now, so overwrite=0 must answer 409, while the same upload with
			// overwrite=1 replaces the bytes.
			const httplib::Result Again =
				Post("/api/plugin_saves/upload?scope=chunk%2F12&cat=light&name=%E7%81%AF%20a.sav&overwrite=0", "new",
					"application/octet-stream");
			ASSERT_TRUE(Again);
			EXPECT_EQ(Again->status, 409);
			const httplib::Result Overwrite =
				Post("/api/plugin_saves/upload?scope=chunk%2F12&cat=light&name=%E7%81%AF%20a.sav&overwrite=1", "new",
					"application/octet-stream");
			ASSERT_TRUE(Overwrite);
			EXPECT_EQ(Overwrite->status, 200);

			const httplib::Result Download =
				Get("/api/plugin_saves/download?scope=chunk%2F12&cat=light&name=%E7%81%AF%20a.sav");
			ASSERT_TRUE(Download);
			EXPECT_EQ(Download->status, 200);
			EXPECT_EQ(Download->body, "new");

			// Delete takes its address from a JSON body, so the slash, the space and 灯 are written
			// plainly here.
			const httplib::Result Delete = Post("/api/plugin_saves/delete",
				R"({"scope": "chunk/12", "cat": "light", "name": "灯 a.sav"})", "application/json");
			ASSERT_TRUE(Delete);
			EXPECT_EQ(Delete->status, 200);
			const httplib::Result Gone =
				Get("/api/plugin_saves/download?scope=chunk%2F12&cat=light&name=%E7%81%AF%20a.sav");
			ASSERT_TRUE(Gone);
			EXPECT_EQ(Gone->status, 404);
		}

		TEST_F(FSaveFileEndpointsTest, ScopesComeInTheirOrder)
		{
			// "public" stands before "chunk/12" on purpose: a list sorted by id would turn them
			// round and fail the comparison.
			Server.GetState<FFakeSaveFileStore>().SetScopes({{"public", "公共"}, {"chunk/12", "Chunk 12"}});
			const httplib::Result Result = Get("/api/plugin_saves/scopes");
			ASSERT_TRUE(Result);
			EXPECT_EQ(ParseJson(Result->body),
				ParseJson(
					R"({"scopes": [{"id": "public", "label": "公共"}, {"id": "chunk/12", "label": "Chunk 12"}]})"));
		}

		TEST_F(FSaveFileEndpointsTest, MissingAddressPartsAreRefused)
		{
			// The first target lacks cat and the second lacks name; the upload and the delete
			// below lack name too.
			for (const char* Target :
				{"/api/plugin_saves/list?scope=public", "/api/plugin_saves/download?scope=public&cat=light"})
			{
				const httplib::Result Result = Get(Target);
				ASSERT_TRUE(Result) << Target;
				EXPECT_EQ(Result->status, 400) << Target;
			}
			const httplib::Result Upload =
				Post("/api/plugin_saves/upload?scope=public&cat=light&overwrite=1", "x", "application/octet-stream");
			ASSERT_TRUE(Upload);
			EXPECT_EQ(Upload->status, 400);
			const httplib::Result Delete =
				Post("/api/plugin_saves/delete", R"({"scope": "public", "cat": "light"})", "application/json");
			ASSERT_TRUE(Delete);
			EXPECT_EQ(Delete->status, 400);
		}
	}
}
