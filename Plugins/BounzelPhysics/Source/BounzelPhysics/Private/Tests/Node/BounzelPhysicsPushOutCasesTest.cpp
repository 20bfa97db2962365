/*
 * Runs tables of bones against one limit each, then compares the node's step over all its spheres
 * and capsules with the plain limit-by-limit calls. The tables state start and end positions, and
 * a shared runner feeds them to the adjust method of the limit type. The two step tests need no
 * expected numbers: the limit-by-limit result is the reference, and the step must match it bit for
 * bit, also for unusual values and after limits were edited between steps.
 */
#include "AnimNode_BounzelPhysics.h"
#include "Tests/BounzelPhysicsCheckHelpers.h"
#include "Tests/BounzelPhysicsTestHarness.h"
#include "HAL/UnrealMemory.h"
#include "Misc/AutomationTest.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace BounzelPhysics::PushOutCasesTest
{
	constexpr EAutomationTestFlags Flags = EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;
	// Used for the tables with worked positions. The step tests compare bytes and allow no
	// difference.
	constexpr double Tolerance = 1e-3;

	// The makers leave the other fields at their defaults, and the expected positions rely on
	// those: a limit at the origin, not turned, and enabled.
	FSphericalLimit MakeSphere(float Radius, ESphericalLimitType LimitType = ESphericalLimitType::Outer)
	{
		FSphericalLimit Limit;
		Limit.Radius = Radius;
		Limit.LimitType = LimitType;
		return Limit;
	}

	// Length is the distance between the centres of the two round ends. With length 10 they lie at
	// z -5 and z 5, and the radius comes on top of that.
	FCapsuleLimit MakeCapsule(float Radius, float Length, const FQuat& Rotation = FQuat::Identity)
	{
		FCapsuleLimit Limit;
		Limit.Radius = Radius;
		Limit.Length = Length;
		Limit.Rotation = Rotation;
		return Limit;
	}

	// Extent is measured from the centre to a face, so an extent of 10 puts the faces at -10 and
	// 10.
	FBoxLimit MakeBox(const FVector& Extent, const FQuat& Rotation = FQuat::Identity,
		const FVector& Location = FVector::ZeroVector)
	{
		FBoxLimit Limit;
		Limit.Extent = Extent;
		Limit.Rotation = Rotation;
		Limit.Location = Location;
		return Limit;
	}

	FPlanarLimit MakeFloor()
	{
		FPlanarLimit Limit;
		Limit.Plane = FPlane(0.0, 0.0, 1.0, 0.0);
		return Limit;
	}

	// One bone pushed by one array of limits: where it starts, where it was before the step, and where it must end.
	template <typename TLimit>
	struct FPushCase
	{
		const TCHAR* What;
		TLimit Limit;
		FVector Start;
		FVector Expected;
		// This field and the next have defaults and stand last, so a braced case can leave them
		// out. Cases that do so are worked out for radius 3.
		float BoneRadius = 3.0f;
		// Left unset, the bone keeps the previous location the check helper gives it. Set it where
		// the result depends on the path of the step, as when a plane is crossed.
		TOptional<FVector> PrevLocation;
	};

	// Each limit type has its own adjust method, so the caller passes the call in as a lambda.
	// Every case gets a new bone and an array with just its own limit, so no case depends on the
	// ones before it.
	template <typename TLimit, typename TAdjust>
	void RunPushCases(FAutomationTestBase& Test, const TArray<FPushCase<TLimit>>& Cases, TAdjust Adjust)
	{
		for (const FPushCase<TLimit>& Case : Cases)
		{
			FBounzelPhysicsModifyBone Bone = BounzelPhysics::Checks::MakeCheckBone(Case.Start, Case.BoneRadius);
			if (Case.PrevLocation.IsSet())
			{
				Bone.PrevLocation = Case.PrevLocation.GetValue();
			}
			// Taken after the optional override, so it holds exactly what the adjust call is
			// given.
			const FVector PrevLocation = Bone.PrevLocation;
			Adjust(Bone, TArray<TLimit>{Case.Limit});
			Test.TestEqual(FString::Printf(TEXT("%s: got %s"), Case.What, *Bone.Location.ToString()), Bone.Location,
				Case.Expected, Tolerance);
			// The next step derives its velocity from the difference of the two locations, so a
			// push that also moved the previous one would change the motion. The comparison is
			// exact because the value must not be written at all.
			Test.TestTrue(FString::Printf(TEXT("%s: PrevLocation is left alone"), Case.What),
				Bone.PrevLocation == PrevLocation);
		}
	}

	// Works on its by-value copy, so the limit that other cases share stays enabled.
	template <typename TLimit>
	TLimit Disabled(TLimit Limit)
	{
		Limit.bEnable = false;
		return Limit;
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsPushOutCasesSphereTest, "BounzelPhysics.PushOutCases.Sphere",
	BounzelPhysics::PushOutCasesTest::Flags)

bool FBounzelPhysicsPushOutCasesSphereTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::PushOutCasesTest;
	const FAnimNode_BounzelPhysics Node;
	const FSphericalLimit Outer = MakeSphere(10.0f);
	const FSphericalLimit Inner = MakeSphere(10.0f, ESphericalLimitType::Inner);
	// Outer cases work with a reach of 10 + 3 = 13, inner ones with 10 - 3 = 7. The wide bone has
	// 10 - 12 = -2 left, and the result must stop at the centre instead of coming out on the other
	// side. With radius 0 the bone at 1 would still overlap by its own radius, so only the rule
	// that such a limit is off keeps it there.
	const TArray<FPushCase<FSphericalLimit>> Cases = {
		{TEXT("outer: pushed to touch from outside"), Outer, FVector(5.0, 0.0, 0.0), FVector(13.0, 0.0, 0.0)},
		{TEXT("outer: a bone out of reach is untouched"), Outer, FVector(20.0, 0.0, 0.0), FVector(20.0, 0.0, 0.0)},
		{TEXT("outer: a bone exactly touching is untouched"), Outer, FVector(0.0, 13.0, 0.0), FVector(0.0, 13.0, 0.0)},
		{TEXT("outer: a bone on the centre has no direction and stays"), Outer, FVector::ZeroVector,
			FVector::ZeroVector},
		{TEXT("inner: pulled back inside by its radius"), Inner, FVector(10.0, 0.0, 0.0), FVector(7.0, 0.0, 0.0)},
		{TEXT("inner: a bone well inside is untouched"), Inner, FVector(2.0, 0.0, 0.0), FVector(2.0, 0.0, 0.0)},
		{TEXT("inner: a bone wider than the sphere is pulled to the centre"), Inner, FVector(0.0, 5.0, 0.0),
			FVector::ZeroVector, 12.0f},
		{TEXT("radius 0 never collides"), MakeSphere(0.0f), FVector(1.0, 0.0, 0.0), FVector(1.0, 0.0, 0.0)},
		{TEXT("a disabled limit is skipped"), Disabled(Outer), FVector(5.0, 0.0, 0.0), FVector(5.0, 0.0, 0.0)},
	};
	RunPushCases<FSphericalLimit>(*this, Cases,
		[&Node](FBounzelPhysicsModifyBone& Bone, const TArray<FSphericalLimit>& Limits)
	{ Node.AdjustBySphereCollision(Bone, Limits); });

	// Limits are visited in order, each seeing where the previous one left the bone.
	FSphericalLimit Second = MakeSphere(4.0f);
	// The first sphere moves the bone from 5 to 13. That is 3 from the second centre at 16, inside
	// its reach of 4 + 3 = 7, so it goes back to 16 - 7 = 9. From 5 the second would not have
	// touched it, 11 away. The first is not visited again, although 9 lies within its reach of 13.
	Second.Location = FVector(16.0, 0.0, 0.0);
	FBounzelPhysicsModifyBone Bone = BounzelPhysics::Checks::MakeCheckBone(FVector(5.0, 0.0, 0.0), 3.0f);
	Node.AdjustBySphereCollision(Bone, {Outer, Second});
	TestEqual(TEXT("the second sphere pushes on from where the first left the bone"), Bone.Location,
		FVector(9.0, 0.0, 0.0), Tolerance);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsPushOutCasesCapsuleTest, "BounzelPhysics.PushOutCases.Capsule",
	BounzelPhysics::PushOutCasesTest::Flags)

bool FBounzelPhysicsPushOutCasesCapsuleTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::PushOutCasesTest;
	const FAnimNode_BounzelPhysics Node;
	const FCapsuleLimit Upright = MakeCapsule(4.0f, 10.0f);
	// Turned a quarter about Y: the axis lies along X and the local X points down.
	const FCapsuleLimit Lying = MakeCapsule(4.0f, 10.0f, FQuat(FVector::RightVector, UE_DOUBLE_HALF_PI));
	// The push starts at the nearest point of the axis and ends 4 + 3 = 7 from it. For the bone at
	// z 8 that point is the end centre at z 5, which gives 12. On the axis there is no direction,
	// so the capsule's local X is used and the height along the axis stays. A length or radius of
	// 0 turns the limit off, even where the bone's own radius would overlap it.
	const TArray<FPushCase<FCapsuleLimit>> Cases = {
		{TEXT("pushed away from the axis"), Upright, FVector(2.0, 0.0, 0.0), FVector(7.0, 0.0, 0.0)},
		{TEXT("on the axis: out along the local X"), Upright, FVector(0.0, 0.0, 1.0), FVector(7.0, 0.0, 1.0)},
		{TEXT("beyond an end: pushed from the end's centre"), Upright, FVector(0.0, 0.0, 8.0), FVector(0.0, 0.0, 12.0)},
		{TEXT("a bone out of reach is untouched"), Upright, FVector(7.5, 0.0, 0.0), FVector(7.5, 0.0, 0.0)},
		{TEXT("a rotated capsule pushes across its own axis"), Lying, FVector(3.0, 2.0, 0.0), FVector(3.0, 7.0, 0.0)},
		{TEXT("a rotated capsule's fallback is its own local X"), Lying, FVector(3.0, 0.0, 0.0),
			FVector(3.0, 0.0, -7.0)},
		{TEXT("length 0 never collides"), MakeCapsule(4.0f, 0.0f), FVector(1.0, 0.0, 0.0), FVector(1.0, 0.0, 0.0)},
		{TEXT("radius 0 never collides"), MakeCapsule(0.0f, 10.0f), FVector(1.0, 0.0, 0.0), FVector(1.0, 0.0, 0.0)},
		{TEXT("a disabled limit is skipped"), Disabled(Upright), FVector(2.0, 0.0, 0.0), FVector(2.0, 0.0, 0.0)},
	};
	RunPushCases<FCapsuleLimit>(*this, Cases,
		[&Node](FBounzelPhysicsModifyBone& Bone, const TArray<FCapsuleLimit>& Limits)
	{ Node.AdjustByCapsuleCollision(Bone, Limits); });
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsPushOutCasesBoxTest, "BounzelPhysics.PushOutCases.Box",
	BounzelPhysics::PushOutCasesTest::Flags)

bool FBounzelPhysicsPushOutCasesBoxTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::PushOutCasesTest;
	const FAnimNode_BounzelPhysics Node;
	const FBoxLimit Cube = MakeBox(FVector(10.0, 10.0, 10.0));
	// Negative extents must act by their size alone. Taken as they are, they would put the lower
	// bound of an axis above its upper one.
	const FBoxLimit Mirrored = MakeBox(FVector(-10.0, 10.0, -10.0));
	// The quarter turn about Z lays the thin Y extent along world X, so the face is at 100 + 2 =
	// 102. A bone at 103.5 is 1.5 from it and moves to 102 + 3 = 105.
	const FBoxLimit Turned =
		MakeBox(FVector(10.0, 2.0, 10.0), FQuat(FVector::UpVector, UE_DOUBLE_HALF_PI), FVector(100.0, 0.0, 0.0));
	// Near the edge the closest point is (10, 10, 0) and the push runs along the diagonal, 3 /
	// sqrt(2) or about 2.12 on each axis. On the centre the smallest extent picks the axis, and
	// ties go to X before Y before Z. The bone then moves by its radius, not to the face. The
	// mirrored cases must give the same results as the cube.
	const TArray<FPushCase<FBoxLimit>> Cases = {
		{TEXT("outside and touching: out to the surface"), Cube, FVector(12.0, 0.0, 0.0), FVector(13.0, 0.0, 0.0)},
		{TEXT("outside near an edge: out along the edge's normal"), Cube, FVector(11.0, 11.0, 0.0),
			FVector(10.0 + 3.0 / FMath::Sqrt(2.0), 10.0 + 3.0 / FMath::Sqrt(2.0), 0.0)},
		{TEXT("out of reach: untouched"), Cube, FVector(14.0, 0.0, 0.0), FVector(14.0, 0.0, 0.0)},
		{TEXT("buried: moved by its radius from the box centre and still inside"), Cube, FVector(5.0, 0.0, 0.0),
			FVector(8.0, 0.0, 0.0)},
		{TEXT("on the centre of a cube: towards +X"), Cube, FVector::ZeroVector, FVector(3.0, 0.0, 0.0)},
		{TEXT("on the centre of a flat box: towards the nearest face"), MakeBox(FVector(10.0, 4.0, 10.0)),
			FVector::ZeroVector, FVector(0.0, 3.0, 0.0)},
		{TEXT("on the centre, Y and Z tied: Y wins"), MakeBox(FVector(10.0, 4.0, 4.0)), FVector::ZeroVector,
			FVector(0.0, 3.0, 0.0)},
		{TEXT("on the centre, Z nearest"), MakeBox(FVector(10.0, 8.0, 4.0)), FVector::ZeroVector,
			FVector(0.0, 0.0, 3.0)},
		{TEXT("a mirrored extent is the same box (outside)"), Mirrored, FVector(12.0, 0.0, 0.0),
			FVector(13.0, 0.0, 0.0)},
		{TEXT("a mirrored extent is the same box (centre)"), Mirrored, FVector::ZeroVector, FVector(3.0, 0.0, 0.0)},
		{TEXT("a mirrored extent is the same box (out of reach)"), Mirrored, FVector(0.0, 0.0, -14.0),
			FVector(0.0, 0.0, -14.0)},
		{TEXT("a turned, moved box pushes along its own thin axis"), Turned, FVector(103.5, 0.0, 0.0),
			FVector(105.0, 0.0, 0.0)},
		{TEXT("a disabled limit is skipped"), Disabled(Cube), FVector(12.0, 0.0, 0.0), FVector(12.0, 0.0, 0.0)},
	};
	RunPushCases<FBoxLimit>(*this, Cases, [&Node](FBounzelPhysicsModifyBone& Bone, const TArray<FBoxLimit>& Limits)
	{ Node.AdjustByBoxCollision(Bone, Limits); });
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsPushOutCasesPlaneTest, "BounzelPhysics.PushOutCases.Plane",
	BounzelPhysics::PushOutCasesTest::Flags)

bool FBounzelPhysicsPushOutCasesPlaneTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::PushOutCasesTest;
	const FAnimNode_BounzelPhysics Node;
	const FPlanarLimit Floor = MakeFloor();
	// A wall through (5, 0, 0) facing +X, turned so that its up axis is its normal.
	FPlanarLimit Wall;
	// The three fields have to agree. The quarter turn about Y carries +Z to +X, and the plane's
	// distance of 5 is the location measured along that normal.
	Wall.Location = FVector(5.0, 0.0, 0.0);
	Wall.Rotation = FQuat(FVector::RightVector, UE_DOUBLE_HALF_PI);
	Wall.Plane = FPlane(1.0, 0.0, 0.0, 5.0);
	// A bone nearer to the plane than its radius, on either side, is set to its radius above it;
	// movement along the plane is kept. The wall case has the bone 1 behind x 5, so it goes to 5 +
	// 3 = 8 with y and z unchanged. At 10 below, the floor is out of reach and was not crossed, so
	// the bone stays behind.
	const TArray<FPushCase<FPlanarLimit>> Cases = {
		{TEXT("crossed during the step: back above by its radius"), Floor, FVector(0.0, 0.0, -5.0),
			FVector(0.0, 0.0, 3.0), 3.0f, FVector(0.0, 0.0, 5.0)},
		{TEXT("just below: lifted above"), Floor, FVector(0.0, 0.0, -1.0), FVector(0.0, 0.0, 3.0)},
		{TEXT("just above: lifted to its radius"), Floor, FVector(4.0, 2.0, 1.0), FVector(4.0, 2.0, 3.0)},
		{TEXT("resting far behind: stays"), Floor, FVector(0.0, 0.0, -10.0), FVector(0.0, 0.0, -10.0)},
		{TEXT("far above: stays"), Floor, FVector(0.0, 0.0, 10.0), FVector(0.0, 0.0, 10.0)},
		{TEXT("a turned plane pushes along its own normal"), Wall, FVector(4.0, 1.0, 2.0), FVector(8.0, 1.0, 2.0)},
		{TEXT("a disabled limit is skipped"), Disabled(Floor), FVector(0.0, 0.0, -1.0), FVector(0.0, 0.0, -1.0)},
	};
	RunPushCases<FPlanarLimit>(*this, Cases,
		[&Node](FBounzelPhysicsModifyBone& Bone, const TArray<FPlanarLimit>& Limits)
	{ Node.AdjustByPlanerCollision(Bone, Limits); });
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsPushOutCasesStepGroupsTest, "BounzelPhysics.PushOutCases.StepGroups",
	BounzelPhysics::PushOutCasesTest::Flags)

bool FBounzelPhysicsPushOutCasesStepGroupsTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::PushOutCasesTest;
	// Comparisons with a NaN are false, so a check that skips limits out of reach can go either
	// way depending on how it is written. The cases below hold the step to the limit-by-limit
	// result there too.
	const double NaN = FMath::Sqrt(-1.0);
	const double Infinity = UE_DOUBLE_BIG_NUMBER * UE_DOUBLE_BIG_NUMBER;
	// Twenty spheres and twelve turned capsules in rows, so that a step takes them in groups; Change makes one sphere
	// what a group must not be passed over for.
	struct FLimitSet
	{
		const TCHAR* What;
		// Called once for a set, on a sphere in the middle of the row and after all spheres are in
		// place, so it overrides what the loop gave that sphere.
		TFunction<void(FSphericalLimit& Sphere)> Change;
	};
	const FLimitSet LimitSets[] = {
		{TEXT("outer spheres and capsules"), [](FSphericalLimit&) {}},
		{TEXT("an inner sphere, which reaches far bones"),
			[](FSphericalLimit& Sphere)
	{
		// An inner sphere acts on what is far away, not on what is near. This one sits at (102, 2,
		// 0) and pulls in a bone of radius 3 that is more than 297 away, such as the one at (60,
		// 0, 400), about 402 from it. A reach check meant for outer spheres would skip it.
		Sphere.LimitType = ESphericalLimitType::Inner;
		Sphere.Radius = 300.0f;
	}},
		{TEXT("a sphere without a finite place"), [NaN](FSphericalLimit& Sphere) { Sphere.Location.Z = NaN; }},
	};
	// Bones across and around the rows, near misses and contacts among them, and bones the numbers cannot place.
	TArray<TPair<FVector, float>> Bones;
	// The grid covers both rows with a margin: spheres from x 0 to 114 around z 0, capsules from x
	// 0 to 110 around z 12. The uneven steps give many different distances, so starts fall on both
	// sides of a limit's reach.
	for (double X = -20.0; X <= 140.0; X += 1.3)
	{
		for (double Z = -14.0; Z <= 26.0; Z += 1.7)
		{
			Bones.Emplace(FVector(X, 1.0, Z), 3.0f);
		}
	}
	// These values strain a check by squared distance. 1e200 squared overflows a double, and the
	// radii 1e20 and 1e30 squared overflow a float though not a double. A radius of -30 makes the
	// sum with a small limit's radius negative, which squaring would hide.
	Bones.Append({
		{FVector(60.0, 0.0, 400.0), 3.0f},
		{FVector(NaN, 0.0, 40.0), 3.0f},
		{FVector(Infinity, 0.0, 0.0), 3.0f},
		{FVector(-Infinity, 0.0, 12.0), 3.0f},
		{FVector(1e200, -1e200, 0.0), 3.0f},
		{FVector(20.0, 0.0, 60.0), static_cast<float>(NaN)},
		{FVector(20.0, 0.0, 60.0), -30.0f},
		{FVector(20.0, 0.0, 600.0), 1e30f},
		{FVector(20.0, 0.0, 600.0), 1e20f},
	});
	for (const FLimitSet& LimitSet : LimitSets)
	{
		// Each set gets its own node, so nothing a step may have kept from the previous limits can
		// reach this one.
		FAnimNode_BounzelPhysics Node;
		for (int32 Index = 0; Index < 20; ++Index)
		{
			// Radii run through 2, 3 and 4. With a spacing of 6 and a bone radius of 3, a bone can
			// touch several spheres, so the order of the pushes shows in the result.
			FSphericalLimit& Sphere = Node.SphericalLimits.Add_GetRef(MakeSphere(2.0f + Index % 3));
			Sphere.Location = FVector(Index * 6.0, (Index % 4) * 2.0, 0.0);
		}
		// Has to follow the loop, which would otherwise overwrite nothing but also find no sphere
		// 17 to change.
		LimitSet.Change(Node.SphericalLimits[17]);
		for (int32 Index = 0; Index < 12; ++Index)
		{
			// Radii alternate between 1.5 and 2.5, and each capsule is turned 0.4 radians further
			// about X than the one before, so their axes differ.
			FCapsuleLimit& Capsule = Node.CapsuleLimits.Add_GetRef(
				MakeCapsule(1.5f + Index % 2, 8.0f, FQuat(FVector::ForwardVector, Index * 0.4)));
			Capsule.Location = FVector(Index * 10.0, 0.0, 12.0);
		}
		bool bAnyPushed = false;
		for (const TPair<FVector, float>& Start : Bones)
		{
			// Each limit in turn, one limit array after the other.
			FBounzelPhysicsModifyBone Expected = BounzelPhysics::Checks::MakeCheckBone(Start.Key, Start.Value);
			// Spheres come before capsules, as each push starts from where the last one left the
			// bone. The step has to keep the same order to end at the same bits.
			Node.AdjustBySphereCollision(Expected, Node.SphericalLimits);
			Node.AdjustByCapsuleCollision(Expected, Node.CapsuleLimits);
			FBounzelPhysicsModifyBone Bone = BounzelPhysics::Checks::MakeCheckBone(Start.Key, Start.Value);
			FBounzelPhysicsTestAccessor::AdjustByStepSpheresAndCapsules(Node, Bone);
			bAnyPushed |= Expected.Location != Start.Key;
			// Bytes are compared because a NaN never equals itself, and because even a difference
			// in the last bit would mean the step worked something out differently.
			if (!TestTrue(FString::Printf(TEXT("%s: from %s, radius %f: %s as limit by limit, got %s"), LimitSet.What,
							  *Start.Key.ToString(), Start.Value, *Expected.Location.ToString(),
							  *Bone.Location.ToString()),
					FMemory::Memcmp(&Bone.Location, &Expected.Location, sizeof(FVector)) == 0))
			{
				// One mismatch is enough for a limit set. The grid alone has close to 3000 starts,
				// and the remaining sets still run.
				break;
			}
		}
		TestTrue(FString::Printf(TEXT("%s: bones are pushed"), LimitSet.What), bAnyPushed);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsPushOutCasesStepLimitEditsTest,
	"BounzelPhysics.PushOutCases.StepLimitEdits", BounzelPhysics::PushOutCasesTest::Flags)

bool FBounzelPhysicsPushOutCasesStepLimitEditsTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::PushOutCasesTest;
	// Edits of the limits between one step and the next: the next step pushes by the limits as they are then.
	struct FEdit
	{
		const TCHAR* What;
		TFunction<void(FAnimNode_BounzelPhysics& Node)> Apply;
	};
	// Each entry changes one property that decides a push, or the number of capsules. A step that
	// kept prepared limit data and missed one of these changes would fail under that entry's name.
	const FEdit Edits[] = {
		{TEXT("a sphere moved"), [](FAnimNode_BounzelPhysics& Node) { Node.SphericalLimits[0].Location.X += 1.5; }},
		{TEXT("a sphere grown"), [](FAnimNode_BounzelPhysics& Node) { Node.SphericalLimits[0].Radius += 1.5f; }},
		{TEXT("a sphere made inner"),
			[](FAnimNode_BounzelPhysics& Node) { Node.SphericalLimits[1].LimitType = ESphericalLimitType::Inner; }},
		{TEXT("a sphere disabled"), [](FAnimNode_BounzelPhysics& Node) { Node.SphericalLimits[0].bEnable = false; }},
		{TEXT("a capsule moved"), [](FAnimNode_BounzelPhysics& Node) { Node.CapsuleLimits[1].Location.Z += 1.5; }},
		{TEXT("a capsule turned"),
			[](FAnimNode_BounzelPhysics& Node) { Node.CapsuleLimits[0].Rotation = FQuat(FVector::RightVector, 0.7); }},
		{TEXT("a capsule lengthened"), [](FAnimNode_BounzelPhysics& Node) { Node.CapsuleLimits[1].Length += 6.0f; }},
		{TEXT("a capsule grown"), [](FAnimNode_BounzelPhysics& Node) { Node.CapsuleLimits[0].Radius += 1.5f; }},
		{TEXT("a capsule added"), [](FAnimNode_BounzelPhysics& Node)
	{ Node.CapsuleLimits.Add_GetRef(MakeCapsule(2.0f, 6.0f)).Location = FVector(6.0, 0.0, 0.0); }},
	};
	TArray<FVector> Starts;
	// Covers the row of limits, whose centres lie between x 0 and 36, with room on both sides for
	// what an edit adds in reach.
	for (double X = -6.0; X <= 44.0; X += 1.1)
	{
		for (double Z = -8.0; Z <= 10.0; Z += 1.3)
		{
			Starts.Emplace(X, 0.5, Z);
		}
	}
	// The reference for both states of the node: it passes the node's current limit arrays to the
	// direct calls, so it follows an edit at once.
	const auto PushLimitByLimit = [](const FAnimNode_BounzelPhysics& Node, const FVector& Start)
	{
		FBounzelPhysicsModifyBone Bone = BounzelPhysics::Checks::MakeCheckBone(Start, 1.0f);
		Node.AdjustBySphereCollision(Bone, Node.SphericalLimits);
		Node.AdjustByCapsuleCollision(Bone, Node.CapsuleLimits);
		return Bone.Location;
	};
	for (const FEdit& Edit : Edits)
	{
		FAnimNode_BounzelPhysics Node;
		Node.SphericalLimits.Add_GetRef(MakeSphere(4.0f)).Location = FVector(0.0, 0.0, 0.0);
		Node.SphericalLimits.Add_GetRef(MakeSphere(3.0f)).Location = FVector(12.0, 0.0, 0.0);
		Node.CapsuleLimits.Add_GetRef(MakeCapsule(2.0f, 8.0f, FQuat(FVector::ForwardVector, 0.4))).Location =
			FVector(24.0, 0.0, 0.0);
		Node.CapsuleLimits.Add_GetRef(MakeCapsule(2.5f, 10.0f)).Location = FVector(36.0, 0.0, 4.0);
		// A first step takes the limits before the edit.
		FBounzelPhysicsModifyBone First = BounzelPhysics::Checks::MakeCheckBone(Starts[0], 1.0f);
		// Without this step the node would meet the limits for the first time after the edit, and
		// data kept from an earlier step could not show up as outdated.
		FBounzelPhysicsTestAccessor::AdjustByStepSpheresAndCapsules(Node, First);
		TArray<FVector> BeforeEdit;
		for (const FVector& Start : Starts)
		{
			// Stored in the order of the starts, since the loop after the edit looks results up by
			// the same index.
			BeforeEdit.Add(PushLimitByLimit(Node, Start));
		}
		Edit.Apply(Node);
		bool bAnyChanged = false;
		for (int32 Index = 0; Index < Starts.Num(); ++Index)
		{
			const FVector Expected = PushLimitByLimit(Node, Starts[Index]);
			FBounzelPhysicsModifyBone Bone = BounzelPhysics::Checks::MakeCheckBone(Starts[Index], 1.0f);
			FBounzelPhysicsTestAccessor::AdjustByStepSpheresAndCapsules(Node, Bone);
			// Guards against an edit that no bone notices, with which outdated limits would pass
			// as well. Growing the first sphere, for example, widens its reach for these bones
			// from 4 + 1 = 5 to 6.5.
			bAnyChanged |= Expected != BeforeEdit[Index];
			if (!TestTrue(FString::Printf(TEXT("%s: from %s: %s as limit by limit, got %s"), Edit.What,
							  *Starts[Index].ToString(), *Expected.ToString(), *Bone.Location.ToString()),
					FMemory::Memcmp(&Bone.Location, &Expected, sizeof(FVector)) == 0))
			{
				break;
			}
		}
		TestTrue(FString::Printf(TEXT("%s: the edit changes where bones are pushed"), Edit.What), bAnyChanged);
	}
	return true;
}

#endif
