#pragma once

#include "CoreMinimal.h"
#include "PhysicsEngine/ShapeElem.h"
#include "ConvexElem.generated.h"

/** A convex hull given by its vertices. */
USTRUCT()
struct ENGINE_API FKConvexElem : public FKShapeElem
{
	GENERATED_BODY()

	FKConvexElem() : FKShapeElem(EAggCollisionShape::Convex) {}

	UPROPERTY()
	TArray<FVector> VertexData;

	UPROPERTY()
	FBox ElemBox = FBox(ForceInit);
};
