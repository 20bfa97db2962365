#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "GroomBindingAsset.generated.h"

/** Binds a groom to the surface of a skeletal mesh. */
UCLASS(BlueprintType)
class HAIRSTRANDSCORE_API UGroomBindingAsset : public UObject
{
	GENERATED_BODY()
};
