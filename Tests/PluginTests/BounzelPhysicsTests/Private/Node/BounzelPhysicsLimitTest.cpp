/*
 * Checks the limits that hold a bone relative to its parent: the cone around its pose direction
 * and the plane it may be confined to. The first two tests build bones by hand and call a single
 * adjustment through FBounzelPhysicsTestAccessor, with no world or ticking, so the expected
 * positions can be worked out exactly. The last test runs a whole chain with both limits at once
 * and checks after every tick that neither has undone the other.
 */
#include "AnimNode_BounzelPhysics.h"
#include "Tests/BounzelPhysicsTestHarness.h"
#include "BounzelPhysicsTestWorld.h"
#include "Misc/AutomationTest.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace BounzelPhysics::LimitTest
{
	constexpr EAutomationTestFlags Flags = EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;
	using FAccess = FBounzelPhysicsTestAccessor;

	// Location is the simulated place, while the pose values describe where the animation puts the
	// bone. Keeping them separate lets a test move a bone away from its pose; settings such as
	// LimitAngle stay at their defaults until the caller sets them.
	FBounzelPhysicsModifyBone MakeBone(const FVector& Location, const FVector& PoseLocation,
		const FQuat& PoseRotation = FQuat::Identity)
	{
		FBounzelPhysicsModifyBone Bone;
		Bone.Location = Location;
		Bone.PoseLocation = PoseLocation;
		Bone.PoseRotation = PoseRotation;
		return Bone;
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsLimitAngleTest, "BounzelPhysics.Limit.AngleLimit",
	BounzelPhysics::LimitTest::Flags)

bool FBounzelPhysicsLimitAngleTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::LimitTest;
	// The parent at the origin, in its pose, with the identity rotation.
	struct FCase
	{
		const TCHAR* What;
		FVector Pose;
		FVector Bone;
		float LimitAngle;
		FVector Expected;
	};
	// The sine of 30 degrees is 0.5, so a bone of length 10 brought back to the cone's edge lies
	// at (10 * Cos30, 5), about (8.66, 5). The case inside the cone has an angle of about 24.8
	// degrees, since 4 / 8.66 is its tangent.
	const double Cos30 = FMath::Cos(UE_DOUBLE_PI / 6.0);
	const FCase Cases[] = {
		{TEXT("turned 90 degrees comes back to 30"), FVector(10.0, 0.0, 0.0), FVector(0.0, 10.0, 0.0), 30.0f,
			FVector(10.0 * Cos30, 5.0, 0.0)},
		{TEXT("along the pose"), FVector(10.0, 0.0, 0.0), FVector(10.0, 0.0, 0.0), 30.0f, FVector(10.0, 0.0, 0.0)},
		{TEXT("inside the cone"), FVector(10.0, 0.0, 0.0), FVector(10.0 * Cos30, 4.0, 0.0), 30.0f,
			FVector(10.0 * Cos30, 4.0, 0.0)},
		{TEXT("no limit at 0"), FVector(10.0, 0.0, 0.0), FVector(0.0, -7.0, 0.0), 0.0f, FVector(0.0, -7.0, 0.0)},
		{TEXT("a longer bone keeps its length"), FVector(10.0, 0.0, 0.0), FVector(0.0, 0.0, 20.0), 30.0f,
			FVector(20.0 * Cos30, 0.0, 10.0)},
		// Reversed: no common normal, so the parent's pose X axis is the axis.
		{TEXT("reversed across Y turns about X"), FVector(0.0, 1.0, 0.0), FVector(0.0, -1.0, 0.0), 30.0f,
			FVector(0.0, Cos30, 0.5)},
		// Along X that axis is parallel to both: the bone is not limited.
		{TEXT("reversed along X stays"), FVector(1.0, 0.0, 0.0), FVector(-1.0, 0.0, 0.0), 30.0f,
			FVector(-1.0, 0.0, 0.0)},
	};
	FAnimNode_BounzelPhysics Node;
	const FBounzelPhysicsModifyBone Parent = MakeBone(FVector::ZeroVector, FVector::ZeroVector);
	for (const FCase& Case : Cases)
	{
		FBounzelPhysicsModifyBone Bone = MakeBone(Case.Bone, Case.Pose);
		Bone.PhysicsSettings.LimitAngle = Case.LimitAngle;
		// Changes Bone.Location in place and takes the parent as const, so one parent serves all
		// the cases.
		FAccess::AdjustByAngleLimit(Node, Bone, Parent);
		TestEqual(Case.What, Bone.Location, Case.Expected, 1e-4);
	}

	// A moved parent: the cone stands on the parent's simulated place, the pose direction from the parents' poses.
	const FBounzelPhysicsModifyBone MovedParent = MakeBone(FVector(0.0, 0.0, 5.0), FVector(0.0, 0.0, 0.0));
	// Relative to the moved parent the bone is at (0, 10, 0), which comes back to (8.66, 5, 0),
	// and the parent's height of 5 is added again. Measuring the pose direction from the parent's
	// simulated place would give (10, 0, -5), a tilted cone and another result.
	FBounzelPhysicsModifyBone Bone = MakeBone(FVector(0.0, 10.0, 5.0), FVector(10.0, 0.0, 0.0));
	Bone.PhysicsSettings.LimitAngle = 30.0f;
	FAccess::AdjustByAngleLimit(Node, Bone, MovedParent);
	TestEqual(TEXT("around the moved parent"), Bone.Location, FVector(10.0 * Cos30, 5.0, 5.0), 1e-4);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsLimitPlanarTest, "BounzelPhysics.Limit.PlanarConstraint",
	BounzelPhysics::LimitTest::Flags)

bool FBounzelPhysicsLimitPlanarTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::LimitTest;
	struct FCase
	{
		const TCHAR* What;
		EPlanarConstraint Constraint;
		FQuat ParentPoseRotation;
		FVector Expected;
	};
	// The parent at (0, 0, 1); the bone at (3, 4, 5).
	const FQuat Yaw90(FVector::UpVector, UE_DOUBLE_HALF_PI);
	const FCase Cases[] = {
		{TEXT("none"), EPlanarConstraint::None, FQuat::Identity, FVector(3.0, 4.0, 5.0)},
		{TEXT("Z"), EPlanarConstraint::Z, FQuat::Identity, FVector(3.0, 4.0, 1.0)},
		{TEXT("X"), EPlanarConstraint::X, FQuat::Identity, FVector(0.0, 4.0, 5.0)},
		{TEXT("Y"), EPlanarConstraint::Y, FQuat::Identity, FVector(3.0, 0.0, 5.0)},
		// The parent's pose turns the plane: its X axis is the world's Y.
		{TEXT("X of a turned parent"), EPlanarConstraint::X, Yaw90, FVector(3.0, 0.0, 5.0)},
	};
	for (const FCase& Case : Cases)
	{
		FAnimNode_BounzelPhysics Node;
		Node.PlanarConstraint = Case.Constraint;
		// The simulated location and the pose location differ in height on purpose of the check:
		// the Z case must end at 1, which shows that the plane passes through the simulated parent
		// and not through its pose.
		const FBounzelPhysicsModifyBone Parent =
			MakeBone(FVector(0.0, 0.0, 1.0), FVector::ZeroVector, Case.ParentPoseRotation);
		FBounzelPhysicsModifyBone Bone = MakeBone(FVector(3.0, 4.0, 5.0), FVector(10.0, 0.0, 0.0));
		FAccess::AdjustByPlanarConstraint(Node, Bone, Parent);
		TestEqual(Case.What, Bone.Location, Case.Expected, 1e-9);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsLimitHoldTest, "BounzelPhysics.Limit.HoldWhileSimulating",
	BounzelPhysics::LimitTest::Flags)

bool FBounzelPhysicsLimitHoldTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::LimitTest;
	// The hair chain along X, pulled down and sideways; limited to 20 degrees from its pose and kept in the XY plane.
	FBounzelPhysicsTestWorld TestWorld;
	FAnimNode_BounzelPhysics Node;
	Node.RootBone.BoneName = TEXT("hair_01");
	Node.Gravity = FVector(0.0, -600.0, -980.0);
	Node.bUseWorldSpaceGravity = false;
	// Without stiffness nothing pulls the chain back to its pose, so the angle limit alone has to
	// stop the swing.
	Node.PhysicsSettings.Stiffness = 0.0f;
	Node.PhysicsSettings.LimitAngle = 20.0f;
	Node.PlanarConstraint = EPlanarConstraint::Z;
	TestWorld.StartNode(Node);
	for (int32 Frame = 0; Frame < 120; ++Frame)
	{
		TestWorld.Runner->Tick(1.0f / 60.0f);
		// Starts at 1 because the first bone is the root of the chain and has no parent to be
		// measured against.
		for (int32 Index = 1; Index < Node.ModifyBones.Num(); ++Index)
		{
			const FBounzelPhysicsModifyBone& Bone = Node.ModifyBones[Index];
			const FBounzelPhysicsModifyBone& Parent = Node.ModifyBones[Bone.ParentIndex];
			const FVector Direction = (Bone.Location - Parent.Location).GetSafeNormal();
			const FVector PoseDirection = (Bone.PoseLocation - Parent.PoseLocation).GetSafeNormal();
			const double Degrees =
				FMath::RadiansToDegrees(FMath::Acos(FMath::Clamp(Direction | PoseDirection, -1.0, 1.0)));
			if (!TestTrue(FString::Printf(TEXT("frame %d, bone %d within 20 degrees (%.4f)"), Frame, Index, Degrees),
					Degrees <= 20.0 + 1e-3)
				|| !TestEqual(FString::Printf(TEXT("frame %d, bone %d in the plane"), Frame, Index), Bone.Location.Z,
					0.0, 1e-9))
			{
				// Stops at the first violation, which is already recorded, rather than repeating
				// it for the remaining bones and frames.
				return true;
			}
		}
	}
	// A chain that never moved would pass all the checks above. A link of length 10 at 20 degrees
	// reaches only about 3.4 sideways, so passing -5 takes more than the swing of the link from
	// hair_01 to hair_02.
	TestTrue(TEXT("the chain swung to its limit"), Node.ModifyBones.Last().Location.Y < -5.0);
	return true;
}

#endif
