// Account endpoints: the API login with its token, registration, token check, logout, chunk owners and the
// administrative cookie login that curl performs.
#include "FakeAccountStore.h"
#include "FakeContentServer.h"
#include "FakeEndpointGroups.h"

namespace FakeContent
{
	namespace
	{
		using FJson = nlohmann::ordered_json;

		/** The string member Name of a JSON object, or nullopt when absent or not a string. */
		std::optional<std::string> StringMember(const FJson& Object, const char* Name)
		{
			// The order matters: a const JSON object must not be indexed with an absent key, and
			// get would throw on another type. A body such as {"username": 5} therefore counts as
			// having no username.
			if (!Object.is_object() || !Object.contains(Name) || !Object[Name].is_string())
			{
				return std::nullopt;
			}
			return Object[Name].get<std::string>();
		}

		std::optional<std::string> FindField(const FHeaderList& Fields, const std::string& Name)
		{
			// The comparison is exact and the first match wins: with the fields a=1 and a=2 in
			// that order, "a" gives "1".
			for (const auto& [Key, Value] : Fields)
			{
				if (Key == Name)
				{
					return Value;
				}
			}
			return std::nullopt;
		}

		void HandleLogin(FFakeAccountStore& Store, const FFakeRequest& Request, FFakeResponse& Response)
		{
			const FJson Body = Request.ParseJsonBody();
			const std::optional<std::string> Username = StringMember(Body, "username");
			const std::optional<std::string> Password = StringMember(Body, "password");
			// Only absent or non-string members are refused here. An empty string passes on to the
			// password check, unlike in HandleRegister.
			if (!Username || !Password)
			{
				Response.SetJson({{"error", "username and password required"}}, 400);
				return;
			}
			const std::optional<FFakeAccount> Account = Store.CheckPassword(*Username, *Password);
			if (!Account)
			{
				Response.SetJson({{"error", "invalid credentials"}}, 401);
				return;
			}
			// Tested after the password, so a disabled account answers 403 only to the right
			// credentials and 401 to wrong ones. No token is issued before this point.
			if (Account->bDisabled)
			{
				Response.SetJson({{"error", "account disabled"}}, 403);
				return;
			}
			// The token is issued while the reply is built. "character_id" carries the account's
			// Role, the same pairing that HandleRegister uses when it reads the body.
			Response.SetJson({
				{"token", Store.IssueToken(Account->Username)},
				{"username", Account->Username},
				{"user_id", Account->UserId},
				{"character_id", Account->Role},
				{"room_id", Account->RoomId},
				{"expire_date", Account->ExpireDate},
				{"managed_chunkids", Account->ManagedChunkIds},
			});
		}

		// Failures carry no "error" member, so the client shows its own texts; tests script one when they need it.
		void HandleRegister(FFakeAccountStore& Store, const FFakeRequest& Request, FFakeResponse& Response)
		{
			const FJson Body = Request.ParseJsonBody();
			const std::optional<std::string> Username = StringMember(Body, "username");
			const std::optional<std::string> Password = StringMember(Body, "password");
			if (!Username || !Password || Username->empty() || Password->empty())
			{
				Response.SetJson({{"status", "invalid"}}, 400);
				return;
			}
			// A taken name is answered before AddAccount is reached, so registering twice gives
			// 201 and then 409.
			if (Store.FindAccount(*Username))
			{
				Response.SetJson({{"status", "exists"}}, 409);
				return;
			}
			FFakeAccount Account;
			Account.Username = *Username;
			Account.Password = *Password;
			// A member of the wrong type falls back just like an absent one: {"room_id": 7}
			// registers the account with room "0".
			Account.Role = StringMember(Body, "character_id").value_or("developer");
			Account.RoomId = StringMember(Body, "room_id").value_or("0");
			// Account is moved from here, so the user id in the reply has to be read from the
			// entry that the store returns.
			const FFakeAccount& Added = Store.AddAccount(std::move(Account));
			Response.SetJson({{"status", "created"}, {"user_id", Added.UserId}}, 201);
		}

		void HandleCheckToken(FFakeAccountStore& Store, const FFakeRequest& Request, FFakeResponse& Response)
		{
			// Nothing is written when the check fails; the reply stays as RequireToken left it.
			// The other token-guarded handlers here rely on the same rule.
			if (RequireToken(Store, Request, Response))
			{
				Response.SetJson({{"valid", true}});
			}
		}

		void HandleLogout(FFakeAccountStore& Store, const FFakeRequest& Request, FFakeResponse& Response)
		{
			if (RequireToken(Store, Request, Response))
			{
				Store.RevokeToken(Request.GetHeader("X-Session-Token"));
				Response.SetJson({{"status", "logged out"}});
			}
		}

		void HandleChunkOwners(FFakeAccountStore& Store, const FFakeRequest& Request, FFakeResponse& Response)
		{
			if (!RequireToken(Store, Request, Response))
			{
				return;
			}
			// Starting from an object rather than a default value makes the reply hold {} instead
			// of null when no chunk has an owner.
			FJson Owners = FJson::object();
			for (const auto& [ChunkId, Owner] : Store.GetChunkOwners())
			{
				Owners[ChunkId] = Owner;
			}
			Response.SetJson({{"chunk_owners", Owners}});
		}

		/** Valid credentials: a redirect to the administration page with the session cookie; else the form again. */
		void HandleAdminLogin(FFakeAccountStore& Store, const FFakeRequest& Request, FFakeResponse& Response)
		{
			const FHeaderList Form = Request.ParseFormBody();
			// Absent fields become empty strings, so an incomplete form takes the same path as
			// wrong credentials.
			const std::optional<FFakeAccount> Account =
				Store.CheckPassword(FindField(Form, "username").value_or(""), FindField(Form, "password").value_or(""));
			// Both failures give the same page without setting an error status, so a client
			// recognises success by the redirect and the cookie.
			if (!Account || Account->bDisabled)
			{
				Response.SetText("<html><body>Login failed</body></html>", "text/html");
				return;
			}
			const std::string Cookie = Store.IssueCookie(Account->Username);
			Response.SetText("<html><body>Redirecting</body></html>", "text/html", 302);
			Response.AddHeader("Location", "/admin/");
			// Path=/ makes the client send the cookie to the whole server; without it, the default
			// taken from "/admin/login" would limit it to "/admin".
			Response.AddHeader("Set-Cookie", Store.GetCookieName() + "=" + Cookie + "; HttpOnly; Path=/");
		}

		void HandleAdminHome(FFakeAccountStore& Store, const FFakeRequest& Request, FFakeResponse& Response)
		{
			// The status is the same with and without a valid cookie; only the body text tells the
			// two cases apart.
			const bool bSignedIn = Store.FindCookieUser(Request).has_value();
			Response.SetText(bSignedIn ? "<html><body>Administration</body></html>"
									   : "<html><body>Please log in</body></html>",
				"text/html");
		}
	}

	void RegisterAccountEndpoints(FFakeContentServer& Server)
	{
		FFakeAccountStore& Store = Server.Accounts();
		// Turns a plain handler function into the two-argument callback that Route takes. The
		// callback keeps a reference to the server's store, which must outlive the route, and its
		// own copy of the function pointer.
		const auto Bind = [&Store](void (*Handler)(FFakeAccountStore&, const FFakeRequest&, FFakeResponse&))
		{
			return [&Store, Handler](const FFakeRequest& Request, FFakeResponse& Response)
			{ Handler(Store, Request, Response); };
		};
		Server.Route("POST", "/api/login", Bind(&HandleLogin));
		Server.Route("POST", "/api/plugin/register", Bind(&HandleRegister));
		Server.Route("GET", "/api/check_token", Bind(&HandleCheckToken));
		Server.Route("POST", "/api/logout", Bind(&HandleLogout));
		Server.Route("GET", "/api/chunk-owners", Bind(&HandleChunkOwners));
		Server.Route("POST", "/admin/login", Bind(&HandleAdminLogin));
		Server.Route("GET", "/admin/", Bind(&HandleAdminHome));
	}
}
