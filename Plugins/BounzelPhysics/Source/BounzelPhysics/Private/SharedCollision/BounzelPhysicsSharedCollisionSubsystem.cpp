/*
 * Maps a pair of family root actor and gameplay tag to one shared collision entry, so that actors
 * joined under the same root reach the same entry. A lookup first makes the key, either by
 * climbing from an actor or from a root given directly, and then searches under the read lock; the
 * write lock is taken by creation, cleanup and shutdown. Ticking adds up time and now and then
 * runs a pass that expires old slots and drops entries that are empty or whose root is gone.
 * Callers hold entries by shared pointer, so a dropped entry can outlive its place in the
 * registry.
 */
#include "BounzelPhysicsSharedCollisionSubsystem.h"

#include "BounzelPhysicsConsoleVariables.h"
#include "BounzelPhysicsStats.h"
#include "CoreGlobals.h"
#include "GameFramework/Actor.h"
#include "Misc/ScopeRWLock.h"

// Climbs one actor at a time: the attachment parent comes first, and the parent of a child actor
// counts only when there is no attachment. An actor with neither is its own root, and null gives
// null.
AActor* UBounzelPhysicsSharedCollisionSubsystem::GetFamilyRoot(AActor* Actor)
{
	AActor* Current = Actor;
	while (Current)
	{
		AActor* Parent = Current->GetAttachParentActor();
		if (!Parent)
		{
			Parent = Current->GetParentActor();
		}
		if (!Parent || Parent == Current)
		{
			break;
		}
		Current = Parent;
	}
	return Current;
}

bool UBounzelPhysicsSharedCollisionSubsystem::MakeRegistryKey(AActor* FamilyRoot, const FGameplayTag& GroupTag,
	FRegistryKey& OutKey)
{
	if (!FamilyRoot || !GroupTag.IsValid())
	{
		return false;
	}
	OutKey = FRegistryKey(FamilyRoot, GroupTag);
	return true;
}

bool UBounzelPhysicsSharedCollisionSubsystem::TryResolveRegistryKey(AActor* Actor, const FGameplayTag& GroupTag,
	FRegistryKey& OutKey)
{
	// The climb only for a key that can be made.
	return Actor && GroupTag.IsValid() && MakeRegistryKey(GetFamilyRoot(Actor), GroupTag, OutKey);
}

UBounzelPhysicsSharedCollisionSubsystem::FEntryPtr UBounzelPhysicsSharedCollisionSubsystem::FindEntryByKey(
	const FRegistryKey& Key) const
{
	FReadScopeLock ReadLock(RegistryLock);
	const FEntryPtr* Found = Registry.Find(Key);
	// A key whose root is no longer valid is a miss even if its entry still waits for the cleanup
	// pass, so callers get a null pointer instead of a leftover entry.
	return Found && Key.Get<0>().IsValid() ? *Found : FEntryPtr();
}

UBounzelPhysicsSharedCollisionSubsystem::FEntryPtr UBounzelPhysicsSharedCollisionSubsystem::FindOrCreateEntryByKey(
	const FRegistryKey& Key)
{
	{
		FReadScopeLock ReadLock(RegistryLock);
		const FEntryPtr* Found = Registry.Find(Key);
		if (Found && Key.Get<0>().IsValid() && Found->IsValid())
		{
			return *Found;
		}
	}
	// Never an upgrade: threads that miss together look again under the write lock and create one entry.
	FWriteScopeLock WriteLock(RegistryLock);
	if (const FEntryPtr* Found = Registry.Find(Key))
	{
		return *Found;
	}
	return Registry.Add(Key, MakeShared<FBounzelPhysicsSharedCollisionEntry, ESPMode::ThreadSafe>());
}

UBounzelPhysicsSharedCollisionSubsystem::FEntryPtr UBounzelPhysicsSharedCollisionSubsystem::FindEntry(AActor* Actor,
	const FGameplayTag& GroupTag) const
{
	SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_SharedCollision_FindEntry);
	FRegistryKey Key;
	return TryResolveRegistryKey(Actor, GroupTag, Key) ? FindEntryByKey(Key) : FEntryPtr();
}

UBounzelPhysicsSharedCollisionSubsystem::FEntryPtr UBounzelPhysicsSharedCollisionSubsystem::FindOrCreateEntry(AActor*
																												  Actor,
	const FGameplayTag& GroupTag)
{
	SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_SharedCollision_FindOrCreateEntry);
	FRegistryKey Key;
	return TryResolveRegistryKey(Actor, GroupTag, Key) ? FindOrCreateEntryByKey(Key) : FEntryPtr();
}

UBounzelPhysicsSharedCollisionSubsystem::FEntryPtr UBounzelPhysicsSharedCollisionSubsystem::
	FindEntryForFamilyRoot(AActor* FamilyRoot, const FGameplayTag& GroupTag) const
{
	SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_SharedCollision_FindEntry);
	FRegistryKey Key;
	return MakeRegistryKey(FamilyRoot, GroupTag, Key) ? FindEntryByKey(Key) : FEntryPtr();
}

UBounzelPhysicsSharedCollisionSubsystem::FEntryPtr UBounzelPhysicsSharedCollisionSubsystem::
	FindOrCreateEntryForFamilyRoot(AActor* FamilyRoot, const FGameplayTag& GroupTag)
{
	SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_SharedCollision_FindOrCreateEntry);
	FRegistryKey Key;
	return MakeRegistryKey(FamilyRoot, GroupTag, Key) ? FindOrCreateEntryByKey(Key) : FEntryPtr();
}

void UBounzelPhysicsSharedCollisionSubsystem::Tick(float DeltaTime)
{
	Super::Tick(DeltaTime);
	CleanupAccumulator += DeltaTime;
	// Written so that an interval of 0, below 0 or not a number runs the pass on every tick.
	if (CVarBounzelPhysicsSharedCollisionCleanupInterval.GetValueOnGameThread() > CleanupAccumulator)
	{
		return;
	}
	// Restarts from zero and drops the overshoot. With an interval of 1 s and ticks of 0.4 s the
	// pass runs at 1.2 s, and the next one 1.2 s later.
	CleanupAccumulator = 0.0f;
	SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_SharedCollision_Tick);
	RunCleanupPass();
}

void UBounzelPhysicsSharedCollisionSubsystem::RunCleanupPass()
{
	const uint64 Frame = GFrameCounter;
	// A negative grace period widens to a huge unsigned one.
	const uint64 MaxAge =
		static_cast<uint64>(static_cast<int64>(CVarBounzelPhysicsSharedCollisionCleanupMaxAge.GetValueOnGameThread()));
	// Held for the whole pass because entries are removed during the walk. The entry calls below
	// take the entry's own lock inside this one, so the lock order is registry first, then entry.
	FWriteScopeLock WriteLock(RegistryLock);
	int32 NumSlots = 0;
	for (auto It = Registry.CreateIterator(); It; ++It)
	{
		FBounzelPhysicsSharedCollisionEntry& Entry = *It.Value();
		if (!It.Key().Get<0>().IsValid())
		{
			// Marked before removal, because a holder of the shared pointer keeps the entry alive
			// and can no longer be reached through the registry.
			Entry.MarkDetached();
			It.RemoveCurrent();
			continue;
		}
		// Expiry comes before the count, so an entry that loses its last slot goes in this same
		// pass.
		Entry.RemoveExpiredSlots(Frame, MaxAge);
		const int32 EntrySlots = Entry.GetSlotCount();
		if (EntrySlots == 0)
		{
			Entry.MarkDetached();
			It.RemoveCurrent();
			continue;
		}
		NumSlots += EntrySlots;
	}
	SET_DWORD_STAT(STAT_BounzelPhysics_SharedCollision_NumEntries, Registry.Num());
	SET_DWORD_STAT(STAT_BounzelPhysics_SharedCollision_NumSlots, NumSlots);
}

bool UBounzelPhysicsSharedCollisionSubsystem::IsTickable() const
{
	FReadScopeLock ReadLock(RegistryLock);
	// With no entries the tick stops, and the accumulated time stays as it is until an entry
	// exists again.
	return !Registry.IsEmpty();
}

TStatId UBounzelPhysicsSharedCollisionSubsystem::GetStatId() const
{
	RETURN_QUICK_DECLARE_CYCLE_STAT(UBounzelPhysicsSharedCollisionSubsystem, STATGROUP_Tickables);
}

void UBounzelPhysicsSharedCollisionSubsystem::Deinitialize()
{
	{
		FWriteScopeLock WriteLock(RegistryLock);
		Registry.Empty();
	}
	Super::Deinitialize();
}
