/*
 * Implements an actor as a set of owned components plus a root scene component that carries its
 * transform. Transform getters and setters go through the root: without one, reads give identity
 * and the setters that return a result give false. Registration, BeginPlay and EndPlay pass from
 * the actor to its components, walking a copy of the set so that callbacks may change it. Destroy
 * hands over to the world when there is one, and DestroyFromWorld does the teardown in a fixed
 * order.
 */
#include "GameFramework/Actor.h"

#include "Components/ChildActorComponent.h"
#include "Engine/World.h"

AActor::AActor() = default;

UWorld* AActor::GetWorld() const
{
	// The world is found by climbing the chain of outers, so an actor has one only if it was
	// created somewhere inside a UWorld.
	return HasAnyFlags(RF_ClassDefaultObject) ? nullptr : GetTypedOuter<UWorld>();
}

bool AActor::SetRootComponent(USceneComponent* NewRootComponent)
{
	// The root must already belong to this actor. Null is accepted and clears the root.
	if (NewRootComponent && NewRootComponent->GetOwner() != this)
	{
		return false;
	}
	RootComponent = NewRootComponent;
	return true;
}

FTransform AActor::GetActorTransform() const
{
	// The identity fallback gives an actor without a root location zero, no rotation and a scale
	// of one in the getters below.
	return RootComponent ? RootComponent->GetComponentTransform() : FTransform::Identity;
}

FVector AActor::GetActorLocation() const
{
	return GetActorTransform().GetLocation();
}

FRotator AActor::GetActorRotation() const
{
	return GetActorTransform().Rotator();
}

FQuat AActor::GetActorQuat() const
{
	return GetActorTransform().GetRotation();
}

FVector AActor::GetActorScale3D() const
{
	return GetActorTransform().GetScale3D();
}

FVector AActor::GetActorForwardVector() const
{
	return GetActorTransform().GetUnitAxis(EAxis::X);
}

FVector AActor::GetActorUpVector() const
{
	return GetActorTransform().GetUnitAxis(EAxis::Z);
}

FVector AActor::GetActorRightVector() const
{
	return GetActorTransform().GetUnitAxis(EAxis::Y);
}

bool AActor::SetActorLocation(const FVector& NewLocation, bool bSweep, FHitResult* OutSweepHitResult,
	ETeleportType Teleport)
{
	if (!RootComponent)
	{
		return false;
	}
	RootComponent->SetWorldLocation(NewLocation, bSweep, OutSweepHitResult, Teleport);
	// True means only that there was a root to move. A sweep that stops short still returns true,
	// so callers have to look at OutSweepHitResult.
	return true;
}

bool AActor::SetActorRotation(FRotator NewRotation, ETeleportType Teleport)
{
	return SetActorRotation(NewRotation.Quaternion(), Teleport);
}

bool AActor::SetActorRotation(const FQuat& NewRotation, ETeleportType Teleport)
{
	if (!RootComponent)
	{
		return false;
	}
	// Rotation alone is applied without a sweep, so there is no hit to report.
	RootComponent->SetWorldRotation(NewRotation, false, nullptr, Teleport);
	return true;
}

bool AActor::SetActorLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep,
	FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (!RootComponent)
	{
		return false;
	}
	RootComponent->SetWorldLocationAndRotation(NewLocation, NewRotation, bSweep, OutSweepHitResult, Teleport);
	return true;
}

bool AActor::SetActorTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult,
	ETeleportType Teleport)
{
	if (!RootComponent)
	{
		return false;
	}
	RootComponent->SetWorldTransform(NewTransform, bSweep, OutSweepHitResult, Teleport);
	return true;
}

void AActor::SetActorScale3D(FVector NewScale3D)
{
	if (RootComponent)
	{
		RootComponent->SetWorldScale3D(NewScale3D);
	}
}

void AActor::GetComponents(TSubclassOf<UActorComponent> ComponentClass, TArray<UActorComponent*>& OutComponents,
	bool bIncludeFromChildActors) const
{
	// Earlier contents of the caller's array are dropped, so results of several calls do not add
	// up.
	OutComponents.Reset();
	for (UActorComponent* Component : OwnedComponents)
	{
		if (Component->IsA(ComponentClass))
		{
			OutComponents.Add(Component);
		}
	}
}

UActorComponent* AActor::GetComponentByClass(TSubclassOf<UActorComponent> ComponentClass) const
{
	for (UActorComponent* Component : OwnedComponents)
	{
		// The first match in the set's iteration order is returned; with several matches, callers
		// should not count on which one they get.
		if (Component->IsA(ComponentClass))
		{
			return Component;
		}
	}
	return nullptr;
}

TArray<UActorComponent*> AActor::GetComponentsByTag(TSubclassOf<UActorComponent> ComponentClass, FName Tag) const
{
	TArray<UActorComponent*> Result;
	for (UActorComponent* Component : OwnedComponents)
	{
		if (Component->IsA(ComponentClass) && Component->ComponentHasTag(Tag))
		{
			Result.Add(Component);
		}
	}
	return Result;
}

void AActor::AddOwnedComponent(UActorComponent* Component)
{
	OwnedComponents.Add(Component);
}

void AActor::RemoveOwnedComponent(UActorComponent* Component)
{
	OwnedComponents.Remove(Component);
	// Clearing the root as well keeps it from pointing at a component the actor no longer owns.
	// From then on the actor's transform reads as identity.
	if (RootComponent == Component)
	{
		RootComponent = nullptr;
	}
}

AActor* AActor::GetAttachParentActor() const
{
	const USceneComponent* Parent = RootComponent ? RootComponent->GetAttachParent() : nullptr;
	// Attachment links components, so the parent actor is the owner of whichever component the
	// root hangs from.
	return Parent ? Parent->GetOwner() : nullptr;
}

FName AActor::GetAttachParentSocketName() const
{
	return RootComponent ? RootComponent->GetAttachSocketName() : NAME_None;
}

UChildActorComponent* AActor::GetParentComponent() const
{
	return ParentComponent.Get();
}

AActor* AActor::GetParentActor() const
{
	// This relation comes from ParentComponent and is separate from scene attachment, which
	// GetAttachParentActor reports.
	const UChildActorComponent* Parent = GetParentComponent();
	return Parent ? Parent->GetOwner() : nullptr;
}

void AActor::GetAttachedActors(TArray<AActor*>& OutActors, bool bResetArray,
	bool bRecursivelyIncludeAttachedActors) const
{
	if (bResetArray)
	{
		OutActors.Reset();
	}
	if (!RootComponent)
	{
		return;
	}
	TArray<USceneComponent*> Descendants;
	// All levels are gathered first and filtered by owner afterwards, so actors hanging from this
	// actor's inner components are found as well as those on the root.
	RootComponent->GetChildrenComponents(true, Descendants);
	for (USceneComponent* Descendant : Descendants)
	{
		AActor* Actor = Descendant->GetOwner();
		// The Contains test lists an actor once even if several of its components are found, or if
		// the caller's array was kept and already holds it.
		if (!Actor || Actor == this || OutActors.Contains(Actor))
		{
			continue;
		}
		// Without recursion only actors attached directly to this actor's components count.
		const USceneComponent* Parent = Descendant->GetAttachParent();
		// If a table hangs from this actor and a lamp from the table, recursion yields both and
		// the direct form only the table.
		if (bRecursivelyIncludeAttachedActors || (Parent && Parent->GetOwner() == this))
		{
			OutActors.Add(Actor);
		}
	}
}

bool AActor::AttachToActor(AActor* ParentActor, const FAttachmentTransformRules& AttachmentRules, FName SocketName)
{
	// The other actor's root is the attachment target, so a missing parent or a missing root on
	// either side gives false.
	return ParentActor && AttachToComponent(ParentActor->GetRootComponent(), AttachmentRules, SocketName);
}

bool AActor::AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules,
	FName SocketName)
{
	return RootComponent && Parent && RootComponent->AttachToComponent(Parent, AttachmentRules, SocketName);
}

void AActor::DetachFromActor(const FDetachmentTransformRules& DetachmentRules)
{
	if (RootComponent)
	{
		RootComponent->DetachFromComponent(DetachmentRules);
	}
}

void AActor::RegisterAllComponents()
{
	// Registering may create components (a child actor's); walk a copy.
	const TArray<UActorComponent*> Components = OwnedComponents.Array();
	for (UActorComponent* Component : Components)
	{
		Component->RegisterComponent();
	}
}

void AActor::UnregisterAllComponents()
{
	// Unregistering may run code that changes the owned set, so a copy is walked here too.
	const TArray<UActorComponent*> Components = OwnedComponents.Array();
	for (UActorComponent* Component : Components)
	{
		Component->UnregisterComponent();
	}
}

void AActor::DispatchBeginPlay()
{
	if (bActorHasBegunPlay || bActorIsBeingDestroyed)
	{
		return;
	}
	// Tick state is settled before BeginPlay runs, so a BeginPlay that turns ticking on or off has
	// the last word.
	PrimaryActorTick.SetTickFunctionEnable(PrimaryActorTick.bCanEverTick && PrimaryActorTick.bStartWithTickEnabled);
	BeginPlay();
}

void AActor::BeginPlay()
{
	// Set before the components start, so their BeginPlay already sees the actor as playing.
	bActorHasBegunPlay = true;
	const TArray<UActorComponent*> Components = OwnedComponents.Array();
	for (UActorComponent* Component : Components)
	{
		// Unregistered components are left out, and one that has already begun play is not started
		// twice.
		if (Component->IsRegistered() && !Component->HasBegunPlay())
		{
			Component->BeginPlay();
		}
	}
}

void AActor::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	bActorHasBegunPlay = false;
	const TArray<UActorComponent*> Components = OwnedComponents.Array();
	for (UActorComponent* Component : Components)
	{
		if (Component->HasBegunPlay())
		{
			Component->EndPlay(EndPlayReason);
		}
	}
}

bool AActor::Destroy(bool bNetForce, bool bShouldModifyLevel)
{
	// A repeated call reports success and does nothing, which also ends recursion when teardown
	// callbacks call Destroy again.
	if (bActorIsBeingDestroyed)
	{
		return true;
	}
	UWorld* World = GetWorld();
	if (World)
	{
		return World->DestroyActor(this, bNetForce, bShouldModifyLevel);
	}
	// Without a world there is no one to hand the job to, so the actor tears itself down.
	DestroyFromWorld();
	return true;
}

void AActor::DestroyFromWorld()
{
	// Set before anything else, so that Destroy returns at once when called from EndPlay and
	// DispatchBeginPlay cannot restart the actor.
	bActorIsBeingDestroyed = true;
	if (bActorHasBegunPlay)
	{
		EndPlay(EEndPlayReason::Destroyed);
	}
	const TArray<UActorComponent*> Components = OwnedComponents.Array();
	// Other actors attached to this one stay where they are; this actor leaves its attach parent.
	for (UActorComponent* Component : Components)
	{
		USceneComponent* SceneComponent = Cast<USceneComponent>(Component);
		if (!SceneComponent)
		{
			continue;
		}
		// Detaching alters the parent's child list, so the loop needs its own copy.
		const TArray<TObjectPtr<USceneComponent>> Children = SceneComponent->GetAttachChildren();
		for (USceneComponent* Child : Children)
		{
			// Children owned by this actor stay attached, since they are destroyed along with it
			// below.
			if (Child->GetOwner() != this)
			{
				Child->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
			}
		}
	}
	if (RootComponent)
	{
		RootComponent->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
	}
	// This second pass starts only after every foreign child is detached, so their world placement
	// is worked out while the components here are still registered.
	for (UActorComponent* Component : Components)
	{
		// Raised before unregistering, so code run from there can tell destruction from a plain
		// unregister.
		Component->bIsBeingDestroyed = true;
		Component->UnregisterComponent();
		Component->OnComponentDestroyed(true);
		Component->MarkAsGarbage();
	}
	// The set and the root are cleared after the callbacks, which can therefore still query the
	// actor.
	OwnedComponents.Reset();
	RootComponent = nullptr;
	MarkAsGarbage();
}

#if WITH_EDITOR
const FString& AActor::GetActorLabel(bool bCreateIfNone) const
{
	if (bCreateIfNone && ActorLabel.IsEmpty())
	{
		// The engine gives an unlabelled actor a label on first request, from a const getter as here.
		const_cast<AActor*>(this)->ActorLabel = GetName();
	}
	return ActorLabel;
}

void AActor::SetActorLabel(const FString& NewActorLabel, bool bMarkDirty)
{
	ActorLabel = NewActorLabel;
	// Without bMarkDirty the label changes but the package is not flagged as needing a save.
	if (bMarkDirty)
	{
		MarkPackageDirty();
	}
}
#endif
