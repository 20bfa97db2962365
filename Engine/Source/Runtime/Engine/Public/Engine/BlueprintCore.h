// What every Blueprint asset has: the class its graphs compile to.
#pragma once

#include "CoreMinimal.h"
#include "Templates/SubclassOf.h"
#include "UObject/Object.h"
#include "BlueprintCore.generated.h"

UCLASS()
class ENGINE_API UBlueprintCore : public UObject
{
	GENERATED_BODY()

public:
	/** The class instances of the Blueprint are made of; rebuilt from the Blueprint whenever it is created or loaded. */
	UPROPERTY(Transient)
	TSubclassOf<UObject> GeneratedClass;
};
