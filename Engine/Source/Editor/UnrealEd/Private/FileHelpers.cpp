#include "FileHelpers.h"

#include "Misc/PackageName.h"
#include "Modules/ModuleManager.h"
#include "UObject/Package.h"
#include "UObject/UObjectIterator.h"

DEFINE_LOG_CATEGORY_STATIC(LogFileHelpers, Log, All);

bool UEditorLoadingAndSavingUtils::SavePackages(const TArray<UPackage*>& PackagesToSave, bool bOnlyDirty)
{
	bool bAllSaved = true;
	for (UPackage* Package : PackagesToSave)
	{
		if (!Package || (bOnlyDirty && !Package->IsDirty()))
		{
			continue;
		}
		FString Filename;
		if (!FPackageName::TryConvertLongPackageNameToFilename(Package->GetName(), Filename,
				FPackageName::GetAssetPackageExtension()))
		{
			UE_LOG(LogFileHelpers, Error, TEXT("%s is not in a mounted content folder"), *Package->GetName());
			bAllSaved = false;
			continue;
		}
		FSavePackageArgs Args;
		Args.TopLevelFlags = RF_Standalone;
		bAllSaved = UPackage::SavePackage(Package, Package->FindAssetInPackage(), *Filename, Args) && bAllSaved;
	}
	return bAllSaved;
}

bool UEditorLoadingAndSavingUtils::SaveDirtyPackages(bool bSaveMapPackages, bool bSaveContentPackages)
{
	TArray<UPackage*> Dirty;
	for (TObjectIterator<UPackage> It; It; ++It)
	{
		if (It->IsDirty() && It->GetOutermost() != GetTransientPackage()
			&& !FPackageName::IsScriptPackage(It->GetName()))
		{
			Dirty.Add(*It);
		}
	}
	return SavePackages(Dirty, true);
}

IMPLEMENT_MODULE(FDefaultModuleImpl, UnrealEd)
