/*
 * Keeps the base, engine and project directories and does the path arithmetic around them. The
 * directories live in one state object behind a mutex: the getters copy values out, and
 * SetProjectFilePath and FStandInPaths replace them. Path functions work on text and resolve "."
 * and ".." without looking at the disk, so symbolic links are not followed. Comparisons and
 * relative paths first go through ConvertRelativePathToFull, which itself reads the base directory
 * and so must not be called while the state is locked. Directories are stored with a trailing
 * slash because the subfolder getters append names directly.
 */
#include "Misc/Paths.h"
#include "Containers/StringConv.h"
#include "HAL/FileManager.h"
#include "Misc/StandInPaths.h"

#include <filesystem>
#include <mutex>
#include <random>
#include <string_view>
#include <system_error>

namespace
{
	bool IsSlashOrBackslash(TCHAR C)
	{
		return C == '/' || C == '\\';
	}

	FString WithTrailingSlash(FString Dir)
	{
		FPaths::NormalizeFilename(Dir);
		// An empty directory stays empty; a slash would turn it into the filesystem root.
		if (!Dir.IsEmpty() && !Dir.EndsWith(TEXT("/")))
		{
			Dir += TEXT("/");
		}
		return Dir;
	}

	FString FromStdPath(const std::filesystem::path& Path)
	{
		return FString(Path.string().c_str());
	}

	FString DefaultBaseDir()
	{
		std::error_code Error;
		// On Linux this link names the running executable. If it cannot be read, the current
		// directory takes its place.
		const std::filesystem::path Program = std::filesystem::read_symlink("/proc/self/exe", Error);
		return WithTrailingSlash(
			Error ? FromStdPath(std::filesystem::current_path()) : FromStdPath(Program.parent_path()));
	}

	// The stand-in engine's own folder, from where this file was compiled: <Engine>/Source/Runtime/Core/Private/Misc/.
	// A compiler cache that keeps paths relative to the checkout compiles it under a path relative to the build folder,
	// which lies above the program's folder: the first folder upwards from the program that holds this file decides.
	FString DefaultEngineDir()
	{
		constexpr std::string_view ThisFile = __FILE__;
		constexpr std::string_view FromEngineDir = "Source/Runtime/Core/Private/Misc/Paths.cpp";
		// Cutting this suffix off leaves the engine folder with its slash:
		// "/work/Engine/Source/Runtime/Core/Private/Misc/Paths.cpp" gives "/work/Engine/". The
		// assertion stops the build when the suffix no longer matches, since the cut would then
		// yield a wrong folder.
		static_assert(ThisFile.ends_with(FromEngineDir), "Paths.cpp moved: update DefaultEngineDir");
		const std::filesystem::path EngineDir(ThisFile.substr(0, ThisFile.size() - FromEngineDir.size()));
		if (EngineDir.is_absolute())
		{
			return FromStdPath(EngineDir);
		}
		std::error_code Error;
		// A failed link read leaves Error set, so the loop is skipped. A candidate that merely
		// does not exist leaves Error clear, and the climb goes on.
		for (std::filesystem::path Dir = std::filesystem::read_symlink("/proc/self/exe", Error).parent_path();
			!Error && !Dir.empty(); Dir = Dir.parent_path())
		{
			const std::filesystem::path Candidate = (Dir / EngineDir).lexically_normal();
			if (std::filesystem::exists(Candidate / FromEngineDir, Error))
			{
				return WithTrailingSlash(FromStdPath(Candidate));
			}
			// The parent of "/" is "/" again, so without this break the loop would never end.
			if (Dir == Dir.root_path())
			{
				break;
			}
		}
		return FromStdPath(EngineDir);
	}

	FString DefaultProjectDir()
	{
		return WithTrailingSlash(FromStdPath(std::filesystem::current_path()));
	}

	struct FPathState
	{
		std::mutex Mutex;
		FString BaseDir = DefaultBaseDir();
		FString EngineDir = DefaultEngineDir();
		FString ProjectDir = DefaultProjectDir();
		FString ProjectFilePath;
	};

	FPathState& GetState()
	{
		// Built on first use, which lets other static initializers ask for paths; the language
		// makes this construction thread-safe.
		static FPathState State;
		return State;
	}

	// Copies the field that Member points to. The returned string is built before the lock is
	// released, so a writer cannot change it halfway.
	FString ReadState(FString FPathState::* Member)
	{
		FPathState& State = GetState();
		std::lock_guard<std::mutex> Lock(State.Mutex);
		return State.*Member;
	}

	// The caller computes Value before the lock is taken. That matters for values derived from
	// BaseDir(), which locks the same non-recursive mutex.
	void WriteState(FString FPathState::* Member, const FString& Value)
	{
		FPathState& State = GetState();
		std::lock_guard<std::mutex> Lock(State.Mutex);
		State.*Member = Value;
	}

	// The root of an absolute path ("/", "//" or "C:/"); empty for a relative one. The path uses "/" only.
	int32 RootLength(const FString& Path)
	{
		// Must be tested before the single slash, which would match here too and give 1.
		if (Path.StartsWith(TEXT("//"), ESearchCase::CaseSensitive))
		{
			return 2;
		}
		if (Path.StartsWith(TEXT("/"), ESearchCase::CaseSensitive))
		{
			return 1;
		}
		if (Path.Len() >= 2 && FChar::IsAlpha(Path[0]) && Path[1] == ':')
		{
			// "C:/x" has a root of 3 characters and "C:x" one of 2.
			return Path.Len() >= 3 && Path[2] == '/' ? 3 : 2;
		}
		return 0;
	}

	TArray<FString> SplitComponents(const FString& FullPath)
	{
		TArray<FString> Components;
		// The last argument drops empty parts, so doubled, leading and trailing slashes produce no
		// components.
		FullPath.ParseIntoArray(Components, TEXT("/"), true);
		return Components;
	}

	FString RandomHexDigits(int32 Count)
	{
		static std::mutex Mutex;
		static std::mt19937_64 Generator{std::random_device{}()};
		// All threads share this one generator, so the lock must cover every draw.
		std::lock_guard<std::mutex> Lock(Mutex);
		FString Result;
		for (int32 i = 0; i < Count; ++i)
		{
			Result.AppendChar(TEXT("0123456789ABCDEF")[Generator() % 16]);
		}
		return Result;
	}
}

FString FPaths::BaseDir()
{
	return ReadState(&FPathState::BaseDir);
}

FString FPaths::RootDir()
{
	// The ".." is resolved by the conversion: "/work/Engine/../" becomes "/work/".
	FString Root = ConvertRelativePathToFull(EngineDir() + TEXT("../"));
	return WithTrailingSlash(Root);
}

FString FPaths::EngineDir()
{
	return ReadState(&FPathState::EngineDir);
}

FString FPaths::EngineConfigDir()
{
	return EngineDir() + TEXT("Config/");
}

FString FPaths::EngineContentDir()
{
	return EngineDir() + TEXT("Content/");
}

FString FPaths::EnginePluginsDir()
{
	return EngineDir() + TEXT("Plugins/");
}

FString FPaths::ProjectDir()
{
	return ReadState(&FPathState::ProjectDir);
}

FString FPaths::ProjectContentDir()
{
	return ProjectDir() + TEXT("Content/");
}

FString FPaths::ProjectConfigDir()
{
	return ProjectDir() + TEXT("Config/");
}

FString FPaths::ProjectSavedDir()
{
	return ProjectDir() + TEXT("Saved/");
}

FString FPaths::ProjectIntermediateDir()
{
	return ProjectDir() + TEXT("Intermediate/");
}

FString FPaths::ProjectPluginsDir()
{
	return ProjectDir() + TEXT("Plugins/");
}

FString FPaths::ProjectLogDir()
{
	return ProjectSavedDir() + TEXT("Logs/");
}

FString FPaths::GeneratedConfigDir()
{
	return ProjectSavedDir() + TEXT("Config/");
}

// A path that was set explicitly wins. Otherwise a single .uproject file in the project directory
// is used, and with none or several the name is built from the folder: "/work/Shop/" gives
// "/work/Shop/Shop.uproject". That last result need not exist.
FString FPaths::GetProjectFilePath()
{
	const FString Explicit = ReadState(&FPathState::ProjectFilePath);
	if (!Explicit.IsEmpty())
	{
		return Explicit;
	}
	const FString Dir = ProjectDir();
	TArray<FString> ProjectFiles;
	IFileManager::Get().FindFiles(ProjectFiles, *(Dir + TEXT("*.uproject")), true, false);
	if (ProjectFiles.Num() == 1)
	{
		return Dir + ProjectFiles[0];
	}
	// The directory is made full first because a relative one, such as "../", may not contain the
	// folder's name.
	return Dir + GetPathLeaf(ConvertRelativePathToFull(Dir)) + TEXT(".uproject");
}

bool FPaths::IsProjectFilePathSet()
{
	return !ReadState(&FPathState::ProjectFilePath).IsEmpty();
}

void FPaths::SetProjectFilePath(const FString& NewGameProjectFilePath)
{
	FString ProjectFile = NewGameProjectFilePath;
	NormalizeFilename(ProjectFile);
	FPathState& State = GetState();
	// Both fields change under one lock because the project directory follows from the file. Only
	// text functions run inside it; one that reads the state would deadlock.
	std::lock_guard<std::mutex> Lock(State.Mutex);
	State.ProjectFilePath = ProjectFile;
	State.ProjectDir = WithTrailingSlash(GetPath(ProjectFile));
}

FString FPaths::CombineInternal(const TCHAR* const* Parts, int32 NumParts)
{
	FString Result;
	for (int32 i = 0; i < NumParts; ++i)
	{
		// Null and empty parts are skipped, so they add no separator.
		if (Parts[i] && *Parts[i])
		{
			Result /= Parts[i];
		}
	}
	return Result;
}

FString FPaths::GetCleanFilename(const FString& InPath)
{
	const int32 Separator = InPath.FindLastCharByPredicate(IsSlashOrBackslash);
	// A path that ends in a separator gives an empty name.
	return Separator == INDEX_NONE ? InPath : InPath.RightChop(Separator + 1);
}

FString FPaths::GetBaseFilename(const FString& InPath, bool bRemovePath)
{
	const FString Name = bRemovePath ? GetCleanFilename(InPath) : InPath;
	const int32 Dot = Name.Find(TEXT("."), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
	const int32 Separator = Name.FindLastCharByPredicate(IsSlashOrBackslash);
	// The dot must come after the last separator, or "dir.v1/file" would be cut to "dir" when the
	// path is kept. A name like ".config" has its only dot in front and gives an empty result.
	return Dot != INDEX_NONE && Dot > Separator ? Name.Left(Dot) : Name;
}

FString FPaths::GetPath(const FString& InPath)
{
	const int32 Separator = InPath.FindLastCharByPredicate(IsSlashOrBackslash);
	return Separator == INDEX_NONE ? FString() : InPath.Left(Separator);
}

FString FPaths::GetPathLeaf(const FString& InPath)
{
	FString Path = InPath;
	// Without trimming, "/a/b/" would give an empty leaf instead of "b". A path of slashes alone
	// still gives an empty one.
	while (!Path.IsEmpty() && IsSlashOrBackslash(Path[Path.Len() - 1]))
	{
		Path.LeftChopInline(1);
	}
	return GetCleanFilename(Path);
}

FString FPaths::GetExtension(const FString& InPath, bool bIncludeDot)
{
	const FString Name = GetCleanFilename(InPath);
	const int32 Dot = Name.Find(TEXT("."), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
	// Only the last dot counts: "a.tar.gz" gives "gz", or ".gz" with the dot.
	return Dot == INDEX_NONE ? FString() : Name.Mid(bIncludeDot ? Dot : Dot + 1);
}

void FPaths::Split(const FString& InPath, FString& PathPart, FString& FilenamePart, FString& ExtensionPart)
{
	PathPart = GetPath(InPath);
	FilenamePart = GetBaseFilename(InPath);
	ExtensionPart = GetExtension(InPath);
}

FString FPaths::ChangeExtension(const FString& InPath, const FString& InNewExtension)
{
	// A path without an extension is returned unchanged; SetExtension would append one.
	if (GetExtension(InPath, true).IsEmpty())
	{
		return InPath;
	}
	return SetExtension(InPath, InNewExtension);
}

FString FPaths::SetExtension(const FString& InPath, const FString& InNewExtension)
{
	// The old extension goes together with its dot, so "a.txt" with "md" or ".md" gives "a.md",
	// and an empty new extension gives "a".
	FString Result = InPath.LeftChop(GetExtension(InPath, true).Len());
	if (!InNewExtension.IsEmpty() && !InNewExtension.StartsWith(TEXT(".")))
	{
		Result += TEXT(".");
	}
	return Result + InNewExtension;
}

void FPaths::NormalizeFilename(FString& InPath)
{
	InPath.ReplaceCharInline('\\', '/', ESearchCase::CaseSensitive);
}

void FPaths::NormalizeDirectoryName(FString& InPath)
{
	NormalizeFilename(InPath);
	// The length test protects the root: "/" and "C:/" keep their slash, since "C:" would no
	// longer mean the same folder. Just one slash is removed.
	if (InPath.EndsWith(TEXT("/")) && InPath.Len() > RootLength(InPath))
	{
		InPath.LeftChopInline(1);
	}
}

bool FPaths::CollapseRelativeDirectories(FString& InPath)
{
	FString Path = InPath;
	NormalizeFilename(Path);
	const int32 Root = RootLength(Path);
	const bool bTrailingSlash = Path.Len() > Root && Path.EndsWith(TEXT("/"));
	TArray<FString> Kept;
	for (const FString& Component : SplitComponents(Path.RightChop(Root)))
	{
		if (Component == TEXT("."))
		{
			continue;
		}
		if (Component == TEXT(".."))
		{
			// A ".." with nothing left to remove fails, and InPath keeps its original text,
			// backslashes included.
			if (Kept.IsEmpty())
			{
				return false;
			}
			// Cancels the component before it: "/a/b/../c" keeps a and c and becomes "/a/c".
			Kept.Pop();
			continue;
		}
		Kept.Add(Component);
	}
	FString Result = Path.Left(Root) + FString::Join(Kept, TEXT("/"));
	// When nothing is kept, the root alone is the result. Adding a slash would turn the relative
	// "a/../" into "/".
	if (bTrailingSlash && !Kept.IsEmpty())
	{
		Result += TEXT("/");
	}
	InPath = Result;
	return true;
}

void FPaths::RemoveDuplicateSlashes(FString& InPath)
{
	// One pass can leave new pairs, so it repeats: "a////b" becomes "a//b" and then "a/b".
	while (InPath.Contains(TEXT("//"), ESearchCase::CaseSensitive))
	{
		InPath.ReplaceInline(TEXT("//"), TEXT("/"), ESearchCase::CaseSensitive);
	}
}

bool FPaths::IsRelative(const FString& InPath)
{
	FString Path = InPath;
	NormalizeFilename(Path);
	return RootLength(Path) == 0;
}

FString FPaths::ConvertRelativePathToFull(const FString& InPath)
{
	// Relative paths start at the base directory, not at the current directory of the process.
	return ConvertRelativePathToFull(BaseDir(), InPath);
}

FString FPaths::ConvertRelativePathToFull(const FString& BasePath, const FString& InPath)
{
	FString Full = IsRelative(InPath) ? Combine(BasePath, InPath) : InPath;
	NormalizeFilename(Full);
	// BasePath may be relative as well, in which case the current directory anchors the result.
	if (IsRelative(Full))
	{
		Full = Combine(FromStdPath(std::filesystem::current_path()), Full);
	}
	RemoveDuplicateSlashes(Full);
	CollapseRelativeDirectories(Full);
	return Full.IsEmpty() ? FString(TEXT("/")) : Full;
}

void FPaths::MakeStandardFilename(FString& InPath)
{
	if (InPath.IsEmpty())
	{
		return;
	}
	const FString Full = ConvertRelativePathToFull(InPath);
	FString Relative = Full;
	// Only paths below the root directory become relative to the base directory; others are stored
	// in full. MakePathRelativeTo leaves its argument alone on failure.
	if (IsUnderDirectory(Full, RootDir()) && MakePathRelativeTo(Relative, *BaseDir()))
	{
		InPath = Relative;
		return;
	}
	InPath = Full;
}

bool FPaths::MakePathRelativeTo(FString& InPath, const TCHAR* InRelativeTo)
{
	const FString Target = ConvertRelativePathToFull(InPath);
	const FString From = ConvertRelativePathToFull(InRelativeTo);
	// No number of "../" steps leads from one root to another, for example from "D:/" to "C:/".
	if (!Target.Left(RootLength(Target)).Equals(From.Left(RootLength(From)), ESearchCase::IgnoreCase))
	{
		return false;
	}
	const TArray<FString> TargetParts = SplitComponents(Target);
	TArray<FString> FromParts = SplitComponents(From);
	// Without a trailing slash the last component counts as a file, so its folder is the starting
	// point: "/a/b/c.txt" acts like "/a/b/". Directories must therefore be passed with their
	// slash.
	if (!From.EndsWith(TEXT("/")) && !FromParts.IsEmpty())
	{
		FromParts.Pop();
	}
	int32 Common = 0;
	while (Common < TargetParts.Num() && Common < FromParts.Num()
		&& TargetParts[Common].Equals(FromParts[Common], ESearchCase::IgnoreCase))
	{
		++Common;
	}
	// One step up for each remaining folder of From, then the rest of the target. From "/a/b/c/"
	// to "/a/x/f.txt" only "a" is shared, which gives "../../x/f.txt". A directory relative to
	// itself gives an empty string.
	FString Result;
	for (int32 i = Common; i < FromParts.Num(); ++i)
	{
		Result += TEXT("../");
	}
	for (int32 i = Common; i < TargetParts.Num(); ++i)
	{
		Result += TargetParts[i];
		if (i + 1 < TargetParts.Num() || Target.EndsWith(TEXT("/")))
		{
			Result += TEXT("/");
		}
	}
	InPath = Result;
	return true;
}

bool FPaths::IsSamePath(const FString& PathA, const FString& PathB)
{
	FString FullA = ConvertRelativePathToFull(PathA);
	FString FullB = ConvertRelativePathToFull(PathB);
	// Removes the trailing slash so that "/a/b/" and "/a/b" compare equal; case is ignored too.
	NormalizeDirectoryName(FullA);
	NormalizeDirectoryName(FullB);
	return FullA.Equals(FullB, ESearchCase::IgnoreCase);
}

bool FPaths::IsUnderDirectory(const FString& InPath, const FString& InDirectory)
{
	FString Path = ConvertRelativePathToFull(InPath);
	FString Directory = ConvertRelativePathToFull(InDirectory);
	NormalizeDirectoryName(Path);
	NormalizeDirectoryName(Directory);
	if (!Path.StartsWith(Directory, ESearchCase::IgnoreCase))
	{
		return false;
	}
	// A common prefix is not enough: "/work/Engine" starts with "/work/Eng", but the next
	// character is 'i', not a slash. The directory itself counts as being under it, and a root
	// such as "/" already ends in the separator.
	return Path.Len() == Directory.Len() || Directory.EndsWith(TEXT("/")) || Path[Directory.Len()] == '/';
}

bool FPaths::FileExists(const FString& InPath)
{
	return IFileManager::Get().FileExists(*InPath);
}

bool FPaths::DirectoryExists(const FString& InPath)
{
	return IFileManager::Get().DirectoryExists(*InPath);
}

FString FPaths::CreateTempFilename(const TCHAR* Path, const TCHAR* Prefix, const TCHAR* Extension)
{
	for (;;)
	{
		// Only a free name is chosen; the file is not created. A name taken by a file or a
		// directory leads to another draw.
		const FString Candidate = Combine(Path, FString(Prefix) + RandomHexDigits(32) + Extension);
		if (!IFileManager::Get().FileExists(*Candidate) && !IFileManager::Get().DirectoryExists(*Candidate))
		{
			return Candidate;
		}
	}
}

void FStandInPaths::SetBaseDir(const FString& Dir)
{
	// Resolved against the current directory, because the one-argument conversion would start from
	// the base directory being replaced.
	WriteState(&FPathState::BaseDir,
		WithTrailingSlash(FPaths::ConvertRelativePathToFull(FromStdPath(std::filesystem::current_path()), Dir)));
}

void FStandInPaths::SetEngineDir(const FString& Dir)
{
	// A relative engine directory starts at the current base directory, so SetBaseDir has to come
	// first when both change.
	WriteState(&FPathState::EngineDir, WithTrailingSlash(FPaths::ConvertRelativePathToFull(Dir)));
}

void FStandInPaths::SetProjectDir(const FString& Dir)
{
	FPathState& State = GetState();
	std::lock_guard<std::mutex> Lock(State.Mutex);
	State.ProjectDir = WithTrailingSlash(Dir);
	// Clearing the explicit file makes GetProjectFilePath look in the new directory instead of
	// returning the old file.
	State.ProjectFilePath.Empty();
}

void FStandInPaths::Reset()
{
	FPathState& State = GetState();
	std::lock_guard<std::mutex> Lock(State.Mutex);
	// The defaults are computed again, so a changed current directory shows in the project
	// directory. They do not read the state, which makes calling them under the lock possible.
	State.BaseDir = DefaultBaseDir();
	State.EngineDir = DefaultEngineDir();
	State.ProjectDir = DefaultProjectDir();
	State.ProjectFilePath.Empty();
}
