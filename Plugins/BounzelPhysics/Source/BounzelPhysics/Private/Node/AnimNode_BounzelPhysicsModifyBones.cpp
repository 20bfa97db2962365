/*
 * Builds the flat array of bone records that the simulation works on and refreshes their pose.
 * InitModifyBones walks the skeleton down from each root, adds dummies between bones and at chain
 * ends, then works out lengths. UpdateModifyBonesPoseTransform reads the pose into the records,
 * real bones before the dummies derived from them. Records refer to one another by array index,
 * and in the chains built here a parent comes before its children, which the pose walk relies on.
 * InitializeBoneReferences resolves stored bone names against the current bones, and
 * UpdateSkelCompMove works out the component's move and marks teleports.
 */
#include "AnimNode_BounzelPhysics.h"

#include "Animation/Skeleton.h"
#include "BounzelPhysicsConsoleVariables.h"
#include "BounzelPhysicsSameBits.h"
#include "BounzelPhysicsStats.h"
#include "BounzelPhysicsSubdivision.h"

namespace BounzelPhysics::Chain
{
	constexpr float MinSegmentLength = 1e-4f;
	constexpr int32 MaxDummiesPerSegment = 50;
	// 2 * (180 / pi): the rotation angle in degrees of a unit quaternion from its W.
	constexpr double TwiceRadiansToDegrees = 114.59155902616465;

	// The slerp used here does not promise a unit result, so it is normalized before it is stored
	// as a rotation.
	FQuat SlerpNormalized(const FQuat& A, const FQuat& B, float Alpha)
	{
		return FQuat::Slerp_NotNormalized(A, B, Alpha).GetNormalized();
	}

	// The smallest rate the radius curve gives over 0..1: its two ends (1 without keys) and every key inside.
	float GetMinimumRadiusRate(const FRuntimeFloatCurve& Curve)
	{
		const FRichCurve* RichCurve = Curve.GetRichCurveConst();
		float RateMin = FMath::Min(RichCurve->Eval(1.0f, 1.0f), RichCurve->Eval(0.0f, 1.0f));
		for (const FRichCurveKey& Key : RichCurve->GetConstRefOfKeys())
		{
			if (Key.Time >= 0.0f && Key.Time <= 1.0f)
			{
				RateMin = FMath::Min(RateMin, Key.Value);
			}
		}
		return RateMin;
	}

	// A negative index means no such record and has to stay negative: with a Base of 5, index 2
	// becomes 7 while INDEX_NONE is kept.
	void ShiftIndex(int32& Index, int32 Base)
	{
		if (Index >= 0)
		{
			Index += Base;
		}
	}
}

// Where two roots reach the same bone there are two records for it, and the one with the lower
// index is returned.
int32 FAnimNode_BounzelPhysics::FindModifyBoneIndex(const FName& BoneName) const
{
	if (BoneName.IsNone())
	{
		return INDEX_NONE;
	}
	return ModifyBones.IndexOfByPredicate([&BoneName](const FBounzelPhysicsModifyBone& Bone)
	{ return !Bone.bDummy && Bone.BoneRef.BoneName == BoneName; });
}

void FAnimNode_BounzelPhysics::InitModifyBones(FComponentSpacePoseContext& Output, const FBoneContainer& RequiredBones)
{
	SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_InitModifyBones);

	const USkeleton* Skeleton = RequiredBones.GetSkeletonAsset();
	// Without a skeleton asset the container's reference skeleton is used whatever the console
	// variable says, so the asset pointer is not dereferenced when null.
	const FReferenceSkeleton& RefSkeleton =
		CVarBounzelPhysicsUseBoneContainerRefSkeletonWhenInit.GetValueOnAnyThread() || !Skeleton
		? RequiredBones.GetReferenceSkeleton()
		: Skeleton->GetReferenceSkeleton();

	// The records are built anew, so any simulated state they held is lost and indices kept from
	// before no longer apply.
	ModifyBones.Empty();

	// The pairs point at members of the node, so the root settings and exclude lists must not be
	// changed while Roots is in use.
	TArray<TPair<const FBoneReference*, const TArray<FBoneReference>*>> Roots;
	Roots.Emplace(&RootBone, &ExcludeBones);
	for (const FBounzelPhysicsRootBoneSetting& Setting : AdditionalRootBones)
	{
		Roots.Emplace(&Setting.RootBone,
			Setting.bUseOverrideExcludeBones ? &Setting.OverrideExcludeBones : &ExcludeBones);
	}

	for (const TPair<const FBoneReference*, const TArray<FBoneReference>*>& Root : Roots)
	{
		TArray<FBounzelPhysicsModifyBone> Local;
		const int32 RootIndex = RefSkeleton.FindBoneIndex(Root.Key->BoneName);
		AddModifyBone(Local, Output, RequiredBones, RefSkeleton, RootIndex, *Root.Value);
		// A root that is unknown, excluded or not in the current pose adds no record, and Local[0]
		// below needs one.
		if (Local.IsEmpty())
		{
			continue;
		}

		float MaxLength = 0.0f;
		// The lengths come from the container's reference pose even when the hierarchy was read
		// from the skeleton asset, because BoneRef was initialized against the container and its
		// BoneIndex counts in that order.
		CalcBoneLength(Local[0], Local, RequiredBones.GetReferenceSkeleton().GetRefBonePose(), MaxLength);
		// Each chain is built with indices that start at 0 and then moved behind the chains
		// already stored. With 5 records in place, the root of the next chain becomes record 5 and
		// its first child 6.
		const int32 Base = ModifyBones.Num();
		for (FBounzelPhysicsModifyBone& Bone : Local)
		{
			// A length above 0 means MaxLength is above 0 too, so the division is sound. MaxLength
			// belongs to this root alone: lengths of 10, 20 and 40 give rates of 0.25, 0.5 and 1.
			// The root itself keeps its default rate.
			if (Bone.LengthFromRoot > 0.0f)
			{
				Bone.LengthRateFromRoot = Bone.LengthFromRoot / MaxLength;
			}
			Bone.Index += Base;
			BounzelPhysics::Chain::ShiftIndex(Bone.ParentIndex, Base);
			BounzelPhysics::Chain::ShiftIndex(Bone.InterBoneRealParentIndex, Base);
			BounzelPhysics::Chain::ShiftIndex(Bone.InterBoneRealChildIndex, Base);
			for (int32& ChildIndex : Bone.ChildIndices)
			{
				ChildIndex += Base;
			}
		}
		ModifyBones.Append(MoveTemp(Local));
	}
}

// Adds the bone and, by recursion, everything below it, and returns the index of its record.
// INDEX_NONE is returned before anything is added, so a rejected bone leaves the array untouched
// and takes its whole subtree out of the chain.
int32 FAnimNode_BounzelPhysics::AddModifyBone(TArray<FBounzelPhysicsModifyBone>& Bones,
	FComponentSpacePoseContext& Output, const FBoneContainer& RequiredBones, const FReferenceSkeleton& RefSkeleton,
	int32 BoneIndex, const TArray<FBoneReference>& Excludes)
{
	if (BoneIndex < 0 || BoneIndex >= RefSkeleton.GetNum())
	{
		return INDEX_NONE;
	}
	const FName BoneName = RefSkeleton.GetBoneName(BoneIndex);
	if (Excludes.ContainsByPredicate(
			[&BoneName](const FBoneReference& Exclude) { return Exclude.BoneName == BoneName; }))
	{
		return INDEX_NONE;
	}

	FBounzelPhysicsModifyBone NewBone;
	NewBone.BoneRef = FBoneReference(BoneName);
	NewBone.BoneRef.Initialize(RequiredBones);
	const FCompactPoseBoneIndex CompactIndex = NewBone.BoneRef.GetCompactPoseIndex(RequiredBones);
	if (!CompactIndex.IsValid())
	{
		return INDEX_NONE;
	}

	const FTransform Pose = GetBoneTransformInSimSpace(Output, CompactIndex);
	// Current, previous and pose location start out equal, so a new record carries no movement
	// into the simulation.
	NewBone.Location = NewBone.PrevLocation = NewBone.PoseLocation = Pose.GetTranslation();
	NewBone.PrevRotation = NewBone.PoseRotation = Pose.GetRotation();
	NewBone.PoseScale = Pose.GetScale3D();
	// Copies, as appending children below reallocates the array.
	const FVector Location = NewBone.Location;
	const FQuat Rotation = NewBone.PrevRotation;
	const FVector Scale = NewBone.PoseScale;

	const int32 Me = Bones.Add(MoveTemp(NewBone));
	Bones[Me].Index = Me;

	TArray<int32> Children;
	CollectChildBones(RefSkeleton, BoneIndex, Children);
	bool bAnyChild = false;
	TArray<int32> Inserted;
	for (const int32 ChildBoneIndex : Children)
	{
		// Dummies go in before the child is added, which keeps the order of parent, dummies, child
		// in the array. Whether the child is accepted is known only after the recursion, so the
		// dummies are then either completed or taken out again.
		const int32 Attach =
			InsertInterBoneDummyBones(Bones, Output, RequiredBones, RefSkeleton, Me, ChildBoneIndex, Inserted);
		const int32 ChildIndex = AddModifyBone(Bones, Output, RequiredBones, RefSkeleton, ChildBoneIndex, Excludes);
		if (ChildIndex >= 0)
		{
			// Attach is the last dummy inserted before this child, or the bone itself when there
			// was none.
			Bones[Attach].ChildIndices.Add(ChildIndex);
			Bones[ChildIndex].ParentIndex = Attach;
			bAnyChild = true;
			FinalizeInterBoneDummyBones(Bones, Inserted, ChildIndex);
		}
		else if (!Inserted.IsEmpty())
		{
			RollbackInterBoneDummyBones(Bones, Me, Inserted);
		}
	}

	// A bone whose children were all rejected ends the chain just like one without children, so it
	// gets a tip as well.
	if (!bAnyChild && DummyBoneLength > 0.0f)
	{
		const FVector TipLocation = Location + GetBoneForwardVector(Rotation) * DummyBoneLength;
		const int32 Attach =
			InsertInterBoneDummyBonesCore(Bones, Me, TipLocation, Rotation, Scale, DummyBoneLength, Inserted);
		const int32 InsertedCount = Inserted.Num();

		FBounzelPhysicsModifyBone Tip;
		Tip.bDummy = true;
		Tip.Location = Tip.PrevLocation = Tip.PoseLocation = TipLocation;
		Tip.PrevRotation = Tip.PoseRotation = Rotation;
		Tip.PoseScale = Scale;
		// Inserted dummies share the tip's distance evenly: a DummyBoneLength of 10 with 4 dummies
		// gives the tip a BoneLength of 2. CalcBoneLength keeps that value, and fills in the full
		// length when no dummy was inserted.
		if (InsertedCount > 0)
		{
			Tip.InterBoneRealParentIndex = Me;
			Tip.BoneLength = DummyBoneLength / static_cast<float>(InsertedCount + 1);
		}
		const int32 TipIndex = Bones.Add(MoveTemp(Tip));
		Bones[TipIndex].Index = TipIndex;
		Bones[Attach].ChildIndices.Add(TipIndex);
		Bones[TipIndex].ParentIndex = Attach;
		if (InsertedCount > 0)
		{
			FinalizeInterBoneDummyBones(Bones, Inserted, TipIndex);
		}
	}
	return Me;
}

int32 FAnimNode_BounzelPhysics::CollectChildBones(const FReferenceSkeleton& RefSkeleton, int32 ParentBoneIndex,
	TArray<int32>& OutChildren) const
{
	OutChildren.Reset();
	// The scan can start behind the parent because a reference skeleton stores parents before
	// their children. Only direct children are collected, as AddModifyBone recurses for the rest.
	for (int32 BoneIndex = ParentBoneIndex + 1; BoneIndex < RefSkeleton.GetNum(); ++BoneIndex)
	{
		if (RefSkeleton.GetParentIndex(BoneIndex) == ParentBoneIndex)
		{
			OutChildren.Add(BoneIndex);
		}
	}
	return OutChildren.Num();
}

int32 FAnimNode_BounzelPhysics::InsertInterBoneDummyBones(TArray<FBounzelPhysicsModifyBone>& Bones,
	FComponentSpacePoseContext& Output, const FBoneContainer& RequiredBones, const FReferenceSkeleton& RefSkeleton,
	int32 ParentIndex, int32 ChildBoneIndex, TArray<int32>& OutInserted) const
{
	// Cleared before any early return: the caller reuses one list for all children of a bone, and
	// indices left from the previous child would be completed or rolled back a second time.
	OutInserted.Reset();
	if (BoneSubdivisionCount <= 0)
	{
		return ParentIndex;
	}
	FBoneReference ChildRef(RefSkeleton.GetBoneName(ChildBoneIndex));
	ChildRef.Initialize(RequiredBones);
	const FCompactPoseBoneIndex ChildCompactIndex = ChildRef.GetCompactPoseIndex(RequiredBones);
	if (!ChildCompactIndex.IsValid())
	{
		return ParentIndex;
	}
	const FTransform ChildPose = GetBoneTransformInSimSpace(Output, ChildCompactIndex);
	const float Length = static_cast<float>(FVector::Distance(Bones[ParentIndex].Location, ChildPose.GetTranslation()));
	return InsertInterBoneDummyBonesCore(Bones, ParentIndex, ChildPose.GetTranslation(), ChildPose.GetRotation(),
		ChildPose.GetScale3D(), Length, OutInserted);
}

int32 FAnimNode_BounzelPhysics::InsertInterBoneDummyBonesCore(TArray<FBounzelPhysicsModifyBone>& Bones,
	int32 ParentIndex, const FVector& ChildLocation, const FQuat& ChildRotation, const FVector& ChildScale,
	float Length, TArray<int32>& OutInserted) const
{
	using namespace BounzelPhysics::Chain;
	SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_InsertInterBoneDummyBones);

	OutInserted.Reset();
	// Subdivision by radius needs a count of at least 1 too, since it is reached only past this
	// test.
	if (BoneSubdivisionCount < 1)
	{
		return ParentIndex;
	}
	int32 Count =
		Length <= MinSegmentLength ? 0 : FMath::Clamp(BoneSubdivisionCount, 0, BounzelPhysics::MaxSubdivisionCount);
	if (bBoneSubdivisionDensifyByRadius && Length > MinSegmentLength)
	{
		// The smallest radius on the curve needs the closest spacing, so a count that covers the
		// segment there covers it at larger radii as well. A negative rate counts as 0, which asks
		// for no extra dummies.
		const float Radius = FMath::Max(GetMinimumRadiusRate(RadiusCurveData), 0.0f) * PhysicsSettings.Radius;
		Count = FMath::Max(Count, CalcInterBoneDummyCoverageCount(Length, Radius));
	}
	if (Count < 1)
	{
		return ParentIndex;
	}
	// The coverage count grows as the radius shrinks and is not held by the clamp above, so the
	// total is capped here.
	Count = FMath::Min(Count, MaxDummiesPerSegment);

	// Taken by value, because adding dummies in the loop may reallocate the array.
	const FVector StartLocation = Bones[ParentIndex].Location;
	const FQuat StartRotation = Bones[ParentIndex].PrevRotation;
	const FVector StartScale = Bones[ParentIndex].PoseScale;
	const float Step = 1.0f / static_cast<float>(Count + 1);

	int32 Prev = ParentIndex;
	for (int32 K = 1; K <= Count; ++K)
	{
		// The dummies split the segment into Count + 1 equal parts: a Count of 3 puts them at
		// 0.25, 0.5 and 0.75, and the child itself stands at 1.
		const float Alpha = static_cast<float>(K) * Step;
		FBounzelPhysicsModifyBone Dummy;
		Dummy.bDummy = true;
		Dummy.bInterBoneDummy = true;
		Dummy.InterBoneRealParentIndex = ParentIndex;
		Dummy.InterBoneAlpha = Alpha;
		Dummy.BoneLength = Length / static_cast<float>(Count + 1);
		Dummy.Location = Dummy.PrevLocation = Dummy.PoseLocation =
			FMath::Lerp(StartLocation, ChildLocation, static_cast<double>(Alpha));
		Dummy.PrevRotation = Dummy.PoseRotation = SlerpNormalized(StartRotation, ChildRotation, Alpha);
		Dummy.PoseScale = FMath::Lerp(StartScale, ChildScale, static_cast<double>(Alpha));

		const int32 DummyIndex = Bones.Add(MoveTemp(Dummy));
		Bones[DummyIndex].Index = DummyIndex;
		// Each dummy hangs from the one before it, so only the first is a child of the real
		// parent. RollbackInterBoneDummyBones relies on this when it cleans the parent's child
		// list.
		Bones[Prev].ChildIndices.Add(DummyIndex);
		Bones[DummyIndex].ParentIndex = Prev;
		OutInserted.Add(DummyIndex);
		Prev = DummyIndex;
	}
	return Prev;
}

// Finds how many dummies it takes for spheres of this radius, set along the segment, to leave no
// gap, which means parts of at most twice the radius. A length of 10 and a radius of 2 give 2.5,
// rounded up to 3 parts, so 2 dummies. A tiny radius returns 0 instead of dividing by almost
// nothing.
int32 FAnimNode_BounzelPhysics::CalcInterBoneDummyCoverageCount(float SegmentLength, float Radius) const
{
	using namespace BounzelPhysics::Chain;
	if (SegmentLength <= MinSegmentLength || Radius <= MinSegmentLength)
	{
		return 0;
	}
	return FMath::Max(FMath::CeilToInt(SegmentLength / (2.0f * Radius)) - 1, 0);
}

void FAnimNode_BounzelPhysics::FinalizeInterBoneDummyBones(TArray<FBounzelPhysicsModifyBone>& Bones,
	const TArray<int32>& Inserted, int32 RealChildIndex) const
{
	for (const int32 DummyIndex : Inserted)
	{
		// This index cannot be set on insertion, as the child's record is added after the dummies.
		// UpdateInterBoneDummyPose needs it to blend the pose.
		Bones[DummyIndex].InterBoneRealChildIndex = RealChildIndex;
	}
}

void FAnimNode_BounzelPhysics::RollbackInterBoneDummyBones(TArray<FBounzelPhysicsModifyBone>& Bones,
	int32 RealParentIndex, const TArray<int32>& Inserted) const
{
	// Runs backwards and removes a record only while it is the last one, so no other record
	// changes its index. With dummies 7, 8 and 9 at the end of 10 records, 9 goes first, then 8,
	// then 7.
	for (int32 Position = Inserted.Num() - 1; Position >= 0; --Position)
	{
		if (Inserted[Position] == Bones.Num() - 1)
		{
			Bones.RemoveAt(Inserted[Position]);
		}
	}
	Bones[RealParentIndex].ChildIndices.RemoveAll(
		[&Inserted](int32 ChildIndex) { return Inserted.Contains(ChildIndex); });
}

void FAnimNode_BounzelPhysics::CalcBoneLength(FBounzelPhysicsModifyBone& Bone, TArray<FBounzelPhysicsModifyBone>& Bones,
	const TArray<FTransform>& RefBonePose, float& InOutMaxLength)
{
	if (!Bone.HasParent())
	{
		Bone.BoneLength = 0.0f;
		Bone.LengthFromRoot = 0.0f;
	}
	else
	{
		// The parent's LengthFromRoot has to be final before it is read here, which the recursion
		// from the root down ensures.
		const FBounzelPhysicsModifyBone& Parent = Bones[Bone.ParentIndex];
		if (!Bone.bDummy)
		{
			Bone.BoneLength = RefBonePose.IsValidIndex(Bone.BoneRef.BoneIndex)
				? static_cast<float>(RefBonePose[Bone.BoneRef.BoneIndex].GetTranslation().Size())
				: 0.0f;
		}
		else if (!Bone.bInterBoneDummy && !Parent.bInterBoneDummy)
		{
			// A tip that hangs directly from a real bone gets its length here. Inter-bone dummies,
			// and a tip behind them, keep the share given to them on insertion.
			Bone.BoneLength = DummyBoneLength;
		}
		Bone.LengthFromRoot = Parent.LengthFromRoot + Bone.BoneLength;
		InOutMaxLength = FMath::Max(InOutMaxLength, Bone.LengthFromRoot);
	}

	for (const int32 ChildIndex : Bone.ChildIndices)
	{
		CalcBoneLength(Bones[ChildIndex], Bones, RefBonePose, InOutMaxLength);
	}
}

void FAnimNode_BounzelPhysics::InitializeBoneReferences(const FBoneContainer& RequiredBones)
{
	// Bone indices cached in a reference hold for one set of required bones, so they have to be
	// resolved again when that set changes. Exclude lists are not among them, as AddModifyBone
	// compares those by name.
	RootBone.Initialize(RequiredBones);
	for (FBounzelPhysicsRootBoneSetting& Setting : AdditionalRootBones)
	{
		Setting.RootBone.Initialize(RequiredBones);
	}
	for (FBounzelPhysicsModifyBone& Bone : ModifyBones)
	{
		// A bone that is no longer in the set ends up without a valid compact index, which the
		// pose walk below checks for.
		Bone.BoneRef.Initialize(RequiredBones);
	}
	SimulationBaseBone.Initialize(RequiredBones);
	for (FSphericalLimit& Limit : SphericalLimits)
	{
		Limit.DrivingBone.Initialize(RequiredBones);
	}
	for (FCapsuleLimit& Limit : CapsuleLimits)
	{
		Limit.DrivingBone.Initialize(RequiredBones);
	}
	for (FBoxLimit& Limit : BoxLimits)
	{
		Limit.DrivingBone.Initialize(RequiredBones);
	}
	for (FPlanarLimit& Limit : PlanarLimits)
	{
		Limit.DrivingBone.Initialize(RequiredBones);
	}
	for (FModifyBoneConstraint& Constraint : BoneConstraints)
	{
		Constraint.Bone1.Initialize(RequiredBones);
		Constraint.Bone2.Initialize(RequiredBones);
	}
	for (FBounzelPhysicsSyncBone& SyncBone : SyncBones)
	{
		SyncBone.Bone.Initialize(RequiredBones);
		for (FBounzelPhysicsSyncTargetRoot& TargetRoot : SyncBone.TargetRoots)
		{
			TargetRoot.Bone.Initialize(RequiredBones);
		}
	}
}

void FAnimNode_BounzelPhysics::UpdateModifyBonesPoseTransform(FComponentSpacePoseContext& Output,
	const FBoneContainer& RequiredBones)
{
	SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_UpdateModifyBonesPoseTransform);
	// The step that follows takes the frame's pose as this walk leaves it when no sync bone or force moves the pose in
	// between and the step runs: with a delta time, and not given up for carrying the chain with a teleported component
	// (in world space alone). This walk then takes it and flags the records for the step as it goes.
	const bool bTake = DeltaTime > 0.0f && SyncBones.IsEmpty() && CustomExternalForces.IsEmpty()
		&& ExternalForces.IsEmpty() && SimulationSpace != EBounzelPhysicsSimulationSpace::WorldSpace;
	bFramePoseTakenWithPose = bTake;
	if (bTake)
	{
		TakeProjectSubstepping();
	}
	// A chain of bones alone, taken here, has the pose of its first substep too: the step need not walk it for that.
	FirstSubstepAlphaTakenWithPose = std::numeric_limits<float>::quiet_NaN();
	int32 First = 0;
	// The blend starts at the previous pose and reads component space transforms as they are, so
	// it needs both conditions. NaN stands for no alpha and has to be tested with IsNaN, since it
	// does not compare equal even to itself.
	const float FirstSubstepAlpha =
		bTake && SimulationSpace == EBounzelPhysicsSimulationSpace::ComponentSpace && bHasPrevPose
		? GetFirstSubstepAlpha()
		: std::numeric_limits<float>::quiet_NaN();
	if (!FMath::IsNaN(FirstSubstepAlpha))
	{
		First = TakePoseForFirstSubstep(Output, RequiredBones, FirstSubstepAlpha);
		// A lower count means the walk met a dummy or a bone missing from the pose. The records
		// before that one are kept and the general walk goes on from there.
		if (First == ModifyBones.Num())
		{
			FirstSubstepAlphaTakenWithPose = FirstSubstepAlpha;
			bAnyPlacedDummy = false;
			return;
		}
	}
	UpdateModifyBonesPoseFrom(Output, RequiredBones, First, bTake);
}

void FAnimNode_BounzelPhysics::UpdateModifyBonesPoseFrom(FComponentSpacePoseContext& Output,
	const FBoneContainer& RequiredBones, int32 First, bool bTake)
{
	// Simulated in component space, the pose's transforms are taken as they stand, without a copy per conversion.
	const bool bConvert = SimulationSpace != EBounzelPhysicsSimulationSpace::ComponentSpace;
	const bool bFirstPose = !bHasPrevPose;
	// The rest of the chain is taken apart and the step blends it all: the records taken have their pose back.
	for (int32 Index = 0; Index < First; ++Index)
	{
		// Until here PoseLocation holds the location blended for the first substep. A tip dummy
		// further on reads the pose of its real ancestor, so without this it would hang from the
		// blended place instead of the frame's.
		ModifyBones[Index].PoseLocation = ModifyBones[Index].FramePoseLocation;
	}
	const auto Take = [bTake, bFirstPose](FBounzelPhysicsModifyBone& Bone)
	{
		if (bTake)
		{
			TakeFramePose(Bone, Bone.PoseLocation, Bone.PoseRotation, bFirstPose);
		}
	};
	// The pose's parts are read once, for the record's pose and, taken here, its frame's pose.
	const auto SetPose = [bTake, bFirstPose](FBounzelPhysicsModifyBone& Bone, const FTransform& Pose)
	{
		const FVector Location = Pose.GetTranslation();
		const FQuat Rotation = Pose.GetRotation();
		Bone.PoseLocation = Location;
		Bone.PoseRotation = Rotation;
		Bone.PoseScale = Pose.GetScale3D();
		if (bTake)
		{
			TakeFramePose(Bone, Location, Rotation, bFirstPose);
		}
	};
	const int32 NumBones = ModifyBones.Num();
	// Inter-bone dummies follow both their real bones, so they take their pose once every real bone has its own.
	bool bAnyInterBoneDummy = false;
	bool bAnyPlaced = false;
	// Going up in index order is enough for tip dummies, because their real ancestor was added
	// before them and has its pose by now.
	for (int32 Index = First; Index < NumBones; ++Index)
	{
		FBounzelPhysicsModifyBone& Bone = ModifyBones[Index];
		const bool bInterBoneDummy = Bone.bInterBoneDummy;
		bAnyInterBoneDummy |= bInterBoneDummy;
		bAnyPlaced |= bInterBoneDummy || Bone.bBridgeDummy;
		if (bTake)
		{
			// Set ahead of the branches below, since each of them may leave the loop early and the
			// flag is wanted on dummies as well.
			Bone.bSkipSimulate = IsLeftByStep(Bone);
		}
		if (bInterBoneDummy)
		{
			continue;
		}
		// The pose of a bridge dummy is not worked out in this walk; the one it already holds is
		// taken for the frame.
		if (Bone.bBridgeDummy)
		{
			Take(Bone);
			continue;
		}
		if (Bone.bDummy)
		{
			UpdateTipDummyPose(Bone);
			Take(Bone);
			continue;
		}
		const FCompactPoseBoneIndex CompactIndex = Bone.BoneRef.GetCompactPoseIndex(RequiredBones);
		if (!CompactIndex.IsValid())
		{
			// A bone that is not in the current pose is either put at the identity transform or
			// keeps the pose it had last.
			if (ResetBoneTransformWhenBoneNotFound)
			{
				SetPose(Bone, FTransform::Identity);
				continue;
			}
			Take(Bone);
			continue;
		}
		if (bConvert)
		{
			SetPose(Bone, GetBoneTransformInSimSpace(Output, CompactIndex));
			continue;
		}
		SetPose(Bone, Output.Pose.GetComponentSpaceTransform(CompactIndex));
	}
	if (bTake)
	{
		bAnyPlacedDummy = bAnyPlaced;
	}
	if (!bAnyInterBoneDummy)
	{
		return;
	}
	// Starting at 0 is harmless, as the records before First are real bones. Dummies of one
	// segment are visited in chain order, which matters when a dummy copies its parent's pose.
	for (FBounzelPhysicsModifyBone& Bone : ModifyBones)
	{
		if (Bone.bInterBoneDummy)
		{
			UpdateInterBoneDummyPose(Bone, RequiredBones);
			Take(Bone);
		}
	}
}

// Returns the index of the first record it cannot handle, which it leaves untouched, or the number
// of records when it handled them all. The caller has to make sure that the simulation runs in
// component space and that PrevPoseLocation is filled.
int32 FAnimNode_BounzelPhysics::TakePoseForFirstSubstep(FComponentSpacePoseContext& Output,
	const FBoneContainer& RequiredBones, float Alpha)
{
	const int32 NumBones = ModifyBones.Num();
	FBounzelPhysicsModifyBone* const Bones = ModifyBones.GetData();
	// Widened once: the records' stores keep the compiler from holding it across the walk.
	const double BlendAlpha = Alpha;
	for (int32 Index = 0; Index < NumBones; ++Index)
	{
		FBounzelPhysicsModifyBone& Bone = Bones[Index];
		const FCompactPoseBoneIndex CompactIndex = Bone.BoneRef.GetCompactPoseIndex(RequiredBones);
		// Any kind of dummy, told in one test.
		if ((Bone.bDummy | Bone.bInterBoneDummy | Bone.bBridgeDummy) || !CompactIndex.IsValid())
		{
			return Index;
		}
		// Flagged before the pose is read: working a transform out is a call, after which the record is read again.
		Bone.bSkipSimulate = IsLeftByStep(Bone);
		const FTransform& Pose = Output.Pose.GetComponentSpaceTransform(CompactIndex);
		Bone.FramePoseLocation = Pose.GetTranslation();
		Bone.PoseRotation = Bone.FramePoseRotation = Pose.GetRotation();
		Bone.PoseScale = Pose.GetScale3D();
		// The location alone is blended, while rotation and scale are the frame's: from a previous
		// 0 to a frame value of 10, an Alpha of 0.25 gives 2.5. FramePoseLocation keeps the
		// unblended value for the later substeps and for restoring it.
		Bone.PoseLocation = FMath::Lerp(Bone.PrevPoseLocation, Bone.FramePoseLocation, BlendAlpha);
	}
	return NumBones;
}

void FAnimNode_BounzelPhysics::UpdateInterBoneDummyPose(FBounzelPhysicsModifyBone& Bone,
	const FBoneContainer& RequiredBones)
{
	if (!ensureMsgf(ModifyBones.IsValidIndex(Bone.InterBoneRealParentIndex)
				&& ModifyBones.IsValidIndex(Bone.InterBoneRealChildIndex),
			TEXT("BounzelPhysics: invalid inter-bone dummy endpoint index.")))
	{
		return;
	}
	const FBounzelPhysicsModifyBone& RealParent = ModifyBones[Bone.InterBoneRealParentIndex];
	const FBounzelPhysicsModifyBone& RealChild = ModifyBones[Bone.InterBoneRealChildIndex];
	// A tip dummy has no bone behind it, so its compact index would be invalid and must not be
	// read as a missing child.
	const bool bChildIsTipDummy = RealChild.bDummy && !RealChild.bInterBoneDummy;
	if (!bChildIsTipDummy && !RealChild.BoneRef.GetCompactPoseIndex(RequiredBones).IsValid())
	{
		// With the real child gone from the pose there is nothing to blend towards. The first
		// dummy copies the real parent and the next ones copy the dummy before them, so the whole
		// segment gathers on the real parent.
		const FBounzelPhysicsModifyBone& Parent = ModifyBones[Bone.ParentIndex];
		Bone.PoseLocation = Parent.PoseLocation;
		Bone.PoseRotation = Parent.PoseRotation;
		Bone.PoseScale = Parent.PoseScale;
		return;
	}
	const double Alpha = Bone.InterBoneAlpha;
	// With the parent at 0 and the child at 12, an alpha of 0.25 puts the dummy at 3.
	Bone.PoseLocation = FMath::Lerp(RealParent.PoseLocation, RealChild.PoseLocation, Alpha);
	Bone.PoseRotation =
		BounzelPhysics::Chain::SlerpNormalized(RealParent.PoseRotation, RealChild.PoseRotation, Bone.InterBoneAlpha);
	Bone.PoseScale = FMath::Lerp(RealParent.PoseScale, RealChild.PoseScale, Alpha);
}

void FAnimNode_BounzelPhysics::UpdateTipDummyPose(FBounzelPhysicsModifyBone& Bone)
{
	// Behind a subdivided segment the direct parent is an inter-bone dummy, which gets its pose
	// only in the later pass. The real ancestor already has its own, and the tip's full length is
	// measured from there.
	const int32 RealAncestorIndex =
		Bone.InterBoneRealParentIndex >= 0 ? Bone.InterBoneRealParentIndex : Bone.ParentIndex;
	if (!ensureMsgf(ModifyBones.IsValidIndex(RealAncestorIndex),
			TEXT("BounzelPhysics: invalid tip-dummy real ancestor index.")))
	{
		return;
	}
	const FBounzelPhysicsModifyBone& RealAncestor = ModifyBones[RealAncestorIndex];
	Bone.PoseLocation = RealAncestor.PoseLocation + GetBoneForwardVector(RealAncestor.PoseRotation) * DummyBoneLength;
	Bone.PoseRotation = RealAncestor.PoseRotation;
	Bone.PoseScale = RealAncestor.PoseScale;
}

// Out of line: a component that stands as it stood takes none of its registers.
FORCENOINLINE void FAnimNode_BounzelPhysics::TakeSkelCompMove(const FTransform& ComponentTransform)
{
	// This is the old component position seen from the new component space, so it points against
	// the movement: an unrotated, unscaled component that moves 10 along X gives -10 along X
	// before SkelCompMoveScale.
	SkelCompMoveTaken.MoveVector =
		ComponentTransform.InverseTransformPosition(PrevComponentTransform.GetTranslation()) * SkelCompMoveScale;
	// The turn runs from the new rotation back to the old one, so a component that yaws from 0 to
	// 30 degrees gives -30.
	SkelCompMoveTaken.MoveRotation = ComponentTransform.GetRotation().Inverse() * PrevComponentTransform.GetRotation();
	// The inputs are stored beside the result, as UpdateSkelCompMove compares them to tell whether
	// the result still holds. An input added to the calculation has to be added to that comparison
	// too.
	SkelCompMoveTaken.ComponentTransform = ComponentTransform;
	SkelCompMoveTaken.PrevComponentTransform = PrevComponentTransform;
	SkelCompMoveTaken.MoveScale = SkelCompMoveScale;
	SkelCompMoveTaken.bTaken = true;
}

void FAnimNode_BounzelPhysics::UpdateSkelCompMove(FComponentSpacePoseContext& Output,
	const FTransform& ComponentTransform)
{
	// A component that stands as it stood gives the move it gave before. Every word is compared, one test for all.
	if (!SkelCompMoveTaken.bTaken
		|| (BounzelPhysics::GetDifferingBits(SkelCompMoveTaken.ComponentTransform, ComponentTransform)
			   | BounzelPhysics::GetDifferingBits(SkelCompMoveTaken.PrevComponentTransform, PrevComponentTransform)
			   | BounzelPhysics::GetDifferingBits(SkelCompMoveTaken.MoveScale, SkelCompMoveScale))
			!= 0)
	{
		TakeSkelCompMove(ComponentTransform);
	}
	SkelCompMoveVector = SkelCompMoveTaken.MoveVector;
	SkelCompMoveRotation = SkelCompMoveTaken.MoveRotation;

	// A threshold of 0 or less turns the test off. The length compared is the one after
	// SkelCompMoveScale, and squares are compared to save the root: a threshold of 300 is passed
	// once the square exceeds 90000.
	if (TeleportDistanceThreshold > 0.0f
		&& SkelCompMoveVector.SizeSquared() > FMath::Square(static_cast<double>(TeleportDistanceThreshold)))
	{
		TeleportType = ETeleportType::TeleportPhysics;
	}

	// q and -q are the same rotation: the angle is taken from |W| so that a turn across +-180 degrees of yaw is not a teleport.
	// Without a turn (W of 1) the angle is 0, below any threshold: the arc cosine is not taken.
	const double W = FMath::Min(FMath::Abs(SkelCompMoveRotation.W), 1.0);
	// W is the cosine of half the angle, hence the factor of two: a turn of 20 degrees has a W of
	// about 0.985, whose arc cosine of 0.1745 gives 20 again. The cap at 1 keeps rounding from
	// handing the arc cosine a value outside its range.
	if (TeleportRotationThreshold > 0.0f && W < 1.0
		&& FMath::Acos(W) * BounzelPhysics::Chain::TwiceRadiansToDegrees > TeleportRotationThreshold)
	{
		TeleportType = ETeleportType::TeleportPhysics;
	}
}
