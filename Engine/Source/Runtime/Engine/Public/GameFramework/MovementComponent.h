#pragma once

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "UObject/Object.h"
#include "MovementComponent.generated.h"

class USceneComponent;

/** Moves the component it updates; here it only answers questions about gravity and velocity. */
UCLASS(Abstract)
class ENGINE_API UMovementComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	UPROPERTY(BlueprintReadOnly, Transient, DuplicateTransient, Category = MovementComponent)
	TObjectPtr<USceneComponent> UpdatedComponent = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Velocity)
	FVector Velocity = FVector::ZeroVector;

	virtual void SetUpdatedComponent(USceneComponent* NewUpdatedComponent) { UpdatedComponent = NewUpdatedComponent; }
	// Gravity along Z for this component: the world's.
	virtual float GetGravityZ() const;
	virtual float GetMaxSpeed() const { return 0.f; }
};
