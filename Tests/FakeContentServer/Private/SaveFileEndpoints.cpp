// Save-file endpoints under "/api/plugin_saves/": scopes, list, upload, download and delete. All of them need the
// administrative session cookie.
#include "FakeAccountStore.h"
#include "FakeContentServer.h"
#include "FakeEndpointGroups.h"
#include "FakeSaveFileStore.h"

namespace FakeContent
{
	namespace
	{
		using FJson = nlohmann::ordered_json;

		// The three parts that together identify one save file; for a listing, Name may be empty.
		struct FSaveFileAddress
		{
			std::string Scope;
			std::string Category;
			std::string Name;
		};

		/** Scope, category and (when NeedsName) name from the query; a 400 answer when one is missing or empty. */
		std::optional<FSaveFileAddress> AddressFromQuery(const FFakeRequest& Request, FFakeResponse& Response,
			bool bNeedsName)
		{
			// A missing parameter becomes an empty string, so the one test below covers both
			// cases.
			FSaveFileAddress Address{Request.FindQuery("scope").value_or(""), Request.FindQuery("cat").value_or(""),
				Request.FindQuery("name").value_or("")};
			if (Address.Scope.empty() || Address.Category.empty() || (bNeedsName && Address.Name.empty()))
			{
				Response.SetJson({{"error", "scope, cat and name required"}}, 400);
				return std::nullopt;
			}
			return Address;
		}

		void HandleScopes(FFakeSaveFileStore& Store, const FFakeRequest& Request, FFakeResponse& Response)
		{
			FJson Scopes = FJson::array();
			// GetScopes returns a copy, which lives until the loop ends, so the store is not
			// locked while the answer is built.
			for (const auto& [Id, Label] : Store.GetScopes())
			{
				Scopes.push_back({{"id", Id}, {"label", Label}});
			}
			Response.SetJson({{"scopes", Scopes}});
		}

		void HandleList(FFakeSaveFileStore& Store, const FFakeRequest& Request, FFakeResponse& Response)
		{
			// A listing covers a whole category, so the name is not required.
			const std::optional<FSaveFileAddress> Address = AddressFromQuery(Request, Response, false);
			if (!Address)
			{
				return;
			}
			FJson Files = FJson::array();
			for (const FFakeSaveFile& File : Store.List(Address->Scope, Address->Category))
			{
				// The size is counted from the stored bytes, so it cannot disagree with what a
				// download sends.
				Files.push_back({{"name", File.Name}, {"size", File.Bytes.size()}, {"mtime", File.Mtime}});
			}
			Response.SetJson({{"files", Files}});
		}

		// Takes the address from the query and the file's bytes from the raw request body, which
		// is not a form. An existing file is replaced only when the client asks for it; otherwise
		// the answer is 409 and the stored file stays unchanged.
		void HandleUpload(FFakeSaveFileStore& Store, const FFakeRequest& Request, FFakeResponse& Response)
		{
			const std::optional<FSaveFileAddress> Address = AddressFromQuery(Request, Response, true);
			if (!Address)
			{
				return;
			}
			// Only the exact value "1" allows replacing; a missing parameter, "0" or "true" all
			// leave it off.
			const bool bOverwrite = Request.FindQuery("overwrite").value_or("0") == "1";
			if (!bOverwrite && Store.Find(Address->Scope, Address->Category, Address->Name))
			{
				Response.SetJson({{"error", "file exists"}}, 409);
				return;
			}
			Store.Put(Address->Scope, Address->Category, Address->Name, Request.Body);
			Response.SetJson({{"success", true}});
		}

		void HandleDownload(FFakeSaveFileStore& Store, const FFakeRequest& Request, FFakeResponse& Response)
		{
			const std::optional<FSaveFileAddress> Address = AddressFromQuery(Request, Response, true);
			if (!Address)
			{
				return;
			}
			// The result is a copy of the file, so a later upload or delete cannot change the
			// bytes being sent.
			const std::optional<FFakeSaveFile> File = Store.Find(Address->Scope, Address->Category, Address->Name);
			if (!File)
			{
				Response.SetJson({{"error", "not found"}}, 404);
				return;
			}
			Response.SetText(File->Bytes, "application/octet-stream");
		}

		// Unlike the other handlers, this one reads the address from a JSON body, so it checks the
		// fields itself instead of calling AddressFromQuery.
		void HandleDelete(FFakeSaveFileStore& Store, const FFakeRequest& Request, FFakeResponse& Response)
		{
			const FJson Body = Request.ParseJsonBody();
			const auto Text = [&Body](const char* Name)
			{
				// The order of the tests matters: looking up a key in a const JSON object requires
				// that the key exists, and converting a value that is not a string would throw. A
				// body with "name": 5 therefore gives an empty name and ends in the 400 answer
				// below.
				return Body.is_object() && Body.contains(Name) && Body[Name].is_string() ? Body[Name].get<std::string>()
																						 : std::string();
			};
			const FSaveFileAddress Address{Text("scope"), Text("cat"), Text("name")};
			if (Address.Scope.empty() || Address.Category.empty() || Address.Name.empty())
			{
				Response.SetJson({{"error", "scope, cat and name required"}}, 400);
				return;
			}
			// Deleting the same file twice answers success the first time and 404 the second.
			if (!Store.Remove(Address.Scope, Address.Category, Address.Name))
			{
				Response.SetJson({{"error", "not found"}}, 404);
				return;
			}
			Response.SetJson({{"success", true}});
		}
	}

	void RegisterSaveFileEndpoints(FFakeContentServer& Server)
	{
		// The handlers below all work on this one store, so an upload shows up in the next
		// listing.
		FFakeSaveFileStore& Store = Server.GetState<FFakeSaveFileStore>();
		FFakeAccountStore& Accounts = Server.Accounts();
		Server.Route("GET", "/api/plugin_saves/scopes", CookieGuarded(Store, Accounts, &HandleScopes));
		Server.Route("GET", "/api/plugin_saves/list", CookieGuarded(Store, Accounts, &HandleList));
		Server.Route("POST", "/api/plugin_saves/upload", CookieGuarded(Store, Accounts, &HandleUpload));
		Server.Route("GET", "/api/plugin_saves/download", CookieGuarded(Store, Accounts, &HandleDownload));
		Server.Route("POST", "/api/plugin_saves/delete", CookieGuarded(Store, Accounts, &HandleDelete));
	}
}
