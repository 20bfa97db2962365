/*
 * Stores a mesh's material overrides by element index and reads them back singly or as a list.
 */
#include "Components/MeshComponent.h"

TArray<UMaterialInterface*> UMeshComponent::GetMaterials() const
{
	TArray<UMaterialInterface*> Materials;
	const int32 NumMaterials = GetNumMaterials();
	for (int32 Index = 0; Index < NumMaterials; ++Index)
	{
		Materials.Add(GetMaterial(Index));
	}
	return Materials;
}

UMaterialInterface* UMeshComponent::GetMaterial(int32 ElementIndex) const
{
	return OverrideMaterials.IsValidIndex(ElementIndex) ? OverrideMaterials[ElementIndex].Get() : nullptr;
}

void UMeshComponent::SetMaterial(int32 ElementIndex, UMaterialInterface* Material)
{
	if (ElementIndex < 0)
	{
		return;
	}
	if (OverrideMaterials.Num() <= ElementIndex)
	{
		// Slots skipped by the growth stay null: setting element 3 on an empty list makes four
		// slots.
		OverrideMaterials.SetNum(ElementIndex + 1);
	}
	OverrideMaterials[ElementIndex] = Material;
}
