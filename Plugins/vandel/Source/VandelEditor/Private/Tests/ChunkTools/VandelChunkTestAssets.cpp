/*
 * Saves test assets and removes loaded packages from memory, and can take the plug-in's content
 * away for the life of a scope. Both the constructor and the destructor of that scope unload
 * "/Game/" before they change the mount point.
 */
#include "Tests/ChunkTools/VandelChunkTestAssets.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "AssetRegistry/AssetRegistryModule.h"
#include "FileHelpers.h"
#include "Interfaces/IPluginManager.h"
#include "UObject/UObjectHash.h"
#include "UObject/UObjectIterator.h"

bool FVandelChunkTestAssets::Save(UObject* Asset)
{
	// The false saves the package even when it is not marked dirty.
	return Asset && UEditorLoadingAndSavingUtils::SavePackages({Asset->GetOutermost()}, false);
}

void FVandelChunkTestAssets::UnloadGamePackages()
{
	UnloadPackagesUnder(TEXT("/Game/"));
}

void FVandelChunkTestAssets::UnloadPackagesUnder(const FString& Root)
{
	TArray<UPackage*> Packages;
	for (TObjectIterator<UPackage> It; It; ++It)
	{
		if (It->GetName().StartsWith(Root))
		{
			Packages.Add(*It);
		}
	}
	// A second loop, so that no object is changed while the iterator walks over them.
	for (UPackage* Package : Packages)
	{
		TArray<UObject*> Objects;
		GetObjectsWithOuter(Package, Objects, false);
		for (UObject* Object : Objects)
		{
			FAssetRegistryModule::AssetDeleted(Object);
		}
		Package->MarkAsGarbage();
	}
	// No flags are kept: with RF_Standalone here, the assets from Make would survive.
	CollectGarbage(RF_NoFlags);
}

namespace
{
	const TCHAR* const PluginContentRoot = TEXT("/vandel/");
}

FVandelScopedMissingPluginContent::FVandelScopedMissingPluginContent()
	: ContentDir(IPluginManager::Get().FindPlugin(TEXT("vandel"))->GetContentDir())
{
	// What was made from the plug-in's classes lives in "/Game/" and goes first.
	FVandelChunkTestAssets::UnloadGamePackages();
	FVandelChunkTestAssets::UnloadPackagesUnder(PluginContentRoot);
	FPackageName::UnRegisterMountPoint(PluginContentRoot, ContentDir);
}

FVandelScopedMissingPluginContent::~FVandelScopedMissingPluginContent()
{
	FVandelChunkTestAssets::UnloadGamePackages();
	FPackageName::RegisterMountPoint(PluginContentRoot, ContentDir);
}

#endif
