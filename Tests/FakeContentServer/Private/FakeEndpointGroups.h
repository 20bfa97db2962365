// The endpoint groups of the fake content server. Each group lives in a file of its own and registers its routes (and
// creates its state with FFakeContentServer::GetState) when a server is built; a new group adds one function here and
// one call in RegisterAllEndpointGroups.
#pragma once

namespace FakeContent
{
	class FFakeContentServer;

	/** "/api/login", "/api/plugin/register", "/api/logout", "/api/check_token", "/api/chunk-owners", "/admin/login". */
	void RegisterAccountEndpoints(FFakeContentServer& Server);

	/** "/api/plugin_saves/scopes", "list", "upload", "download" and "delete" (FFakeSaveFileStore). */
	void RegisterSaveFileEndpoints(FFakeContentServer& Server);

	/** "/admin/developer/check-file-exists" and "/admin/developer/confirm-overwrite": a chunk's pak. */
	void RegisterPakEndpoints(FFakeContentServer& Server);

	/** A chunk's sources: "/admin/developer/list-uasset", "upload-uasset", "delete-uasset", "get-uasset", "get-uasset-manifest". */
	void RegisterUAssetEndpoints(FFakeContentServer& Server);

	/** "/admin/developer/backup-upload", "list-backups", "list-backup-files" and "get-backup-file". */
	void RegisterBackupEndpoints(FFakeContentServer& Server);

	/** "/api/plugin_content/manifest" and "/api/plugin_content/file". */
	void RegisterPluginContentEndpoints(FFakeContentServer& Server);

	/** "/Patching/launcher/downloads/<path>": the launcher's files, such as the plug-in's version file and update archive. */
	void RegisterLauncherDownloadEndpoints(FFakeContentServer& Server);

	/** "/admin/developer/upload-icon": one item icon of a chunk. */
	void RegisterIconEndpoints(FFakeContentServer& Server);

	/**
	 * A chunk's screenshots: "/admin/developer/list-screenshots", "delete-screenshot", "upload-screenshot",
	 * "set-scene-info", and the public pictures under "/Patching/webData/pic/" (no cookie).
	 */
	void RegisterScreenshotEndpoints(FFakeContentServer& Server);

	inline void RegisterAllEndpointGroups(FFakeContentServer& Server)
	{
		RegisterAccountEndpoints(Server);
		RegisterSaveFileEndpoints(Server);
		RegisterPakEndpoints(Server);
		RegisterUAssetEndpoints(Server);
		RegisterBackupEndpoints(Server);
		RegisterPluginContentEndpoints(Server);
		RegisterLauncherDownloadEndpoints(Server);
		RegisterIconEndpoints(Server);
		RegisterScreenshotEndpoints(Server);
	}
}
