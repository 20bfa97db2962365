// What the asset registry knows of an asset without loading it.
#pragma once

#include "CoreMinimal.h"
#include "UObject/PrimaryAssetId.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/TopLevelAssetPath.h"

class UObject;
class UClass;

struct COREUOBJECT_API FAssetData
{
	FAssetData() = default;
	FAssetData(FName InPackageName, FName InPackagePath, FName InAssetName, FTopLevelAssetPath InAssetClassPathName);
	explicit FAssetData(const UObject* InAsset);

	// "/Game/Folder/Asset"
	FName PackageName;
	// "/Game/Folder"
	FName PackagePath;
	FName AssetName;
	// The asset's class, e.g. "/Script/Engine.PrimaryAssetLabel"; its asset name is the class name.
	FTopLevelAssetPath AssetClassPath;
	uint32 PackageFlags = 0;

	bool IsValid() const { return !PackageName.IsNone() && !AssetName.IsNone(); }
	FString GetObjectPathString() const;
	FSoftObjectPath GetSoftObjectPath() const { return FSoftObjectPath(FTopLevelAssetPath(PackageName, AssetName)); }
	FString GetFullName() const { return AssetClassPath.ToString() + TEXT(" ") + GetObjectPathString(); }
	FString GetExportTextName() const
	{
		return AssetClassPath.ToString() + TEXT("'") + GetObjectPathString() + TEXT("'");
	}
	// The asset, loading its package when needed.
	UObject* GetAsset() const;
	bool IsAssetLoaded() const;
	// The asset's class if it is loaded (native classes always are).
	UClass* GetClass() const;
	bool IsInstanceOf(const UClass* BaseClass) const;
	bool IsUAsset() const { return IsValid(); }
	FPrimaryAssetId GetPrimaryAssetId() const;

	bool operator==(const FAssetData& Other) const
	{
		return PackageName == Other.PackageName && AssetName == Other.AssetName;
	}
	bool operator!=(const FAssetData& Other) const { return !(*this == Other); }
	bool operator<(const FAssetData& Other) const { return GetObjectPathString() < Other.GetObjectPathString(); }
	friend uint32 GetTypeHash(const FAssetData& Data)
	{
		return HashCombine(GetTypeHash(Data.PackageName), GetTypeHash(Data.AssetName));
	}
};
