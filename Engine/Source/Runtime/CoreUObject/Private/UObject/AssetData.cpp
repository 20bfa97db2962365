/*
 * Describes an asset by its names, so that it can be handled without being loaded, and turns those
 * names into live objects on request. GetAsset may load the asset, while the other lookups only
 * search memory.
 */
#include "AssetRegistry/AssetData.h"

#include "Misc/PackageName.h"
#include "UObject/Class.h"
#include "UObject/Package.h"

FAssetData::FAssetData(FName InPackageName, FName InPackagePath, FName InAssetName,
	FTopLevelAssetPath InAssetClassPathName)
	: PackageName(InPackageName)
	, PackagePath(InPackagePath)
	, AssetName(InAssetName)
	, AssetClassPath(InAssetClassPathName)
{
}

FAssetData::FAssetData(const UObject* InAsset)
{
	if (!InAsset || !InAsset->GetOutermost())
	{
		return;
	}
	const FString Package = InAsset->GetOutermost()->GetName();
	PackageName = FName(*Package);
	// For package "/Game/Maps/Town" the path is "/Game/Maps".
	PackagePath = FName(*FPackageName::GetLongPackagePath(Package));
	AssetName = InAsset->GetFName();
	AssetClassPath = FTopLevelAssetPath(InAsset->GetClass()->GetOuter()->GetFName(), InAsset->GetClass()->GetFName());
}

FString FAssetData::GetObjectPathString() const
{
	return PackageName.ToString() + TEXT(".") + AssetName.ToString();
}

UObject* FAssetData::GetAsset() const
{
	return IsValid() ? StaticLoadObject(UObject::StaticClass(), nullptr, *GetObjectPathString()) : nullptr;
}

bool FAssetData::IsAssetLoaded() const
{
	return IsValid() && StaticFindObject(UObject::StaticClass(), nullptr, *GetObjectPathString()) != nullptr;
}

UClass* FAssetData::GetClass() const
{
	return AssetClassPath.IsValid() ? FindObject<UClass>(nullptr, *AssetClassPath.ToString()) : nullptr;
}

bool FAssetData::IsInstanceOf(const UClass* BaseClass) const
{
	const UClass* Class = GetClass();
	// A class that is not in memory gives false, just like an unrelated one.
	return Class && Class->IsChildOf(BaseClass);
}

FPrimaryAssetId FAssetData::GetPrimaryAssetId() const
{
	const UObject* Asset = StaticFindObject(UObject::StaticClass(), nullptr, *GetObjectPathString());
	// The id comes from the live object, so an asset that is not loaded yields an empty id.
	return Asset ? Asset->GetPrimaryAssetId() : FPrimaryAssetId();
}
