/*
 * Resolves the component and actor of a hit and resets a hit for reuse.
 */
#include "Engine/HitResult.h"

#include "Components/PrimitiveComponent.h"
#include "GameFramework/Actor.h"

UPrimitiveComponent* FHitResult::GetComponent() const
{
	return Component.Get();
}

AActor* FHitResult::GetActor() const
{
	return HitObjectHandle.Get();
}

void FHitResult::Reset(float InTime, bool bPreserveTraceData)
{
	// Copied first because the assignment below overwrites the whole result, trace ends included.
	const FVector SavedTraceStart = TraceStart;
	const FVector SavedTraceEnd = TraceEnd;
	*this = FHitResult(InTime);
	if (bPreserveTraceData)
	{
		TraceStart = SavedTraceStart;
		TraceEnd = SavedTraceEnd;
	}
}
