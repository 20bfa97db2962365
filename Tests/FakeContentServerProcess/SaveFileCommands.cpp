// Seeding and reading the save-file store.
#include "FakeSaveFileStore.h"
#include "FakeServerControl.h"

namespace FakeContent
{
	// Files are addressed by scope, category and name, all three required; a missing one throws
	// and is answered as an error.
	void RegisterSaveFileCommands(FFakeServerControl& Control)
	{
		Control.AddCommand("set_save_scopes", [](FFakeServerControl& Control, const FControlJson& Arguments)
		{
			std::vector<std::pair<std::string, std::string>> Scopes;
			// Each scope is a pair such as ["public", "Public files"], id first. The list is
			// complete before SetScopes is called, so a malformed pair leaves the earlier scopes
			// untouched.
			for (const FControlJson& Scope : Arguments.at("scopes"))
			{
				Scopes.emplace_back(Scope.at(0).get<std::string>(), Scope.at(1).get<std::string>());
			}
			Control.Server().GetState<FFakeSaveFileStore>().SetScopes(std::move(Scopes));
			return FControlJson::object();
		});
		Control.AddCommand("put_save", [](FFakeServerControl& Control, const FControlJson& Arguments)
		{
			// The data is decoded before Put is entered, so bad Base64 stores nothing.
			Control.Server().GetState<FFakeSaveFileStore>().Put(Arguments.at("scope").get<std::string>(),
				Arguments.at("cat").get<std::string>(), Arguments.at("name").get<std::string>(),
				DecodeBase64(Arguments.at("data_base64").get<std::string>()), Arguments.value("mtime", 0.0));
			return FControlJson::object();
		});
		Control.AddCommand("get_save", [](FFakeServerControl& Control, const FControlJson& Arguments)
		{
			const std::optional<FFakeSaveFile> File =
				Control.Server().GetState<FFakeSaveFileStore>().Find(Arguments.at("scope").get<std::string>(),
					Arguments.at("cat").get<std::string>(), Arguments.at("name").get<std::string>());
			// A file that is not there is a normal answer, {"ok": true, "found": false}, and not
			// an error.
			if (!File)
			{
				return FControlJson{{"found", false}};
			}
			return FControlJson{{"found", true}, {"data_base64", EncodeBase64(File->Bytes)}, {"mtime", File->Mtime}};
		});
	}
}
