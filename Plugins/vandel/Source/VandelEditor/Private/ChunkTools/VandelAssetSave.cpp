/*
 * Writes one asset's package to disk and, once that has succeeded, announces the asset to the
 * asset registry; the label, preparation and material tools save through it.
 */
#include "VandelChunkTools.h"
#include "AssetRegistry/AssetRegistryModule.h"
#include "FileHelpers.h"
#include "Misc/PackageName.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

bool FVandelChunkTools::SaveAssetPackage(UPackage* Package, UObject* Asset)
{
	// A null asset counts as a failed save, so callers may pass in the result of a failed
	// creation.
	if (!Package || !Asset)
	{
		return false;
	}
	FString Filename;
	if (!FPackageName::TryConvertLongPackageNameToFilename(Package->GetName(), Filename,
			FPackageName::GetAssetPackageExtension()))
	{
		return false;
	}
	Package->MarkPackageDirty();
	FlushAsyncLoading();
	Package->MarkPackageDirty();
	if (!UEditorLoadingAndSavingUtils::SavePackages({Package}, false))
	{
		return false;
	}
	// Also for an asset that existed before: the registry then lists it as saved.
	FAssetRegistryModule::AssetCreated(Asset);
	return true;
}
