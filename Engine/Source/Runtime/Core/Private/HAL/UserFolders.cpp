/*
 * Works out the user's home, data, settings and temp folders from environment variables and serves
 * them through the platform calls. The variables pass through one helper that accepts absolute
 * paths only. The data and settings folders fall back to a path under home, and home itself falls
 * back to the password database and then to "/". The platform functions build their strings once,
 * so later changes to the environment do not reach them.
 */
#include "UserFolders.h"
#include "Containers/StringConv.h"
#include "HAL/PlatformProcess.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace UE::Platform::Private
{
	namespace
	{
		// The XDG rules ignore a relative value.
		FString GetAbsoluteVariable(const char* Name)
		{
			const char* Value = std::getenv(Name);
			if (!Value || Value[0] != '/')
			{
				return FString();
			}
			FString Path = FString(FUTF8ToTCHAR(Value, static_cast<int32>(strlen(Value))));
			// The length check protects the root: "/" stays as it is, while "/data//" becomes
			// "/data".
			while (Path.Len() > 1 && Path.EndsWith(TEXT("/")))
			{
				Path.LeftChopInline(1);
			}
			return Path;
		}

		FString GetUserFolder(const char* Variable, const TCHAR* UnderHome)
		{
			const FString Path = GetAbsoluteVariable(Variable);
			return Path.IsEmpty() ? GetHomeDir() / UnderHome : Path;
		}
	}

	FString GetHomeDir()
	{
		const FString Home = GetAbsoluteVariable("HOME");
		if (!Home.IsEmpty())
		{
			return Home;
		}
		// getpwuid_r puts the strings that Entry points to in this buffer, so pw_dir has to be
		// copied out before the function returns.
		std::vector<char> Buffer(16384);
		passwd Entry;
		passwd* Found = nullptr;
		// A user without an entry gives a return value of 0 with Found still null, so both are
		// tested.
		if (getpwuid_r(getuid(), &Entry, Buffer.data(), Buffer.size(), &Found) == 0 && Found && Found->pw_dir)
		{
			return FString(FUTF8ToTCHAR(Found->pw_dir, static_cast<int32>(strlen(Found->pw_dir))));
		}
		return FString(TEXT("/"));
	}

	FString GetUserDataDir()
	{
		return GetUserFolder("XDG_DATA_HOME", TEXT(".local/share"));
	}

	FString GetUserConfigDir()
	{
		return GetUserFolder("XDG_CONFIG_HOME", TEXT(".config"));
	}

	FString GetTempDir()
	{
		const FString Path = GetAbsoluteVariable("TMPDIR");
		return Path.IsEmpty() ? FString(TEXT("/tmp")) : Path;
	}
}

using namespace UE::Platform::Private;

// The engine hands these out as lasting C strings, fixed at the first call.
const TCHAR* FGenericPlatformProcess::UserDir()
{
	static const FString Dir = GetHomeDir() / TEXT("Documents/");
	return *Dir;
}

const TCHAR* FGenericPlatformProcess::UserSettingsDir()
{
	static const FString Dir = GetUserDataDir() / TEXT("");
	return *Dir;
}

const TCHAR* FGenericPlatformProcess::UserTempDir()
{
	static const FString Dir = GetTempDir() / TEXT("");
	return *Dir;
}

const TCHAR* FGenericPlatformProcess::ApplicationSettingsDir()
{
	static const FString Dir = GetUserConfigDir() / TEXT("");
	return *Dir;
}
