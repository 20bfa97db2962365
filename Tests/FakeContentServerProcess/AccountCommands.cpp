// Seeding the account store: accounts, chunk owners and the name of the administrative cookie.
#include "FakeAccountStore.h"
#include "FakeServerControl.h"

namespace FakeContent
{
	// The handlers capture nothing and reach the account store through the Control they are given,
	// so they keep working on the new server after a reset.
	void RegisterAccountCommands(FFakeServerControl& Control)
	{
		Control.AddCommand("add_account", [](FFakeServerControl& Control, const FControlJson& Arguments)
		{
			// Only username and password are required. Each other key falls back to the value a
			// new FFakeAccount already has, so the defaults are kept in that type alone.
			FFakeAccount Account;
			Account.Username = Arguments.at("username").get<std::string>();
			Account.Password = Arguments.at("password").get<std::string>();
			Account.Role = Arguments.value("role", Account.Role);
			Account.RoomId = Arguments.value("room_id", Account.RoomId);
			Account.UserId = Arguments.value("user_id", Account.UserId);
			Account.ManagedChunkIds = Arguments.value("managed_chunk_ids", Account.ManagedChunkIds);
			Account.ExpireDate = Arguments.value("expire_date", Account.ExpireDate);
			Account.bDisabled = Arguments.value("disabled", Account.bDisabled);
			const FFakeAccount& Added = Control.Server().Accounts().AddAccount(std::move(Account));
			// Read from the stored account, so the caller learns the id even if it sent no
			// user_id.
			return FControlJson{{"user_id", Added.UserId}};
		});
		Control.AddCommand("set_chunk_owner", [](FFakeServerControl& Control, const FControlJson& Arguments)
		{
			Control.Server().Accounts().SetChunkOwner(Arguments.at("chunk").get<std::string>(),
				Arguments.at("owner").get<std::string>());
			// An empty result makes the reply plain {"ok": true}.
			return FControlJson::object();
		});
		Control.AddCommand("set_cookie_name", [](FFakeServerControl& Control, const FControlJson& Arguments)
		{
			Control.Server().Accounts().SetCookieName(Arguments.at("name").get<std::string>());
			return FControlJson::object();
		});
	}
}
