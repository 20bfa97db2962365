#pragma once

#include "CoreMinimal.h"
#include "Components/ShapeComponent.h"
#include "BoxComponent.generated.h"

/** A box for collision, given by its half extents; they scale with the component's scale. */
UCLASS(ClassGroup = "Collision", EditInlineNew, meta = (BlueprintSpawnableComponent))
class ENGINE_API UBoxComponent : public UShapeComponent
{
	GENERATED_BODY()

public:
	void SetBoxExtent(FVector InBoxExtent, bool bUpdateOverlaps = true) { BoxExtent = InBoxExtent; }
	FVector GetUnscaledBoxExtent() const { return BoxExtent; }
	FVector GetScaledBoxExtent() const { return BoxExtent * GetComponentTransform().GetScale3D().GetAbs(); }

	virtual FCollisionShape GetCollisionShape(float Inflation = 0.0f) const override;

protected:
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Shape)
	FVector BoxExtent = FVector(32.0);
};
