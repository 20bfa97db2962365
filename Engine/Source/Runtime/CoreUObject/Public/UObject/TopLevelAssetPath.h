/*
 * Names a top-level asset by two FNames, package and asset, and converts between that pair and its
 * text form. A null path is one whose package name is None.
 */
#pragma once

#include "CoreMinimal.h"

class UObject;

// The path of an object directly inside a package: "/Game/Folder/Asset.Asset".
struct COREUOBJECT_API FTopLevelAssetPath
{
	FTopLevelAssetPath() = default;
	FTopLevelAssetPath(FName InPackageName, FName InAssetName) : PackageName(InPackageName), AssetName(InAssetName) {}
	// The result of TrySetPath is dropped here, so a caller tells a rejected text by IsNull()
	// afterwards.
	explicit FTopLevelAssetPath(const FString& Path) { TrySetPath(Path); }
	explicit FTopLevelAssetPath(const TCHAR* Path) { TrySetPath(FString(Path)); }
	explicit FTopLevelAssetPath(const UObject* Object);

	// Accepts "/Pkg/Name.Asset"; anything else (a sub-object path, no dot) leaves the path null and returns false.
	bool TrySetPath(const FString& Path);
	FName GetPackageName() const { return PackageName; }
	FName GetAssetName() const { return AssetName; }
	// Looks at the package name alone; a package with no asset name still counts as valid.
	bool IsValid() const { return !PackageName.IsNone(); }
	bool IsNull() const { return PackageName.IsNone(); }
	void Reset() { *this = FTopLevelAssetPath(); }
	FString ToString() const;
	void AppendString(FString& Out) const { Out += ToString(); }
	bool Serialize(class FArchive& Ar);

	bool operator==(const FTopLevelAssetPath& Other) const
	{
		return PackageName == Other.PackageName && AssetName == Other.AssetName;
	}
	bool operator!=(const FTopLevelAssetPath& Other) const { return !(*this == Other); }
	// Orders by text, building two strings per comparison, which adds up when sorting long arrays.
	bool operator<(const FTopLevelAssetPath& Other) const { return ToString() < Other.ToString(); }
	friend uint32 GetTypeHash(const FTopLevelAssetPath& Path)
	{
		return HashCombine(GetTypeHash(Path.PackageName), GetTypeHash(Path.AssetName));
	}

private:
	FName PackageName;
	FName AssetName;
};
