/*
 * Pushes bones along a set direction, either at every step or in pulses spaced by Interval.
 * PreApply settles Force once for the step, and Apply hands it to PushBone for each bone the
 * filters accept.
 */
#include "ExternalForces/BounzelPhysics_ExternalForce_Basic.h"

#include "AnimNode_BounzelPhysics.h"
#include "BounzelPhysicsStats.h"
#include "ExternalForces/BounzelPhysicsExternalForceTerms.h"

void FBounzelPhysics_ExternalForce_Basic::PreApply(FAnimNode_BounzelPhysics& Node, FComponentSpacePoseContext& Output)
{
	FBounzelPhysics_ExternalForce::PreApply(Node, Output);
	PrevTime = Time;
	Time += Node.GetStepDeltaTime();
	Force = FVector::ZeroVector;
	if (Interval <= 0.0f)
	{
		Force = ForceDir * RandomizedForceScale;
	}
	else if (Time > Interval)
	{
		// A pulse lasts one step and the excess time is carried over: with Interval 0.5, a Time of
		// 0.48 and a step of 0.05 reach 0.53, which fires and leaves 0.03.
		Force = ForceDir * RandomizedForceScale;
		Time = FMath::Fmod(Time, Interval);
	}
	Force = Node.ConvertSimulationSpaceVector(Output,
		BounzelPhysics::ExternalForce::ToSimulationSpace(ExternalForceSpace), Node.SimulationSpace, Force);
}

void FBounzelPhysics_ExternalForce_Basic::Apply(FBounzelPhysicsModifyBone& Bone, FAnimNode_BounzelPhysics& Node,
	FComponentSpacePoseContext& Output, FTransform BoneTransform)
{
	SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_ExternalForce_Basic_Apply);
	if (!CanApply(Bone))
	{
		return;
	}
	// In bone space the arrow follows the turned force alone.
	const bool bRecordWithoutRate = ExternalForceSpace == EExternalForceSpace::BoneSpace;
	BounzelPhysics::ExternalForce::PushBone(*this, Bone, Node, Output, Force, ForceRateByBoneLengthRate, BoneTransform,
		bRecordWithoutRate);
}
