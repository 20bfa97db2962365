/*
 * Lets nodes exchange collision limits through a shared entry looked up by family root and group
 * tag. PreUpdate refreshes the family root, which InitializeSharedCollision needs before it can
 * fetch the entry and, for a source, a slot of its own. Sources publish their enabled limits to
 * the slot, and UpdateSharedCollisionLimits reads the entry's merged limits back. Limits travel in
 * world space because each node may simulate in a different space, so they are converted on the
 * way out and again on the way in.
 */
#include "AnimNode_BounzelPhysics.h"

#include "BounzelPhysicsSharedCollisionSubsystem.h"
#include "BounzelPhysicsStats.h"
#include "GameFramework/Actor.h"

#include <type_traits>

namespace BounzelPhysics::SharedCollision
{
	// The whole record with its placement converted; a plane's normal and distance are rebuilt from the new placement.
	template <typename TLimit>
	TLimit ConvertLimit(const FAnimNode_BounzelPhysics& Node, FComponentSpacePoseContext& Output,
		EBounzelPhysicsSimulationSpace From, EBounzelPhysicsSimulationSpace To, const TLimit& Limit)
	{
		// Only location and rotation go through the conversion, with a scale of one; sizes and
		// other settings keep the values copied from the limit.
		const FTransform Converted = Node.ConvertSimulationSpaceTransform(Output, From, To,
			FTransform(Limit.Rotation, Limit.Location, FVector::OneVector));
		TLimit Result = Limit;
		Result.Location = Converted.GetTranslation();
		Result.Rotation = Converted.GetRotation();
		if constexpr (std::is_same_v<TLimit, FPlanarLimit>)
		{
			// An unrotated plane at (0, 0, 50) gets the normal (0, 0, 1) and the distance 50.
			const FVector Normal = Result.Rotation.RotateVector(FVector::UpVector);
			Result.Plane = FPlane(Normal, FVector::DotProduct(Result.Location, Normal));
		}
		return Result;
	}

	// The merged world-space limits, all enabled, in the node's simulation space.
	template <typename TLimit>
	void AppendFromWorld(const FAnimNode_BounzelPhysics& Node, FComponentSpacePoseContext& Output,
		const TArray<TLimit>& Merged, TArray<TLimit>& OutShared)
	{
		// Entries are added behind whatever the array already holds, so the caller has to empty it
		// first.
		OutShared.Reserve(Merged.Num());
		for (const TLimit& Limit : Merged)
		{
			TLimit& Added = OutShared.Add_GetRef(
				ConvertLimit(Node, Output, EBounzelPhysicsSimulationSpace::WorldSpace, Node.SimulationSpace, Limit));
			Added.bEnable = true;
		}
	}

	// The enabled limits of the node's own list, then of its limit data, in world space.
	template <typename TLimit>
	void AppendToWorld(const FAnimNode_BounzelPhysics& Node, FComponentSpacePoseContext& Output,
		const TArray<TLimit>& Own, const TArray<TLimit>& Data, TArray<TLimit>& OutPublished)
	{
		// This is an upper bound, since disabled limits are left out: three own limits with one
		// disabled and two from the data reserve five places and fill four.
		OutPublished.Reserve(Own.Num() + Data.Num());
		for (const TArray<TLimit>* Limits : {&Own, &Data})
		{
			for (const TLimit& Limit : *Limits)
			{
				if (Limit.bEnable)
				{
					OutPublished.Add(ConvertLimit(Node, Output, Node.SimulationSpace,
						EBounzelPhysicsSimulationSpace::WorldSpace, Limit));
				}
			}
		}
	}
}

void FAnimNode_BounzelPhysics::PreUpdate(const UAnimInstance* InAnimInstance)
{
	FAnimNode_SkeletalControlBase::PreUpdate(InAnimInstance);
	// The evaluation that follows may resolve: it keys the registry by the family as the game thread sees it now.
	const bool bShares = bSharedCollisionSource || bUseSharedCollision;
	// The root is looked up again only while the node is not initialized, when a new
	// initialization was requested or when its entry or slot was detached. In other frames the
	// stored root stays in use.
	if (bShares && (!bSharedCollisionInitialized || bSharedCollisionReinitRequested || IsSharedCollisionDetached()))
	{
		UpdateSharedCollisionFamilyRoot();
	}
}

void FAnimNode_BounzelPhysics::UpdateSharedCollisionFamilyRoot()
{
	SharedCollisionFamilyRoot = UBounzelPhysicsSharedCollisionSubsystem::GetFamilyRoot(SharedCollisionOwnerActor.Get());
}

// One detached part is enough. A pointer that was never set doesn't count as detached; that case
// is covered by the initialized flag.
bool FAnimNode_BounzelPhysics::IsSharedCollisionDetached() const
{
	return (SharedCollisionEntry.IsValid() && SharedCollisionEntry->IsDetached())
		|| (SharedCollisionSlot.IsValid() && SharedCollisionSlot->IsDetached());
}

void FAnimNode_BounzelPhysics::InitializeSharedCollision()
{
	SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_InitializeSharedCollision);
	// Nothing is resolved again while this flag is set, so it must be cleared before a node can
	// pick up another entry or slot.
	if (bSharedCollisionInitialized)
	{
		return;
	}
	UBounzelPhysicsSharedCollisionSubsystem* Subsystem = SharedCollisionSubsystem.Get();
	AActor* FamilyRoot = SharedCollisionFamilyRoot.Get();
	// Leaving without setting the flag means a later call tries again.
	if (!Subsystem || !FamilyRoot)
	{
		return;
	}

	if (bSharedCollisionSource)
	{
		SharedCollisionEntry = Subsystem->FindOrCreateEntryForFamilyRoot(FamilyRoot, SharedCollisionGroupTag);
		if (SharedCollisionEntry.IsValid())
		{
			// The node's address is the slot's key: repeated calls from the same node ask for the
			// same slot, and two living nodes can't share a key.
			SharedCollisionSlot =
				SharedCollisionEntry->GetOrCreateSlot(static_cast<uint64>(reinterpret_cast<UPTRINT>(this)));
		}
	}
	// A node that only reads looks for an existing entry and doesn't create one. A node that is
	// also a source already has its entry from the branch above.
	if (bUseSharedCollision && !bSharedCollisionSource && !SharedCollisionEntry.IsValid())
	{
		SharedCollisionEntry = Subsystem->FindEntryForFamilyRoot(FamilyRoot, SharedCollisionGroupTag);
	}
	// Only a pure reader can stay uninitialized here: if no source has made the entry yet, the
	// flag stays false, PreUpdate refreshes the root and the next call searches again.
	bSharedCollisionInitialized = bSharedCollisionSource || !bUseSharedCollision || SharedCollisionEntry.IsValid();
}

void FAnimNode_BounzelPhysics::UpdateSharedCollisionLimits(FComponentSpacePoseContext& Output)
{
	using namespace BounzelPhysics::SharedCollision;
	SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_UpdateSharedCollisionLimits);
	// Emptied before the early returns, so limits from an earlier update don't linger once the
	// entry is gone or has nothing merged. Reset keeps the memory for the next fill.
	SharedSphericalLimits.Reset();
	SharedCapsuleLimits.Reset();
	SharedBoxLimits.Reset();
	SharedPlanarLimits.Reset();
	if (!SharedCollisionEntry.IsValid())
	{
		return;
	}
	SharedCollisionEntry->ReadMerged(SharedCollisionMergedData);
	if (SharedCollisionMergedData.IsEmpty())
	{
		return;
	}
	AppendFromWorld(*this, Output, SharedCollisionMergedData.SphericalLimits, SharedSphericalLimits);
	AppendFromWorld(*this, Output, SharedCollisionMergedData.CapsuleLimits, SharedCapsuleLimits);
	AppendFromWorld(*this, Output, SharedCollisionMergedData.BoxLimits, SharedBoxLimits);
	AppendFromWorld(*this, Output, SharedCollisionMergedData.PlanarLimits, SharedPlanarLimits);
}

void FAnimNode_BounzelPhysics::WriteSharedCollisionToSubsystem(FComponentSpacePoseContext& Output)
{
	using namespace BounzelPhysics::SharedCollision;
	SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_WriteSharedCollisionToSubsystem);
	// Only a source is given a slot, so nodes that merely read leave here.
	if (!SharedCollisionSlot.IsValid())
	{
		return;
	}
	// There is no early return for an empty result: a source whose limits are all disabled still
	// publishes, handing over an empty set in place of its earlier limits.
	SharedCollisionPublishData.Reset();
	AppendToWorld(*this, Output, SphericalLimits, SphericalLimitsData, SharedCollisionPublishData.SphericalLimits);
	AppendToWorld(*this, Output, CapsuleLimits, CapsuleLimitsData, SharedCollisionPublishData.CapsuleLimits);
	AppendToWorld(*this, Output, BoxLimits, BoxLimitsData, SharedCollisionPublishData.BoxLimits);
	AppendToWorld(*this, Output, PlanarLimits, PlanarLimitsData, SharedCollisionPublishData.PlanarLimits);
	// The buffer comes back holding the slot's previous payload, reset and refilled at the next publish.
	SharedCollisionSlot->Publish(SharedCollisionPublishData);
}
