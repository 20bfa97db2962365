#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Pawn.generated.h"

class UPawnMovementComponent;

/** An actor that a player or an AI can possess. */
UCLASS(Blueprintable)
class ENGINE_API APawn : public AActor
{
	GENERATED_BODY()

public:
	virtual UPawnMovementComponent* GetMovementComponent() const { return nullptr; }
};
