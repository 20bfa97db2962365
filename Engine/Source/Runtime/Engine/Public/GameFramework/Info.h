#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Info.generated.h"

/** An actor that holds game state or rules rather than showing anything in the world. */
UCLASS(Abstract)
class ENGINE_API AInfo : public AActor
{
	GENERATED_BODY()
};
