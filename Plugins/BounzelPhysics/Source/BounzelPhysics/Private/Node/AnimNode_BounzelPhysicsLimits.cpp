/*
 * Pulls a simulated bone back to where its limits allow, relative to its parent.
 * AdjustByAngleLimit caps how far the bone's direction may bend from its pose direction and keeps
 * its distance to the parent, while AdjustByPlanarConstraint removes the part of the offset that
 * leaves a plane through the parent. Both write to Bone.Location alone, and an unset limit leaves
 * it as it is.
 */
#include "AnimNode_BounzelPhysics.h"

namespace BounzelPhysics::Limits
{
	constexpr float RadiansToDegrees = 57.295776f;
	constexpr double DegreesToRadians = UE_DOUBLE_PI / 180.0;
	constexpr double NearlyZeroAxis = 1e-4;

	// Rodrigues' rotation of V by Angle radians about the unit Axis.
	FVector RotateAboutAxis(const FVector& V, const FVector& Axis, double Angle)
	{
		const double Cos = FMath::Cos(Angle);
		const double Sin = FMath::Sin(Angle);
		return V * Cos + (Axis ^ V) * Sin + Axis * ((Axis | V) * (1.0 - Cos));
	}

	FVector GetPlanarAxis(EPlanarConstraint Constraint)
	{
		switch (Constraint)
		{
		case EPlanarConstraint::X:
			return FVector::ForwardVector;
		case EPlanarConstraint::Y:
			return FVector::RightVector;
		default:
			return FVector::UpVector;
		}
	}
}

void FAnimNode_BounzelPhysics::AdjustByAngleLimit(FBounzelPhysicsModifyBone& Bone,
	const FBounzelPhysicsModifyBone& Parent) const
{
	using namespace BounzelPhysics::Limits;
	const float LimitAngle = Bone.PhysicsSettings.LimitAngle;
	if (LimitAngle == 0.0f)
	{
		return;
	}
	const FVector Offset = Bone.Location - Parent.Location;
	const FVector BoneDirection = Offset.GetSafeNormal();
	const FVector PoseDirection = (Bone.PoseLocation - Parent.PoseLocation).GetSafeNormal();
	FVector Axis = PoseDirection ^ BoneDirection;
	const float Angle = static_cast<float>(FMath::Atan2(Axis.Size(), PoseDirection | BoneDirection)) * RadiansToDegrees;
	const float Excess = Angle - LimitAngle;
	if (Excess <= 0.0f)
	{
		return;
	}
	Axis = Axis.GetSafeNormal();
	// Parallel or opposite directions have no common normal; the parent's pose X axis stands in, which leaves an
	// exactly reversed bone of an X-forward rig where it is.
	if (Axis.IsNearlyZero(NearlyZeroAxis))
	{
		Axis = GetStepPoseRotation(Parent).RotateVector(FVector::ForwardVector);
	}
	// The axis turns the pose direction towards the bone, so a negative angle turns the bone back:
	// with a limit of 30 and a bend of 50 degrees, Excess is 20 and the bone ends 30 degrees from
	// the pose.
	const FVector Limited = RotateAboutAxis(BoneDirection, Axis, -static_cast<double>(Excess) * DegreesToRadians);
	Bone.Location = Parent.Location + Limited * Offset.Size();
}

void FAnimNode_BounzelPhysics::AdjustByPlanarConstraint(FBounzelPhysicsModifyBone& Bone,
	const FBounzelPhysicsModifyBone& Parent) const
{
	if (PlanarConstraint == EPlanarConstraint::None)
	{
		return;
	}
	const FVector Normal =
		GetStepPoseRotation(Parent).RotateVector(BounzelPhysics::Limits::GetPlanarAxis(PlanarConstraint));
	// The offset may get shorter: with a Z normal, (3, 4, 5) becomes (3, 4, 0).
	Bone.Location -= Normal * (Normal | (Bone.Location - Parent.Location));
}
