/*
 * Keeps one spawned actor attached to the component: it is created on registration, replaced when
 * the class changes and destroyed with the component.
 */
#include "Components/ChildActorComponent.h"

#include "Engine/World.h"

void UChildActorComponent::SetChildActorClass(TSubclassOf<AActor> InClass)
{
	ChildActorClass = InClass;
	if (IsRegistered())
	{
		DestroyChildActor();
		CreateChildActor();
	}
}

void UChildActorComponent::OnRegister()
{
	Super::OnRegister();
	// An actor kept from an earlier registration is reused, since unregistering does not destroy
	// it.
	if (!ChildActor)
	{
		CreateChildActor();
	}
}

void UChildActorComponent::OnComponentDestroyed(bool bDestroyingHierarchy)
{
	Super::OnComponentDestroyed(bDestroyingHierarchy);
	DestroyChildActor();
}

void UChildActorComponent::CreateChildActor()
{
	UWorld* World = GetWorld();
	// The check passes during OnRegister because the base class sets the registered flag before
	// calling it.
	if (!World || !ChildActorClass || !IsRegistered())
	{
		return;
	}
	const FTransform Transform = GetComponentTransform();
	ChildActor = World->SpawnActor<AActor>(ChildActorClass.Get(), Transform);
	if (!ChildActor)
	{
		return;
	}
	ChildActor->ParentComponent = this;
	ChildActor->AttachToComponent(this, FAttachmentTransformRules::SnapToTargetIncludingScale);
}

void UChildActorComponent::DestroyChildActor()
{
	if (ChildActor)
	{
		ChildActor->Destroy();
		ChildActor = nullptr;
	}
}
