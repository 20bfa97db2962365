/*
 * Converts between engine strings and filesystem paths, and searches folders for plug-in
 * descriptors. Paths go in through ToPath and come out through FromPath as text with forward
 * slashes. A search folder that cannot be opened yields no results instead of an error.
 */
#include "PluginFolders.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace UE::Projects::Private
{
	namespace
	{
		std::filesystem::path ToPath(const FString& Path)
		{
			return std::filesystem::path(TCHAR_TO_UTF8(*Path));
		}

		FString FromPath(const std::filesystem::path& Path)
		{
			const std::string Text = Path.generic_string();
			return FString(FUTF8ToTCHAR(Text.data(), static_cast<int32>(Text.size())));
		}

		void FindIn(const std::filesystem::path& Dir, TArray<FString>& OutFileNames)
		{
			std::error_code Error;
			std::vector<std::filesystem::path> Descriptors;
			std::vector<std::filesystem::path> SubDirs;
			// When Dir cannot be opened the iterator equals the end iterator, so the loop body
			// does not run.
			for (const std::filesystem::directory_entry& Entry : std::filesystem::directory_iterator(Dir, Error))
			{
				if (Entry.is_directory(Error))
				{
					SubDirs.push_back(Entry.path());
				}
				else if (Entry.path().extension() == ".uplugin" && Entry.is_regular_file(Error))
				{
					Descriptors.push_back(Entry.path());
				}
			}
			// Directory iteration has no specified order. Sorting fixes it, which matters because
			// the first of two plug-ins with the same name is the one kept.
			std::sort(Descriptors.begin(), Descriptors.end());
			std::sort(SubDirs.begin(), SubDirs.end());
			for (const std::filesystem::path& Descriptor : Descriptors)
			{
				OutFileNames.Add(FromPath(Descriptor));
			}
			if (!Descriptors.empty())
			{
				return;
			}
			for (const std::filesystem::path& SubDir : SubDirs)
			{
				FindIn(SubDir, OutFileNames);
			}
		}
	}

	FString MakeAbsoluteDir(const FString& Dir)
	{
		std::error_code Error;
		std::filesystem::path Absolute = std::filesystem::absolute(ToPath(Dir), Error).lexically_normal();
		FString Result = FromPath(Absolute);
		// With /work as the current folder, "Plugins/../Extra/" arrives here as "/work/Extra/" and
		// leaves as "/work/Extra". The length test keeps a lone "/".
		while (Result.Len() > 1 && Result.EndsWith(TEXT("/")))
		{
			Result.LeftChopInline(1);
		}
		return Result;
	}

	FString GetParentDir(const FString& FileName)
	{
		return FromPath(ToPath(FileName).parent_path());
	}

	FString GetBaseFileName(const FString& FileName)
	{
		// Only the last extension is dropped: "a.b.uplugin" gives "a.b".
		return FromPath(ToPath(FileName).stem());
	}

	void FindPluginDescriptors(const FString& Dir, TArray<FString>& OutFileNames)
	{
		FindIn(ToPath(Dir), OutFileNames);
	}
}
