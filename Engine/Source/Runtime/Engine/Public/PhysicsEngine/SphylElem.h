#pragma once

#include "CoreMinimal.h"
#include "PhysicsEngine/ShapeElem.h"
#include "SphylElem.generated.h"

/** A capsule along its local Z axis, relative to its body's bone; Length is the distance between the sphere centres. */
USTRUCT()
struct ENGINE_API FKSphylElem : public FKShapeElem
{
	GENERATED_BODY()

	FKSphylElem() : FKShapeElem(EAggCollisionShape::Sphyl) {}
	FKSphylElem(float InRadius, float InLength)
		: FKShapeElem(EAggCollisionShape::Sphyl), Radius(InRadius), Length(InLength)
	{
	}

	UPROPERTY(Category = Capsule, EditAnywhere)
	FVector Center = FVector::ZeroVector;

	UPROPERTY(Category = Capsule, EditAnywhere)
	FRotator Rotation = FRotator::ZeroRotator;

	UPROPERTY(Category = Capsule, EditAnywhere, meta = (ClampMin = "0.01"))
	float Radius = 1.f;

	UPROPERTY(Category = Capsule, EditAnywhere, meta = (ClampMin = "0.0"))
	float Length = 1.f;

	FTransform GetTransform() const { return FTransform(Rotation, Center); }
	void SetTransform(const FTransform& InTransform)
	{
		Rotation = InTransform.Rotator();
		Center = InTransform.GetLocation();
	}
};
