/*
 * Keeps the accounts, session tokens, cookies and chunk owners that endpoints check requests
 * against, all in memory and behind one mutex. Logging in is two steps: CheckPassword compares the
 * credentials, then IssueToken or IssueCookie stores a random value that later leads back to the
 * username. RequireCookie and RequireToken wrap that lookup for endpoints and fill in the 401
 * answer themselves. The mutex is not recursive, so a method that holds it must not call another
 * one that locks.
 */
#include "FakeAccountStore.h"

#include "FakeHttpText.h"

#include <random>

namespace FakeContent
{
	namespace
	{
		std::optional<std::string> FindValue(const std::vector<std::pair<std::string, std::string>>& Pairs,
			const std::string& Key)
		{
			for (const auto& [PairKey, Value] : Pairs)
			{
				if (PairKey == Key)
				{
					return Value;
				}
			}
			return std::nullopt;
		}

		/** The values of the cookies in a "Cookie" header ("a=1; b=2") whose name is Name. */
		std::vector<std::string> FindCookieValues(const std::string& CookieHeader, const std::string& Name)
		{
			// For "a=1; b=2" the first pass cuts "a=1" and sets Start to 4; the second cuts "
			// b=2", whose leading space is dropped before the name is compared. A piece without
			// "=" is skipped, and a repeated name yields several values in header order.
			std::vector<std::string> Values;
			size_t Start = 0;
			while (Start < CookieHeader.size())
			{
				size_t End = CookieHeader.find(';', Start);
				if (End == std::string::npos)
				{
					End = CookieHeader.size();
				}
				std::string Pair = CookieHeader.substr(Start, End - Start);
				Pair.erase(0, Pair.find_first_not_of(' '));
				const size_t Equals = Pair.find('=');
				if (Equals != std::string::npos && Pair.substr(0, Equals) == Name)
				{
					Values.push_back(Pair.substr(Equals + 1));
				}
				Start = End + 1;
			}
			return Values;
		}
	}

	// Two digits per byte, high half first: 0xA7 becomes "a7", so 16 bytes give 32 characters.
	std::string MakeRandomHex(size_t Bytes)
	{
		static const char Digits[] = "0123456789abcdef";
		std::random_device Device;
		std::string Text;
		for (size_t Index = 0; Index < Bytes; ++Index)
		{
			const unsigned Byte = Device() & 0xFF;
			Text += Digits[Byte >> 4];
			Text += Digits[Byte & 0xF];
		}
		return Text;
	}

	FFakeAccount& FFakeAccountStore::AddAccount(FFakeAccount Account)
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		if (Account.UserId == 0)
		{
			Account.UserId = NextUserId;
		}
		// Keeps generated ids above those given explicitly: after an account with id 9, NextUserId
		// is at least 10.
		NextUserId = std::max(NextUserId, Account.UserId + 1);
		for (FFakeAccount& Existing : Accounts)
		{
			if (Existing.Username == Account.Username)
			{
				// A known username is overwritten in its place, id included: with UserId 0 the
				// replacement gets a new id, not the old one.
				Existing = std::move(Account);
				return Existing;
			}
		}
		Accounts.push_back(std::move(Account));
		return Accounts.back();
	}

	std::optional<FFakeAccount> FFakeAccountStore::FindAccount(const std::string& Username) const
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		for (const FFakeAccount& Account : Accounts)
		{
			if (Account.Username == Username)
			{
				return Account;
			}
		}
		return std::nullopt;
	}

	// Takes no lock here, because FindAccount does. An unknown user and a wrong password give the
	// same empty result.
	std::optional<FFakeAccount> FFakeAccountStore::CheckPassword(const std::string& Username,
		const std::string& Password) const
	{
		std::optional<FFakeAccount> Account = FindAccount(Username);
		if (!Account || Account->Password != Password)
		{
			return std::nullopt;
		}
		return Account;
	}

	std::string FFakeAccountStore::IssueToken(const std::string& Username)
	{
		// Generated before locking, so that other threads do not wait for the random device.
		// Earlier tokens of the same user stay valid.
		const std::string Token = MakeRandomHex(16);
		std::lock_guard<std::mutex> Lock(Mutex);
		Tokens.emplace_back(Token, Username);
		return Token;
	}

	std::optional<std::string> FFakeAccountStore::FindTokenUser(const std::string& Token) const
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		return FindValue(Tokens, Token);
	}

	void FFakeAccountStore::RevokeToken(const std::string& Token)
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		std::erase_if(Tokens, [&Token](const auto& Pair) { return Pair.first == Token; });
	}

	std::string FFakeAccountStore::IssueCookie(const std::string& Username)
	{
		const std::string Value = MakeRandomHex(16);
		std::lock_guard<std::mutex> Lock(Mutex);
		Cookies.emplace_back(Value, Username);
		return Value;
	}

	std::optional<std::string> FFakeAccountStore::FindCookieUser(const FFakeRequest& Request) const
	{
		const std::string Header = Request.GetHeader("Cookie");
		std::lock_guard<std::mutex> Lock(Mutex);
		// A client may send the name more than once; the first value that was issued here decides.
		// CookieName is read directly because GetCookieName would lock again.
		for (const std::string& Value : FindCookieValues(Header, CookieName))
		{
			if (std::optional<std::string> User = FindValue(Cookies, Value))
			{
				return User;
			}
		}
		return std::nullopt;
	}

	void FFakeAccountStore::SetCookieName(const std::string& Name)
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		// Cookies are stored by value alone, so those already issued are still accepted when sent
		// under the new name.
		CookieName = Name;
	}

	std::string FFakeAccountStore::GetCookieName() const
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		return CookieName;
	}

	void FFakeAccountStore::SetChunkOwner(const std::string& ChunkId, const std::string& Owner)
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		for (auto& [Chunk, ExistingOwner] : ChunkOwners)
		{
			if (Chunk == ChunkId)
			{
				ExistingOwner = Owner;
				return;
			}
		}
		ChunkOwners.emplace_back(ChunkId, Owner);
	}

	std::vector<std::pair<std::string, std::string>> FFakeAccountStore::GetChunkOwners() const
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		return ChunkOwners;
	}

	// An empty result means Response already holds the 401, so the caller has only to return.
	std::optional<std::string> RequireCookie(const FFakeAccountStore& Store, const FFakeRequest& Request,
		FFakeResponse& Response)
	{
		std::optional<std::string> User = Store.FindCookieUser(Request);
		if (!User)
		{
			Response.SetJson({{"error", "login required"}}, 401);
		}
		return User;
	}

	std::optional<std::string> RequireToken(const FFakeAccountStore& Store, const FFakeRequest& Request,
		FFakeResponse& Response)
	{
		// A missing header reads as an empty string, which matches no token, since issued ones
		// have 32 characters.
		std::optional<std::string> User = Store.FindTokenUser(Request.GetHeader("X-Session-Token"));
		if (!User)
		{
			Response.SetJson({{"error", "invalid token"}}, 401);
		}
		return User;
	}
}
