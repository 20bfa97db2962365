/*
 * Keeps one unscaled radius and applies the component's scale when the scaled radius is asked for,
 * so the stored value stays valid when the scale changes.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/ShapeComponent.h"
#include "SphereComponent.generated.h"

/** A sphere for collision; its radius scales with the smallest axis of the component's scale. */
UCLASS(ClassGroup = "Collision", EditInlineNew, meta = (BlueprintSpawnableComponent))
class ENGINE_API USphereComponent : public UShapeComponent
{
	GENERATED_BODY()

public:
	void SetSphereRadius(float InSphereRadius, bool bUpdateOverlaps = true) { SphereRadius = InSphereRadius; }
	float GetUnscaledSphereRadius() const { return SphereRadius; }
	/* With the default radius 32 and a component scale of (2, 0.5, 3), the factor is 0.5 and the
	   result 16. */
	float GetScaledSphereRadius() const { return SphereRadius * GetShapeScale(); }
	float GetShapeScale() const;

	virtual FCollisionShape GetCollisionShape(float Inflation = 0.0f) const override;

protected:
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Shape, meta = (ClampMin = "0", UIMin = "0"))
	float SphereRadius = 32.f;
};
