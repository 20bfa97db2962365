#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "GroomAsset.generated.h"

/** Hair strands (hair, eyelashes, eyebrows) as an asset. */
UCLASS(BlueprintType)
class HAIRSTRANDSCORE_API UGroomAsset : public UObject
{
	GENERATED_BODY()
};
