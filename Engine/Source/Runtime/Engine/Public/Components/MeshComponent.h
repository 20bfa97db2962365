#pragma once

#include "CoreMinimal.h"
#include "Components/PrimitiveComponent.h"
#include "UObject/Object.h"
#include "MeshComponent.generated.h"

/** A primitive drawn from a mesh asset, whose material slots the component may override. */
UCLASS(Abstract)
class ENGINE_API UMeshComponent : public UPrimitiveComponent
{
	GENERATED_BODY()

public:
	// Per slot: the material that replaces the mesh's, or null to keep the mesh's.
	UPROPERTY(EditAnywhere, Category = Rendering)
	TArray<TObjectPtr<UMaterialInterface>> OverrideMaterials;

	// Drawn over every section of the mesh.
	UPROPERTY(EditAnywhere, Category = Rendering)
	TObjectPtr<UMaterialInterface> OverlayMaterial = nullptr;

	// The material of every slot, in slot order.
	virtual TArray<UMaterialInterface*> GetMaterials() const;
	virtual UMaterialInterface* GetMaterial(int32 ElementIndex) const override;
	// Grows the overrides to the slot when needed; a negative slot is ignored.
	virtual void SetMaterial(int32 ElementIndex, UMaterialInterface* Material) override;
	virtual void EmptyOverrideMaterials() { OverrideMaterials.Reset(); }

	UMaterialInterface* GetOverlayMaterial() const { return OverlayMaterial; }
	void SetOverlayMaterial(UMaterialInterface* NewOverlayMaterial) { OverlayMaterial = NewOverlayMaterial; }
};
