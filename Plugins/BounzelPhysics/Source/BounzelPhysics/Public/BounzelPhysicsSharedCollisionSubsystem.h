// The per-world registry through which the nodes of one actor family share their colliders.
#pragma once

#include "CoreMinimal.h"
#include "BounzelPhysicsSharedCollisionTypes.h"
#include "GameplayTagContainer.h"
#include "HAL/CriticalSection.h"
#include "Subsystems/WorldSubsystem.h"
#include "BounzelPhysicsSharedCollisionSubsystem.generated.h"

class AActor;

/**
 * Registry from (family root actor, group tag) to an entry holding one slot per publishing node. Sources publish and
 * users read on animation worker threads; the game-thread tick removes stale slots and dead entries. Locks are taken
 * in the order registry, entry, slot, and never held across calls.
 */
UCLASS()
class BOUNZELPHYSICS_API UBounzelPhysicsSharedCollisionSubsystem : public UTickableWorldSubsystem
{
	GENERATED_BODY()

public:
	using FEntryPtr = TSharedPtr<FBounzelPhysicsSharedCollisionEntry, ESPMode::ThreadSafe>;
	using FRegistryKey = TTuple<TWeakObjectPtr<AActor>, FGameplayTag>;

	// Climbs attach parents, then child-actor parents, until an actor has neither; null for a null actor.
	static AActor* GetFamilyRoot(AActor* Actor);

	// The entry of Actor's family and the tag, or null when there is none or its root is gone.
	FEntryPtr FindEntry(AActor* Actor, const FGameplayTag& GroupTag) const;
	// Null only for a null actor or an empty tag.
	FEntryPtr FindOrCreateEntry(AActor* Actor, const FGameplayTag& GroupTag);

	// The same lookups for a family root already climbed to on the game thread, so that a worker thread reads no
	// attachment of actors that the game thread may be changing.
	FEntryPtr FindEntryForFamilyRoot(AActor* FamilyRoot, const FGameplayTag& GroupTag) const;
	FEntryPtr FindOrCreateEntryForFamilyRoot(AActor* FamilyRoot, const FGameplayTag& GroupTag);

	// FTickableGameObject interface
	virtual void Tick(float DeltaTime) override;
	virtual bool IsTickable() const override;
	virtual bool IsTickableInEditor() const override { return true; }
	virtual TStatId GetStatId() const override;

	// USubsystem interface
	virtual void Deinitialize() override;

private:
	static bool TryResolveRegistryKey(AActor* Actor, const FGameplayTag& GroupTag, FRegistryKey& OutKey);
	static bool MakeRegistryKey(AActor* FamilyRoot, const FGameplayTag& GroupTag, FRegistryKey& OutKey);
	FEntryPtr FindEntryByKey(const FRegistryKey& Key) const;
	FEntryPtr FindOrCreateEntryByKey(const FRegistryKey& Key);
	// Removes dead-root entries, expired slots and emptied entries, marking each removed one detached.
	void RunCleanupPass();

	TMap<FRegistryKey, FEntryPtr> Registry;
	// Guards Registry.
	mutable FRWLock RegistryLock;
	float CleanupAccumulator = 0.0f;
};
