/*
 * Checks single push-outs and the angle limit against positions worked out by hand. Each collision
 * test builds one limit, hands it in an array straight to the node's matching adjust method, and
 * compares the bone's location afterwards, so no simulation step, integration or bone chain takes
 * part. The collision bones have radius 3, which every expected position includes. The angle test
 * goes through the test accessor instead and needs a parent bone next to the simulated one.
 */
#include "AnimNode_BounzelPhysics.h"
#include "Tests/BounzelPhysicsCheckHelpers.h"
#include "Tests/BounzelPhysicsTestHarness.h"
#include "Misc/AutomationTest.h"

#if WITH_DEV_AUTOMATION_TESTS

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsSphereOuterTest, "BounzelPhysics.Collision.SphereOuterPushOut",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FBounzelPhysicsSphereOuterTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::Checks;
	FAnimNode_BounzelPhysics Node;
	FSphericalLimit Sphere = MakeCheckLimit<FSphericalLimit>();
	Sphere.Radius = 10.0f;
	const TArray<FSphericalLimit> OuterLimits = {Sphere};

	// An outer sphere keeps the bone's surface outside its own: 10 + 3 = 13 from the centre, along
	// the line from the centre to the bone, here +X.
	FBounzelPhysicsModifyBone Inside = MakeCheckBone(FVector(5, 0, 0), 3.0f);
	Node.AdjustBySphereCollision(Inside, OuterLimits);
	const FVector PushedOut(13, 0, 0);
	TestGotExpected(*this, TEXT("Sphere push-out"), Inside.Location, PushedOut, 0.01);

	// At 20 the bone is beyond the reach of 13, so the limit must not pull it in.
	FBounzelPhysicsModifyBone Outside = MakeCheckBone(FVector(20, 0, 0), 3.0f);
	Node.AdjustBySphereCollision(Outside, OuterLimits);
	TestTrue(TEXT("Sphere: bone outside is untouched"), IsNear(Outside.Location, FVector(20, 0, 0), 0.01));

	FSphericalLimit InnerSphere = MakeCheckLimit<FSphericalLimit>();
	InnerSphere.Radius = 10.0f;
	InnerSphere.LimitType = ESphericalLimitType::Inner;
	const TArray<FSphericalLimit> InnerLimits = {InnerSphere};
	// An inner sphere keeps the whole bone inside, so its centre may be at most 10 - 3 = 7 away. A
	// centre lying on the surface at 10 is therefore already too far out.
	FBounzelPhysicsModifyBone OnSurface = MakeCheckBone(FVector(10, 0, 0), 3.0f);
	Node.AdjustBySphereCollision(OnSurface, InnerLimits);
	TestVector(*this, TEXT("Sphere inner pull-in: got %s expected (7,0,0)"), OnSurface.Location, FVector(7, 0, 0),
		0.01);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsCapsuleTest, "BounzelPhysics.Collision.CapsulePushOut",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FBounzelPhysicsCapsuleTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::Checks;
	FAnimNode_BounzelPhysics Node;
	FCapsuleLimit Capsule = MakeCheckLimit<FCapsuleLimit>();
	Capsule.Radius = 4.0f;
	const TArray<FCapsuleLimit> Limits = {Capsule};

	// The bone is 2 off the axis along X and must end at 4 + 3 = 7. The length is not set here,
	// and the result needs it to be above 0, as a capsule of length 0 never collides.
	FBounzelPhysicsModifyBone Bone = MakeCheckBone(FVector(2, 0, 0), 3.0f);
	Node.AdjustByCapsuleCollision(Bone, Limits);
	const FVector Expected(7, 0, 0);
	TestGotExpected(*this, TEXT("Capsule push-out"), Bone.Location, Expected, 0.01);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsBoxTest, "BounzelPhysics.Collision.BoxPushOut",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FBounzelPhysicsBoxTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::Checks;
	FAnimNode_BounzelPhysics Node;
	FBoxLimit Box = MakeCheckLimit<FBoxLimit>();
	Box.Extent = FVector(10, 10, 10);
	const TArray<FBoxLimit> Limits = {Box};

	// The nearest point of the box is (10, 0, 0), 2 away and so within the radius of 3. The bone
	// moves out to 10 + 3 = 13.
	FBounzelPhysicsModifyBone Touching = MakeCheckBone(FVector(12, 0, 0), 3.0f);
	Node.AdjustByBoxCollision(Touching, Limits);
	const FVector PushedOut(13, 0, 0);
	TestGotExpected(*this, TEXT("Box push-out"), Touching.Location, PushedOut, 0.01);

	// With its centre inside the box the bone moves by its radius away from the box centre, 5 + 3
	// = 8, and does not reach the face at 10.
	FBounzelPhysicsModifyBone Buried = MakeCheckBone(FVector(5, 0, 0), 3.0f);
	Node.AdjustByBoxCollision(Buried, Limits);
	TestVector(*this, TEXT("Box buried push (pins current behavior): got %s expected (8,0,0)"), Buried.Location,
		FVector(8, 0, 0), 0.01);

	// A bone on the box centre gives no direction to push in, so an axis of the box has to stand
	// in. In a cube that is +X.
	FBounzelPhysicsModifyBone Centred = MakeCheckBone(FVector(0, 0, 0), 3.0f);
	Node.AdjustByBoxCollision(Centred, Limits);
	TestVector(*this, TEXT("Box center-coincident push-out: got %s expected (3,0,0)"), Centred.Location,
		FVector(3, 0, 0), 0.01);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsPlanarTest, "BounzelPhysics.Collision.PlanarPushOut",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FBounzelPhysicsPlanarTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::Checks;
	FAnimNode_BounzelPhysics Node;
	FPlanarLimit Plane = MakeCheckLimit<FPlanarLimit>();
	// Normal +Z and distance 0: a floor through the origin whose upper side is free.
	Plane.Plane = FPlane(0, 0, 1, 0);
	const TArray<FPlanarLimit> Limits = {Plane};

	// Farther than its radius below the plane, but its last step crossed it.
	FBounzelPhysicsModifyBone Bone = MakeCheckBone(FVector(0, 0, -5), 3.0f);
	// The step from z 5 to z -5 crosses the plane at z 0, and that is why the bone is set to its
	// radius above it. By distance alone it would count as resting behind the plane and stay.
	Bone.PrevLocation = FVector(0, 0, 5);
	Node.AdjustByPlanerCollision(Bone, Limits);
	const FVector Expected(0, 0, 3);
	TestGotExpected(*this, TEXT("Planar push-out"), Bone.Location, Expected, 0.01);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsAngleLimitTest, "BounzelPhysics.Collision.AngleLimit",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FBounzelPhysicsAngleLimitTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::Checks;
	FAnimNode_BounzelPhysics Node;
	// Both the pose direction and the simulated direction are taken from this parent, left at its
	// default place. The expected values below count on that being the origin.
	FBounzelPhysicsModifyBone Parent;

	// Simulated 90 degrees away from the pose direction, 30 allowed.
	FBounzelPhysicsModifyBone Child;
	Child.Location = FVector(0, 10, 0);
	Child.PoseLocation = FVector(10, 0, 0);
	Child.PhysicsSettings.LimitAngle = 30.0f;
	FBounzelPhysicsTestAccessor::AdjustByAngleLimit(Node, Child, Parent);
	// The bone swings from +Y back towards the pose direction +X until 30 degrees remain: about
	// (8.66, 5, 0).
	const FVector Expected =
		FVector(FMath::Cos(FMath::DegreesToRadians(30.0)), FMath::Sin(FMath::DegreesToRadians(30.0)), 0.0) * 10.0;
	TestGotExpected(*this, TEXT("Angle limit"), Child.Location, Expected, 0.01);
	// The limit has to turn the bone about its parent. Moving it straight towards the pose would
	// shorten the distance of 10.
	const float Length = static_cast<float>(FVector::Dist(Child.Location, Parent.Location));
	TestTrue(TEXT("Angle limit preserves bone length"), IsNear(Length, 10.0f, 0.01f));

	// Simulated and pose direction are the same, an angle of 0, so nothing may be corrected.
	FBounzelPhysicsModifyBone Within;
	Within.Location = FVector(10, 0, 0);
	Within.PoseLocation = FVector(10, 0, 0);
	Within.PhysicsSettings.LimitAngle = 30.0f;
	FBounzelPhysicsTestAccessor::AdjustByAngleLimit(Node, Within, Parent);
	TestTrue(TEXT("Angle limit: bone within limit is untouched"), IsNear(Within.Location, FVector(10, 0, 0), 0.01));
	return true;
}

#endif
