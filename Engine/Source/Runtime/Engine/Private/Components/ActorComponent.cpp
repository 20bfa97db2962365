/*
 * Takes a component through its life: it joins its owner's list after its properties are set up,
 * is tied to a world by registration, and leaves both on destruction. Flags guard these steps, so
 * a repeated call returns early.
 */
#include "Components/ActorComponent.h"

#include "Engine/World.h"
#include "GameFramework/Actor.h"

UActorComponent::UActorComponent() : bAutoActivate(false)
{
}

void UActorComponent::PostInitProperties()
{
	Super::PostInitProperties();
	OwnerPrivate = GetTypedOuter<AActor>();
	if (OwnerPrivate)
	{
		OwnerPrivate->AddOwnedComponent(this);
	}
}

UWorld* UActorComponent::GetWorld() const
{
	if (WorldPrivate)
	{
		return WorldPrivate;
	}
	return OwnerPrivate ? OwnerPrivate->GetWorld() : GetTypedOuter<UWorld>();
}

void UActorComponent::RegisterComponent()
{
	RegisterComponentWithWorld(OwnerPrivate ? OwnerPrivate->GetWorld() : GetTypedOuter<UWorld>());
}

void UActorComponent::RegisterComponentWithWorld(UWorld* InWorld)
{
	if (bRegistered || !InWorld || bIsBeingDestroyed)
	{
		return;
	}
	// The world and the flag are set before OnRegister because overrides depend on both.
	WorldPrivate = InWorld;
	bRegistered = true;
	OnRegister();
	if (bAutoActivate && !bIsActive)
	{
		Activate(true);
	}
	PrimaryComponentTick.SetTickFunctionEnable(
		PrimaryComponentTick.bCanEverTick && PrimaryComponentTick.bStartWithTickEnabled);
	// A component registered after its actor began play has missed that call, so it catches up
	// here.
	if (OwnerPrivate && OwnerPrivate->HasActorBegunPlay() && !bHasBegunPlay)
	{
		BeginPlay();
	}
}

void UActorComponent::UnregisterComponent()
{
	if (!bRegistered)
	{
		return;
	}
	// The world is cleared only after OnUnregister, whose overrides still use it.
	OnUnregister();
	bRegistered = false;
	WorldPrivate = nullptr;
}

void UActorComponent::BeginPlay()
{
	bHasBegunPlay = true;
}

void UActorComponent::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	bHasBegunPlay = false;
}

void UActorComponent::DestroyComponent(bool bPromoteChildren)
{
	if (bIsBeingDestroyed)
	{
		return;
	}
	// Set first, so that a nested call from the steps below returns at once.
	bIsBeingDestroyed = true;
	if (bHasBegunPlay)
	{
		EndPlay(EEndPlayReason::Destroyed);
	}
	UnregisterComponent();
	OnComponentDestroyed(false);
	if (OwnerPrivate)
	{
		OwnerPrivate->RemoveOwnedComponent(this);
	}
	MarkAsGarbage();
}
