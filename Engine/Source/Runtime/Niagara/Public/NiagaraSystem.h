/*
 * Declares a UObject asset class, usable in Blueprints, without further members.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "NiagaraSystem.generated.h"

/** A particle effect asset. */
UCLASS(BlueprintType)
class NIAGARA_API UNiagaraSystem : public UObject
{
	GENERATED_BODY()
};
