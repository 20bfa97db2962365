#pragma once

#include "CoreMinimal.h"
#include "GameFramework/PawnMovementComponent.h"
#include "CharacterMovementComponent.generated.h"

/** Movement of a character; gravity is scaled by GravityScale and points along the character's gravity direction. */
UCLASS()
class ENGINE_API UCharacterMovementComponent : public UPawnMovementComponent
{
	GENERATED_BODY()

public:
	// Multiplies the world's gravity for this character.
	UPROPERTY(Category = "Character Movement (General Settings)", EditAnywhere, BlueprintReadWrite)
	float GravityScale = 1.f;

	UPROPERTY(Category = "Character Movement: Walking", EditAnywhere, BlueprintReadWrite,
		meta = (ClampMin = "0", UIMin = "0"))
	float MaxWalkSpeed = 600.f;

	// The world's gravity along Z times GravityScale.
	virtual float GetGravityZ() const override;
	virtual float GetMaxSpeed() const override { return MaxWalkSpeed; }

	// Unit direction of gravity; (0, 0, -1) unless set.
	FVector GetGravityDirection() const { return GravityDirection; }
	// Takes the normalised direction; a zero vector keeps the current one.
	void SetGravityDirection(const FVector& GravityDir);
	bool HasCustomGravity() const { return !GravityDirection.Equals(DefaultGravityDirection); }

	static const FVector DefaultGravityDirection;

private:
	FVector GravityDirection = FVector(0.0, 0.0, -1.0);
};
