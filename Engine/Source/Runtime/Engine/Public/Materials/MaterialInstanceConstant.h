#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialInstance.h"
#include "MaterialInstanceConstant.generated.h"

/** A material instance asset: its parent and parameter values are set in the editor and saved with it. */
UCLASS(BlueprintType)
class ENGINE_API UMaterialInstanceConstant : public UMaterialInstance
{
	GENERATED_BODY()

public:
	/** Makes NewParent the instance's parent; there are no shaders here to recache. */
	void SetParentEditorOnly(UMaterialInterface* NewParent, bool RecacheShader = true);
};
