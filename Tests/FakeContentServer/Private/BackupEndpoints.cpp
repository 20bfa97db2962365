// Backups under "/admin/developer/": the upload of one file, the backups of a chunk, the files of a backup and the
// download of one. All of them need the administrative session cookie.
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

		void HandleUpload(FFakeBackupStore& Store, const FFakeRequest& Request, FFakeResponse& Response)
		{
			StoreUploadedFile(Store, Request, Response, "backup_name");
		}

		void HandleListBackups(FFakeBackupStore& Store, const FFakeRequest& Request, FFakeResponse& Response)
		{
			const std::optional<std::string> ChunkId = RequireQuery(Request, Response, "chunk_id");
			// No reply is written here when the parameter is missing; RequireQuery was given the
			// response for that. The other handlers follow the same pattern.
			if (!ChunkId)
			{
				return;
			}
			// An explicit array makes the reply hold [] rather than null when no backup matches.
			FJson Names = FJson::array();
			for (const std::string& Name : Store.GetFolderNames())
			{
				// The underscore closes the id, so chunk "12" lists "12_a" but not "123_a".
				if (Name.starts_with(*ChunkId + "_"))
				{
					Names.push_back(Name);
				}
			}
			Response.SetJson({{"backups", Names}});
		}

		void HandleListFiles(FFakeBackupStore& Store, const FFakeRequest& Request, FFakeResponse& Response)
		{
			const std::optional<std::string> BackupName = RequireQuery(Request, Response, "backup_name");
			if (!BackupName)
			{
				return;
			}
			FJson Files = FJson::array();
			for (const FFakeStoredFile& File : Store.List(*BackupName))
			{
				// The double braces make each entry an object with a single member, such as
				// {"path": "a/b"}, not a bare string.
				Files.push_back({{"path", File.Path}});
			}
			Response.SetJson({{"files", Files}});
		}

		void HandleDownload(FFakeBackupStore& Store, const FFakeRequest& Request, FFakeResponse& Response)
		{
			const std::optional<std::string> BackupName = RequireQuery(Request, Response, "backup_name");
			// The file name is asked for only once the backup name is there, so a request that
			// lacks both is answered for "backup_name" alone.
			const std::optional<std::string> Path =
				BackupName ? RequireQuery(Request, Response, "filename") : std::nullopt;
			if (Path)
			{
				ReplyWithFile(Store.Find(*BackupName, *Path), Response);
			}
		}
	}

	void RegisterBackupEndpoints(FFakeContentServer& Server)
	{
		// The four routes share this one store, so a file uploaded through the first can be listed
		// and downloaded through the others. The handlers do no cookie check themselves: each has
		// to be registered through CookieGuarded, which is given the accounts for it.
		FFakeBackupStore& Store = Server.GetState<FFakeBackupStore>();
		FFakeAccountStore& Accounts = Server.Accounts();
		Server.Route("POST", "/admin/developer/backup-upload", CookieGuarded(Store, Accounts, &HandleUpload));
		Server.Route("GET", "/admin/developer/list-backups", CookieGuarded(Store, Accounts, &HandleListBackups));
		Server.Route("GET", "/admin/developer/list-backup-files", CookieGuarded(Store, Accounts, &HandleListFiles));
		Server.Route("GET", "/admin/developer/get-backup-file", CookieGuarded(Store, Accounts, &HandleDownload));
	}
}
