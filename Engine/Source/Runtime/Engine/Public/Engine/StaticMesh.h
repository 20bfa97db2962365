#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "StaticMesh.generated.h"

/** A mesh asset without bones. */
UCLASS(BlueprintType)
class ENGINE_API UStaticMesh : public UObject
{
	GENERATED_BODY()
};
