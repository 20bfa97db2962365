/*
 * Places a box by Center and Rotation and keeps its size apart in X, Y and Z. FKBoxElem(10, 20,
 * 30) reaches 5, 10 and 15 units from Center along its local axes.
 */
#pragma once

#include "CoreMinimal.h"
#include "PhysicsEngine/ShapeElem.h"
#include "BoxElem.generated.h"

/** A box, relative to its body's bone; X, Y and Z are full edge lengths. */
USTRUCT()
struct ENGINE_API FKBoxElem : public FKShapeElem
{
	GENERATED_BODY()

	FKBoxElem() : FKShapeElem(EAggCollisionShape::Box) {}
	FKBoxElem(float InX, float InY, float InZ) : FKShapeElem(EAggCollisionShape::Box), X(InX), Y(InY), Z(InZ) {}

	UPROPERTY(Category = Box, EditAnywhere)
	FVector Center = FVector::ZeroVector;

	UPROPERTY(Category = Box, EditAnywhere)
	FRotator Rotation = FRotator::ZeroRotator;

	UPROPERTY(Category = Box, EditAnywhere, meta = (DisplayName = "X Extent"))
	float X = 1.f;

	UPROPERTY(Category = Box, EditAnywhere, meta = (DisplayName = "Y Extent"))
	float Y = 1.f;

	UPROPERTY(Category = Box, EditAnywhere, meta = (DisplayName = "Z Extent"))
	float Z = 1.f;

	FTransform GetTransform() const { return FTransform(Rotation, Center); }
	/* The scale of InTransform is dropped and GetTransform returns unit scale, so a caller that
	   scales a box must change X, Y and Z itself. */
	void SetTransform(const FTransform& InTransform)
	{
		Rotation = InTransform.Rotator();
		Center = InTransform.GetLocation();
	}
};
