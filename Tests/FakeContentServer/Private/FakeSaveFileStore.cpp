/*
 * Keeps save files in memory, grouped into folders that are keyed by scope and category together.
 * The methods that read or change the data take the one mutex first and then go through
 * FindFolder, which takes no lock itself. Results leave as copies, so a caller holds nothing that
 * points into the store after the lock is released. The scope list is kept apart from the folders:
 * Put accepts a scope that SetScopes never named.
 */
#include "FakeSaveFileStore.h"

#include <algorithm>
#include <chrono>

namespace FakeContent
{
	namespace
	{
		double NowSeconds()
		{
			return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
		}

		// The predicate refers to Name rather than copying it, so it must be used up while the
		// caller's string still lives.
		auto HasName(const std::string& Name)
		{
			return [&Name](const FFakeSaveFile& File) { return File.Name == Name; };
		}
	}

	void FFakeSaveFileStore::SetScopes(std::vector<std::pair<std::string, std::string>> InScopes)
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		Scopes = std::move(InScopes);
	}

	std::vector<std::pair<std::string, std::string>> FFakeSaveFileStore::GetScopes() const
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		return Scopes;
	}

	void FFakeSaveFileStore::Put(const std::string& Scope, const std::string& Category, const std::string& Name,
		std::string Bytes, double Mtime)
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		FFolder* Folder = FindFolder(Scope, Category);
		if (!Folder)
		{
			// The first file put under a scope and category creates their folder. The pointer
			// stays inside this locked section, because adding folders can move them.
			Folder = &Folders.emplace_back(FFolder{Scope, Category, {}});
		}
		// A time of 0.0 stands for "now", in seconds since the system clock's epoch; 1700.5 would
		// be kept as given.
		FFakeSaveFile File{Name, std::move(Bytes), Mtime != 0.0 ? Mtime : NowSeconds()};
		// A file of the same name is replaced where it stands, so names stay unique in a folder
		// and List keeps its order.
		const auto Existing = std::find_if(Folder->Files.begin(), Folder->Files.end(), HasName(Name));
		if (Existing != Folder->Files.end())
		{
			*Existing = std::move(File);
		}
		else
		{
			Folder->Files.push_back(std::move(File));
		}
	}

	std::optional<FFakeSaveFile> FFakeSaveFileStore::Find(const std::string& Scope, const std::string& Category,
		const std::string& Name) const
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		const FFolder* Folder = FindFolder(Scope, Category);
		if (!Folder)
		{
			return std::nullopt;
		}
		const auto Found = std::find_if(Folder->Files.begin(), Folder->Files.end(), HasName(Name));
		return Found != Folder->Files.end() ? std::optional<FFakeSaveFile>(*Found) : std::nullopt;
	}

	bool FFakeSaveFileStore::Remove(const std::string& Scope, const std::string& Category, const std::string& Name)
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		FFolder* Folder = FindFolder(Scope, Category);
		// False covers both a missing folder and a missing name. A folder that loses its last file
		// stays and then lists as empty.
		return Folder && std::erase_if(Folder->Files, HasName(Name)) > 0;
	}

	std::vector<FFakeSaveFile> FFakeSaveFileStore::List(const std::string& Scope, const std::string& Category) const
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		const FFolder* Folder = FindFolder(Scope, Category);
		return Folder ? Folder->Files : std::vector<FFakeSaveFile>();
	}

	FFakeSaveFileStore::FFolder* FFakeSaveFileStore::FindFolder(const std::string& Scope, const std::string& Category)
	{
		// Casting const away is sound here because this overload is only reached on a store that
		// is not const.
		return const_cast<FFolder*>(std::as_const(*this).FindFolder(Scope, Category));
	}

	const FFakeSaveFileStore::FFolder* FFakeSaveFileStore::FindFolder(const std::string& Scope,
		const std::string& Category) const
	{
		const auto Found = std::find_if(Folders.begin(), Folders.end(),
			[&](const FFolder& Folder) { return Folder.Scope == Scope && Folder.Category == Category; });
		return Found != Folders.end() ? &*Found : nullptr;
	}
}
