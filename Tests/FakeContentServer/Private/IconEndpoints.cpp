// The item icon upload "/admin/developer/upload-icon": a multipart form with the text field "chunk_id" and the file
// "file", kept under the chunk id and the file's name. It needs the administrative session cookie.
#include "FakeAccountStore.h"
#include "FakeContentServer.h"
#include "FakeEndpointGroups.h"
#include "FakeFileFolders.h"

namespace FakeContent
{
	namespace
	{
		void HandleUploadIcon(FFakeIconStore& Store, const FFakeRequest& Request, FFakeResponse& Response)
		{
			const FMultipartPart* ChunkId = Request.FindPart("chunk_id");
			const FMultipartPart* File = Request.FindPart("file");
			if (!Request.bPartsWellFormed || !ChunkId || ChunkId->bHasFileName || ChunkId->Content.empty() || !File
				|| !File->bHasFileName || File->FileName.empty())
			{
				Response.SetJson({{"success", false}, {"message", "chunk_id and file required"}}, 400);
				return;
			}
			Store.Put(ChunkId->Content, File->FileName, File->Content);
			Response.SetJson({{"success", true}});
		}
	}

	void RegisterIconEndpoints(FFakeContentServer& Server)
	{
		FFakeIconStore& Store = Server.GetState<FFakeIconStore>();
		Server.Route("POST", "/admin/developer/upload-icon",
			CookieGuarded(Store, Server.Accounts(), &HandleUploadIcon));
	}
}
