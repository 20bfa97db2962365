// Colliders that one node publishes for the other nodes of its actor family.
#pragma once

#include "CoreMinimal.h"
#include "BounzelPhysicsCollisionLimits.h"
#include "HAL/CriticalSection.h"

#include <atomic>
#include "BounzelPhysicsSharedCollisionTypes.generated.h"

/** Pre-computed collision data in world space. */
USTRUCT()
struct BOUNZELPHYSICS_API FBounzelPhysicsSharedCollisionData
{
	GENERATED_BODY()

	TArray<FSphericalLimit> SphericalLimits;
	TArray<FCapsuleLimit> CapsuleLimits;
	TArray<FBoxLimit> BoxLimits;
	TArray<FPlanarLimit> PlanarLimits;

	bool IsEmpty() const { return SphericalLimits.IsEmpty() && CapsuleLimits.IsEmpty() && BoxLimits.IsEmpty() && PlanarLimits.IsEmpty(); }

	// Counts to zero, allocations kept.
	void Reset()
	{
		SphericalLimits.Reset();
		CapsuleLimits.Reset();
		BoxLimits.Reset();
		PlanarLimits.Reset();
	}
};

/** The published state of one source node. */
struct FBounzelPhysicsSharedCollisionSourceSlot
{
	FBounzelPhysicsSharedCollisionData Data;
	// GFrameCounter at the last publish; 0 when never published or expired. Read without the lock.
	std::atomic<uint64> LastPublishFrame{0};
	// Guards Data.
	mutable FRWLock Lock;

	// Readers drop the slot at once; takes no lock and keeps the data.
	void MarkExpired() { LastPublishFrame.store(0, std::memory_order_relaxed); }
};

struct FBounzelPhysicsSharedCollisionEntry;
