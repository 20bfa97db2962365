/*
 * Turns the sizes of sphere, box and capsule components into collision shapes in world scale,
 * grown or shrunk by an inflation. Negative results are clamped to zero, so a large negative
 * inflation yields an empty shape, not an inverted one.
 */
#include "Components/BoxComponent.h"
#include "Components/CapsuleComponent.h"
#include "Components/SphereComponent.h"

float USphereComponent::GetShapeScale() const
{
	return static_cast<float>(GetComponentTransform().GetMinimumAxisScale());
}

FCollisionShape USphereComponent::GetCollisionShape(float Inflation) const
{
	return FCollisionShape::MakeSphere(FMath::Max(GetScaledSphereRadius() + Inflation, 0.f));
}

FCollisionShape UBoxComponent::GetCollisionShape(float Inflation) const
{
	const FVector Extent = GetScaledBoxExtent() + FVector(Inflation);
	return FCollisionShape::MakeBox(
		FVector(FMath::Max(Extent.X, 0.0), FMath::Max(Extent.Y, 0.0), FMath::Max(Extent.Z, 0.0)));
}

void UCapsuleComponent::SetCapsuleSize(float InRadius, float InHalfHeight, bool bUpdateOverlaps)
{
	CapsuleRadius = FMath::Max(0.f, InRadius);
	// The half height never gets shorter than the radius: the capsule is at least a sphere.
	CapsuleHalfHeight = FMath::Max3(0.f, InHalfHeight, CapsuleRadius);
}

// The cross-section must stay round, so the smaller of the X and Y scales counts.
float UCapsuleComponent::GetScaledCapsuleRadius() const
{
	const FVector Scale = GetComponentTransform().GetScale3D().GetAbs();
	return CapsuleRadius * static_cast<float>(FMath::Min(Scale.X, Scale.Y));
}

float UCapsuleComponent::GetScaledCapsuleHalfHeight() const
{
	return CapsuleHalfHeight * static_cast<float>(FMath::Abs(GetComponentTransform().GetScale3D().Z));
}

FCollisionShape UCapsuleComponent::GetCollisionShape(float Inflation) const
{
	// Scaling can break the rule that half height covers the radius, so it is applied again:
	// radius 34 and half height 88 at Z scale 0.25 give 22, raised to 34.
	const float Radius = FMath::Max(GetScaledCapsuleRadius() + Inflation, 0.f);
	return FCollisionShape::MakeCapsule(Radius, FMath::Max(GetScaledCapsuleHalfHeight() + Inflation, Radius));
}
