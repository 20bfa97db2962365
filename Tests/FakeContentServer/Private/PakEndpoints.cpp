// Pak endpoints under "/admin/developer/": whether the server holds a chunk's pak, and the upload that stores (or
// replaces) it. Both need the administrative session cookie.
#include "FakeAccountStore.h"
#include "FakeContentServer.h"
#include "FakeEndpointGroups.h"

#include <map>
#include <mutex>

namespace FakeContent
{
	namespace
	{
		/** The paks the server holds, by chunk id and file name: in memory, or on disk when they came streamed. */
		struct FFakePakStore
		{
			std::mutex Mutex;
			// The whole part is kept, not just its content, so that a pak which was streamed to
			// disk keeps the name of its ContentFile.
			std::map<std::pair<std::string, std::string>, FMultipartPart> Paks;

			bool Has(const std::string& ChunkId, const std::string& FileName)
			{
				std::lock_guard<std::mutex> Lock(Mutex);
				return Paks.count({ChunkId, FileName}) > 0;
			}

			void Put(const std::string& ChunkId, const std::string& FileName, const FMultipartPart& Pak)
			{
				std::lock_guard<std::mutex> Lock(Mutex);
				// Assigning through the index adds a new pak or replaces the one under the same
				// chunk id and file name.
				Paks[{ChunkId, FileName}] = Pak;
			}
		};

		// Gives the value of the first field with this name. A missing field comes back as an
		// empty string, which lets the caller test for missing and empty in one go.
		std::string FindField(const FHeaderList& Fields, const std::string& Name)
		{
			for (const auto& [Key, Value] : Fields)
			{
				if (Key == Name)
				{
					return Value;
				}
			}
			return {};
		}

		// Answers whether a pak is held, without changing anything. The pair looked up here is the
		// one that HandleUpload stores under, so both handlers must keep building the key alike.
		void HandleCheckExists(FFakePakStore& Store, const FFakeRequest& Request, FFakeResponse& Response)
		{
			const FHeaderList Fields = Request.ParseFormBody();
			const std::string ChunkId = FindField(Fields, "chunk_id");
			const std::string FileName = FindField(Fields, "filename");
			if (ChunkId.empty() || FileName.empty())
			{
				Response.SetJson({{"error", "filename and chunk_id required"}}, 400);
				return;
			}
			Response.SetJson({{"exists", Store.Has(ChunkId, FileName)}});
		}

		// Stores the pak whether or not one is already there; it does not call Has. A client that
		// wants to ask before replacing has to use the existence check first.
		void HandleUpload(FFakePakStore& Store, const FFakeRequest& Request, FFakeResponse& Response)
		{
			const FMultipartPart* FileName = Request.FindPart("filename");
			const FMultipartPart* ChunkId = Request.FindPart("chunk_id");
			const FMultipartPart* Pak = Request.FindPart("pak_file");
			// The pak must have come as a file, with a file name in its part header; a plain text
			// field called "pak_file" is refused.
			if (!Request.bPartsWellFormed || !FileName || !ChunkId || !Pak || !Pak->bHasFileName)
			{
				Response.SetJson({{"success", false}, {"message", "filename, chunk_id and pak_file required"}}, 400);
				return;
			}
			// The key takes its file name from the "filename" field, not from the name that the
			// pak part itself carries.
			Store.Put(ChunkId->Content, FileName->Content, *Pak);
			Response.SetJson({{"success", true}, {"message", "上传成功"}});
		}
	}

	void RegisterPakEndpoints(FFakeContentServer& Server)
	{
		// Both routes share this one store, which is how the check sees what an upload has put
		// there.
		FFakePakStore& Store = Server.GetState<FFakePakStore>();
		FFakeAccountStore& Accounts = Server.Accounts();
		Server.Route("POST", "/admin/developer/check-file-exists", CookieGuarded(Store, Accounts, &HandleCheckExists));
		Server.Route("POST", "/admin/developer/confirm-overwrite", CookieGuarded(Store, Accounts, &HandleUpload));
	}
}
