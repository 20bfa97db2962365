/*
 * Checks the random turning of wind and the arrows that forces draw for debugging. The noise test
 * rebuilds the same small world for every run and seeds the global generator just before its one
 * frame, which lets runs be compared push by push. The arrow tests read back recorded drawing and
 * compare an in-game arrow's start with the location a probe stored right after the force under
 * test. That probe is entry 2 of the node's list, because AddProbed puts one probe in front of the
 * first force and one behind each force.
 */
#include "AnimNode_BounzelPhysics.h"
#include "Components/WindDirectionalSourceComponent.h"
#include "Engine/WindDirectionalSource.h"
#include "Engine/World.h"
#include "ExternalForces/BounzelPhysics_ExternalForce_Basic.h"
#include "ExternalForces/BounzelPhysics_ExternalForce_Wind.h"
#include "Misc/AutomationTest.h"
#include "SceneManagement.h"
#include "Testing/RecordedPrimitive.h"
#include "BounzelPhysicsTestWorld.h"
#include "ExternalForces/BounzelPhysicsForceTestHelpers.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace BounzelPhysics::ForceDebugTest
{
	using namespace BounzelPhysics::ForceTest;
	const TCHAR* const DebugVariable = TEXT("a.AnimNode.BounzelPhysics.Debug");

	TArray<FRecordedPrimitive> RedArrows(const TArray<FRecordedPrimitive>& Draws)
	{
		return Draws.FilterByPredicate([](const FRecordedPrimitive& Draw)
		{ return Draw.Kind == ERecordedPrimitiveKind::DirectionalArrow && Draw.Color == FColor::Red; });
	}

	// The wind's push on the two simulated bones in one frame after seeding the engine's generator with Seed.
	TArray<FVector> NoisyWindPushes(int32 Seed, float NoiseAngle)
	{
		FBounzelPhysicsTestWorld TestWorld;
		UWindDirectionalSourceComponent* Source = TestWorld.World->SpawnActor<AWindDirectionalSource>()->GetComponent();
		Source->SetStrength(1.0f);
		Source->SetSpeed(3.0f);
		FBounzelPhysics_ExternalForce_Wind Wind;
		Wind.WindDirectionNoiseAngle = NoiseAngle;
		FAnimNode_BounzelPhysics Node = MakeHair();
		AddProbed(Node, FInstancedStruct::Make(Wind));
		TestWorld.AddNode(Node);
		TestWorld.Runner->Initialize();
		// Seeded after Initialize, so that random numbers drawn while setting up cannot shift the
		// sequence the wind draws from in the frame.
		FMath::RandInit(Seed);
		TestWorld.Runner->Tick(FrameTime);
		return {LastPush(Node, 0, TEXT("hair_02"), EPush::Location),
			LastPush(Node, 0, TEXT("hair_03"), EPush::Location)};
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsForcesWindNoiseTest, "BounzelPhysics.Forces.WindDirectionNoise",
	BounzelPhysics::ForceTest::Flags)

bool FBounzelPhysicsForcesWindNoiseTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::ForceDebugTest;
	const FScopedBounzelSubstepping Substepping(false, 4);
	// Wind along world +X at speed 3, turned inside a 30 degree cone per bone; the same seed gives the same turns.
	const TArray<FVector> First = NoisyWindPushes(11, 30.0f);
	const TArray<FVector> Again = NoisyWindPushes(11, 30.0f);
	const TArray<FVector> Straight = NoisyWindPushes(11, 0.0f);
	for (int32 Index = 0; Index < 2; ++Index)
	{
		const FString What = FString::Printf(TEXT("bone %d"), Index);
		// Noise changes the direction only: at strength 1 and speed 3 a frame of 1/60 s moves a
		// bone by 0.05 whichever way it is turned.
		TestEqual(What + TEXT(": full speed"), First[Index].Size(), 3.0 * FrameTime, 1e-9);
		// The wind blows along +X, so the dot product of the two unit vectors is the cosine of the
		// turn; a push along (cos 20, sin 20, 0) would give 20 degrees. The upper bound has a
		// little slack for rounding.
		const double Angle =
			FMath::RadiansToDegrees(FMath::Acos(First[Index].GetSafeNormal() | FVector::ForwardVector));
		TestTrue(FString::Printf(TEXT("%s: turned %f degrees, inside the cone"), *What, Angle),
			Angle > 0.0 && Angle <= 30.0 + 1e-6);
		TestPush(*this, What + TEXT(": reproduced from the seed"), Again[Index], First[Index], 1e-12);
		TestPush(*this, What + TEXT(": no cone, no turn"), Straight[Index], FVector(3.0, 0.0, 0.0) * FrameTime);
	}
	TestFalse(TEXT("each bone turned on its own"), First[0].GetSafeNormal().Equals(First[1].GetSafeNormal(), 1e-9));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsForcesDebugArrowsTest, "BounzelPhysics.Forces.DebugArrows",
	BounzelPhysics::ForceTest::Flags)

bool FBounzelPhysicsForcesDebugArrowsTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::ForceDebugTest;
	const FScopedBounzelSubstepping Substepping(false, 4);
	FBounzelPhysics_ExternalForce_Basic Basic;
	Basic.ForceDir = FVector(0.0, 0.0, 100.0);
	Basic.ExternalForceSpace = EExternalForceSpace::ComponentSpace;
	Basic.bDrawDebug = true;
	Basic.IgnoreBoneFilter.Add(FBoneReference(TEXT("hair_02")));
	// The copy keeps the force and the filter, so it pushes hair_03 once more, after the drawing
	// force, by 100 / 60 = 1.67 upwards.
	FBounzelPhysics_ExternalForce_Basic Quiet = Basic;
	Quiet.bDrawDebug = false;

	FBounzelPhysicsTestWorld TestWorld;
	FAnimNode_BounzelPhysics Node = MakeHair();
	AddProbed(Node, FInstancedStruct::Make(Basic));
	AddProbed(Node, FInstancedStruct::Make(Quiet));
	// Raised by 50, which tells the two spaces apart: the in-game arrow has to start in world
	// space, the edit-mode arrow in component space.
	const FTransform ComponentTransform(FVector(0.0, 0.0, 50.0));
	TestWorld.StartNode(Node, ComponentTransform);

	{
		const FScopedBounzelConsoleVariable Debug(DebugVariable, TEXT("0"));
		TestWorld.Runner->Tick(FrameTime);
		TestEqual(TEXT("no arrows in game while the console variable is off"),
			RedArrows(FRecordedDrawing::Get(*TestWorld.World)).Num(), 0);
	}
	{
		const FScopedBounzelConsoleVariable Debug(DebugVariable, TEXT("1"));
		TestWorld.Runner->Tick(FrameTime);
		const TArray<FRecordedPrimitive> Arrows = RedArrows(FRecordedDrawing::Get(*TestWorld.World));
		// Only the drawing force, only on the bone it pushes: from the tip in world space where the push left it (as
		// the probe behind the force saw it), 5 long along the push.
		if (TestEqual(TEXT("one arrow in game"), Arrows.Num(), 1))
		{
			// Probe 2 sits between the two forces. Probe 4 would already include the quiet force's
			// push and lie about 1.67 too high for the arrow.
			const FVector Pushed = Node.ExternalForces[2]
									   .Get<FBounzelPhysicsTestProbeForce>()
									   .Locations.FindChecked(TEXT("hair_03"))
									   .Last();
			const FVector Start = ComponentTransform.TransformPosition(Pushed);
			TestPush(*this, TEXT("arrow start"), Arrows[0].Start, Start);
			TestPush(*this, TEXT("arrow end"), Arrows[0].End, Start + FVector(0.0, 0.0, 5.0));
		}
	}

	// The edit mode draws without the console variable, at the simulated location.
	const FScopedBounzelConsoleVariable Debug(DebugVariable, TEXT("0"));
	FPrimitiveDrawInterface PDI;
	for (const FBounzelPhysicsModifyBone& Bone : Node.ModifyBones)
	{
		// Entries 1 and 3 are the drawing and the quiet force; the even entries are probes. Every
		// bone is offered to both forces, so the bone filter and bDrawDebug have to cut the calls
		// down to one arrow.
		for (const int32 ForceIndex : {1, 3})
		{
			FBounzelPhysics_ExternalForce::FromInstancedStruct(Node.ExternalForces[ForceIndex])
				->AnimDrawDebugForEditMode(Bone, Node, &PDI);
		}
	}
	const TArray<FRecordedPrimitive> EditArrows = FRecordedDrawing::Get(PDI, ERecordedPrimitiveKind::DirectionalArrow);
	if (TestEqual(TEXT("one arrow in the edit mode"), EditArrows.Num(), 1))
	{
		// Read after the frame, when the quiet force has acted as well, and compared without
		// applying the component transform.
		const FVector Tip = FBounzelPhysicsTestWorld::FindRecord(Node, TEXT("hair_03"))->Location;
		TestPush(*this, TEXT("edit-mode arrow start"), EditArrows[0].Transform.GetLocation(), Tip);
		TestPush(*this, TEXT("edit-mode arrow end"), EditArrows[0].End, Tip + FVector(0.0, 0.0, 5.0));
		TestTrue(TEXT("edit-mode arrow in front"), EditArrows[0].DepthPriority == SDPG_Foreground);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsForcesWindDebugArrowsTest, "BounzelPhysics.Forces.WindDebugArrows",
	BounzelPhysics::ForceTest::Flags)

bool FBounzelPhysicsForcesWindDebugArrowsTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::ForceDebugTest;
	const FScopedBounzelSubstepping Substepping(false, 4);
	FBounzelPhysicsTestWorld TestWorld;
	UWindDirectionalSourceComponent* Source = TestWorld.World->SpawnActor<AWindDirectionalSource>()->GetComponent();
	Source->SetStrength(1.0f);
	Source->SetSpeed(3.0f);
	// The wind pushes each bone on its own and leaves the force's Force member at zero: its arrows show all the same.
	FBounzelPhysics_ExternalForce_Wind Wind;
	Wind.bDrawDebug = true;
	FAnimNode_BounzelPhysics Node = MakeHair();
	AddProbed(Node, FInstancedStruct::Make(Wind));
	TestWorld.StartNode(Node, FTransform::Identity);
	const FScopedBounzelConsoleVariable Debug(DebugVariable, TEXT("1"));
	TestWorld.Runner->Tick(FrameTime);

	const TArray<FRecordedPrimitive> Arrows = RedArrows(FRecordedDrawing::Get(*TestWorld.World));
	// A failed TestEqual has already logged an error, which fails the test whatever RunTest
	// returns; leaving here spares the lookups below.
	if (!TestEqual(TEXT("an arrow per pushed bone"), Arrows.Num(), 2))
	{
		return true;
	}
	for (const TCHAR* Bone : {TEXT("hair_02"), TEXT("hair_03")})
	{
		const FVector Pushed =
			Node.ExternalForces[2].Get<FBounzelPhysicsTestProbeForce>().Locations.FindChecked(Bone).Last();
		// Looked up by start point, so the test does not depend on the order in which the bones
		// draw. The component transform is the identity, so the probe's component-space location
		// can be compared with the arrow directly.
		const FRecordedPrimitive* Arrow = Arrows.FindByPredicate(
			[&Pushed](const FRecordedPrimitive& Draw) { return Draw.Start.Equals(Pushed, 1e-6); });
		if (TestNotNull(FString::Printf(TEXT("an arrow where %s was pushed"), Bone), Arrow))
		{
			// The push itself is only 3 / 60 = 0.05 long; the arrow shows its direction at a
			// length of 5.
			TestPush(*this, FString::Printf(TEXT("%s: the arrow points along the wind"), Bone), Arrow->End,
				Pushed + FVector(5.0, 0.0, 0.0));
		}
	}
	return true;
}

#endif
