/*
 * Pushes bones with a force read from a looping three-axis curve. PreApply advances the curve
 * time, reads one value or combines several across the step, and leaves the result in Force in the
 * node's simulation space. Apply then passes that Force to PushBone for each accepted bone, so the
 * bones of a step share one curve reading.
 */
#include "ExternalForces/BounzelPhysics_ExternalForce_Curve.h"

#include "AnimNode_BounzelPhysics.h"
#include "BounzelPhysicsStats.h"
#include "ExternalForces/BounzelPhysicsExternalForceTerms.h"

namespace BounzelPhysics::CurveForce
{
	// Sampling runs on the animation worker inside the evaluation: an authored count is not allowed to stall it.
	constexpr int32 MaxSamples = 1000;
}

void FBounzelPhysics_ExternalForce_Curve::Initialize(const FAnimationInitializeContext& Context)
{
	InitMaxCurveTime();
}

void FBounzelPhysics_ExternalForce_Curve::InitMaxCurveTime()
{
	// The loop's length comes from the latest last key of the three axes, so a shorter axis does
	// not cut off a longer one. Axes without keys are passed over, as they have no last key to
	// read.
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		const FRichCurve* Curve = ForceCurve.GetRichCurveConst(Axis);
		if (Curve && Curve->GetNumKeys() > 0)
		{
			MaxCurveTime = FMath::Max(MaxCurveTime, Curve->GetLastKey().Time);
		}
	}
}

float FBounzelPhysics_ExternalForce_Curve::AdvanceTime(float InTime)
{
	Time = InTime;
	// With a length of 2, a time of 2.1 wraps to 0.1. A length of 0 skips the wrap, which would
	// otherwise divide by zero.
	if (MaxCurveTime > 0.0f && Time > MaxCurveTime)
	{
		Time = FMath::Fmod(Time, MaxCurveTime);
	}
	return Time;
}

void FBounzelPhysics_ExternalForce_Curve::PreApply(FAnimNode_BounzelPhysics& Node, FComponentSpacePoseContext& Output)
{
	FBounzelPhysics_ExternalForce::PreApply(Node, Output);
	InitMaxCurveTime();
	PrevTime = Time;
	const float CurveDeltaTime = Node.GetStepDeltaTime() * TimeScale;
	if (CurveEvaluateType == EExternalForceCurveEvaluateType::Single)
	{
		Force = ForceCurve.GetValue(AdvanceTime(Time + CurveDeltaTime)) * RandomizedForceScale;
	}
	else
	{
		const int32 Samples = SubstepCount < 2 ? 1 : FMath::Min(SubstepCount, BounzelPhysics::CurveForce::MaxSamples);
		FVector Sum = FVector::ZeroVector;
		FVector Largest(-TNumericLimits<float>::Max());
		FVector Smallest(TNumericLimits<float>::Max());
		for (int32 Sample = 0; Sample < Samples; ++Sample)
		{
			// Each sample moves Time itself, so the samples together cover one step: 0.02 over 4
			// samples advances 0.005 each.
			const FVector Value = ForceCurve.GetValue(AdvanceTime(Time + CurveDeltaTime / static_cast<float>(Samples)));
			Sum += Value;
			Largest = Largest.ComponentMax(Value);
			Smallest = Smallest.ComponentMin(Value);
		}
		// Max and Min work per component and can mix samples: (1,0,0) and (0,2,0) give a Max of
		// (1,2,0).
		const FVector Combined = CurveEvaluateType == EExternalForceCurveEvaluateType::Average
			? Sum / static_cast<double>(Samples)
			: CurveEvaluateType == EExternalForceCurveEvaluateType::Max ? Largest
																		: Smallest;
		Force = Combined * RandomizedForceScale;
	}
	Force = Node.ConvertSimulationSpaceVector(Output,
		BounzelPhysics::ExternalForce::ToSimulationSpace(ExternalForceSpace), Node.SimulationSpace, Force);
}

void FBounzelPhysics_ExternalForce_Curve::Apply(FBounzelPhysicsModifyBone& Bone, FAnimNode_BounzelPhysics& Node,
	FComponentSpacePoseContext& Output, FTransform BoneTransform)
{
	SCOPE_CYCLE_COUNTER(STAT_BounzelPhysics_ExternalForce_Curve_Apply);
	if (!CanApply(Bone))
	{
		return;
	}
	BounzelPhysics::ExternalForce::PushBone(*this, Bone, Node, Output, Force, ForceRateByBoneLengthRate, BoneTransform,
		false);
}
