/*
 * Declares an asset class with no properties or methods of its own.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "ClothAsset.generated.h"

/** A simulated garment asset. */
UCLASS(BlueprintType)
class CHAOSCLOTHASSETENGINE_API UChaosClothAsset : public UObject
{
	GENERATED_BODY()
};
