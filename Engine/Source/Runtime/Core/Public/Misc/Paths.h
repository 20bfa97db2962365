#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

/**
 * Path helpers and the engine's well-known folders. Folders end with "/"; "\" is accepted as a separator wherever a
 * path comes in. Relative paths are relative to the engine's base folder.
 */
class CORE_API FPaths
{
public:
	/** The folder relative paths are resolved against (the folder of the running program by default). */
	static FString BaseDir();
	/** The folder that holds the engine folder. */
	static FString RootDir();
	static FString EngineDir();
	static FString EngineConfigDir();
	static FString EngineContentDir();
	static FString EnginePluginsDir();

	/** The project folder, as it was set (it may be relative). */
	static FString ProjectDir();
	static FString ProjectContentDir();
	static FString ProjectConfigDir();
	static FString ProjectSavedDir();
	static FString ProjectIntermediateDir();
	static FString ProjectPluginsDir();
	static FString ProjectLogDir();
	/** Where the editor writes its per-user ini files (the project's Saved/Config/). */
	static FString GeneratedConfigDir();

	/** The project's .uproject file. */
	static FString GetProjectFilePath();
	static bool IsProjectFilePathSet();
	/** Sets the project file; the project folder becomes its folder. */
	static void SetProjectFilePath(const FString& NewGameProjectFilePath);

	/** Joins the parts with exactly one "/" between them; empty parts are skipped. */
	template <typename... PathTypes>
	static FString Combine(const PathTypes&... InPaths)
	{
		const TCHAR* Parts[] = {ToTCharPointer(InPaths)...};
		return CombineInternal(Parts, sizeof...(InPaths));
	}

	/** The text after the last "/" or "\". */
	static FString GetCleanFilename(const FString& InPath);
	/** The file name without its extension; with bRemovePath false the folder part stays. */
	static FString GetBaseFilename(const FString& InPath, bool bRemovePath = true);
	/** The text before the last "/" or "\" (without it); empty when there is none. */
	static FString GetPath(const FString& InPath);
	/** The last component, also when the path ends with a separator. */
	static FString GetPathLeaf(const FString& InPath);
	/** The text after the last "." of the file name; empty when it has none. */
	static FString GetExtension(const FString& InPath, bool bIncludeDot = false);
	static void Split(const FString& InPath, FString& PathPart, FString& FilenamePart, FString& ExtensionPart);

	/** Replaces the extension; a path without one is returned unchanged. */
	static FString ChangeExtension(const FString& InPath, const FString& InNewExtension);
	/** Replaces the extension, adding one when the path has none. */
	static FString SetExtension(const FString& InPath, const FString& InNewExtension);

	/** Turns every "\" into "/". */
	static void NormalizeFilename(FString& InPath);
	/** NormalizeFilename, then drops one trailing "/" (a root such as "/" or "C:/" keeps it). */
	static void NormalizeDirectoryName(FString& InPath);
	/** Removes "." components and folds "X/.." pairs; false (path unchanged) when ".." would climb above the start. */
	static bool CollapseRelativeDirectories(FString& InPath);
	static void RemoveDuplicateSlashes(FString& InPath);

	static bool IsRelative(const FString& InPath);
	/** An absolute path with "/" separators and "." and ".." folded; relative paths are taken from BaseDir(). */
	static FString ConvertRelativePathToFull(const FString& InPath);
	static FString ConvertRelativePathToFull(const FString& BasePath, const FString& InPath);
	/** A full path with "/" separators, made relative to BaseDir() when it lies under RootDir(). */
	static void MakeStandardFilename(FString& InPath);
	/** Makes InPath relative to the folder of InRelativeTo (InRelativeTo itself when it ends with "/"). */
	static bool MakePathRelativeTo(FString& InPath, const TCHAR* InRelativeTo);
	/** Whether both name the same file or folder (full paths compared without case, as on Windows). */
	static bool IsSamePath(const FString& PathA, const FString& PathB);
	static bool IsUnderDirectory(const FString& InPath, const FString& InDirectory);

	static bool FileExists(const FString& InPath);
	static bool DirectoryExists(const FString& InPath);

	/** A path in Path that names no existing file: Prefix, 32 random hexadecimal digits, Extension. */
	static FString CreateTempFilename(const TCHAR* Path, const TCHAR* Prefix = TEXT(""),
		const TCHAR* Extension = TEXT(".tmp"));

private:
	static const TCHAR* ToTCharPointer(const TCHAR* Path) { return Path; }
	static const TCHAR* ToTCharPointer(const FString& Path) { return *Path; }
	static FString CombineInternal(const TCHAR* const* Parts, int32 NumParts);
};
