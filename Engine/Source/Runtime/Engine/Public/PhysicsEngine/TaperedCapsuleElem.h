/*
 * Holds a capsule with a radius for each end as plain data, tagged TaperedCapsule in its base.
 * With equal radii, as in the defaults of 1 and 1, it has the form of an ordinary capsule.
 */
#pragma once

#include "CoreMinimal.h"
#include "PhysicsEngine/ShapeElem.h"
#include "TaperedCapsuleElem.generated.h"

/** A capsule with different radii at its ends. */
USTRUCT()
struct ENGINE_API FKTaperedCapsuleElem : public FKShapeElem
{
	GENERATED_BODY()

	FKTaperedCapsuleElem() : FKShapeElem(EAggCollisionShape::TaperedCapsule) {}

	UPROPERTY(Category = Capsule, EditAnywhere)
	FVector Center = FVector::ZeroVector;

	UPROPERTY(Category = Capsule, EditAnywhere)
	FRotator Rotation = FRotator::ZeroRotator;

	UPROPERTY(Category = Capsule, EditAnywhere)
	float Radius0 = 1.f;

	UPROPERTY(Category = Capsule, EditAnywhere)
	float Radius1 = 1.f;

	UPROPERTY(Category = Capsule, EditAnywhere)
	float Length = 1.f;
};
