// Seeding and reading the file stores: a chunk's sources ("chunk"), the backups ("backup"), the plug-in's content
// ("plugin", folder ""), the launcher's downloads ("download", folder ""), the item icons ("icon") and the screenshots
// ("shot", by chunk id).
#include "FakeFileFolders.h"
#include "FakeServerControl.h"

#include <stdexcept>

namespace FakeContent
{
	namespace
	{
		// Maps the "store" argument to one of the server's stores, which share the
		// FFakeFileFolders interface. The lookup is made for each command, because a reset
		// replaces the server behind Control.
		FFakeFileFolders& FindStore(FFakeServerControl& Control, const FControlJson& Arguments)
		{
			const std::string Store = Arguments.at("store").get<std::string>();
			if (Store == "chunk")
			{
				return Control.Server().GetState<FFakeChunkSourceStore>();
			}
			if (Store == "backup")
			{
				return Control.Server().GetState<FFakeBackupStore>();
			}
			if (Store == "plugin")
			{
				return Control.Server().GetState<FFakePluginContentStore>();
			}
			if (Store == "download")
			{
				return Control.Server().GetState<FFakeLauncherDownloadStore>();
			}
			if (Store == "icon")
			{
				return Control.Server().GetState<FFakeIconStore>();
			}
			if (Store == "shot")
			{
				return Control.Server().GetState<FFakeScreenshotStore>();
			}
			// Handle turns this into an error reply that names the store.
			throw std::invalid_argument("unknown store " + Store);
		}

		FControlJson FileToJson(const FFakeStoredFile& File)
		{
			// The bytes go out as Base64, since a file can hold anything and JSON text must be
			// UTF-8.
			return {{"path", File.Path}, {"data_base64", EncodeBase64(File.Bytes)}, {"md5", File.Md5},
				{"mtime", File.Mtime}};
		}
	}

	void RegisterFileFolderCommands(FFakeServerControl& Control)
	{
		Control.AddCommand("put_file", [](FFakeServerControl& Control, const FControlJson& Arguments)
		{
			// "folder" is required even for the stores that use "", and "mtime" becomes 0 if left
			// out. Text that is not Base64 throws before Put is entered, so nothing is stored
			// then.
			FindStore(Control, Arguments)
				.Put(Arguments.at("folder").get<std::string>(), Arguments.at("path").get<std::string>(),
					DecodeBase64(Arguments.at("data_base64").get<std::string>()), Arguments.value("mtime", 0.0));
			return FControlJson::object();
		});
		Control.AddCommand("list_files", [](FFakeServerControl& Control, const FControlJson& Arguments)
		{
			// Starts as an array so that a folder without files is answered with [] and not null.
			FControlJson Files = FControlJson::array();
			for (const FFakeStoredFile& File :
				FindStore(Control, Arguments).List(Arguments.at("folder").get<std::string>()))
			{
				Files.push_back(FileToJson(File));
			}
			return FControlJson{{"files", Files}};
		});
	}
}
