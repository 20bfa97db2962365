// A chunk's screenshots: listed, deleted, uploaded and given a scene name under "/admin/developer/" (cookie), and
// served to anyone under "/Patching/webData/pic/<chunk>/<file>".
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

		// The length of this prefix is also used to cut the request path in HandlePicture, so the
		// route must be registered with this same constant.
		constexpr std::string_view PicturePrefix = "/Patching/webData/pic/";

		// Answers with the paths alone, without size or time. A chunk for which the store lists
		// nothing gives an empty array, not an error.
		void HandleList(FFakeScreenshotStore& Store, const FFakeRequest& Request, FFakeResponse& Response)
		{
			const std::optional<std::string> ChunkId = RequireQuery(Request, Response, "chunk_id");
			if (!ChunkId)
			{
				return;
			}
			FJson Files = FJson::array();
			for (const FFakeStoredFile& File : Store.List(*ChunkId))
			{
				Files.push_back(File.Path);
			}
			Response.SetJson({{"files", Files}});
		}

		void HandleDelete(FFakeScreenshotStore& Store, const FFakeRequest& Request, FFakeResponse& Response)
		{
			const FHeaderList Fields = Request.ParseFormBody();
			// Gives the first field with this name, or an empty string when there is none.
			const auto FindField = [&Fields](const std::string& Name)
			{
				const auto Found = std::find_if(Fields.begin(), Fields.end(),
					[&Name](const auto& Field) { return Field.first == Name; });
				return Found != Fields.end() ? Found->second : std::string();
			};
			// Missing fields get no 400 of their own: they reach the store as empty strings, and
			// when it removes nothing the answer is 404.
			if (!Store.Remove(FindField("chunk_id"), FindField("filename")))
			{
				Response.SetJson({{"success", false}, {"message", "not found"}}, 404);
				return;
			}
			Response.SetJson({{"success", true}});
		}

		/** Parts "chunk_id" and "file"; the file's own name is its "filename*", else its "filename". */
		void HandleUpload(FFakeScreenshotStore& Store, const FFakeRequest& Request, FFakeResponse& Response)
		{
			const FMultipartPart* const ChunkId = Request.FindPart("chunk_id");
			const FMultipartPart* const File = Request.FindPart("file");
			// Testing File first keeps the other branches from reading through a null pointer.
			// With "filename*" giving "街.png" and "filename" giving "_.png", the picture is stored
			// as "街.png".
			const std::string Name = !File        ? std::string()
				: !File->ExtendedFileName.empty() ? File->ExtendedFileName
												  : File->FileName;
			// An empty Name covers a file part that has neither form of file name. An empty
			// picture passes, since the file's content is not checked.
			if (!Request.bPartsWellFormed || !ChunkId || ChunkId->Content.empty() || !File || Name.empty())
			{
				Response.SetJson({{"success", false}, {"message", "missing part"}}, 400);
				return;
			}
			Store.Put(ChunkId->Content, Name, File->Content);
			Response.SetJson({{"success", true}});
		}

		// Checks only that the body is an object with the three keys; their values may be of any
		// type or empty. Nothing is stored, which is why the store parameter has no name, but it
		// must stay because CookieGuarded is given the same kind of handler for each route.
		void HandleSceneInfo(FFakeScreenshotStore&, const FFakeRequest& Request, FFakeResponse& Response)
		{
			const FJson Info = Request.ParseJsonBody();
			if (!Info.is_object() || !Info.contains("chunk_id") || !Info.contains("name") || !Info.contains("text"))
			{
				Response.SetJson({{"success", false}, {"message", "bad body"}}, 400);
				return;
			}
			Response.SetJson({{"success", true}});
		}

		void HandlePicture(FFakeScreenshotStore& Store, const FFakeRequest& Request, FFakeResponse& Response)
		{
			// The path is cut at the first slash after the prefix:
			// "/Patching/webData/pic/7/a/b.png" leaves "7/a/b.png", which gives the chunk "7" and
			// the file "a/b.png". Later slashes belong to the file's path.
			const std::string Rest = Request.Path.substr(PicturePrefix.size());
			const size_t Slash = Rest.find('/');
			// Without a slash there is no file part to look up, so the 404 is given here, as plain
			// text rather than the JSON that ReplyWithFile sends.
			if (Slash == std::string::npos)
			{
				Response.SetText("not found", "text/plain", 404);
				return;
			}
			ReplyWithFile(Store.Find(Rest.substr(0, Slash), Rest.substr(Slash + 1)), Response);
		}
	}

	void RegisterScreenshotEndpoints(FFakeContentServer& Server)
	{
		FFakeScreenshotStore& Store = Server.GetState<FFakeScreenshotStore>();
		FFakeAccountStore& Accounts = Server.Accounts();
		Server.Route("GET", "/admin/developer/list-screenshots", CookieGuarded(Store, Accounts, &HandleList));
		Server.Route("POST", "/admin/developer/delete-screenshot", CookieGuarded(Store, Accounts, &HandleDelete));
		Server.Route("POST", "/admin/developer/upload-screenshot", CookieGuarded(Store, Accounts, &HandleUpload));
		Server.Route("POST", "/admin/developer/set-scene-info", CookieGuarded(Store, Accounts, &HandleSceneInfo));
		// Registered without CookieGuarded, so pictures are served without a session. It reads the
		// same store that the upload fills, so a new picture can be fetched right away.
		Server.RoutePrefix("GET", std::string(PicturePrefix),
			[&Store](const FFakeRequest& Request, FFakeResponse& Response)
		{ HandlePicture(Store, Request, Response); });
	}
}
