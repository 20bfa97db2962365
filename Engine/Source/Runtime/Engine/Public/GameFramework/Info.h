// Actors that hold information rather than take a place in the scene (lights, world settings, game modes).
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Info.generated.h"

UCLASS(Abstract, NotBlueprintable)
class ENGINE_API AInfo : public AActor
{
	GENERATED_BODY()
};
