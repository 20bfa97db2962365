/*
 * Supplies gravity to movement components: strength from the world or the physics settings,
 * direction as a unit vector.
 */
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/MovementComponent.h"

#include "Engine/World.h"
#include "PhysicsEngine/PhysicsSettings.h"

const FVector UCharacterMovementComponent::DefaultGravityDirection(0.0, 0.0, -1.0);

float UMovementComponent::GetGravityZ() const
{
	const UWorld* World = GetWorld();
	return World ? World->GetGravityZ() : GetDefault<UPhysicsSettings>()->DefaultGravityZ;
}

float UCharacterMovementComponent::GetGravityZ() const
{
	// A world value of -980 and a scale of 0.5 give -490.
	return Super::GetGravityZ() * GravityScale;
}

void UCharacterMovementComponent::SetGravityDirection(const FVector& GravityDir)
{
	const FVector Normalized = GravityDir.GetSafeNormal();
	// A near-zero input normalises to zero and leaves the previous direction in place.
	if (!Normalized.IsZero())
	{
		GravityDirection = Normalized;
	}
}
