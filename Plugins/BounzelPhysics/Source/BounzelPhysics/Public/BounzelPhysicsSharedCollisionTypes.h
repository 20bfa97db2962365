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

	bool IsEmpty() const
	{
		return SphericalLimits.IsEmpty() && CapsuleLimits.IsEmpty() && BoxLimits.IsEmpty() && PlanarLimits.IsEmpty();
	}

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

	// Hands the filled buffer to the slot and the slot's previous buffer back to the caller: nothing is copied.
	void Publish(FBounzelPhysicsSharedCollisionData& InOutData);
	// Appends the last published payload to Out, kind by kind; Out is not reset.
	void AppendTo(FBounzelPhysicsSharedCollisionData& Out) const;
	// Never published, marked, older than MaxAge frames, or stamped after CurrentFrame. Takes no lock.
	bool IsExpired(uint64 CurrentFrame, uint64 MaxAge) const;

	// Readers drop the slot at once; takes no lock and keeps the data.
	void MarkExpired() { LastPublishFrame.store(0, std::memory_order_relaxed); }

	// Set once the registry's cleanup has removed the slot: the node that holds it resolves again.
	bool IsDetached() const { return bDetached.load(std::memory_order_relaxed); }
	void MarkDetached() { bDetached.store(true, std::memory_order_relaxed); }

private:
	std::atomic<bool> bDetached{false};
};

/** The registry entry of one actor family and group tag: one slot per publishing node. */
struct FBounzelPhysicsSharedCollisionEntry
{
	using FSlotPtr = TSharedPtr<FBounzelPhysicsSharedCollisionSourceSlot, ESPMode::ThreadSafe>;

	TMap<uint64, FSlotPtr> Slots;
	// Guards Slots.
	mutable FRWLock Lock;

	// The slot of SourceId, created empty on the first call; never null.
	FSlotPtr GetOrCreateSlot(uint64 SourceId);
	// Out holds, per kind, the payloads of the fresh slots one after the other.
	void ReadMerged(FBounzelPhysicsSharedCollisionData& Out) const;
	void RemoveExpiredSlots(uint64 CurrentFrame, uint64 MaxAge);
	int32 GetSlotCount() const;
	bool IsEmpty() const;

	// Set once the registry's cleanup has removed the entry: the nodes that hold it resolve again.
	bool IsDetached() const { return bDetached.load(std::memory_order_relaxed); }
	void MarkDetached() { bDetached.store(true, std::memory_order_relaxed); }

private:
	std::atomic<bool> bDetached{false};
};
