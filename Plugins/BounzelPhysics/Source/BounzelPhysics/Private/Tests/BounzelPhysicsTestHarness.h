// Access to the node's protected operations and run-time state for the module's tests.
#pragma once

#include "AnimNode_BounzelPhysics.h"
#include "Animation/AnimInstanceProxy.h"

#if WITH_DEV_AUTOMATION_TESTS

struct FBounzelPhysicsTestAccessor
{
	static FVector GetBoneForwardVector(const FAnimNode_BounzelPhysics& Node, const FQuat& Rotation)
	{
		return Node.GetBoneForwardVector(Rotation);
	}

	static int32 CalcInterBoneDummyCoverageCount(const FAnimNode_BounzelPhysics& Node, float SegmentLength,
		float Radius)
	{
		return Node.CalcInterBoneDummyCoverageCount(SegmentLength, Radius);
	}

	static void SetSubstep(FAnimNode_BounzelPhysics& Node, bool bInSubstep, float SubstepDeltaTime)
	{
		Node.bInSubstep = bInSubstep;
		Node.SubstepDeltaTime = SubstepDeltaTime;
	}

	// The component's move from Previous to Current as the chain sees it, with no teleport pending before.
	static void MeasureSkelCompMove(FAnimNode_BounzelPhysics& Node, FComponentSpacePoseContext& Output,
		const FTransform& Previous, const FTransform& Current)
	{
		Node.TeleportType = ETeleportType::None;
		Node.PrevComponentTransform = Previous;
		Node.UpdateSkelCompMove(Output, Current);
	}

	using FSlotPtr = TSharedPtr<FBounzelPhysicsSharedCollisionSourceSlot, ESPMode::ThreadSafe>;
	static void SetSharedCollisionSlot(FAnimNode_BounzelPhysics& Node, const FSlotPtr& Slot)
	{
		Node.SharedCollisionSlot = Slot;
	}
	static const FSlotPtr& GetSharedCollisionSlot(const FAnimNode_BounzelPhysics& Node)
	{
		return Node.SharedCollisionSlot;
	}

	static UBounzelPhysicsSharedCollisionSubsystem* GetSharedCollisionSubsystem(const FAnimNode_BounzelPhysics& Node)
	{
		return Node.SharedCollisionSubsystem.Get();
	}
	static const AActor* GetSharedCollisionOwnerActor(const FAnimNode_BounzelPhysics& Node)
	{
		return Node.SharedCollisionOwnerActor.Get();
	}
	static const TArray<FSphericalLimit>& GetSharedSphericalLimits(const FAnimNode_BounzelPhysics& Node)
	{
		return Node.SharedSphericalLimits;
	}
	static const TArray<FCapsuleLimit>& GetSharedCapsuleLimits(const FAnimNode_BounzelPhysics& Node)
	{
		return Node.SharedCapsuleLimits;
	}
	static const TArray<FBoxLimit>& GetSharedBoxLimits(const FAnimNode_BounzelPhysics& Node)
	{
		return Node.SharedBoxLimits;
	}
	static const TArray<FPlanarLimit>& GetSharedPlanarLimits(const FAnimNode_BounzelPhysics& Node)
	{
		return Node.SharedPlanarLimits;
	}
	static bool IsSharedCollisionInitialized(const FAnimNode_BounzelPhysics& Node)
	{
		return Node.bSharedCollisionInitialized;
	}
	static const TSharedPtr<FBounzelPhysicsSharedCollisionEntry, ESPMode::ThreadSafe>& GetSharedCollisionEntry(
		const FAnimNode_BounzelPhysics& Node)
	{
		return Node.SharedCollisionEntry;
	}

	static ETeleportType GetTeleportType(const FAnimNode_BounzelPhysics& Node) { return Node.TeleportType; }
	static bool IsModifyBonesReinitRequested(const FAnimNode_BounzelPhysics& Node)
	{
		return Node.bModifyBonesReinitRequested;
	}
	static bool IsSharedCollisionReinitRequested(const FAnimNode_BounzelPhysics& Node)
	{
		return Node.bSharedCollisionReinitRequested;
	}
	static const FTransform& GetPrevComponentTransform(const FAnimNode_BounzelPhysics& Node)
	{
		return Node.PrevComponentTransform;
	}
	static double GetLastEvaluatedTime(const FAnimNode_BounzelPhysics& Node) { return Node.LastEvaluatedTime; }

	// Verlet step, limits and constraints: the run-time state a step reads, and its terms.
	static FVector& GravityInSimSpace(FAnimNode_BounzelPhysics& Node) { return Node.GravityInSimSpace; }
	static FVector& SimpleExternalForceInSimSpace(FAnimNode_BounzelPhysics& Node)
	{
		return Node.SimpleExternalForceInSimSpace;
	}
	static FVector& SkelCompMoveVector(FAnimNode_BounzelPhysics& Node) { return Node.SkelCompMoveVector; }
	static FQuat& SkelCompMoveRotation(FAnimNode_BounzelPhysics& Node) { return Node.SkelCompMoveRotation; }
	static ETeleportType& TeleportType(FAnimNode_BounzelPhysics& Node) { return Node.TeleportType; }
	static float& DeltaTimeOld(FAnimNode_BounzelPhysics& Node) { return Node.DeltaTimeOld; }
	static float& SubstepAccumulator(FAnimNode_BounzelPhysics& Node) { return Node.SubstepAccumulator; }
	static float GetSubstepMoveAlpha(const FAnimNode_BounzelPhysics& Node) { return Node.SubstepMoveAlpha; }

	static FVector ComputeVerletStepVelocity(FAnimNode_BounzelPhysics& Node, FBounzelPhysicsModifyBone& Bone,
		const FVector& Accel)
	{
		return Node.ComputeVerletStepVelocity(Bone, Accel);
	}
	static void IntegrateVerletStepPosition(FAnimNode_BounzelPhysics& Node, FBounzelPhysicsModifyBone& Bone,
		const FVector& Velocity)
	{
		Node.IntegrateVerletStepPosition(Bone, Velocity);
	}
	static void ApplySimpleExternalForce(FAnimNode_BounzelPhysics& Node, FBounzelPhysicsModifyBone& Bone)
	{
		Node.ApplySimpleExternalForce(Bone);
	}
	static void ApplyWorldMoveFollowNonBaseBone(FAnimNode_BounzelPhysics& Node, FBounzelPhysicsModifyBone& Bone)
	{
		Node.ApplyWorldMoveFollowNonBaseBone(Bone);
	}
	static void ApplyStiffnessPull(FAnimNode_BounzelPhysics& Node, FBounzelPhysicsModifyBone& Bone,
		const FBounzelPhysicsModifyBone& Parent, float Exponent)
	{
		Node.ApplyStiffnessPull(Bone, Parent, Exponent);
	}
	static void AdjustByAngleLimit(FAnimNode_BounzelPhysics& Node, FBounzelPhysicsModifyBone& Bone,
		const FBounzelPhysicsModifyBone& Parent)
	{
		Node.AdjustByAngleLimit(Bone, Parent);
	}
	static void AdjustByPlanarConstraint(FAnimNode_BounzelPhysics& Node, FBounzelPhysicsModifyBone& Bone,
		const FBounzelPhysicsModifyBone& Parent)
	{
		Node.AdjustByPlanarConstraint(Bone, Parent);
	}
	// A step's sphere and capsule push-out of Bone by the node's own limits, as the step does it.
	static void AdjustByStepSpheresAndCapsules(FAnimNode_BounzelPhysics& Node, FBounzelPhysicsModifyBone& Bone)
	{
		Node.PrepareStepCollision(false);
		Node.AdjustByStepSpheresAndCapsules(Bone, false);
	}
	static void AdjustByBoneConstraints(FAnimNode_BounzelPhysics& Node) { Node.AdjustByBoneConstraints(); }
	static void InitBoneConstraints(FAnimNode_BounzelPhysics& Node) { Node.InitBoneConstraints(); }
	static void ApplyBridgeFeedback(FAnimNode_BounzelPhysics& Node) { Node.ApplyBridgeFeedback(); }
	static void SimulateModifyBones(FAnimNode_BounzelPhysics& Node, FComponentSpacePoseContext& Output)
	{
		Node.SimulateModifyBones(Output, Output.AnimInstanceProxy->GetComponentTransform());
	}
	static void ApplySimulateResult(FAnimNode_BounzelPhysics& Node, FComponentSpacePoseContext& Output,
		TArray<FBoneTransform>& OutBoneTransforms)
	{
		Node.ApplySimulateResult(Output, Output.Pose.GetPose().GetBoneContainer(), OutBoneTransforms);
	}

	// Headless simulation: the node's chain stepped without a pose context, skeletal mesh or world, the way one
	// evaluation steps it. Only component and world space are supported, and with fixed substeps no component movement.

	// One evaluation's simulation: one step, or fixed substeps over the interpolated pose.
	static void StepSimulation(FAnimNode_BounzelPhysics& Node, float DeltaTime);
	// One step of the whole chain against the node's own limit arrays; no wind, forces, dummies or world collision.
	static void SimulateOnceHeadless(FAnimNode_BounzelPhysics& Node);

	// Fixture builders: each empties the chain and appends bones at their positions, everything else at its default.
	static void BuildStraightChain(FAnimNode_BounzelPhysics& Node, int32 NumBones, float Spacing, const FVector& Origin,
		const FVector& Direction);
	static void BuildParallelChains(FAnimNode_BounzelPhysics& Node, int32 BonesPerChain, float Spacing,
		float Separation, const FVector& Origin);
	// A real root and child with an inter-bone dummy between them, a terminal inter-bone dummy and a subdivided tip dummy
	// after the child, and a plain tip dummy on the root.
	static void BuildSyncBoneSubdivisionFixture(FAnimNode_BounzelPhysics& Node);
	static void AddMergedBoneConstraint(FAnimNode_BounzelPhysics& Node, int32 Index1, int32 Index2, float Length,
		bool bOverrideCompliance, EXPBDComplianceType ComplianceType);
	static FBounzelPhysicsSyncTargetRoot MakeSyncTargetRoot(FAnimNode_BounzelPhysics& Node, int32 ModifyBoneIndex);
	static void SetBonePhysicsSettings(FAnimNode_BounzelPhysics& Node, float Damping, float Stiffness,
		float WorldDampingLocation, float WorldDampingRotation, float Radius, float LimitAngle);
	// Component space, the given gravity and substep settings.
	static void SetUpHeadlessRun(FAnimNode_BounzelPhysics& Node, const FVector& Gravity, bool bUseFixedSubstepping,
		int32 TargetFramerate, int32 MaxSubsteps);

	// Each on a fresh node. A four-bone chain hanging along -Z, ten apart, stepped Frames times; returns the tip and
	// the largest |X| it reached after a step.
	static FVector RunHangingChain(float Damping, float Stiffness, const FVector& Gravity, bool bUseFixedSubstepping,
		int32 TargetFramerate, int32 Frames, float DeltaTime, float* OutPeakAbsTipX = nullptr);
	// Two parallel two-bone chains whose tips a soft constraint holds 20 apart, one tip pulled 8 further; their distance.
	static float RunConstraintPair(int32 Frames, float DeltaTime);
	// One constraint pass on a two-bone chain stretched to twice its length; the bones' distance afterwards.
	static float SolveConstraintOnce(float FrameDeltaTime, bool bSubstep, float StepDeltaTime);

	static void CollectSyncBoneChildTargets(FAnimNode_BounzelPhysics& Node, FBounzelPhysicsSyncTargetRoot& Root)
	{
		Node.CollectSyncBoneChildTargets(Root);
	}
	static void UpdateSubdivisionDummyPoseAfterSyncBones(FAnimNode_BounzelPhysics& Node,
		const FBoneContainer& BoneContainer)
	{
		Node.UpdateSubdivisionDummyPoseAfterSyncBones(BoneContainer);
	}
};

#endif
