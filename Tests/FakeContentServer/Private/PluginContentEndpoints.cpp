// The plug-in's content under "/api/plugin_content/": the manifest and the download of one file. Both need an API
// token ("X-Session-Token").
#include "FakeAccountStore.h"
#include "FakeContentServer.h"
#include "FakeEndpointGroups.h"
#include "FakeFileFolders.h"
#include "FileFolderReplies.h"

namespace FakeContent
{
	namespace
	{
		using FJson = nlohmann::ordered_json;
		// The manifest and the download must use the same folder key, or files would be listed
		// that cannot be fetched.
		const std::string ContentFolder;

		void HandleManifest(FFakePluginContentStore& Store, const FFakeRequest& Request, FFakeResponse& Response)
		{
			FJson Files = FJson::array();
			for (const FFakeStoredFile& File : Store.List(ContentFolder))
			{
				// The path given here is what a client sends back as the "path" query to fetch the
				// file.
				Files.push_back({{"path", File.Path}, {"md5", File.Md5}, {"size", File.Size}});
			}
			Response.SetJson({{"files", Files}});
		}

		void HandleFile(FFakePluginContentStore& Store, const FFakeRequest& Request, FFakeResponse& Response)
		{
			// When the query is missing, RequireQuery has already written the 400 answer, so
			// nothing is left to do.
			if (const std::optional<std::string> Path = RequireQuery(Request, Response, "path"))
			{
				ReplyWithFile(Store.Find(ContentFolder, *Path), Response);
			}
		}

		// Wraps a handler so that it runs only when RequireToken accepts the request; otherwise
		// the handler is skipped and the response is left as it stands. The store and accounts are
		// captured by reference and must outlive the route.
		template <typename HandlerType>
		FFakeHandler TokenGuarded(FFakePluginContentStore& Store, const FFakeAccountStore& Accounts,
			HandlerType Handler)
		{
			return [&Store, &Accounts, Handler](const FFakeRequest& Request, FFakeResponse& Response)
			{
				if (RequireToken(Accounts, Request, Response))
				{
					Handler(Store, Request, Response);
				}
			};
		}
	}

	void RegisterPluginContentEndpoints(FFakeContentServer& Server)
	{
		FFakePluginContentStore& Store = Server.GetState<FFakePluginContentStore>();
		const FFakeAccountStore& Accounts = Server.Accounts();
		Server.Route("GET", "/api/plugin_content/manifest", TokenGuarded(Store, Accounts, &HandleManifest));
		Server.Route("GET", "/api/plugin_content/file", TokenGuarded(Store, Accounts, &HandleFile));
	}
}
