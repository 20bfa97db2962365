#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "Stats/Stats.h"
#include "UObject/Object.h"

class AActor;
class UPrimitiveComponent;

#define SCENE_QUERY_STAT_ONLY(QueryName) TStatId()
#define SCENE_QUERY_STAT_NAME_ONLY(QueryName) FName(TEXT(#QueryName))
#define SCENE_QUERY_STAT(QueryName) SCENE_QUERY_STAT_NAME_ONLY(QueryName), SCENE_QUERY_STAT_ONLY(QueryName)

/** Options of a collision query: its tag, whether it tests complex geometry, and what it ignores. */
struct ENGINE_API FCollisionQueryParams
{
	// Names the query in debugging tools.
	FName TraceTag;
	FName OwnerTag;
	bool bTraceComplex = false;
	bool bFindInitialOverlaps = true;
	bool bReturnFaceIndex = false;
	bool bReturnPhysicalMaterial = false;
	bool bIgnoreBlocks = false;
	bool bIgnoreTouches = false;
	TStatId StatId;

	FCollisionQueryParams() = default;
	FCollisionQueryParams(FName InTraceTag, bool bInTraceComplex = false, const AActor* InIgnoreActor = nullptr);
	FCollisionQueryParams(FName InTraceTag, const TStatId& InStatId, bool bInTraceComplex = false,
		const AActor* InIgnoreActor = nullptr);

	// Ignores every component of the actor (as it is when the query runs).
	void AddIgnoredActor(const AActor* InIgnoreActor);
	void AddIgnoredActors(const TArray<AActor*>& InIgnoreActors);
	void AddIgnoredComponent(const UPrimitiveComponent* InIgnoreComponent);
	void AddIgnoredComponents(const TArray<UPrimitiveComponent*>& InIgnoreComponents);
	void ClearIgnoredActors() { IgnoredActors.Reset(); }
	void ClearIgnoredComponents() { IgnoredComponents.Reset(); }
	const TArray<const AActor*>& GetIgnoredActors() const { return IgnoredActors; }
	const TArray<const UPrimitiveComponent*>& GetIgnoredComponents() const { return IgnoredComponents; }
	bool IsIgnored(const UPrimitiveComponent* Component) const;

	static FCollisionQueryParams DefaultQueryParam;

private:
	TArray<const AActor*> IgnoredActors;
	TArray<const UPrimitiveComponent*> IgnoredComponents;
};

/** How the query itself answers each object channel; the lower of this and the object's response counts. */
struct ENGINE_API FCollisionResponseParams
{
	FCollisionResponseContainer CollisionResponse;

	FCollisionResponseParams(ECollisionResponse DefaultResponse = ECR_Block) : CollisionResponse(DefaultResponse) {}
	FCollisionResponseParams(const FCollisionResponseContainer& ResponseContainer)
		: CollisionResponse(ResponseContainer)
	{
	}

	static FCollisionResponseParams DefaultResponseParam;
};

/** The object channels a query by object type looks for. */
struct ENGINE_API FCollisionObjectQueryParams
{
	int32 ObjectTypesToQuery = 0;

	FCollisionObjectQueryParams() = default;
	FCollisionObjectQueryParams(ECollisionChannel QueryChannel) { AddObjectTypesToQuery(QueryChannel); }
	void AddObjectTypesToQuery(ECollisionChannel QueryChannel)
	{
		ObjectTypesToQuery |= 1 << static_cast<int32>(QueryChannel);
	}
	bool IsValid() const { return ObjectTypesToQuery != 0; }
};
