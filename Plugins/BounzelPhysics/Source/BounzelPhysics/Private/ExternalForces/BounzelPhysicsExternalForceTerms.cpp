/*
 * Shared steps for external forces: scaling a force by a bone's place along its chain, translating
 * the space of a force, and pushing a bone. PushBone takes its rate from RateByBoneLengthRate,
 * moves the bone, records the force for debugging and then has it drawn.
 */
#include "ExternalForces/BounzelPhysicsExternalForceTerms.h"

#include "AnimNode_BounzelPhysics.h"

namespace BounzelPhysics::ExternalForce
{
	float RateByBoneLengthRate(const FRuntimeFloatCurve& Curve, const FBounzelPhysicsModifyBone& Bone)
	{
		const FRichCurve* RichCurve = Curve.GetRichCurveConst();
		// A curve without keys means full force. Evaluating it would give 0 by default and cancel
		// the force.
		return RichCurve && RichCurve->GetNumKeys() > 0 ? RichCurve->Eval(Bone.LengthRateFromRoot) : 1.0f;
	}

	// Spaces other than world and bone fall back to component space. PushBone does not use this
	// mapping; it turns a BoneSpace force with BoneTransform.
	EBounzelPhysicsSimulationSpace ToSimulationSpace(EExternalForceSpace Space)
	{
		switch (Space)
		{
		case EExternalForceSpace::WorldSpace:
			return EBounzelPhysicsSimulationSpace::WorldSpace;
		case EExternalForceSpace::BoneSpace:
			return EBounzelPhysicsSimulationSpace::BaseBoneSpace;
		default:
			return EBounzelPhysicsSimulationSpace::ComponentSpace;
		}
	}

	void PushBone(FBounzelPhysics_ExternalForce& Pusher, FBounzelPhysicsModifyBone& Bone,
		FAnimNode_BounzelPhysics& Node, const FComponentSpacePoseContext& Output, const FVector& Force,
		const FRuntimeFloatCurve& RateCurve, const FTransform& BoneTransform, bool bRecordWithoutRate)
	{
		const float Rate = RateByBoneLengthRate(RateCurve, Bone);
		// TransformVector applies rotation and scale but no translation, so a scaled bone also
		// changes the strength of the force.
		const FVector Turned =
			Pusher.ExternalForceSpace == EExternalForceSpace::BoneSpace ? BoneTransform.TransformVector(Force) : Force;
		// The force acts as a speed: (0, 0, -100) at a rate of 0.5 and a step of 0.02 moves the
		// bone by (0, 0, -1).
		Bone.Location += Turned * Rate * Node.GetStepDeltaTime();
		// The flag changes only the recorded value, not the movement above. Add replaces an
		// earlier entry under the same bone name.
		Pusher.DebugForceMap.Add(Bone.BoneRef.BoneName, bRecordWithoutRate ? Turned : Turned * Rate);
		Pusher.AnimDrawDebug(Bone, Node, Output);
	}
}
