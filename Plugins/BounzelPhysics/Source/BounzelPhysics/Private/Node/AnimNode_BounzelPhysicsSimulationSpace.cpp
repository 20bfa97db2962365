/*
 * Converts locations, vectors, rotations and transforms between component space, world space and
 * the space of the base bone. Each space is held as a pair of transforms to and from component
 * space, so a conversion goes from the source space to component space and on to the target.
 * UpdateSimulationSpaceCaches refreshes the pairs kept on the node, and the converters fetch them
 * through GetSimulationSpaceCacheFor, which builds a temporary pair when no kept one fits. The
 * kept pairs are as old as the last update, so it has to run before conversions that should follow
 * the current pose.
 */
#include "AnimNode_BounzelPhysics.h"

#include "Animation/AnimInstanceProxy.h"
#include "BounzelPhysicsLog.h"
#include "BounzelPhysicsSameBits.h"
#include "BounzelPhysicsStats.h"

// Component space, and a base bone that cannot be evaluated, both fall through to the default
// pair, so converting to or from them changes nothing.
FAnimNode_BounzelPhysics::FSimulationSpaceCache FAnimNode_BounzelPhysics::
	BuildSimulationSpaceCache(FComponentSpacePoseContext& Output, EBounzelPhysicsSimulationSpace Space) const
{
	FSimulationSpaceCache Cache;
	if (Space == EBounzelPhysicsSimulationSpace::WorldSpace)
	{
		// The component transform maps component space to the world, so here the forward half is
		// read and the backward half inverted. The base bone's transform maps the other way, which
		// is why its branch fills the halves in reverse.
		Cache.ComponentSpace2SimSpace = Output.AnimInstanceProxy->GetComponentTransform();
		Cache.SimSpace2ComponentSpace = Cache.ComponentSpace2SimSpace.Inverse();
	}
	else if (Space == EBounzelPhysicsSimulationSpace::BaseBoneSpace)
	{
		const FBoneContainer& RequiredBones = Output.Pose.GetPose().GetBoneContainer();
		const FCompactPoseBoneIndex BaseBoneIndex = SimulationBaseBone.GetCompactPoseIndex(RequiredBones);
		// The pose may be read only with a bone that exists at the current level of detail, so
		// both tests come before GetComponentSpaceTransform.
		if (SimulationBaseBone.IsValidToEvaluate(RequiredBones) && BaseBoneIndex.GetInt() >= 0)
		{
			Cache.SimSpace2ComponentSpace = Output.Pose.GetComponentSpaceTransform(BaseBoneIndex);
			Cache.ComponentSpace2SimSpace = Cache.SimSpace2ComponentSpace.Inverse();
		}
	}
	return Cache;
}

void FAnimNode_BounzelPhysics::UpdateSimulationSpaceCaches(FComponentSpacePoseContext& Output)
{
	// A component that has not moved since the last evaluation keeps its inverse: only a move takes a new one.
	bool bChanged = false;
	// The world pair is refreshed whatever the simulation space is, and before the simulation
	// pair, which may be copied from it below.
	if (!bWorldSpaceCacheValid
		|| !BounzelPhysics::IsSameBits(WorldSpaceCache.ComponentSpace2SimSpace,
			Output.AnimInstanceProxy->GetComponentTransform()))
	{
		WorldSpaceCache = BuildSimulationSpaceCache(Output, EBounzelPhysicsSimulationSpace::WorldSpace);
		bWorldSpaceCacheValid = true;
		bChanged = true;
	}
	// Component space's identities and the unmoved world space's pair stay; the base bone's pair follows the pose.
	if (bChanged || !bSimulationSpaceCacheKept || SimulationSpaceCacheSpace != SimulationSpace
		|| SimulationSpace == EBounzelPhysicsSimulationSpace::BaseBoneSpace)
	{
		// In world space the pair refreshed above is copied, which saves a second inverse.
		SimulationSpaceCache = SimulationSpace == EBounzelPhysicsSimulationSpace::WorldSpace
			? WorldSpaceCache
			: BuildSimulationSpaceCache(Output, SimulationSpace);
		SimulationSpaceCacheSpace = SimulationSpace;
		bSimulationSpaceCacheKept = true;
		bChanged = true;
	}
	// This flag lets GetSimulationSpaceCacheFor hand out the kept pair, while
	// bSimulationSpaceCacheKept decides whether the next update may leave it as it is.
	bSimulationSpaceCacheValid = true;
	// The version rises by at most one per call, even when both pairs were replaced. With the base
	// bone as simulation space it rises on each call, since that pair is rebuilt each time.
	SimulationSpaceCachesVersion += bChanged ? 1 : 0;
}

// The returned reference points at a static, at a member of the node or into Built, so the caller
// must keep Built alive while using it and give each lookup its own.
const FAnimNode_BounzelPhysics::FSimulationSpaceCache& FAnimNode_BounzelPhysics::
	GetSimulationSpaceCacheFor(FComponentSpacePoseContext& Output, EBounzelPhysicsSimulationSpace Space,
		TOptional<FSimulationSpaceCache>& Built) const
{
	if (Space == EBounzelPhysicsSimulationSpace::ComponentSpace)
	{
		static const FSimulationSpaceCache ComponentSpaceCache;
		return ComponentSpaceCache;
	}
	// A kept pair is returned without looking at Output, so it reflects the pose and component
	// transform of the last update.
	if (bSimulationSpaceCacheValid && Space == SimulationSpace)
	{
		return SimulationSpaceCache;
	}
	if (bWorldSpaceCacheValid && Space == EBounzelPhysicsSimulationSpace::WorldSpace)
	{
		return WorldSpaceCache;
	}
	if (UE_LOG_ACTIVE(LogBounzelPhysics, Verbose))
	{
		UE_LOG(LogBounzelPhysics, Verbose, TEXT("Building Simulation Space Cache for %s"),
			*StaticEnum<EBounzelPhysicsSimulationSpace>()->GetNameStringByValue(static_cast<int64>(Space)));
	}
	// Nothing built here is stored on the node, so a repeated request for the same space builds
	// the pair again.
	return Built.Emplace(BuildSimulationSpaceCache(Output, Space));
}

// Translation counts for a location: with an unrotated, unscaled component at world (100, 0, 0),
// the world location (130, 0, 0) becomes (30, 0, 0) in component space.
FVector FAnimNode_BounzelPhysics::ConvertSimulationSpaceLocationCached(const FSimulationSpaceCache& FromCache,
	const FSimulationSpaceCache& ToCache, const FVector& In) const
{
	return ToCache.ComponentSpace2SimSpace.TransformPosition(FromCache.SimSpace2ComponentSpace.TransformPosition(In));
}

// Rotation and scale apply but translation does not, so in the same example the vector (130, 0, 0)
// stays as it is. Use this for offsets and directions with a length.
FVector FAnimNode_BounzelPhysics::ConvertSimulationSpaceVectorCached(const FSimulationSpaceCache& FromCache,
	const FSimulationSpaceCache& ToCache, const FVector& In) const
{
	return ToCache.ComponentSpace2SimSpace.TransformVector(FromCache.SimSpace2ComponentSpace.TransformVector(In));
}

FQuat FAnimNode_BounzelPhysics::ConvertSimulationSpaceRotationCached(const FSimulationSpaceCache& FromCache,
	const FSimulationSpaceCache& ToCache, const FQuat& In) const
{
	// Quaternion products apply the right operand first: In, then the step to component space,
	// then the step to the target.
	return ToCache.ComponentSpace2SimSpace.GetRotation() * (FromCache.SimSpace2ComponentSpace.GetRotation() * In);
}

FTransform FAnimNode_BounzelPhysics::ConvertSimulationSpaceTransformCached(const FSimulationSpaceCache& FromCache,
	const FSimulationSpaceCache& ToCache, const FTransform& In) const
{
	// Transform products apply the left operand first, the reverse of the quaternion order above.
	return (In * FromCache.SimSpace2ComponentSpace) * ToCache.ComponentSpace2SimSpace;
}

// Rebases the state that the bones carry from one evaluation to the next, in place. Running it
// twice for one change of space would move that state twice.
void FAnimNode_BounzelPhysics::ConvertSimulationSpaceCached(const FSimulationSpaceCache& FromCache,
	const FSimulationSpaceCache& ToCache, EBounzelPhysicsSimulationSpace From, EBounzelPhysicsSimulationSpace To)
{
	for (FBounzelPhysicsModifyBone& Bone : ModifyBones)
	{
		Bone.Location = ConvertSimulationSpaceLocationCached(FromCache, ToCache, Bone.Location);
		// The previous location and rotation must change space along with the current location, or
		// differences between them would mix two spaces and show up as sudden motion.
		Bone.PrevLocation = ConvertSimulationSpaceLocationCached(FromCache, ToCache, Bone.PrevLocation);
		Bone.PrevRotation = ConvertSimulationSpaceRotationCached(FromCache, ToCache, Bone.PrevRotation);
		// The pose is read again every evaluation, but the previous one is kept: the substeps interpolate from it.
		Bone.PrevPoseLocation = ConvertSimulationSpaceLocationCached(FromCache, ToCache, Bone.PrevPoseLocation);
		Bone.PrevPoseRotation = ConvertSimulationSpaceRotationCached(FromCache, ToCache, Bone.PrevPoseRotation);
	}
}

void FAnimNode_BounzelPhysics::ConvertSimulationSpace(FComponentSpacePoseContext& Output,
	EBounzelPhysicsSimulationSpace From, EBounzelPhysicsSimulationSpace To)
{
	SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_ConvertSimulationSpace);
	// Equal spaces leave the bones untouched, which also avoids rounding from a round trip through
	// component space.
	if (From == To)
	{
		return;
	}
	// Two slots are needed because both lookups may build a pair, and a shared slot would
	// overwrite the first while its reference is still in use.
	TOptional<FSimulationSpaceCache> Built[2];
	ConvertSimulationSpaceCached(GetSimulationSpaceCacheFor(Output, From, Built[0]),
		GetSimulationSpaceCacheFor(Output, To, Built[1]), From, To);
}

FVector FAnimNode_BounzelPhysics::ConvertSimulationSpaceLocation(FComponentSpacePoseContext& Output,
	EBounzelPhysicsSimulationSpace From, EBounzelPhysicsSimulationSpace To, const FVector& In) const
{
	SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_ConvertSimulationSpaceLocation);
	TOptional<FSimulationSpaceCache> Built[2];
	// With equal spaces In comes back exactly and neither lookup runs.
	return From == To ? In
					  : ConvertSimulationSpaceLocationCached(GetSimulationSpaceCacheFor(Output, From, Built[0]),
							GetSimulationSpaceCacheFor(Output, To, Built[1]), In);
}

FVector FAnimNode_BounzelPhysics::ConvertSimulationSpaceVector(FComponentSpacePoseContext& Output,
	EBounzelPhysicsSimulationSpace From, EBounzelPhysicsSimulationSpace To, const FVector& In) const
{
	SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_ConvertSimulationSpaceVector);
	TOptional<FSimulationSpaceCache> Built[2];
	return From == To ? In
					  : ConvertSimulationSpaceVectorCached(GetSimulationSpaceCacheFor(Output, From, Built[0]),
							GetSimulationSpaceCacheFor(Output, To, Built[1]), In);
}

FQuat FAnimNode_BounzelPhysics::ConvertSimulationSpaceRotation(FComponentSpacePoseContext& Output,
	EBounzelPhysicsSimulationSpace From, EBounzelPhysicsSimulationSpace To, const FQuat& In) const
{
	SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_ConvertSimulationSpaceRotation);
	TOptional<FSimulationSpaceCache> Built[2];
	return From == To ? In
					  : ConvertSimulationSpaceRotationCached(GetSimulationSpaceCacheFor(Output, From, Built[0]),
							GetSimulationSpaceCacheFor(Output, To, Built[1]), In);
}

FTransform FAnimNode_BounzelPhysics::ConvertSimulationSpaceTransform(FComponentSpacePoseContext& Output,
	EBounzelPhysicsSimulationSpace From, EBounzelPhysicsSimulationSpace To, const FTransform& In) const
{
	SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_ConvertSimulationSpaceTransform);
	TOptional<FSimulationSpaceCache> Built[2];
	return From == To ? In
					  : ConvertSimulationSpaceTransformCached(GetSimulationSpaceCacheFor(Output, From, Built[0]),
							GetSimulationSpaceCacheFor(Output, To, Built[1]), In);
}

// BoneIndex must be valid for the current pose. In world space the result also carries the
// component's own rotation, translation and scale.
FTransform FAnimNode_BounzelPhysics::GetBoneTransformInSimSpace(FComponentSpacePoseContext& Output,
	const FCompactPoseBoneIndex& BoneIndex) const
{
	const FTransform ComponentSpaceTransform = Output.Pose.GetComponentSpaceTransform(BoneIndex);
	return ConvertSimulationSpaceTransform(Output, EBounzelPhysicsSimulationSpace::ComponentSpace, SimulationSpace,
		ComponentSpaceTransform);
}
