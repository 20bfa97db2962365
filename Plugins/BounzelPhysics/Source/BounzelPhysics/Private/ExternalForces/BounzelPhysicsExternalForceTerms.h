// What the force kinds share: the per-bone factor, the space a direction is given in, and the push of a bone.
#pragma once

#include "CoreMinimal.h"
#include "BounzelPhysicsTypes.h"
#include "Curves/CurveFloat.h"
#include "ExternalForces/BounzelPhysics_ExternalForce.h"

struct FAnimNode_BounzelPhysics;

namespace BounzelPhysics::ExternalForce
{
	// The curve at the bone's LengthRateFromRoot; 1 while the curve has no keys.
	float RateByBoneLengthRate(const FRuntimeFloatCurve& Curve, const FBounzelPhysicsModifyBone& Bone);

	// The node's space that a force direction given in Space is converted from.
	EBounzelPhysicsSimulationSpace ToSimulationSpace(EExternalForceSpace Space);

	// Moves Bone by Force x the rate curve's factor over the step, with Force turned by the bone's pose first in bone
	// space; records the push per second for the debug arrows (the turned force alone when bRecordWithoutRate) and
	// draws them.
	void PushBone(FBounzelPhysics_ExternalForce& Pusher, FBounzelPhysicsModifyBone& Bone,
		FAnimNode_BounzelPhysics& Node, const FComponentSpacePoseContext& Output, const FVector& Force,
		const FRuntimeFloatCurve& RateCurve, const FTransform& BoneTransform, bool bRecordWithoutRate);
}
