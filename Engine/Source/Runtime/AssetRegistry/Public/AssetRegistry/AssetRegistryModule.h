// The module that owns the asset registry.
#pragma once

#include "AssetRegistry/IAssetRegistry.h"
#include "Modules/ModuleInterface.h"
#include "Modules/ModuleManager.h"

// Holds no registry pointer of its own; Get asks IAssetRegistry each time.
class ASSETREGISTRY_API FAssetRegistryModule : public IModuleInterface
{
public:
	IAssetRegistry& Get() const { return IAssetRegistry::GetChecked(); }

	// Static, so a caller can report a change without holding the module.
	static void AssetCreated(UObject* NewAsset);
	static void AssetDeleted(UObject* DeletedAsset);
	static void AssetRenamed(const UObject* RenamedAsset, const FString& OldObjectPath);
};
