/*
 * Owns the asset tools for as long as the module is started and hands them out by reference.
 */
#pragma once

#include "CoreMinimal.h"
#include "IAssetTools.h"
#include "Modules/ModuleInterface.h"
#include "Modules/ModuleManager.h"

class ASSETTOOLS_API FAssetToolsModule : public IModuleInterface
{
public:
	virtual void StartupModule() override;
	virtual void ShutdownModule() override;

	/* Dereferences the pointer, so call it only between StartupModule and ShutdownModule. */
	IAssetTools& Get() const { return *AssetTools; }

	/* Loads the module if it is not loaded yet. */
	static FAssetToolsModule& GetModule()
	{
		return FModuleManager::LoadModuleChecked<FAssetToolsModule>(TEXT("AssetTools"));
	}

private:
	TUniquePtr<IAssetTools> AssetTools;
};
