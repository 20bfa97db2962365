// Saving packages from the editor.
#pragma once

#include "CoreMinimal.h"

class UPackage;

class UNREALED_API UEditorLoadingAndSavingUtils
{
public:
	/**
	 * Saves each package to its file under its mount point (creating folders), clears its dirty flag and announces it
	 * through UPackage::PackageSavedWithContextEvent. With bOnlyDirty, clean packages are skipped. False when any save failed.
	 */
	static bool SavePackages(const TArray<UPackage*>& PackagesToSave, bool bOnlyDirty);
	static bool SaveDirtyPackages(bool bSaveMapPackages, bool bSaveContentPackages);
};
