/*
 * Places a sphere by its centre alone, passing the Sphere tag to the base in both constructors.
 */
#pragma once

#include "CoreMinimal.h"
#include "PhysicsEngine/ShapeElem.h"
#include "SphereElem.generated.h"

/** A sphere, relative to its body's bone. */
USTRUCT()
struct ENGINE_API FKSphereElem : public FKShapeElem
{
	GENERATED_BODY()

	FKSphereElem() : FKShapeElem(EAggCollisionShape::Sphere) {}
	explicit FKSphereElem(float InRadius) : FKShapeElem(EAggCollisionShape::Sphere), Radius(InRadius) {}

	UPROPERTY(Category = Sphere, EditAnywhere)
	FVector Center = FVector::ZeroVector;

	/* ClampMin limits only what is typed in the editor; the constructor and code store the value
	   unchecked. */
	UPROPERTY(Category = Sphere, EditAnywhere, meta = (ClampMin = "0.01"))
	float Radius = 1.f;

	FTransform GetTransform() const { return FTransform(Center); }
	/* Rotation and scale are ignored, so Radius stays as it was. */
	void SetTransform(const FTransform& InTransform) { Center = InTransform.GetLocation(); }
};
