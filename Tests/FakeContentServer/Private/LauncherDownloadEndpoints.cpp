// The launcher's downloads under "/Patching/launcher/downloads/": static files that anyone may fetch, such as the
// plug-in's version file "Vandel_version.json" and its update archives.
#include "FakeContentServer.h"
#include "FakeEndpointGroups.h"
#include "FakeFileFolders.h"
#include "FileFolderReplies.h"

namespace FakeContent
{
	namespace
	{
		const std::string DownloadsPrefix = "/Patching/launcher/downloads/";
		const std::string DownloadsFolder;
	}

	void RegisterLauncherDownloadEndpoints(FFakeContentServer& Server)
	{
		FFakeLauncherDownloadStore& Store = Server.GetState<FFakeLauncherDownloadStore>();
		Server.RoutePrefix("GET", DownloadsPrefix, [&Store](const FFakeRequest& Request, FFakeResponse& Response)
		{ ReplyWithFile(Store.Find(DownloadsFolder, Request.Path.substr(DownloadsPrefix.size())), Response); });
	}
}
