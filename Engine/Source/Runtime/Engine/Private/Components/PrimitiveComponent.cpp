/*
 * Keeps the component in its world's query list while it is registered, describes its collision
 * body and creates dynamic material instances for its elements.
 */
#include "Components/PrimitiveComponent.h"

#include "Engine/World.h"
#include "Materials/MaterialInstanceDynamic.h"

UPrimitiveComponent::UPrimitiveComponent() : bRenderCustomDepth(false), bReceivesDecals(true), CastShadow(false)
{
}

void UPrimitiveComponent::GetStandInQueryBodies(TArray<FStandInQueryBody>& OutBodies) const
{
	const FTransform& ComponentTransform = GetComponentTransform();
	// Scale is left out of the frame, so the collision shape itself has to account for it.
	OutBodies.Add({FTransform(ComponentTransform.GetRotation(), ComponentTransform.GetTranslation()),
		GetCollisionShape(), NAME_None});
}

void UPrimitiveComponent::OnRegister()
{
	Super::OnRegister();
	GetWorld()->AddQueryPrimitive(this);
}

void UPrimitiveComponent::OnUnregister()
{
	// The world is still set at this point, because the base class clears it after OnUnregister
	// returns.
	GetWorld()->RemoveQueryPrimitive(this);
	Super::OnUnregister();
}

UMaterialInstanceDynamic* UPrimitiveComponent::CreateAndSetMaterialInstanceDynamic(int32 ElementIndex)
{
	return CreateDynamicMaterialInstance(ElementIndex);
}

UMaterialInstanceDynamic* UPrimitiveComponent::CreateDynamicMaterialInstance(int32 ElementIndex,
	UMaterialInterface* SourceMaterial, FName OptionalName)
{
	UMaterialInterface* Parent = SourceMaterial ? SourceMaterial : GetMaterial(ElementIndex);
	// Without an explicit source, an element's existing dynamic instance is returned, so repeated
	// calls do not stack instances. An explicit source gets a new one.
	if (UMaterialInstanceDynamic* Existing = Cast<UMaterialInstanceDynamic>(Parent); Existing && !SourceMaterial)
	{
		return Existing;
	}
	if (!Parent)
	{
		return nullptr;
	}
	UMaterialInstanceDynamic* Instance = UMaterialInstanceDynamic::Create(Parent, this, OptionalName);
	SetMaterial(ElementIndex, Instance);
	return Instance;
}
