// The base of objects saved to save-game slots.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "SaveGame.generated.h"

UCLASS(Abstract, Blueprintable, BlueprintType)
class ENGINE_API USaveGame : public UObject
{
	GENERATED_BODY()
};
