/*
 * Keeps the user's random 32-byte key in a file below the data home folder. LoadOrCreateUserKey
 * creates the file if it is absent and then reads it back, so a process that loses a creation race
 * still returns the key that won.
 */
#include "UserKeyFile.h"

#include "WindowsDataProtectionTesting.h"

#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace UE::WindowsDataProtection::Private
{
	namespace
	{
		std::string GetDataHome()
		{
			const char* XdgDataHome = std::getenv("XDG_DATA_HOME");
			// Only an absolute path counts; an unset, empty or relative value falls back to the
			// folder below HOME.
			if (XdgDataHome && XdgDataHome[0] == '/')
			{
				return XdgDataHome;
			}
			const char* Home = std::getenv("HOME");
			return std::string(Home ? Home : "") + "/.local/share";
		}

		std::string GetKeyPath()
		{
			return GetDataHome() + "/UnrealEngine/DataProtection.key";
		}

		std::optional<FUserKey> ReadKey(const std::string& Path)
		{
			const int File = open(Path.c_str(), O_RDONLY | O_CLOEXEC);
			if (File < 0)
			{
				return std::nullopt;
			}
			FUserKey Key;
			uint8 Extra = 0;
			// The second read must hit the end of the file, so 31 bytes and 33 bytes are both
			// rejected.
			const bool bExactSize =
				read(File, Key.data(), Key.size()) == static_cast<ssize_t>(Key.size()) && read(File, &Extra, 1) == 0;
			close(File);
			return bExactSize ? std::optional<FUserKey>(Key) : std::nullopt;
		}

		/** Writes a new key beside the target and links it into place, so readers never see half a key. */
		bool CreateKey(const std::string& Path)
		{
			const std::filesystem::path Folder = std::filesystem::path(Path).parent_path();
			std::error_code Error;
			std::filesystem::create_directories(Folder, Error);
			chmod(Folder.c_str(), 0700);

			FUserKey Key;
			if (RAND_bytes(Key.data(), static_cast<int>(Key.size())) != 1)
			{
				return false;
			}
			// The temporary file sits in the key's own folder because link() cannot cross file
			// systems.
			std::string TempPath = Path + ".XXXXXX";
			const int File = mkstemp(TempPath.data());
			if (File < 0)
			{
				return false;
			}
			// The content is flushed before the link makes it visible under its final name.
			const bool bWritten = fchmod(File, 0600) == 0
				&& write(File, Key.data(), Key.size()) == static_cast<ssize_t>(Key.size()) && fsync(File) == 0;
			close(File);
			// link() refuses to replace: when another process created the key meanwhile, its key stays.
			const bool bLinked = bWritten && (link(TempPath.c_str(), Path.c_str()) == 0 || errno == EEXIST);
			// Removes just the temporary name; after a successful link the key lives on under
			// Path.
			unlink(TempPath.c_str());
			return bLinked;
		}
	}

	std::optional<FUserKey> LoadOrCreateUserKey()
	{
		const std::string Path = GetKeyPath();
		// A file of the wrong size is not replaced: it exists, so creation is skipped and ReadKey
		// returns empty.
		if (access(Path.c_str(), F_OK) != 0 && !CreateKey(Path))
		{
			return std::nullopt;
		}
		return ReadKey(Path);
	}
}

namespace UE::WindowsDataProtection
{
	FString GetUserKeyFilePath()
	{
		const std::string Path = Private::GetKeyPath();
		return FString(FUTF8ToTCHAR(Path.data(), static_cast<int32>(Path.size())).Get());
	}
}
