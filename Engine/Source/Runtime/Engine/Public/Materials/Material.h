#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialInterface.h"
#include "Material.generated.h"

/** A base material. Its parameters have no values of their own here: instances give them values. */
UCLASS(BlueprintType)
class ENGINE_API UMaterial : public UMaterialInterface
{
	GENERATED_BODY()

public:
	virtual UMaterial* GetMaterial() override { return this; }
	virtual const UMaterial* GetMaterial() const override { return this; }
};
