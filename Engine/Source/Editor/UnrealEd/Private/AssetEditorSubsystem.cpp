/*
 * Tracks which assets are open for editing through weak pointers, so being listed does not keep an
 * asset alive.
 */
#include "Subsystems/AssetEditorSubsystem.h"

bool UAssetEditorSubsystem::OpenEditorForAsset(UObject* Asset)
{
	if (!Asset)
	{
		return false;
	}
	// Removing the asset before adding it keeps it listed once and moves a reopened asset to the
	// end; dead pointers are cleared out in the same pass.
	EditedAssets.RemoveAll(
		[Asset](const TWeakObjectPtr<UObject>& Edited) { return !Edited.IsValid() || Edited.Get() == Asset; });
	EditedAssets.Add(Asset);
	return true;
}

TArray<UObject*> UAssetEditorSubsystem::GetAllEditedAssets()
{
	TArray<UObject*> Result;
	for (const TWeakObjectPtr<UObject>& Edited : EditedAssets)
	{
		if (UObject* Asset = Edited.Get())
		{
			Result.Add(Asset);
		}
	}
	return Result;
}

void UAssetEditorSubsystem::CloseAllEditorsForAsset(UObject* Asset)
{
	EditedAssets.RemoveAll([Asset](const TWeakObjectPtr<UObject>& Edited) { return Edited.Get() == Asset; });
}
