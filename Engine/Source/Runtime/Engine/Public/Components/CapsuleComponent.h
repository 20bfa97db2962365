/*
 * Stores a capsule as an unscaled radius and half height and describes it to world queries as a
 * collision shape. Each single-value setter passes its new value and the other stored value to
 * SetCapsuleSize, so a size change has one entry point. The unscaled getters return the stored
 * fields as they are.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/ShapeComponent.h"
#include "CapsuleComponent.generated.h"

/** A capsule along the component's Z axis; the half height includes the hemispheres. */
UCLASS(ClassGroup = "Collision", EditInlineNew, meta = (BlueprintSpawnableComponent))
class ENGINE_API UCapsuleComponent : public UShapeComponent
{
	GENERATED_BODY()

public:
	void SetCapsuleSize(float InRadius, float InHalfHeight, bool bUpdateOverlaps = true);
	void SetCapsuleRadius(float Radius, bool bUpdateOverlaps = true)
	{
		SetCapsuleSize(Radius, CapsuleHalfHeight, bUpdateOverlaps);
	}
	void SetCapsuleHalfHeight(float HalfHeight, bool bUpdateOverlaps = true)
	{
		SetCapsuleSize(CapsuleRadius, HalfHeight, bUpdateOverlaps);
	}
	float GetUnscaledCapsuleRadius() const { return CapsuleRadius; }
	float GetUnscaledCapsuleHalfHeight() const { return CapsuleHalfHeight; }
	float GetScaledCapsuleRadius() const;
	float GetScaledCapsuleHalfHeight() const;

	virtual FCollisionShape GetCollisionShape(float Inflation = 0.0f) const override;

protected:
	/* With the defaults 44 and 22, the straight part between the hemispheres is 2 * (44 - 22) = 44
	   units long and the whole capsule is 88 tall. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Shape, meta = (ClampMin = "0", UIMin = "0"))
	float CapsuleHalfHeight = 44.f;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Shape, meta = (ClampMin = "0", UIMin = "0"))
	float CapsuleRadius = 22.f;
};
