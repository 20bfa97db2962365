/*
 * Checks the node's world collision against boxes and the mesh's own bodies by comparing positions
 * with values worked out from the shapes' sizes. Three of the tests call AdjustByWorldCollision
 * directly on a hand-made bone: a fixture builds the world, runs the node's first frame, and its
 * Sweep passes in a copy of the bone and returns the result. They look at where the bone ends, at
 * the recorded query behind it, and at which own bodies are left out. The last test runs whole
 * frames, so that collision acts together with gravity and the chain. The node's settings are
 * changed between sweeps, so the order of steps within a test matters.
 */
#include "AnimNode_BounzelPhysics.h"
#include "BounzelPhysicsTestWorld.h"
#include "Components/BoxComponent.h"
#include "Components/SkeletalMeshComponent.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Misc/AutomationTest.h"
#include "PhysicsEngine/PhysicsAsset.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "Testing/RecordedWorldQueries.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace BounzelPhysics::WorldCollisionTest
{
	constexpr EAutomationTestFlags Flags = EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;
	// Positions here follow from simple sums of sizes, so the tolerance only has to absorb
	// rounding. A result that is off by a real contact margin would fail.
	constexpr double Tolerance = 1e-6;

	UBoxComponent* SpawnStaticBox(UWorld* World, const FVector& Location, const FVector& Extent)
	{
		// The extent is a half size: FVector(10.0) around x = 150 gives faces at 140 and 160.
		AActor* Actor = World->SpawnActor<AActor>();
		UBoxComponent* Box = NewObject<UBoxComponent>(Actor);
		Box->SetBoxExtent(Extent);
		Actor->SetRootComponent(Box);
		Box->SetWorldLocation(Location);
		// Registration comes last, so the box enters the world's collision with its final extent
		// and location rather than being moved after a sweep could see it.
		Box->RegisterComponent();
		return Box;
	}

	// A simulated bone below hair_01 moving from Prev to Location in one step.
	FBounzelPhysicsModifyBone MakeMovingBone(const FVector& Prev, const FVector& Location, float Radius = 3.0f)
	{
		FBounzelPhysicsModifyBone Bone;
		Bone.BoneRef.BoneName = TEXT("hair_02");
		// Any parent index other than INDEX_NONE will do. A bone without a parent is not swept
		// unless it is a bridge dummy, so leaving this out could make the collision tests pass
		// through without a query.
		Bone.ParentIndex = 0;
		Bone.PrevLocation = Prev;
		Bone.Location = Location;
		Bone.PhysicsSettings.Radius = Radius;
		return Bone;
	}

	// A node with world collision on a mesh placed at Transform, after its first frame.
	struct FWorldCollisionFixture
	{
		explicit FWorldCollisionFixture(const FTransform& Transform = FTransform::Identity,
			EBounzelPhysicsSimulationSpace Space = EBounzelPhysicsSimulationSpace::ComponentSpace)
		{
			Node.RootBone.BoneName = TEXT("hair_01");
			Node.bAllowWorldCollision = true;
			Node.SimulationSpace = Space;
			// Starts the node only after the root bone, collision switch and space are set, so
			// that its first frame already runs with them. The index returned here is what Sweep
			// and GetComponent use to find the mesh.
			Index = TestWorld.StartNode(Node, Transform);
		}

		// Takes the bone by value and hands back the adjusted copy. The caller's bone keeps its
		// start and end positions and can be swept again, as the own-body cases do with one
		// falling bone.
		FBounzelPhysicsModifyBone Sweep(FBounzelPhysicsModifyBone Bone)
		{
			FComponentSpacePoseContext Output = TestWorld.MakeOutput(Index);
			Node.AdjustByWorldCollision(Output, Bone, GetComponent());
			return Bone;
		}

		USkeletalMeshComponent* GetComponent() const { return TestWorld.Runner->GetComponent(Index); }

		// Gives the component a physics asset of one sphere body of radius 5 on BoneName, standing at Target (world).
		void PlaceOwnBody(FName BoneName, const FVector& Target)
		{
			USkeletalMeshComponent* Component = GetComponent();
			UPhysicsAsset* Asset = NewObject<UPhysicsAsset>(GetTransientPackage());
			USkeletalBodySetup* Body = NewObject<USkeletalBodySetup>(Asset);
			Body->BoneName = BoneName;
			// The sphere's centre is stored relative to its bone, so the world target is taken
			// back through the bone's current transform. The body then stands at the same world
			// point whichever bone carries it, and a case can change the owner without changing
			// the geometry. It must run after the mesh has been posed, and a later move of the
			// bone would carry the body along.
			const FTransform BoneTransform = Component->GetBoneTransform(Component->GetBoneIndex(BoneName));
			Body->AggGeom.SphereElems.Emplace_GetRef(5.0f).Center = BoneTransform.InverseTransformPosition(Target);
			Asset->SkeletalBodySetups.Add(Body);
			// Set as an override on this component, so the asset belongs to this one fixture's
			// mesh and not to other users of the same mesh.
			Component->PhysicsAssetOverride = Asset;
		}

		FBounzelPhysicsTestWorld TestWorld;
		FAnimNode_BounzelPhysics Node;
		int32 Index = INDEX_NONE;
	};
}

// Geometry of a single sweep in both simulation spaces. The bone's radius is the default 3
// throughout, so a stop is 3 short of the face that was hit.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsWorldSweepStopsAtBoxTest, "BounzelPhysics.World.SweepStopsAtStaticBox",
	BounzelPhysics::WorldCollisionTest::Flags)

bool FBounzelPhysicsWorldSweepStopsAtBoxTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::WorldCollisionTest;
	// Component space: the component stands at x = 100, the box at x = 150 in the world.
	{
		// In component space the box spans x = 40 to 60, because the component's 100 is taken off
		// the world's 140 to 160. The sphere of radius 3 therefore stops at 40 - 3 = 37. Leaving
		// out either conversion, into the world or back, would give another number.
		FWorldCollisionFixture Fixture(FTransform(FVector(100.0, 0.0, 0.0)));
		SpawnStaticBox(Fixture.TestWorld.World, FVector(150.0, 0.0, 0.0), FVector(10.0));
		const FBounzelPhysicsModifyBone Stopped =
			Fixture.Sweep(MakeMovingBone(FVector(20.0, 0.0, 0.0), FVector(60.0, 0.0, 0.0)));
		TestEqual(TEXT("component space: stopped where its sphere meets the box face"), Stopped.Location,
			FVector(37.0, 0.0, 0.0), Tolerance);
		TestEqual(TEXT("component space: PrevLocation is left alone"), Stopped.PrevLocation, FVector(20.0, 0.0, 0.0),
			Tolerance);

		// The box reaches y = 10 and the sphere adds 3, so a path at y = 20 clears it by 7.
		const FBounzelPhysicsModifyBone Missed =
			Fixture.Sweep(MakeMovingBone(FVector(20.0, 20.0, 0.0), FVector(60.0, 20.0, 0.0)));
		TestEqual(TEXT("a sweep that misses leaves the bone"), Missed.Location, FVector(60.0, 20.0, 0.0), Tolerance);

		// Starting inside the box, 2 past its -X face: out along the face normal from where the bone is now.
		const FBounzelPhysicsModifyBone Buried =
			Fixture.Sweep(MakeMovingBone(FVector(42.0, 0.0, 0.0), FVector(43.0, 0.0, 0.0)));
		TestEqual(TEXT("a sweep starting inside moves the new position out by the depth"), Buried.Location,
			FVector(38.0, 0.0, 0.0), Tolerance);
	}
	// World space: positions are the world's.
	{
		// The component keeps its offset of 100 so that a conversion wrongly applied in world
		// space would show: the stop has to be 140 - 3 = 137, with nothing added or taken off.
		FWorldCollisionFixture Fixture(FTransform(FVector(100.0, 0.0, 0.0)),
			EBounzelPhysicsSimulationSpace::WorldSpace);
		SpawnStaticBox(Fixture.TestWorld.World, FVector(150.0, 0.0, 0.0), FVector(10.0));
		const FBounzelPhysicsModifyBone Stopped =
			Fixture.Sweep(MakeMovingBone(FVector(120.0, 0.0, 0.0), FVector(160.0, 0.0, 0.0)));
		TestEqual(TEXT("world space: stopped at the box face"), Stopped.Location, FVector(137.0, 0.0, 0.0), Tolerance);
	}
	return true;
}

// Looks at the query itself, not at its outcome. The node's settings build up from step to step:
// the overridden channel stays on when self-collision is switched on, and both stay for the bones
// that follow.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsWorldQueryTest, "BounzelPhysics.World.Query",
	BounzelPhysics::WorldCollisionTest::Flags)

bool FBounzelPhysicsWorldQueryTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::WorldCollisionTest;
	FWorldCollisionFixture Fixture(FTransform(FVector(100.0, 0.0, 0.0)));
	UWorld* World = Fixture.TestWorld.World;
	USkeletalMeshComponent* Component = Fixture.GetComponent();
	FRecordedWorldQueries::SetRecording(*World, true);
	const auto SweepAndRecord = [&Fixture, World](const FBounzelPhysicsModifyBone& Bone)
	{
		// Clears before each sweep, so that the count read afterwards belongs to that sweep alone.
		// Without it the checks for one query and for none would also count earlier ones.
		FRecordedWorldQueries::Clear(*World);
		Fixture.Sweep(Bone);
		return FRecordedWorldQueries::Get(*World);
	};

	TArray<FStandInCollisionQuery> Queries =
		SweepAndRecord(MakeMovingBone(FVector(20.0, 0.0, 0.0), FVector(30.0, 0.0, 0.0)));
	// The details are read only when there is exactly one query. This keeps Queries[0] in range
	// when the count is wrong, and the failed count is already reported.
	if (TestEqual(TEXT("one sweep per bone"), Queries.Num(), 1))
	{
		const FStandInCollisionQuery& Query = Queries[0];
		TestEqual(TEXT("trace tag"), Query.TraceTag, FName(TEXT("BounzelCollision")));
		TestFalse(TEXT("simple collision only"), Query.bTraceComplex);
		TestFalse(TEXT("ignoring its own component: a single-hit sweep"), Query.bMulti);
		TestTrue(TEXT("the own component is ignored"), Query.IgnoredComponents.Contains(Component));
		TestTrue(TEXT("no actor is ignored"), Query.IgnoredActors.IsEmpty());
		TestTrue(TEXT("the component's object type is the channel"),
			Query.TraceChannel == Component->GetCollisionObjectType());
		TestEqual(TEXT("a sphere of the bone's radius"), Query.Shape.GetSphereRadius(), 3.0f);
		TestEqual(TEXT("from PrevLocation in the world"), Query.Start, FVector(120.0, 0.0, 0.0), Tolerance);
		TestEqual(TEXT("to Location in the world"), Query.End, FVector(130.0, 0.0, 0.0), Tolerance);
	}

	Fixture.Node.bOverrideCollisionParams = true;
	// A channel that differs from the component's own type is needed to tell whether the override
	// was used.
	Fixture.Node.CollisionChannelSettings.SetObjectType(ECC_Pawn);
	Queries = SweepAndRecord(MakeMovingBone(FVector(20.0, 0.0, 0.0), FVector(30.0, 0.0, 0.0)));
	TestTrue(TEXT("overridden parameters give the channel"), Queries.Num() == 1 && Queries[0].TraceChannel == ECC_Pawn);

	// Self-collision needs every hit along the path, since the nearest one may be a body that has
	// to be skipped. That is why the sweep becomes multi-hit once the component is no longer
	// ignored as a whole.
	Fixture.Node.bIgnoreSelfComponent = false;
	Queries = SweepAndRecord(MakeMovingBone(FVector(20.0, 0.0, 0.0), FVector(30.0, 0.0, 0.0)));
	TestTrue(TEXT("hitting its own bodies: a multi-hit sweep ignoring nothing"),
		Queries.Num() == 1 && Queries[0].bMulti && Queries[0].IgnoredComponents.IsEmpty());

	// Bones that never sweep, and the bridge dummy that does without a parent.
	FBounzelPhysicsModifyBone Root = MakeMovingBone(FVector(20.0, 0.0, 0.0), FVector(30.0, 0.0, 0.0));
	Root.ParentIndex = INDEX_NONE;
	TestEqual(TEXT("a root bone never sweeps"), SweepAndRecord(Root).Num(), 0);
	// Copied from Root, so the two bones differ only in the dummy flag and the flag alone explains
	// the sweep.
	FBounzelPhysicsModifyBone Bridge = Root;
	Bridge.bBridgeDummy = true;
	TestEqual(TEXT("a bridge dummy without a parent sweeps"), SweepAndRecord(Bridge).Num(), 1);
	// The bone does move, from (0, 0, 0) to (1, 1, 1), so its tiny radius is what rules the sweep
	// out, not a path of no length.
	TestEqual(TEXT("a bone of radius 1e-4 never sweeps"),
		SweepAndRecord(MakeMovingBone(FVector::ZeroVector, FVector::OneVector, 1e-4f)).Num(), 0);

	FRecordedWorldQueries::Clear(*World);
	FComponentSpacePoseContext Output = Fixture.TestWorld.MakeOutput(Fixture.Index);
	FBounzelPhysicsModifyBone Unswept = MakeMovingBone(FVector(20.0, 0.0, 0.0), FVector(30.0, 0.0, 0.0));
	// Calls the node directly because the fixture's Sweep passes its own component and could not
	// test null. The position is then compared exactly, as it must not have been touched at all.
	Fixture.Node.AdjustByWorldCollision(Output, Unswept, nullptr);
	TestTrue(TEXT("without a component nothing is swept or moved"),
		FRecordedWorldQueries::Get(*World).IsEmpty() && Unswept.Location == FVector(30.0, 0.0, 0.0));
	return true;
}

// Decides which of the mesh's own bodies count as obstacles. Each case keeps the path and the
// sphere and changes only the bone that owns the body or the filters, so the two possible end
// points tell whether the body was hit.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsWorldOwnBodiesTest, "BounzelPhysics.World.OwnBodies",
	BounzelPhysics::WorldCollisionTest::Flags)

bool FBounzelPhysicsWorldOwnBodiesTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::WorldCollisionTest;
	// The bone (hair_02) falls through (50, 0, 0), where one own body of radius 5 stands: stopped at z = 8, or passes to -30.
	const FVector Target(50.0, 0.0, 0.0);
	const FBounzelPhysicsModifyBone Falling = MakeMovingBone(FVector(50.0, 0.0, 30.0), FVector(50.0, 0.0, -30.0));
	// The two radii add up to 5 + 3 = 8, so a bone coming down from z = 30 onto a sphere centred
	// at z = 0 stops at z = 8.
	const FVector Stopped(50.0, 0.0, 8.0);
	const FVector Passed(50.0, 0.0, -30.0);
	struct FCase
	{
		const TCHAR* What;
		FName BodyBone;
		TArray<FName> IgnoreBones;
		TArray<FName> IgnorePrefixes;
		bool bIgnoreSelf;
		FVector Expected;
	};
	const FCase Cases[] = {
		{TEXT("another bone's body is hit"), TEXT("root"), {}, {}, false, Stopped},
		{TEXT("the simulated bone's own body is ignored"), TEXT("hair_02"), {}, {}, false, Passed},
		{TEXT("a body of an ignored bone is ignored"), TEXT("skirt_01"), {TEXT("skirt_01")}, {}, false, Passed},
		{TEXT("a body whose bone starts with a prefix is ignored, whatever the case"), TEXT("skirt_02"), {},
			{TEXT("SKIRT")}, false, Passed},
		{TEXT("a body whose bone starts with no prefix is hit"), TEXT("hair_01"), {}, {TEXT("skirt")}, false, Stopped},
		{TEXT("an empty prefix ignores nothing"), TEXT("root"), {}, {NAME_None}, false, Stopped},
		{TEXT("ignoring the own component ignores all its bodies"), TEXT("root"), {}, {}, true, Passed},
	};
	for (const FCase& Case : Cases)
	{
		// Built anew for each case, so that no ignore list or physics asset is carried into the
		// next one.
		FWorldCollisionFixture Fixture;
		Fixture.Node.bIgnoreSelfComponent = Case.bIgnoreSelf;
		for (const FName& Bone : Case.IgnoreBones)
		{
			Fixture.Node.IgnoreBones.Emplace(Bone);
		}
		Fixture.Node.IgnoreBoneNamePrefix = Case.IgnorePrefixes;
		Fixture.PlaceOwnBody(Case.BodyBone, Target);
		TestEqual(Case.What, Fixture.Sweep(Falling).Location, Case.Expected, Tolerance);
	}

	// A prefix edit takes effect at the next sweep.
	FWorldCollisionFixture Fixture;
	// The same node is swept twice on purpose: names matched against the prefix in the first sweep
	// must not still decide the second, after the list has been emptied.
	Fixture.Node.bIgnoreSelfComponent = false;
	Fixture.Node.IgnoreBoneNamePrefix = {TEXT("skirt")};
	Fixture.PlaceOwnBody(TEXT("skirt_02"), Target);
	TestEqual(TEXT("ignored under the prefix"), Fixture.Sweep(Falling).Location, Passed, Tolerance);
	Fixture.Node.IgnoreBoneNamePrefix.Reset();
	TestEqual(TEXT("hit once the prefix is gone"), Fixture.Sweep(Falling).Location, Stopped, Tolerance);
	return true;
}

// The same chain is run with and without the box. The second run shows that the chain really falls
// past z = -5 by itself, without which the first result would prove nothing.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsWorldStepTest, "BounzelPhysics.World.ChainRestsOnBox",
	BounzelPhysics::WorldCollisionTest::Flags)

bool FBounzelPhysicsWorldStepTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::WorldCollisionTest;
	// The hair lies along X from hair_01 at (10, 0, 0) and falls under gravity; a box whose top is at z = -5 lies under
	// hair_02 and hair_03 in one world and not in the other.
	for (const bool bWithBox : {true, false})
	{
		FBounzelPhysicsTestWorld TestWorld;
		if (bWithBox)
		{
			// Centred at z = -15 with a half height of 10, so its top is at -5. Along X it covers
			// 15 to 35 and starts beyond hair_01 at x = 10.
			SpawnStaticBox(TestWorld.World, FVector(25.0, 0.0, -15.0), FVector(10.0, 10.0, 10.0));
		}
		FAnimNode_BounzelPhysics Node;
		Node.RootBone.BoneName = TEXT("hair_01");
		Node.Gravity = FVector(0.0, 0.0, -980.0);
		Node.bAllowWorldCollision = true;
		TestWorld.StartNode(Node);
		// Two seconds of simulation, 120 frames of 1/60 s, give the chain time to swing down and
		// settle.
		TestWorld.Runner->RunFrames(120, 1.0f / 60.0f);
		const FBounzelPhysicsModifyBone* Tip = FBounzelPhysicsTestWorld::FindRecord(Node, TEXT("hair_03"));
		if (!TestNotNull(TEXT("the chain is built"), Tip))
		{
			// Returning true does not hide the failure, because TestNotNull has already recorded
			// it. It only avoids reading through a null record.
			return true;
		}
		if (bWithBox)
		{
			// Compares the centre of the tip with the box top. The check is looser than a contact
			// at one radius above it, so small settling movements do not matter.
			TestTrue(FString::Printf(TEXT("the tip rests on the box (z = %.3f)"), Tip->Location.Z),
				Tip->Location.Z > -5.0);
		}
		else
		{
			TestTrue(FString::Printf(TEXT("without the box the tip falls past its top (z = %.3f)"), Tip->Location.Z),
				Tip->Location.Z < -5.0);
		}
	}
	return true;
}

#endif
