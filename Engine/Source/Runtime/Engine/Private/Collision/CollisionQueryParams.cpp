/*
 * Collects the actors and components that a collision query should skip, and tells whether a given
 * component is one of them. The add methods drop null pointers and duplicates, and the list
 * versions pass their entries through the single ones.
 */
#include "CollisionQueryParams.h"

#include "Components/PrimitiveComponent.h"
#include "GameFramework/Actor.h"

FCollisionQueryParams FCollisionQueryParams::DefaultQueryParam(TEXT("DefaultQueryParam"), true);
FCollisionResponseParams FCollisionResponseParams::DefaultResponseParam;

FCollisionQueryParams::FCollisionQueryParams(FName InTraceTag, bool bInTraceComplex, const AActor* InIgnoreActor)
	: TraceTag(InTraceTag), bTraceComplex(bInTraceComplex)
{
	AddIgnoredActor(InIgnoreActor);
}

FCollisionQueryParams::FCollisionQueryParams(FName InTraceTag, const TStatId& InStatId, bool bInTraceComplex,
	const AActor* InIgnoreActor)
	: FCollisionQueryParams(InTraceTag, bInTraceComplex, InIgnoreActor)
{
	StatId = InStatId;
}

void FCollisionQueryParams::AddIgnoredActor(const AActor* InIgnoreActor)
{
	if (InIgnoreActor)
	{
		IgnoredActors.AddUnique(InIgnoreActor);
	}
}

void FCollisionQueryParams::AddIgnoredActors(const TArray<AActor*>& InIgnoreActors)
{
	for (const AActor* Actor : InIgnoreActors)
	{
		AddIgnoredActor(Actor);
	}
}

void FCollisionQueryParams::AddIgnoredComponent(const UPrimitiveComponent* InIgnoreComponent)
{
	if (InIgnoreComponent)
	{
		IgnoredComponents.AddUnique(InIgnoreComponent);
	}
}

void FCollisionQueryParams::AddIgnoredComponents(const TArray<UPrimitiveComponent*>& InIgnoreComponents)
{
	for (const UPrimitiveComponent* Component : InIgnoreComponents)
	{
		AddIgnoredComponent(Component);
	}
}

bool FCollisionQueryParams::IsIgnored(const UPrimitiveComponent* Component) const
{
	// Ignoring an actor covers every component it owns. The add methods store no null actor, so a
	// component without an owner does not match by accident. Component itself must not be null.
	return IgnoredComponents.Contains(Component) || IgnoredActors.Contains(Component->GetOwner());
}
