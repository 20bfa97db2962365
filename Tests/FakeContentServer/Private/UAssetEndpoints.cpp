// A chunk's source files under "/admin/developer/": the list, upload, delete and download of one file, and the
// manifest. All of them need the administrative session cookie.
#include "FakeAccountStore.h"
#include "FakeContentServer.h"
#include "FakeEndpointGroups.h"
#include "FakeFileFolders.h"
#include "FileFolderReplies.h"

#include <algorithm>

namespace FakeContent
{
	namespace
	{
		using FJson = nlohmann::ordered_json;

		// The manifest handler reads the same folder but keys its entries by path and leaves out
		// the size, so a change to one reply does not reach the other.
		void HandleList(FFakeChunkSourceStore& Store, const FFakeRequest& Request, FFakeResponse& Response)
		{
			const std::optional<std::string> ChunkId = RequireQuery(Request, Response, "chunk_id");
			if (!ChunkId)
			{
				return;
			}
			// Starts as an array so that a chunk without files is answered with an empty list; a
			// default-constructed value would be sent as null.
			FJson Files = FJson::array();
			for (const FFakeStoredFile& File : Store.List(*ChunkId))
			{
				Files.push_back({{"path", File.Path}, {"md5", File.Md5}, {"mtime", File.Mtime}, {"size", File.Size}});
			}
			Response.SetJson({{"files", Files}});
		}

		void HandleUpload(FFakeChunkSourceStore& Store, const FFakeRequest& Request, FFakeResponse& Response)
		{
			StoreUploadedFile(Store, Request, Response, "chunk_id");
		}

		// Takes its parameters from the form body, unlike the list, download and manifest
		// handlers, which read the query.
		void HandleDelete(FFakeChunkSourceStore& Store, const FFakeRequest& Request, FFakeResponse& Response)
		{
			const FHeaderList Fields = Request.ParseFormBody();
			const auto FindField = [&Fields](const std::string& Name)
			{
				const auto Found = std::find_if(Fields.begin(), Fields.end(),
					[&Name](const auto& Field) { return Field.first == Name; });
				// An absent field becomes an empty string and goes to Remove like any other value,
				// so it normally ends in the 404 below. Of duplicate fields the first counts.
				return Found != Fields.end() ? Found->second : std::string();
			};
			if (!Store.Remove(FindField("chunk_id"), FindField("filename")))
			{
				Response.SetJson({{"success", false}, {"message", "not found"}}, 404);
				return;
			}
			Response.SetJson({{"success", true}});
		}

		void HandleDownload(FFakeChunkSourceStore& Store, const FFakeRequest& Request, FFakeResponse& Response)
		{
			const std::optional<std::string> ChunkId = RequireQuery(Request, Response, "chunk_id");
			// The file name is asked for only once the chunk id is there. Path therefore holds a
			// value only when ChunkId does, which is what makes dereferencing ChunkId below valid.
			const std::optional<std::string> Path =
				ChunkId ? RequireQuery(Request, Response, "filename") : std::nullopt;
			if (Path)
			{
				ReplyWithFile(Store.Find(*ChunkId, *Path), Response);
			}
		}

		void HandleManifest(FFakeChunkSourceStore& Store, const FFakeRequest& Request, FFakeResponse& Response)
		{
			const std::optional<std::string> ChunkId = RequireQuery(Request, Response, "chunk_id");
			if (!ChunkId)
			{
				return;
			}
			// An object from the start, so that a chunk without files gives {} and not null.
			FJson Files = FJson::object();
			for (const FFakeStoredFile& File : Store.List(*ChunkId))
			{
				Files[File.Path] = {{"md5", File.Md5}, {"mtime", File.Mtime}};
			}
			Response.SetJson({{"files", Files}});
		}
	}

	void RegisterUAssetEndpoints(FFakeContentServer& Server)
	{
		// The guarded handlers keep references to the store and the accounts, so both must outlive
		// the routes. GetState hands out the same instance on each call, so files that a test puts
		// into this store are the ones served here.
		FFakeChunkSourceStore& Store = Server.GetState<FFakeChunkSourceStore>();
		FFakeAccountStore& Accounts = Server.Accounts();
		Server.Route("GET", "/admin/developer/list-uasset", CookieGuarded(Store, Accounts, &HandleList));
		Server.Route("POST", "/admin/developer/upload-uasset", CookieGuarded(Store, Accounts, &HandleUpload));
		Server.Route("POST", "/admin/developer/delete-uasset", CookieGuarded(Store, Accounts, &HandleDelete));
		Server.Route("GET", "/admin/developer/get-uasset", CookieGuarded(Store, Accounts, &HandleDownload));
		Server.Route("GET", "/admin/developer/get-uasset-manifest", CookieGuarded(Store, Accounts, &HandleManifest));
	}
}
