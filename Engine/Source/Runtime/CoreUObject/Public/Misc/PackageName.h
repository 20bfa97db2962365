#pragma once

#include "CoreMinimal.h"

/**
 * Long package names ("/Game/Folder/Asset") and the files they live in. A mount point maps a root ("/Game/",
 * "/Engine/", "/<Plugin>/") to a content folder on disk.
 */
class COREUOBJECT_API FPackageName
{
public:
	enum class EErrorCode : uint8
	{
		PackageNameUnknown,
		PackageNameEmptyPath,
		PackageNamePathNotMounted,
		PackageNameIllegalCharacters,
		PackageNameContainsDoubleSlash,
		PackageNameEndsWithSlash,
		PackageNameStartsWithDot,
		PackageNameFullObjectPathNotAllowed,
		LongPackageNames_PathTooShort,
		LongPackageNames_PathWithNoStartingSlash,
		LongPackageNames_PathWithTrailingSlash,
		LongPackageNames_PathWithDoubleSlash,
	};

	static void RegisterMountPoint(const FString& RootPath, const FString& ContentPath);
	static void UnRegisterMountPoint(const FString& RootPath, const FString& ContentPath);
	static bool MountPointExists(const FString& RootPath);
	static void QueryRootContentPaths(TArray<FString>& OutRootContentPaths, bool bIncludeReadOnlyRoots = false,
		bool bWithoutLeadingSlashes = false, bool bWithoutTrailingSlashes = false);
	// The content folder of the mount point the package name starts with, or empty.
	static FString GetContentPathForMountPoint(const FString& LongPackageName);
	static FName GetPackageMountPoint(const FString& InPackagePath, bool InWithoutSlashes = true);

	static bool IsValidLongPackageName(const FString& InLongPackageName, bool bIncludeReadOnlyRoots = false,
		EErrorCode* OutReason = nullptr);
	// The name alone: a leading root ("/Game/..."), no "//", no trailing "/", none of the characters the engine refuses.
	static bool IsValidTextForLongPackageName(const FString& InLongPackageName, EErrorCode* OutReason = nullptr);
	static bool IsValidPath(const FString& InPath);
	static bool IsValidObjectPath(const FString& InObjectPath, FText* OutReason = nullptr);
	static bool IsScriptPackage(const FString& InPackageName) { return InPackageName.StartsWith(TEXT("/Script/")); }
	static bool IsMemoryPackage(const FString& InPackageName) { return InPackageName.StartsWith(TEXT("/Memory/")); }

	static bool TryConvertLongPackageNameToFilename(const FString& InLongPackageName, FString& OutFilename,
		const FString& InExtension = FString());
	static FString LongPackageNameToFilename(const FString& InLongPackageName, const FString& InExtension = FString());
	static bool TryConvertFilenameToLongPackageName(const FString& InFilename, FString& OutPackageName,
		FString* OutFailureReason = nullptr);
	static FString FilenameToLongPackageName(const FString& InFilename);
	// Whether a package file exists on disk for the name (with either extension).
	static bool DoesPackageExist(const FString& LongPackageName, FString* OutFilename = nullptr,
		bool bMatchCaseOnDisk = false);

	// "/Game/A/B" -> "/Game/A"
	static FString GetLongPackagePath(const FString& InLongPackageName);
	// "/Game/A/B" (or "/Game/A/B.B") -> "B"
	static FString GetShortName(const FString& LongName);
	static FString GetShortName(const FName& LongName) { return GetShortName(LongName.ToString()); }
	static FName GetShortFName(const FString& LongName) { return FName(*GetShortName(LongName)); }
	static FString GetLongPackageAssetName(const FString& InLongPackageName) { return GetShortName(InLongPackageName); }
	// "/Game/A/B.B" -> "/Game/A/B"
	static FString ObjectPathToPackageName(const FString& InObjectPath);
	// "/Game/A/B.B" -> "B"; "/Game/A/B.B:Sub" -> "Sub"
	static FString ObjectPathToObjectName(const FString& InObjectPath);
	static bool SplitLongPackageName(const FString& InLongPackageName, FString& OutPackageRoot, FString& OutPackagePath,
		FString& OutPackageName, bool bStripRootLeadingSlash = false);

	static const FString& GetAssetPackageExtension();
	static const FString& GetMapPackageExtension();
	static bool IsPackageExtension(const TCHAR* Ext);
};
