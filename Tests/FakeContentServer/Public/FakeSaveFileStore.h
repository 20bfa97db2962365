// Save files of the fake content server, by scope and category.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace FakeContent
{
	struct FFakeSaveFile
	{
		std::string Name;
		std::string Bytes;
		/** Modification time, seconds since 1970. */
		double Mtime = 0.0;
	};

	/** Thread-safe: endpoints run on the server's threads while tests read and seed the store. */
	class FFakeSaveFileStore
	{
	public:
		/** The scopes that "/api/plugin_saves/scopes" offers, as (id, label) in order; "public" alone by default. */
		void SetScopes(std::vector<std::pair<std::string, std::string>> InScopes);
		std::vector<std::pair<std::string, std::string>> GetScopes() const;

		/** Adds or replaces a file; a zero Mtime stands for now. */
		void Put(const std::string& Scope, const std::string& Category, const std::string& Name, std::string Bytes,
			double Mtime = 0.0);
		std::optional<FFakeSaveFile> Find(const std::string& Scope, const std::string& Category,
			const std::string& Name) const;
		/** False when there was no such file. */
		bool Remove(const std::string& Scope, const std::string& Category, const std::string& Name);
		/** The files of a scope and category in the order they were first stored. */
		std::vector<FFakeSaveFile> List(const std::string& Scope, const std::string& Category) const;

	private:
		struct FFolder
		{
			std::string Scope;
			std::string Category;
			std::vector<FFakeSaveFile> Files;
		};

		FFolder* FindFolder(const std::string& Scope, const std::string& Category);
		const FFolder* FindFolder(const std::string& Scope, const std::string& Category) const;

		mutable std::mutex Mutex;
		std::vector<std::pair<std::string, std::string>> Scopes{{"public", "公共"}};
		std::vector<FFolder> Folders;
	};
}
