// Accounts, API tokens and administrative cookie sessions of the fake content server.
#pragma once

#include "FakeHttpTypes.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace FakeContent
{
	struct FFakeAccount
	{
		std::string Username;
		std::string Password;
		/** The account's role as the login reply's "character_id": "developer", "admin", "player", ... */
		std::string Role = "developer";
		std::string RoomId = "0";
		int UserId = 0;
		/** Comma-separated chunk ids as the login reply's "managed_chunkids". */
		std::string ManagedChunkIds;
		std::string ExpireDate = "2099-12-31 23:59:59";
		/** A disabled or expired account is refused with 403. */
		bool bDisabled = false;
	};

	/** Thread-safe: endpoints run on the server's threads while tests read and seed the store. */
	class FFakeAccountStore
	{
	public:
		/** Adds or replaces the account of that user name; a zero UserId gets the next free id. */
		FFakeAccount& AddAccount(FFakeAccount Account);
		std::optional<FFakeAccount> FindAccount(const std::string& Username) const;
		std::optional<FFakeAccount> CheckPassword(const std::string& Username, const std::string& Password) const;

		/** Issues a new API token for the user. */
		std::string IssueToken(const std::string& Username);
		/** The user of a valid token, or nullopt. */
		std::optional<std::string> FindTokenUser(const std::string& Token) const;
		void RevokeToken(const std::string& Token);

		/** Issues a new value for the administrative session cookie. */
		std::string IssueCookie(const std::string& Username);
		/** The user of the request's administrative cookie, or nullopt when it carries no known one. */
		std::optional<std::string> FindCookieUser(const FFakeRequest& Request) const;

		/** Name of the cookie set by the cookie login (default "session"); tests change it to see another cookie. */
		void SetCookieName(const std::string& Name);
		std::string GetCookieName() const;

		/** Chunk id -> owner's user name, served by "/api/chunk-owners" in this order. */
		void SetChunkOwner(const std::string& ChunkId, const std::string& Owner);
		std::vector<std::pair<std::string, std::string>> GetChunkOwners() const;

	private:
		mutable std::mutex Mutex;
		std::vector<FFakeAccount> Accounts;
		std::vector<std::pair<std::string, std::string>> Tokens;
		std::vector<std::pair<std::string, std::string>> Cookies;
		std::vector<std::pair<std::string, std::string>> ChunkOwners;
		std::string CookieName = "session";
		int NextUserId = 1;
	};

	/** Random lower-case hexadecimal text of 2*Bytes digits. */
	std::string MakeRandomHex(size_t Bytes);

	/**
	 * Guards for later endpoint groups: when the request lacks a valid administrative cookie (or API token), answer
	 * 401 and return nullopt; otherwise return the user.
	 */
	std::optional<std::string> RequireCookie(const FFakeAccountStore& Store, const FFakeRequest& Request,
		FFakeResponse& Response);
	std::optional<std::string> RequireToken(const FFakeAccountStore& Store, const FFakeRequest& Request,
		FFakeResponse& Response);

	/** A route handler of an endpoint group that runs only for requests carrying a valid administrative cookie. */
	template <typename StateType>
	auto CookieGuarded(StateType& State, const FFakeAccountStore& Accounts,
		void (*Handler)(StateType&, const FFakeRequest&, FFakeResponse&))
	{
		return [&State, &Accounts, Handler](const FFakeRequest& Request, FFakeResponse& Response)
		{
			if (RequireCookie(Accounts, Request, Response))
			{
				Handler(State, Request, Response);
			}
		};
	}
}
