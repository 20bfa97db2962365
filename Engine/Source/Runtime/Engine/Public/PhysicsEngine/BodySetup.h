#pragma once

#include "CoreMinimal.h"
#include "PhysicsEngine/AggregateGeom.h"
#include "UObject/Object.h"
#include "BodySetup.generated.h"

/** The collision shapes of one body, attached to a bone. */
UCLASS(collapseCategories)
class ENGINE_API UBodySetup : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(Category = BodySetup, VisibleAnywhere)
	FName BoneName;

	UPROPERTY(EditAnywhere, Category = BodySetup, meta = (FullyExpand = "true"))
	FKAggregateGeom AggGeom;
};
