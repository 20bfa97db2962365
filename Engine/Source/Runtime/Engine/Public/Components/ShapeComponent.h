/*
 * Adds one editable colour to a primitive as the common base of simple shapes; the geometry comes
 * from subclasses that override GetCollisionShape.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/PrimitiveComponent.h"
#include "ShapeComponent.generated.h"

/** A primitive that is a simple collision shape. */
UCLASS(Abstract, HideCategories = (Object, LOD, Lighting, TextureStreaming), EditInlineNew)
class ENGINE_API UShapeComponent : public UPrimitiveComponent
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Shape)
	FColor ShapeColor = FColor(223, 149, 157, 255);
};
