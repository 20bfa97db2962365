/*
 * Adds no members; it gives APawn::GetMovementComponent a pawn-specific type to return.
 */
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/MovementComponent.h"
#include "PawnMovementComponent.generated.h"

/** Movement of a pawn. */
UCLASS(Abstract)
class ENGINE_API UPawnMovementComponent : public UMovementComponent
{
	GENERATED_BODY()
};
