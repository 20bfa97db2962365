/*
 * Builds bone chains by hand and drives them through the node's own simulation terms.
 * StepSimulation turns one frame into a single step or several fixed ones, and
 * SimulateOnceHeadless performs each of them over the whole chain. A builder has to come first,
 * because settings are written to the bones that exist at that moment, and then the run is
 * configured and stepped. The Run functions do all this on a node of their own and return one
 * measured result, while SolveConstraintOnce skips the stepping and calls a single constraint
 * pass.
 */
#include "BounzelPhysicsTestHarness.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace BounzelPhysics::Harness
{
	constexpr float MoveTolerance = 1e-4f;
	constexpr int32 HangingChainBones = 4;
	constexpr float HangingChainSpacing = 10.0f;

	// All current, previous and pose positions are equal, so the bone starts without velocity and
	// without pose movement.
	FBounzelPhysicsModifyBone MakeFixtureBone(int32 Index, const FVector& Position)
	{
		FBounzelPhysicsModifyBone Bone;
		Bone.Index = Index;
		Bone.Location = Position;
		Bone.PrevLocation = Position;
		Bone.PoseLocation = Position;
		Bone.PrevPoseLocation = Position;
		Bone.FramePoseLocation = Position;
		return Bone;
	}

	// Links Bone as the last child of its parent and appends it.
	void AppendBone(TArray<FBounzelPhysicsModifyBone>& Bones, FBounzelPhysicsModifyBone&& Bone)
	{
		// The parent must already be in the array, so builders add parents before children. A
		// root's INDEX_NONE fails this test and is appended unlinked. Bone.Index must equal the
		// place the bone is about to take.
		if (Bones.IsValidIndex(Bone.ParentIndex))
		{
			Bones[Bone.ParentIndex].ChildIndices.Add(Bone.Index);
		}
		Bones.Add(MoveTemp(Bone));
	}

	// One row of a fixture table. A row's position in the table becomes the bone's index, which is
	// what the parent and real-bone indices of other rows refer to.
	struct FFixtureBone
	{
		int32 ParentIndex;
		FName Name;
		FVector Position;
		float LengthFromRoot;
		float BoneLength;
		bool bDummy;
		bool bInterBoneDummy;
		int32 RealParentIndex;
		int32 RealChildIndex;
		float Alpha;
	};

	void AddFixtureBone(FAnimNode_BounzelPhysics& Node, const FFixtureBone& Fixture)
	{
		FBounzelPhysicsModifyBone Bone = MakeFixtureBone(Node.ModifyBones.Num(), Fixture.Position);
		Bone.ParentIndex = Fixture.ParentIndex;
		Bone.BoneRef.BoneName = Fixture.Name;
		Bone.LengthFromRoot = Fixture.LengthFromRoot;
		Bone.BoneLength = Fixture.BoneLength;
		Bone.bDummy = Fixture.bDummy;
		Bone.bInterBoneDummy = Fixture.bInterBoneDummy;
		Bone.InterBoneRealParentIndex = Fixture.RealParentIndex;
		Bone.InterBoneRealChildIndex = Fixture.RealChildIndex;
		Bone.InterBoneAlpha = Fixture.Alpha;
		// Real bones count as present in the pose without a bone container.
		if (!Bone.bDummy)
		{
			Bone.BoneRef.CachedCompactPoseIndex = FCompactPoseBoneIndex(Bone.Index);
		}
		AppendBone(Node.ModifyBones, MoveTemp(Bone));
	}

	bool IsMoving(const FVector& Move)
	{
		return FMath::Abs(Move.X) > MoveTolerance || FMath::Abs(Move.Y) > MoveTolerance
			|| FMath::Abs(Move.Z) > MoveTolerance;
	}
}

// Refuses a step without positive time, in base bone space, or with component movement under fixed
// substeps. These returns come before any write, so a refused call leaves the node as it was.
void FBounzelPhysicsTestAccessor::StepSimulation(FAnimNode_BounzelPhysics& Node, float DeltaTime)
{
	if (DeltaTime <= 0.0f)
	{
		return;
	}
	if (!ensureMsgf(Node.SimulationSpace != EBounzelPhysicsSimulationSpace::BaseBoneSpace,
			TEXT(
				"FBounzelPhysicsTestAccessor: BaseBoneSpace is not supported headlessly (needs Output-side space conversion). Use ComponentSpace/WorldSpace, or a real-mesh integration test.")))
	{
		return;
	}
	if (!ensureMsgf(!(Node.bUseFixedSubsteppingCached && BounzelPhysics::Harness::IsMoving(Node.SkelCompMoveVector)),
			TEXT(
				"FBounzelPhysicsTestAccessor: nonzero SkelCompMoveVector is not distributed across substeps (production does at SimulateModifyBones). Use legacy mode or zero SkelCompMove.")))
	{
		return;
	}

	Node.DeltaTime = DeltaTime;
	Node.FrameDeltaTime = DeltaTime;
	for (FBounzelPhysicsModifyBone& Bone : Node.ModifyBones)
	{
		// The pose on entry is this frame's target. It is saved because the substeps overwrite
		// PoseLocation and PoseRotation with interpolated values.
		Bone.FramePoseLocation = Bone.PoseLocation;
		Bone.FramePoseRotation = Bone.PoseRotation;
		Bone.bSkipSimulate = Bone.ParentIndex < 0;
		// The first step has no earlier pose, so interpolation starts at the current one and the
		// chain is not dragged in from default values.
		if (!Node.bHasPrevPose)
		{
			Bone.PrevPoseLocation = Bone.PoseLocation;
			Bone.PrevPoseRotation = Bone.PoseRotation;
		}
	}
	Node.bHasPrevPose = true;

	const int32 TargetFramerate = Node.GetEffectiveTargetFramerate();
	if (!Node.bUseFixedSubsteppingCached)
	{
		Node.bInSubstep = false;
		// The first single step has no previous duration, so one target frame stands in for it;
		// later steps use the time of the call before.
		if (Node.DeltaTimeOld <= 0.0f)
		{
			Node.DeltaTimeOld = 1.0f / TargetFramerate;
		}
		SimulateOnceHeadless(Node);
		Node.DeltaTimeOld = DeltaTime;
	}
	else
	{
		const float FixedDt = 1.0f / TargetFramerate;
		Node.bInSubstep = true;
		Node.SubstepDeltaTime = FixedDt;
		// Substeps all have the same length, so the previous duration equals the current one, even
		// on the first.
		Node.DeltaTimeOld = FixedDt;
		const float Budget = Node.FrameDeltaTime + Node.SubstepAccumulator;
		// At 60 steps per second and at most 8 substeps, a 0.04 s frame gives 0.04 * 60 = 2.4, so
		// 2 steps run and about 0.0067 s stays for the next call. A 0.2 s frame is cut to 8/60 s
		// and the time beyond that is dropped, which bounds the work of a long frame.
		const float Capped = FMath::Min(Node.MaxSubstepsCached * FixedDt, Budget);
		const int32 Steps = FMath::FloorToInt(Capped * static_cast<float>(TargetFramerate));
		Node.SubstepAccumulator = Capped - FixedDt * Steps;
		for (int32 Step = 1; Step <= Steps; ++Step)
		{
			// With 2 steps this is 0.5 and then 1, so the last substep reaches the frame's pose.
			// With no steps the loop is skipped and nothing is divided by zero.
			const float Alpha = Step * (1.0f / Steps);
			for (FBounzelPhysicsModifyBone& Bone : Node.ModifyBones)
			{
				Bone.PoseLocation = Bone.PrevPoseLocation + (Bone.FramePoseLocation - Bone.PrevPoseLocation) * Alpha;
				Bone.PoseRotation = FQuat::Slerp(Bone.PrevPoseRotation, Bone.FramePoseRotation, Alpha).GetNormalized();
			}
			SimulateOnceHeadless(Node);
		}
		Node.bInSubstep = false;
		// Puts the exact frame pose back, so that the next call does not take an interpolated pose
		// as its target.
		for (FBounzelPhysicsModifyBone& Bone : Node.ModifyBones)
		{
			Bone.PoseLocation = Bone.FramePoseLocation;
			Bone.PoseRotation = Bone.FramePoseRotation;
		}
	}

	for (FBounzelPhysicsModifyBone& Bone : Node.ModifyBones)
	{
		// Done even when no substep ran; the next frame interpolates from here.
		Bone.PrevPoseLocation = Bone.FramePoseLocation;
		Bone.PrevPoseRotation = Bone.FramePoseRotation;
	}
}

void FBounzelPhysicsTestAccessor::SimulateOnceHeadless(FAnimNode_BounzelPhysics& Node)
{
	TArray<FBounzelPhysicsModifyBone>& Bones = Node.ModifyBones;
	// Roots are not simulated but placed on their pose, before any child is integrated against
	// them. The old location is kept first, so the root's own movement stays readable.
	for (FBounzelPhysicsModifyBone& Bone : Bones)
	{
		if (Bone.ParentIndex < 0)
		{
			Bone.PrevLocation = Bone.Location;
			Bone.Location = Bone.PoseLocation;
		}
	}

	// Scales per-frame strength to the length of the step: a step of one target frame gives 1, and
	// 1/30 s at a target of 60 gives 2.
	const float Exponent = Node.GetEffectiveTargetFramerate() * Node.GetStepDeltaTime();
	for (FBounzelPhysicsModifyBone& Bone : Bones)
	{
		if (Bone.bSkipSimulate)
		{
			continue;
		}
		const FVector Velocity = Node.ComputeVerletStepVelocity(Bone, FVector::ZeroVector);
		Node.IntegrateVerletStepPosition(Bone, Velocity);
		Node.ApplySimpleExternalForce(Bone);
		Node.ApplyWorldMoveFollowNonBaseBone(Bone);
		// In the chains built here parents precede children, so the parent passed in has already
		// been moved in this step.
		Node.ApplyStiffnessPull(Bone, Bones[Bone.ParentIndex], Exponent);
	}

	const auto RunConstraintPasses = [&Node](int32 Iterations)
	{
		if (Iterations <= 0)
		{
			return;
		}
		// Lambda builds up over the passes of one block, so it is cleared once per block and not
		// per pass. The blocks before and after collision therefore start independently.
		for (FModifyBoneConstraint& Constraint : Node.MergedBoneConstraints)
		{
			Constraint.Lambda = 0.0f;
		}
		for (int32 Pass = 0; Pass < Iterations; ++Pass)
		{
			Node.AdjustByBoneConstraints();
		}
	};
	RunConstraintPasses(Node.BoneConstraintIterationCountBeforeCollision);

	for (FBounzelPhysicsModifyBone& Bone : Bones)
	{
		if (!Bone.bSkipSimulate)
		{
			Node.AdjustBySphereCollision(Bone, Node.SphericalLimits);
			Node.AdjustByCapsuleCollision(Bone, Node.CapsuleLimits);
			Node.AdjustByBoxCollision(Bone, Node.BoxLimits);
			Node.AdjustByPlanerCollision(Bone, Node.PlanarLimits);
		}
	}

	// Runs again because the push-out above can break the distances the first block settled.
	RunConstraintPasses(Node.BoneConstraintIterationCountAfterCollision);

	for (FBounzelPhysicsModifyBone& Bone : Bones)
	{
		if (Bone.bSkipSimulate)
		{
			continue;
		}
		// Walking the array in order means the parent's position is final before the child is
		// limited and measured against it.
		const FBounzelPhysicsModifyBone& Parent = Bones[Bone.ParentIndex];
		Node.AdjustByAngleLimit(Bone, Parent);
		Node.AdjustByPlanarConstraint(Bone, Parent);
		const float PoseLength = static_cast<float>((Bone.PoseLocation - Parent.PoseLocation).Size());
		// Comes last, so that whatever the earlier steps stretched returns to the pose length.
		// With the parent at the origin, a bone at (0, 0, -12) and a pose length of 10 it ends at
		// (0, 0, -10). A bone exactly on its parent has no direction and stays there.
		Bone.Location = Parent.Location + (Bone.Location - Parent.Location).GetSafeNormal() * PoseLength;
	}
}

// Direction may have any length except zero. Four bones 10 apart along (0, 0, -1) stand at Z 0,
// -10, -20 and -30, each the child of the one before; Index - 1 gives the first one -1, which
// marks it as root.
void FBounzelPhysicsTestAccessor::BuildStraightChain(FAnimNode_BounzelPhysics& Node, int32 NumBones, float Spacing,
	const FVector& Origin, const FVector& Direction)
{
	using namespace BounzelPhysics::Harness;
	Node.ModifyBones.Empty();
	const FVector Unit = Direction.GetSafeNormal();
	for (int32 Index = 0; Index < NumBones; ++Index)
	{
		const float Distance = Index * Spacing;
		FBounzelPhysicsModifyBone Bone = MakeFixtureBone(Index, Origin + Unit * Distance);
		Bone.ParentIndex = Index - 1;
		Bone.BoneLength = Index > 0 ? Spacing : 0.0f;
		AppendBone(Node.ModifyBones, MoveTemp(Bone));
	}
}

void FBounzelPhysicsTestAccessor::BuildParallelChains(FAnimNode_BounzelPhysics& Node, int32 BonesPerChain,
	float Spacing, float Separation, const FVector& Origin)
{
	using namespace BounzelPhysics::Harness;
	Node.ModifyBones.Empty();
	for (int32 Chain = 0; Chain < 2; ++Chain)
	{
		for (int32 Link = 0; Link < BonesPerChain; ++Link)
		{
			// With 2 bones per chain, spacing 10 and separation 20, the first chain is bone 0 at X
			// 0 with tip 1 below it, and the second is bone 2 at X 20 with tip 3. Each chain
			// starts with its own root.
			const int32 Index = Chain * BonesPerChain + Link;
			const float X = Chain * Separation;
			const float Down = Link * Spacing;
			FBounzelPhysicsModifyBone Bone = MakeFixtureBone(Index, FVector(Origin.X + X, Origin.Y, Origin.Z - Down));
			Bone.ParentIndex = Link > 0 ? Index - 1 : INDEX_NONE;
			Bone.BoneLength = Link > 0 ? Spacing : 0.0f;
			AppendBone(Node.ModifyBones, MoveTemp(Bone));
		}
	}
}

void FBounzelPhysicsTestAccessor::BuildSyncBoneSubdivisionFixture(FAnimNode_BounzelPhysics& Node)
{
	using namespace BounzelPhysics::Harness;
	Node.ModifyBones.Empty();
	// Matches the table: the tip after Child runs from 10 to 14 in two halves of 2, and the tip on
	// Root reaches 4 along Y.
	Node.DummyBoneLength = 4.0f;
	const FFixtureBone Fixture[] = {
		// Parent, name, position, length from root, bone length, dummy, inter-bone, real parent, real child, alpha
		{INDEX_NONE, TEXT("Root"), FVector(0, 0, 0), 0.0f, 0.0f, false, false, INDEX_NONE, INDEX_NONE, 0.0f},
		{0, NAME_None, FVector(5, 0, 0), 5.0f, 5.0f, true, true, 0, 2, 0.5f},
		{1, TEXT("Child"), FVector(10, 0, 0), 10.0f, 5.0f, false, false, INDEX_NONE, INDEX_NONE, 0.0f},
		{2, NAME_None, FVector(12, 0, 0), 12.0f, 2.0f, true, true, 2, 4, 0.5f},
		{3, NAME_None, FVector(14, 0, 0), 14.0f, 2.0f, true, false, 2, INDEX_NONE, 0.0f},
		{0, NAME_None, FVector(0, 4, 0), 4.0f, 4.0f, true, false, INDEX_NONE, INDEX_NONE, 0.0f},
	};
	for (const FFixtureBone& Bone : Fixture)
	{
		AddFixtureBone(Node, Bone);
	}
}

// Writes straight into the merged list with the length as given, not measured from the bones, so a
// test can start from a constraint that is already violated.
void FBounzelPhysicsTestAccessor::AddMergedBoneConstraint(FAnimNode_BounzelPhysics& Node, int32 Index1, int32 Index2,
	float Length, bool bOverrideCompliance, EXPBDComplianceType ComplianceType)
{
	FModifyBoneConstraint& Constraint = Node.MergedBoneConstraints.AddDefaulted_GetRef();
	Constraint.bOverrideCompliance = bOverrideCompliance;
	Constraint.ComplianceType = ComplianceType;
	Constraint.bExcludeFromSubdivision = false;
	Constraint.ModifyBoneIndex1 = Index1;
	Constraint.ModifyBoneIndex2 = Index2;
	Constraint.Length = Length;
	Constraint.bIsDummy = false;
	Constraint.Lambda = 0.0f;
}

// The targets are collected from the chain as it is now, so the bones and their child links must
// exist first.
FBounzelPhysicsSyncTargetRoot FBounzelPhysicsTestAccessor::MakeSyncTargetRoot(FAnimNode_BounzelPhysics& Node,
	int32 ModifyBoneIndex)
{
	FBounzelPhysicsSyncTargetRoot Root;
	Root.ModifyBoneIndex = ModifyBoneIndex;
	Node.CollectSyncBoneChildTargets(Root);
	return Root;
}

// Reaches only the bones already in the chain; one appended later keeps its defaults.
void FBounzelPhysicsTestAccessor::SetBonePhysicsSettings(FAnimNode_BounzelPhysics& Node, float Damping, float Stiffness,
	float WorldDampingLocation, float WorldDampingRotation, float Radius, float LimitAngle)
{
	for (FBounzelPhysicsModifyBone& Bone : Node.ModifyBones)
	{
		Bone.PhysicsSettings.Damping = Damping;
		Bone.PhysicsSettings.Stiffness = Stiffness;
		Bone.PhysicsSettings.WorldDampingLocation = WorldDampingLocation;
		Bone.PhysicsSettings.WorldDampingRotation = WorldDampingRotation;
		Bone.PhysicsSettings.Radius = Radius;
		Bone.PhysicsSettings.LimitAngle = LimitAngle;
	}
}

void FBounzelPhysicsTestAccessor::SetUpHeadlessRun(FAnimNode_BounzelPhysics& Node, const FVector& Gravity,
	bool bUseFixedSubstepping, int32 TargetFramerate, int32 MaxSubsteps)
{
	Node.SimulationSpace = EBounzelPhysicsSimulationSpace::ComponentSpace;
	Node.GravityInSimSpace = Gravity;
	Node.bUseFixedSubsteppingCached = bUseFixedSubstepping;
	// At least 1, because StepSimulation divides by the frame rate.
	Node.TargetFramerate = FMath::Max(TargetFramerate, 1);
	Node.MaxSubstepsCached = MaxSubsteps;
}

FVector FBounzelPhysicsTestAccessor::RunHangingChain(float Damping, float Stiffness, const FVector& Gravity,
	bool bUseFixedSubstepping, int32 TargetFramerate, int32 Frames, float DeltaTime, float* OutPeakAbsTipX)
{
	using namespace BounzelPhysics::Harness;
	FAnimNode_BounzelPhysics Node;
	BuildStraightChain(Node, HangingChainBones, HangingChainSpacing, FVector::ZeroVector, FVector(0, 0, -1));
	SetBonePhysicsSettings(Node, Damping, Stiffness, 0.8f, 0.8f, 0.0f, 0.0f);
	SetUpHeadlessRun(Node, Gravity, bUseFixedSubstepping, TargetFramerate, 32);
	float Peak = 0.0f;
	for (int32 Frame = 0; Frame < Frames; ++Frame)
	{
		StepSimulation(Node, DeltaTime);
		// Sampled after each call, so the starting position is not counted and swings between
		// substeps go unseen. With zero frames the peak is 0 and the tip is still at (0, 0, -30).
		Peak = FMath::Max(Peak, static_cast<float>(FMath::Abs(Node.ModifyBones.Last().Location.X)));
	}
	if (OutPeakAbsTipX)
	{
		*OutPeakAbsTipX = Peak;
	}
	return Node.ModifyBones.Last().Location;
}

// Tip 3 starts at X 28 against a pose at 20, so the pair begins 28 apart with a rest length of 20.
// Gravity and stiffness are zero, which leaves the constraint and the length restore to move the
// tip.
float FBounzelPhysicsTestAccessor::RunConstraintPair(int32 Frames, float DeltaTime)
{
	FAnimNode_BounzelPhysics Node;
	BuildParallelChains(Node, 2, 10.0f, 20.0f, FVector::ZeroVector);
	SetBonePhysicsSettings(Node, 1.0f, 0.0f, 0.8f, 0.8f, 0.0f, 0.0f);
	FBounzelPhysicsModifyBone& Pulled = Node.ModifyBones[3];
	Pulled.Location.X += 8.0;
	// The previous position moves along with the current one; otherwise the offset of 8 would
	// count as velocity.
	Pulled.PrevLocation.X += 8.0;
	SetUpHeadlessRun(Node, FVector::ZeroVector, true, 60, 8);
	Node.BoneConstraintIterationCountBeforeCollision = 1;
	Node.BoneConstraintIterationCountAfterCollision = 1;
	Node.BoneConstraintGlobalComplianceType = EXPBDComplianceType::Fat;
	AddMergedBoneConstraint(Node, 1, 3, 20.0f, false, EXPBDComplianceType::Leather);
	for (int32 Frame = 0; Frame < Frames; ++Frame)
	{
		StepSimulation(Node, DeltaTime);
	}
	return static_cast<float>((Node.ModifyBones[3].Location - Node.ModifyBones[1].Location).Size());
}

float FBounzelPhysicsTestAccessor::SolveConstraintOnce(float FrameDeltaTime, bool bSubstep, float StepDeltaTime)
{
	FAnimNode_BounzelPhysics Node;
	BuildStraightChain(Node, 2, 10.0f, FVector::ZeroVector, FVector(1, 0, 0));
	// The bones start 20 apart with a rest length of 10, so a result near 20 means hardly any
	// correction and one near 10 an almost full one.
	Node.ModifyBones[1].Location = FVector(20, 0, 0);
	Node.ModifyBones[1].PrevLocation = FVector(20, 0, 0);
	Node.BoneConstraintGlobalComplianceType = EXPBDComplianceType::Fat;
	AddMergedBoneConstraint(Node, 0, 1, 10.0f, false, EXPBDComplianceType::Leather);
	Node.DeltaTime = FrameDeltaTime;
	if (bSubstep)
	{
		// The frame time and the step time are set separately, so a test can tell which of them
		// the constraint pass uses. Outside a substep StepDeltaTime is ignored.
		Node.FrameDeltaTime = FrameDeltaTime;
		Node.SubstepDeltaTime = StepDeltaTime;
		Node.DeltaTimeOld = StepDeltaTime;
		Node.bInSubstep = true;
	}
	else
	{
		Node.DeltaTimeOld = FrameDeltaTime;
		Node.bInSubstep = false;
	}
	// Called directly, with no integration or length restore afterwards that would cover up the
	// correction. Lambda is still 0 from when the constraint was added.
	Node.AdjustByBoneConstraints();
	return static_cast<float>((Node.ModifyBones[1].Location - Node.ModifyBones[0].Location).Size());
}

#endif
