#pragma once

#include "CoreMinimal.h"
#include "Subsystems/EditorSubsystem.h"
#include "AssetEditorSubsystem.generated.h"

/** Opens and closes the editors of assets. The stand-in opens no window; it keeps which assets are being edited. */
UCLASS()
class UNREALED_API UAssetEditorSubsystem : public UEditorSubsystem
{
	GENERATED_BODY()

public:
	/** Opens (or brings forward) the asset's editor; false for a null asset. */
	bool OpenEditorForAsset(UObject* Asset);
	/** Every asset with an open editor, in the order they were opened. */
	TArray<UObject*> GetAllEditedAssets();
	void CloseAllEditorsForAsset(UObject* Asset);

private:
	TArray<TWeakObjectPtr<UObject>> EditedAssets;
};
