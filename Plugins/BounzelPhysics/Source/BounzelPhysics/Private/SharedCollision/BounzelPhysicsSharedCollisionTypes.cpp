/*
 * Passes collision limits from many sources to many readers: each source publishes into its own
 * slot, and an entry keeps the slots by source id. A publish swaps the arrays in and stamps the
 * frame; a merged read appends the slots that are recent enough, and cleanup removes the old ones.
 * The entry's lock guards the slot map and each slot's lock guards its arrays, taken in that order
 * when both are needed.
 */
#include "BounzelPhysicsSharedCollisionTypes.h"

#include "BounzelPhysicsConsoleVariables.h"
#include "BounzelPhysicsStats.h"
#include "CoreGlobals.h"
#include "Misc/ScopeRWLock.h"

// Swaps instead of copying, so the lock is held briefly and the caller gets the slot's previous
// arrays back. It must clear them before filling them again, or old limits are published anew.
void FBounzelPhysicsSharedCollisionSourceSlot::Publish(FBounzelPhysicsSharedCollisionData& InOutData)
{
	SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_SharedCollision_Publish);
	FWriteScopeLock WriteLock(Lock);
	Swap(Data.SphericalLimits, InOutData.SphericalLimits);
	Swap(Data.CapsuleLimits, InOutData.CapsuleLimits);
	Swap(Data.BoxLimits, InOutData.BoxLimits);
	Swap(Data.PlanarLimits, InOutData.PlanarLimits);
	// Atomic because IsExpired reads it without the slot's lock. Relaxed order is enough, since
	// the stamp only decides age and the lock guards the arrays.
	LastPublishFrame.store(GFrameCounter, std::memory_order_relaxed);
}

void FBounzelPhysicsSharedCollisionSourceSlot::AppendTo(FBounzelPhysicsSharedCollisionData& Out) const
{
	FReadScopeLock ReadLock(Lock);
	Out.SphericalLimits.Append(Data.SphericalLimits);
	Out.CapsuleLimits.Append(Data.CapsuleLimits);
	Out.BoxLimits.Append(Data.BoxLimits);
	Out.PlanarLimits.Append(Data.PlanarLimits);
}

bool FBounzelPhysicsSharedCollisionSourceSlot::IsExpired(uint64 CurrentFrame, uint64 MaxAge) const
{
	// A stamp of 0 counts as expired under every limit. With MaxAge 2, a slot published in frame
	// 100 is read up to frame 102 and expires in 103.
	const uint64 PublishFrame = LastPublishFrame.load(std::memory_order_relaxed);
	// A stamp newer than CurrentFrame wraps to a huge age.
	return PublishFrame == 0 || CurrentFrame - PublishFrame > MaxAge;
}

FBounzelPhysicsSharedCollisionEntry::FSlotPtr FBounzelPhysicsSharedCollisionEntry::GetOrCreateSlot(uint64 SourceId)
{
	SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_SharedCollision_GetOrCreateSlot);
	{
		FReadScopeLock ReadLock(Lock);
		if (const FSlotPtr* Found = Slots.Find(SourceId))
		{
			return *Found;
		}
	}
	// Never an upgrade: two threads that miss together look again under the write lock and create one slot.
	FWriteScopeLock WriteLock(Lock);
	if (const FSlotPtr* Found = Slots.Find(SourceId))
	{
		return *Found;
	}
	return Slots.Add(SourceId, MakeShared<FBounzelPhysicsSharedCollisionSourceSlot, ESPMode::ThreadSafe>());
}

void FBounzelPhysicsSharedCollisionEntry::ReadMerged(FBounzelPhysicsSharedCollisionData& Out) const
{
	SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_SharedCollision_ReadMerged);
	// Cleared first, so an entry without live slots gives an empty result and not the caller's old
	// limits.
	Out.Reset();
	const uint64 Now = GFrameCounter;
	FReadScopeLock ReadLock(Lock);
	for (const TPair<uint64, FSlotPtr>& Pair : Slots)
	{
		// A negative age limit widens to a huge unsigned one.
		const uint64 MaxAge =
			static_cast<uint64>(static_cast<int64>(CVarBounzelPhysicsSharedCollisionReadMaxAge.GetValueOnAnyThread()));
		if (!Pair.Value->IsExpired(Now, MaxAge))
		{
			Pair.Value->AppendTo(Out);
		}
	}
}

void FBounzelPhysicsSharedCollisionEntry::RemoveExpiredSlots(uint64 CurrentFrame, uint64 MaxAge)
{
	FWriteScopeLock WriteLock(Lock);
	for (auto It = Slots.CreateIterator(); It; ++It)
	{
		if (It.Value()->IsExpired(CurrentFrame, MaxAge))
		{
			It.Value()->MarkDetached();
			It.RemoveCurrent();
		}
	}
}

int32 FBounzelPhysicsSharedCollisionEntry::GetSlotCount() const
{
	FReadScopeLock ReadLock(Lock);
	return Slots.Num();
}

bool FBounzelPhysicsSharedCollisionEntry::IsEmpty() const
{
	return GetSlotCount() == 0;
}
