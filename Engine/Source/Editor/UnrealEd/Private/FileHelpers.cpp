/*
 * Saves packages to the files their names map to and records each SavePackages call, so that tests
 * can see what was asked for. SaveDirtyPackages collects its packages and goes through the same
 * call, so it is recorded as well.
 */
#include "FileHelpers.h"

#include "Testing/SavePackagesRecorder.h"

#include "Misc/PackageName.h"
#include "Modules/ModuleManager.h"
#include "UObject/Package.h"
#include "UObject/UObjectIterator.h"

DEFINE_LOG_CATEGORY_STATIC(LogFileHelpers, Log, All);

namespace
{
	TArray<TArray<FString>>& RecordedSavePackagesCalls()
	{
		static TArray<TArray<FString>> Calls;
		return Calls;
	}
}

TArray<TArray<FString>> FSavePackagesRecorder::GetCalls()
{
	return RecordedSavePackagesCalls();
}

void FSavePackagesRecorder::Reset()
{
	RecordedSavePackagesCalls().Reset();
}

bool UEditorLoadingAndSavingUtils::SavePackages(const TArray<UPackage*>& PackagesToSave, bool bOnlyDirty)
{
	TArray<FString>& Recorded = RecordedSavePackagesCalls().AddDefaulted_GetRef();
	for (const UPackage* Package : PackagesToSave)
	{
		// The record is made before anything is filtered or saved, so clean packages appear in it
		// too, and a null one appears as an empty name.
		Recorded.Add(Package ? Package->GetName() : FString());
	}
	bool bAllSaved = true;
	for (UPackage* Package : PackagesToSave)
	{
		// Skipped packages do not count as failures.
		if (!Package || (bOnlyDirty && !Package->IsDirty()))
		{
			continue;
		}
		FString Filename;
		if (!FPackageName::TryConvertLongPackageNameToFilename(Package->GetName(), Filename,
				FPackageName::GetAssetPackageExtension()))
		{
			UE_LOG(LogFileHelpers, Error, TEXT("%s is not in a mounted content folder"), *Package->GetName());
			// One failure makes the whole result false, but the remaining packages are still
			// tried.
			bAllSaved = false;
			continue;
		}
		FSavePackageArgs Args;
		Args.TopLevelFlags = RF_Standalone;
		// SavePackage stands left of the && so that it runs even after an earlier failure; the
		// other way round, the first failure would stop all later saves.
		bAllSaved = UPackage::SavePackage(Package, Package->FindAssetInPackage(), *Filename, Args) && bAllSaved;
	}
	return bAllSaved;
}

bool UEditorLoadingAndSavingUtils::SaveDirtyPackages(bool bSaveMapPackages, bool bSaveContentPackages)
{
	TArray<UPackage*> Dirty;
	for (TObjectIterator<UPackage> It; It; ++It)
	{
		// The transient package and script packages can be dirty too, but they have no content
		// file to be saved to.
		if (It->IsDirty() && It->GetOutermost() != GetTransientPackage()
			&& !FPackageName::IsScriptPackage(It->GetName()))
		{
			Dirty.Add(*It);
		}
	}
	return SavePackages(Dirty, true);
}

IMPLEMENT_MODULE(FDefaultModuleImpl, UnrealEd)
