/*
 * Sweeps a sphere of the bone's radius through the world from its previous to its current location
 * and, on an accepted hit, moves the bone to where the sweep stopped. The query runs in world
 * space, so both ends are converted from the simulation space and the result is converted back.
 * With the own component ignored, a single sweep is enough; otherwise a multi sweep gathers hits,
 * and the first one to pass the own-body filter places the bone.
 */
#include "AnimNode_BounzelPhysics.h"

#include "BounzelPhysicsStats.h"
#include "CollisionQueryParams.h"
#include "CollisionShape.h"
#include "Components/SkeletalMeshComponent.h"
#include "Engine/World.h"

namespace BounzelPhysics::WorldCollision
{
	// A bone this small has no sphere to sweep.
	constexpr float MinSweepRadius = 1e-4f;

	// Whether a hit on the own component's body of HitBone is one the bone may collide with.
	bool IsOwnBodyTaken(const FName& HitBone, const FName& SimulatedBone, const TArray<FBoneReference>& IgnoreBones,
		const TArray<FString>& IgnorePrefixes)
	{
		// A hit without a bone name can't be matched to the ignore rules below, so it counts as a
		// collision.
		if (HitBone == NAME_None)
		{
			return true;
		}
		if (HitBone == SimulatedBone)
		{
			return false;
		}
		if (IgnoreBones.ContainsByPredicate(
				[&HitBone](const FBoneReference& Bone) { return Bone.BoneName == HitBone; }))
		{
			return false;
		}
		// Prefixes are compared as text and without regard to case: the prefix "arm" rules out a
		// hit on "Arm_L" but not one on "Forearm_L".
		const FString HitBoneString = HitBone.ToString();
		return !IgnorePrefixes.ContainsByPredicate(
			[&HitBoneString](const FString& Prefix) { return HitBoneString.StartsWith(Prefix); });
	}
}

void FAnimNode_BounzelPhysics::AdjustByWorldCollision(FComponentSpacePoseContext& Output,
	FBounzelPhysicsModifyBone& Bone, const USkeletalMeshComponent* SkelComp)
{
	SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_WorldCollision);
	const UWorld* World = SkelComp ? SkelComp->GetWorld() : nullptr;
	// A bone without a parent is swept only if it is a bridge dummy. Past this test SkelComp is
	// known to be non-null, which the code below relies on.
	if (!World || (!Bone.HasParent() && !Bone.bBridgeDummy)
		|| Bone.PhysicsSettings.Radius <= BounzelPhysics::WorldCollision::MinSweepRadius)
	{
		return;
	}

	FCollisionQueryParams QueryParams(SCENE_QUERY_STAT(BounzelCollision), false);
	if (bIgnoreSelfComponent)
	{
		QueryParams.AddIgnoredComponent(SkelComp);
	}
	const ECollisionChannel Channel =
		bOverrideCollisionParams ? CollisionChannelSettings.GetObjectType() : SkelComp->GetCollisionObjectType();
	const FCollisionResponseParams ResponseParams(bOverrideCollisionParams
			? CollisionChannelSettings.GetResponseToChannels()
			: SkelComp->GetCollisionResponseToChannels());
	const FVector Start = ConvertSimulationSpaceLocation(Output, SimulationSpace,
		EBounzelPhysicsSimulationSpace::WorldSpace, Bone.PrevLocation);
	const FVector End = ConvertSimulationSpaceLocation(Output, SimulationSpace,
		EBounzelPhysicsSimulationSpace::WorldSpace, Bone.Location);
	const FCollisionShape Sphere = FCollisionShape::MakeSphere(Bone.PhysicsSettings.Radius);

	// With End at height 2, an upward normal and a penetration depth of 3, the bone is placed at
	// height 5.
	const auto PlaceFromHit = [&](const FHitResult& Hit)
	{
		// A sweep that starts inside geometry is pushed out of it from where the bone is now.
		const FVector WorldLocation = Hit.bStartPenetrating ? End + Hit.Normal * Hit.PenetrationDepth : Hit.Location;
		Bone.Location = ConvertSimulationSpaceLocation(Output, EBounzelPhysicsSimulationSpace::WorldSpace,
			SimulationSpace, WorldLocation);
	};

	if (bIgnoreSelfComponent)
	{
		FHitResult Hit;
		if (World->SweepSingleByChannel(Hit, Start, End, FQuat::Identity, Channel, Sphere, QueryParams, ResponseParams))
		{
			PlaceFromHit(Hit);
		}
		return;
	}

	WorldCollisionHits.Reset();
	// The result is true only when a blocking hit was found, so a sweep that merely overlaps
	// things ends here.
	if (!World->SweepMultiByChannel(WorldCollisionHits, Start, End, FQuat::Identity, Channel, Sphere, QueryParams,
			ResponseParams))
	{
		return;
	}
	// The names are turned into strings only when the list has changed, which spares that work for
	// each bone and step. None entries are dropped, as they would otherwise become the text "None"
	// and match as a prefix.
	if (CachedIgnoreBoneNamePrefix != IgnoreBoneNamePrefix)
	{
		CachedIgnoreBoneNamePrefix = IgnoreBoneNamePrefix;
		IgnoreBoneNamePrefixStrings.Reset();
		for (const FName& Prefix : IgnoreBoneNamePrefix)
		{
			if (Prefix != NAME_None)
			{
				IgnoreBoneNamePrefixStrings.Add(Prefix.ToString());
			}
		}
	}
	// Overlaps are passed over, and a blocking hit on another component is taken without looking
	// at its bone name.
	const FHitResult* TakenHit = WorldCollisionHits.FindByPredicate([this, &Bone, SkelComp](const FHitResult& Hit)
	{
		return Hit.bBlockingHit
			&& (Hit.GetComponent() != SkelComp
				|| BounzelPhysics::WorldCollision::IsOwnBodyTaken(Hit.BoneName, Bone.BoneRef.BoneName, IgnoreBones,
					IgnoreBoneNamePrefixStrings));
	});
	if (TakenHit)
	{
		PlaceFromHit(*TakenHit);
	}
}
