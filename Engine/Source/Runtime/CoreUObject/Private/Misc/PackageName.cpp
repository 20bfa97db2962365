/*
 * Translates between long package names such as /Game/Maps/A and files on disk, using a
 * process-wide table of mount points that pair a root with a content folder. Registration changes
 * the table, and most lookups go through FindMountPoint, which returns a copy of the matching
 * entry. The conversions swap the root for the folder or back, and the validity checks combine
 * tests on the text with a table lookup. One mutex guards the table, while the functions that only
 * cut up names need no lock.
 */
#include "Misc/PackageName.h"

#include "HAL/FileManager.h"
#include "Misc/Paths.h"

#include <mutex>

namespace
{
	// Root ends with a slash. An empty ContentPath marks a built-in root whose folder is worked
	// out on use; registered entries cannot have one, since WithTrailingSlash turns empty text
	// into "/".
	struct FMountPoint
	{
		FString Root;
		FString ContentPath;
	};

	// Guards the list returned by GetMountPoints and is not recursive: code that holds it must not
	// call FindMountPoint or another function here that locks it, or it will deadlock.
	std::mutex GMountMutex;

	// Does not lock by itself, so callers hold GMountMutex for as long as they use the reference.
	// The two default roots are added on the first call.
	TArray<FMountPoint>& GetMountPoints()
	{
		static TArray<FMountPoint> MountPoints = []()
		{
			TArray<FMountPoint> Defaults;
			// Resolved when used, so they follow the project that the host sets.
			Defaults.Add(FMountPoint{TEXT("/Game/"), FString()});
			Defaults.Add(FMountPoint{TEXT("/Engine/"), FString()});
			return Defaults;
		}();
		return MountPoints;
	}

	// Brings paths into the form that the prefix tests rely on. The closing slash keeps /Game/
	// from matching /GameExtra/A.
	FString WithTrailingSlash(FString Path)
	{
		Path.ReplaceCharInline(TEXT('\\'), TEXT('/'));
		if (!Path.EndsWith(TEXT("/")))
		{
			Path += TEXT("/");
		}
		return Path;
	}

	// Returns a copy with the folder filled in and leaves the stored entry empty, so a later
	// change of the project folder still takes effect.
	FMountPoint Resolve(const FMountPoint& Mount)
	{
		if (!Mount.ContentPath.IsEmpty())
		{
			return Mount;
		}
		return FMountPoint{Mount.Root,
			WithTrailingSlash(Mount.Root == TEXT("/Game/") ? FPaths::ProjectContentDir() : FPaths::EngineContentDir())};
	}

	// The mount point whose root starts the name, the longest one when several do.
	bool FindMountPoint(const FString& LongPackageName, FMountPoint& OutMount)
	{
		std::lock_guard Lock(GMountMutex);
		int32 BestLength = 0;
		for (const FMountPoint& Mount : GetMountPoints())
		{
			// The second test lets a bare "/Game" match the root "/Game/". Requiring a longer root
			// than the best so far makes /Game/Mods/ win over /Game/ for /Game/Mods/A, whatever
			// the order of registration.
			if (Mount.Root.Len() > BestLength
				&& (LongPackageName.StartsWith(Mount.Root) || LongPackageName + TEXT("/") == Mount.Root))
			{
				OutMount = Resolve(Mount);
				BestLength = Mount.Root.Len();
			}
		}
		return BestLength > 0;
	}

	// The dot is in this set, so an object path such as /Game/A.A must be cut down to its package
	// name before it can pass the text check.
	const TCHAR* const InvalidCharacters = TEXT("\\:*?\"<>|' ,.&!~\t\r\n@#%^$");
}

void FPackageName::RegisterMountPoint(const FString& RootPath, const FString& ContentPath)
{
	const FString Root = WithTrailingSlash(RootPath);
	std::lock_guard Lock(GMountMutex);
	TArray<FMountPoint>& MountPoints = GetMountPoints();
	// Removing first keeps one entry per root, so registering again replaces the folder. As ==
	// ignores case, "/game" also replaces the built-in /Game/ entry.
	MountPoints.RemoveAll([&Root](const FMountPoint& Mount) { return Mount.Root == Root; });
	MountPoints.Add(FMountPoint{Root, WithTrailingSlash(ContentPath)});
}

void FPackageName::UnRegisterMountPoint(const FString& RootPath, const FString& ContentPath)
{
	const FString Root = WithTrailingSlash(RootPath);
	std::lock_guard Lock(GMountMutex);
	// This can remove the built-in roots as well, since they are ordinary entries.
	GetMountPoints().RemoveAll([&Root](const FMountPoint& Mount) { return Mount.Root == Root; });
}

bool FPackageName::MountPointExists(const FString& RootPath)
{
	const FString Root = WithTrailingSlash(RootPath);
	std::lock_guard Lock(GMountMutex);
	// The root must match as a whole: /Game/Maps does not exist as a mount point merely because
	// /Game/ does.
	return GetMountPoints().ContainsByPredicate([&Root](const FMountPoint& Mount) { return Mount.Root == Root; });
}

void FPackageName::QueryRootContentPaths(TArray<FString>& OutRootContentPaths, bool bIncludeReadOnlyRoots,
	bool bWithoutLeadingSlashes, bool bWithoutTrailingSlashes)
{
	std::lock_guard Lock(GMountMutex);
	OutRootContentPaths.Reset();
	for (const FMountPoint& Mount : GetMountPoints())
	{
		FString Root = Mount.Root;
		if (bWithoutLeadingSlashes)
		{
			Root.RemoveFromStart(TEXT("/"));
		}
		if (bWithoutTrailingSlashes)
		{
			Root.RemoveFromEnd(TEXT("/"));
		}
		OutRootContentPaths.Add(Root);
	}
}

FString FPackageName::GetContentPathForMountPoint(const FString& LongPackageName)
{
	FMountPoint Mount;
	return FindMountPoint(LongPackageName, Mount) ? Mount.ContentPath : FString();
}

FName FPackageName::GetPackageMountPoint(const FString& InPackagePath, bool InWithoutSlashes)
{
	FMountPoint Mount;
	if (!FindMountPoint(InPackagePath, Mount))
	{
		return FName();
	}
	// Skipping the first character and taking two fewer than the length drops both slashes:
	// "/Game/" has 6 characters, so 4 are taken from index 1, giving "Game".
	return FName(*(InWithoutSlashes ? Mount.Root.Mid(1, Mount.Root.Len() - 2) : Mount.Root));
}

// Looks at the text alone and ignores the mount points. The first rule broken decides the reason,
// and OutReason is left unchanged on success.
bool FPackageName::IsValidTextForLongPackageName(const FString& InLongPackageName, EErrorCode* OutReason)
{
	auto Fail = [OutReason](EErrorCode Code)
	{
		if (OutReason)
		{
			*OutReason = Code;
		}
		return false;
	};
	if (InLongPackageName.IsEmpty())
	{
		return Fail(EErrorCode::PackageNameEmptyPath);
	}
	if (!InLongPackageName.StartsWith(TEXT("/")))
	{
		return Fail(EErrorCode::LongPackageNames_PathWithNoStartingSlash);
	}
	if (InLongPackageName.EndsWith(TEXT("/")))
	{
		return Fail(EErrorCode::LongPackageNames_PathWithTrailingSlash);
	}
	if (InLongPackageName.Contains(TEXT("//")))
	{
		return Fail(EErrorCode::LongPackageNames_PathWithDoubleSlash);
	}
	int32 SecondSlash = INDEX_NONE;
	// The search skips the leading slash, so "/Game" is too short while "/Game/A" passes. A
	// trailing slash was ruled out above, so some text follows the second one.
	if (!InLongPackageName.Mid(1).FindChar(TEXT('/'), SecondSlash))
	{
		return Fail(EErrorCode::LongPackageNames_PathTooShort);
	}
	for (TCHAR C : InLongPackageName)
	{
		if (C < 0x20 || FCString::Strchr(InvalidCharacters, C) != nullptr)
		{
			return Fail(EErrorCode::PackageNameIllegalCharacters);
		}
	}
	return true;
}

bool FPackageName::IsValidLongPackageName(const FString& InLongPackageName, bool bIncludeReadOnlyRoots,
	EErrorCode* OutReason)
{
	if (!IsValidTextForLongPackageName(InLongPackageName, OutReason))
	{
		return false;
	}
	FMountPoint Mount;
	// Script, memory and temp packages need no mount point, but they are accepted without one only
	// when the caller includes read-only roots.
	const bool bReadOnlyRoot = IsScriptPackage(InLongPackageName) || IsMemoryPackage(InLongPackageName)
		|| InLongPackageName.StartsWith(TEXT("/Temp/"));
	if (FindMountPoint(InLongPackageName, Mount) || (bIncludeReadOnlyRoots && bReadOnlyRoot))
	{
		return true;
	}
	if (OutReason)
	{
		*OutReason = EErrorCode::PackageNamePathNotMounted;
	}
	return false;
}

bool FPackageName::IsValidPath(const FString& InPath)
{
	FMountPoint Mount;
	// The added slash lets a folder such as /Game/Maps or the root itself match; the characters of
	// the path are not checked.
	return FindMountPoint(WithTrailingSlash(InPath), Mount);
}

bool FPackageName::IsValidObjectPath(const FString& InObjectPath, FText* OutReason)
{
	// Only the part before the first dot is checked, and read-only roots are accepted.
	return IsValidLongPackageName(ObjectPathToPackageName(InObjectPath), true);
}

bool FPackageName::TryConvertLongPackageNameToFilename(const FString& InLongPackageName, FString& OutFilename,
	const FString& InExtension)
{
	FMountPoint Mount;
	if (!IsValidTextForLongPackageName(InLongPackageName) || !FindMountPoint(InLongPackageName, Mount))
	{
		return false;
	}
	// With /Game/ mounted, /Game/Maps/A loses its first 6 characters, and "Maps/A" is placed
	// between the folder and the extension. The extension must bring its own dot. No file has to
	// exist, and OutFilename is unchanged on failure.
	OutFilename = Mount.ContentPath + InLongPackageName.Mid(Mount.Root.Len()) + InExtension;
	return true;
}

FString FPackageName::LongPackageNameToFilename(const FString& InLongPackageName, const FString& InExtension)
{
	FString Filename;
	// The conversion stays outside checkf because Unreal can compile checks out along with their
	// arguments. It must run in those builds too, where a failure returns an empty string.
	const bool bConverted = TryConvertLongPackageNameToFilename(InLongPackageName, Filename, InExtension);
	checkf(bConverted, TEXT("LongPackageNameToFilename failed for %s"), *InLongPackageName);
	return Filename;
}

bool FPackageName::TryConvertFilenameToLongPackageName(const FString& InFilename, FString& OutPackageName,
	FString* OutFailureReason)
{
	// Both this path and the content folders are made absolute, so that relative and full
	// spellings of one location compare equal.
	FString Filename = FPaths::ConvertRelativePathToFull(InFilename);
	Filename.ReplaceCharInline(TEXT('\\'), TEXT('/'));
	// The lock is held over the whole loop, so the body may call Resolve but not FindMountPoint.
	std::lock_guard Lock(GMountMutex);
	for (const FMountPoint& Unresolved : GetMountPoints())
	{
		const FMountPoint Mount = Resolve(Unresolved);
		const FString Content = FPaths::ConvertRelativePathToFull(Mount.ContentPath);
		const FString ContentWithSlash = WithTrailingSlash(Content);
		// The first folder in table order that contains the file wins. Comparing with the closing
		// slash keeps Content from matching a sibling such as Content2.
		if (!Filename.StartsWith(ContentWithSlash))
		{
			continue;
		}
		FString Relative = Filename.Mid(ContentWithSlash.Len());
		const FString Extension = FPaths::GetExtension(Relative, true);
		// Only package extensions are removed: Maps/A.umap becomes Maps/A, while A.txt keeps its
		// ending in the result.
		if (IsPackageExtension(*Extension))
		{
			Relative = Relative.LeftChop(Extension.Len());
		}
		OutPackageName = Mount.Root + Relative;
		return true;
	}
	if (OutFailureReason)
	{
		*OutFailureReason = FString::Printf(TEXT("%s is not inside a mounted content folder"), *InFilename);
	}
	return false;
}

FString FPackageName::FilenameToLongPackageName(const FString& InFilename)
{
	FString PackageName;
	FString Reason;
	const bool bConverted = TryConvertFilenameToLongPackageName(InFilename, PackageName, &Reason);
	checkf(bConverted, TEXT("%s"), *Reason);
	return PackageName;
}

bool FPackageName::DoesPackageExist(const FString& LongPackageName, FString* OutFilename, bool bMatchCaseOnDisk)
{
	// The asset file is tried before the map file, so it is the one reported when both exist.
	// OutFilename is written only on success.
	for (const FString* Extension : {&GetAssetPackageExtension(), &GetMapPackageExtension()})
	{
		FString Filename;
		if (TryConvertLongPackageNameToFilename(LongPackageName, Filename, *Extension)
			&& IFileManager::Get().FileExists(*Filename))
		{
			if (OutFilename)
			{
				*OutFilename = Filename;
			}
			return true;
		}
	}
	return false;
}

FString FPackageName::GetLongPackagePath(const FString& InLongPackageName)
{
	int32 LastSlash = INDEX_NONE;
	// The last slash is dropped too, so /Game/Maps/A gives /Game/Maps; text without a slash comes
	// back whole.
	return InLongPackageName.FindLastChar(TEXT('/'), LastSlash) ? InLongPackageName.Left(LastSlash) : InLongPackageName;
}

FString FPackageName::GetShortName(const FString& LongName)
{
	// The object part is cut off first, so /Game/Maps/A.A gives A and not A.A.
	const FString PackageName = ObjectPathToPackageName(LongName);
	int32 LastSlash = INDEX_NONE;
	return PackageName.FindLastChar(TEXT('/'), LastSlash) ? PackageName.Mid(LastSlash + 1) : PackageName;
}

FString FPackageName::ObjectPathToPackageName(const FString& InObjectPath)
{
	int32 Dot = INDEX_NONE;
	// Cuts at the first dot, so /Game/A.B:C.D gives /Game/A. ObjectPathToObjectName works from the
	// other end.
	return InObjectPath.FindChar(TEXT('.'), Dot) ? InObjectPath.Left(Dot) : InObjectPath;
}

FString FPackageName::ObjectPathToObjectName(const FString& InObjectPath)
{
	int32 Separator = INDEX_NONE;
	// Walks backwards to the last dot or colon, so /Game/A.B:C.D gives D; without either, the
	// whole text is returned.
	for (int32 Index = InObjectPath.Len() - 1; Index >= 0; --Index)
	{
		if (InObjectPath[Index] == TEXT('.') || InObjectPath[Index] == TEXT(':'))
		{
			Separator = Index;
			break;
		}
	}
	return Separator == INDEX_NONE ? InObjectPath : InObjectPath.Mid(Separator + 1);
}

// Splits /Game/Maps/Town/A into "/Game/", "Maps/Town/" and "A". Unless the leading slash is
// stripped, the three parts joined give the name back. The outputs are unchanged when no root
// matches.
bool FPackageName::SplitLongPackageName(const FString& InLongPackageName, FString& OutPackageRoot,
	FString& OutPackagePath, FString& OutPackageName, bool bStripRootLeadingSlash)
{
	FMountPoint Mount;
	if (!FindMountPoint(InLongPackageName, Mount))
	{
		return false;
	}
	OutPackageRoot = bStripRootLeadingSlash ? Mount.Root.Mid(1) : Mount.Root;
	const FString Rest = InLongPackageName.Mid(Mount.Root.Len());
	int32 LastSlash = INDEX_NONE;
	if (Rest.FindLastChar(TEXT('/'), LastSlash))
	{
		OutPackagePath = Rest.Left(LastSlash + 1);
		OutPackageName = Rest.Mid(LastSlash + 1);
	}
	else
	{
		// The package lies directly under the root, so the path is cleared to drop what the
		// caller's string held before.
		OutPackagePath.Empty();
		OutPackageName = Rest;
	}
	return true;
}

const FString& FPackageName::GetAssetPackageExtension()
{
	// A function-local static keeps the returned reference valid, and DoesPackageExist takes its
	// address.
	static const FString Extension(TEXT(".uasset"));
	return Extension;
}

const FString& FPackageName::GetMapPackageExtension()
{
	static const FString Extension(TEXT(".umap"));
	return Extension;
}

bool FPackageName::IsPackageExtension(const TCHAR* Ext)
{
	// Ext must include the dot, as the caller gets it from GetExtension. Because == ignores case,
	// ".UASSET" counts as well, and null gives false.
	return Ext && (GetAssetPackageExtension() == Ext || GetMapPackageExtension() == Ext);
}
