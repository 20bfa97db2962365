// Assets that are just data: a class with reflected properties saved in a package.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/PrimaryAssetId.h"
#include "DataAsset.generated.h"

UCLASS(Abstract, BlueprintType)
class ENGINE_API UDataAsset : public UObject
{
	GENERATED_BODY()
};

/** A data asset with a primary asset id: its class name (the native parent's for Blueprint classes) and its own name. */
UCLASS(Abstract, BlueprintType)
class ENGINE_API UPrimaryDataAsset : public UDataAsset
{
	GENERATED_BODY()

public:
	FPrimaryAssetId GetPrimaryAssetId() const override;
};
