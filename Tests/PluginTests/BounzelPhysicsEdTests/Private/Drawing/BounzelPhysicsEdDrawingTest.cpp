/*
 * Checks which groups of shapes each debug switch brings up and under which conditions the edit
 * mode draws nothing of its own. StartFullScene fills one scene with something for each switch,
 * and RenderFrame turns a render into a plain list of primitives that can be compared. The first
 * test turns switches on one at a time, then looks at the selection marker, which ignores them.
 * The second breaks a working scene in one way per case. Both count the base class's renders,
 * which must go on whatever this mode decides.
 */
#include "Animation/DebugSkelMeshComponent.h"
#include "Drawing/BounzelPhysicsEdDrawingFixture.h"
#include "Engine/Engine.h"
#include "ExternalForces/BounzelPhysics_ExternalForce_Basic.h"
#include "GameFramework/Actor.h"
#include "HAL/StandInClock.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Misc/AutomationTest.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace BounzelPhysicsEd::DrawingTest
{
	namespace
	{
		using namespace EditModeTest;

		// One limit of each kind on the chain, angle limits, a pushing force that draws its arrows, a sync bone and a
		// bone constraint: something for every switch to show.
		bool StartFullScene(FEditModeFixture& Scene)
		{
			// The graph node is filled before Start, which passes its settings and limits on to
			// the runtime node. The angle of 30 gives the limit-angle switch a cone to draw.
			FBounzelPhysicsSettings& Settings = Scene.GraphNode->Node.PhysicsSettings;
			Settings.LimitAngle = 30.f;
			Scene.GraphNode->Node.SphericalLimits.Add(MakeSphere(TEXT("spine"), FVector(0.0, 0.0, 5.0), 4.f));
			Scene.GraphNode->Node.CapsuleLimits.Add(MakeCapsule(TEXT("spine"), FVector(0.0, 5.0, 0.0), 2.f, 6.f));
			Scene.GraphNode->Node.BoxLimits.Add(MakeBox(TEXT("spine"), FVector(5.0, 0.0, 0.0), FVector(1.0)));
			Scene.GraphNode->Node.PlanarLimits.Add(MakePlane(TEXT("root"), FVector(0.0, 0.0, -50.0)));
			FBounzelPhysics_ExternalForce_Basic Push;
			Push.ForceDir = FVector(0.0, 100.0, 0.0);
			Push.bDrawDebug = true;
			// Make stores a copy of Push, so its direction and debug flag have to be set before
			// this line.
			Scene.GraphNode->Node.ExternalForces.Add(FInstancedStruct::Make(Push));
			if (!Scene.Start())
			{
				return false;
			}
			// Sync bones and merged constraints are put straight on the runtime node, and so only
			// once Start has succeeded.
			FBounzelPhysicsSyncBone& SyncBone = Scene.RuntimeNode.SyncBones.AddDefaulted_GetRef();
			SyncBone.InitialPoseLocation = FVector(1.0, 2.0, 3.0);
			SyncBone.DeltaDistance = FVector(3.0, 0.0, 0.0);
			FModifyBoneConstraint& Constraint = Scene.RuntimeNode.MergedBoneConstraints.AddDefaulted_GetRef();
			Constraint.ModifyBoneIndex1 = 0;
			// Joins the first and last bones of the chain. The index is taken from ModifyBones as
			// it stands after Start.
			Constraint.ModifyBoneIndex2 = Scene.RuntimeNode.ModifyBones.Num() - 1;
			return true;
		}

		// Draws one frame and returns its primitives by value, since the interface that recorded
		// them is gone on return. Each call adds one render to the base class's count, which
		// matters to callers that compare it.
		TArray<FRecordedPrimitive> RenderFrame(FEditModeFixture& Scene)
		{
			FPrimitiveDrawInterface PDI;
			Scene.Driver->Render(nullptr, &PDI);
			TArray<FRecordedPrimitive> Primitives = FRecordedDrawing::Get(PDI);
			for (FRecordedPrimitive& Primitive : Primitives)
			{
				// The proxies go with the interface.
				Primitive.HitProxy = nullptr;
			}
			return Primitives;
		}
	}
}

// Turns on each switch alone and compares the kinds of shape drawn with a fixed list, then checks
// the selection marker with the switches off.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsEdDrawingSwitchesTest, "BounzelPhysicsEd.Drawing.SwitchesGateGroups",
	BounzelPhysicsEd::EditModeTest::Flags)

bool FBounzelPhysicsEdDrawingSwitchesTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysicsEd::DrawingTest;
	using K = ERecordedPrimitiveKind;
	const FScopedManualClock Clock(100.0);
	FEditModeFixture Scene;
	if (!TestTrue(TEXT("mode entered"), StartFullScene(Scene)))
	{
		return true;
	}

	struct FCase
	{
		// A pointer to the switch's member on the graph node, used as the key that ties a case to
		// its entry in GetDrawSwitches.
		bool UAnimGraphNode_BounzelPhysics::* Flag;
		TArray<ERecordedPrimitiveKind> Expected;
	};
	// Each switch alone: what it draws and nothing else. The length rates are HUD text only.
	const TArray<FCase> Cases = {
		{&UAnimGraphNode_BounzelPhysics::bEnableDebugDrawBone, {K::Point, K::DashedLine, K::WireSphere}},
		{&UAnimGraphNode_BounzelPhysics::bEnableDebugBoneLengthRate, {}},
		{&UAnimGraphNode_BounzelPhysics::bEnableDebugDrawLimitAngle, {K::Cone}},
		{&UAnimGraphNode_BounzelPhysics::bEnableDebugDrawSyncBone, {K::DashedLine, K::Box, K::DirectionalArrow}},
		{&UAnimGraphNode_BounzelPhysics::bEnableDebugDrawSphereLimit, {K::Sphere, K::WireSphere, K::CoordinateSystem}},
		{&UAnimGraphNode_BounzelPhysics::bEnableDebugDrawCapsuleLimit,
			{K::Sphere, K::Cylinder, K::WireCapsule, K::CoordinateSystem}},
		{&UAnimGraphNode_BounzelPhysics::bEnableDebugDrawBoxLimit, {K::Box, K::WireBox, K::CoordinateSystem}},
		{&UAnimGraphNode_BounzelPhysics::bEnableDebugDrawPlanerLimit, {K::Plane, K::DirectionalArrow}},
		{&UAnimGraphNode_BounzelPhysics::bEnableDebugDrawBoneConstraint, {K::DirectionalArrow}},
		{&UAnimGraphNode_BounzelPhysics::bEnableDebugDrawExternalForce, {K::DirectionalArrow}},
	};
	// Walks the switches rather than the cases, so a switch added later without a case here fails
	// the test instead of going unnoticed.
	for (const FDrawSwitch& Switch : GetDrawSwitches())
	{
		const FCase* const Case =
			Cases.FindByPredicate([&Switch](const FCase& Candidate) { return Candidate.Flag == Switch.Flag; });
		if (!TestNotNull(*FString::Printf(TEXT("a case for %s"), Switch.Name), Case))
		{
			continue;
		}
		// Clears the flag left on by the previous round, so what is drawn can come from one switch
		// only.
		SetAllDrawSwitches(*Scene.GraphNode, false);
		Scene.GraphNode->*Switch.Flag = true;
		TestEqual(*FString::Printf(TEXT("drawn with only %s on"), Switch.Name),
			DescribeKinds(GetDrawnKinds(RenderFrame(Scene))), DescribeKinds(Case->Expected));
	}

	// Has to come before Pick: once a limit is selected its marker is drawn even with the switches
	// off, and the count would no longer be zero.
	SetAllDrawSwitches(*Scene.GraphNode, false);
	TestEqual(TEXT("all switches off"), RenderFrame(Scene).Num(), 0);

	// The picked limit's marker shows whatever the switches say: a point on its driving bone, a dashed line to the
	// limit and the limit's axes there.
	Scene.Pick(ECollisionLimitType::Box, 0, ECollisionSourceType::AnimNode);
	const TArray<FRecordedPrimitive> Marker = RenderFrame(Scene);
	TestEqual(TEXT("only the marker"), DescribeKinds(GetDrawnKinds(Marker)),
		DescribeKinds({K::Point, K::DashedLine, K::CoordinateSystem}));
	// The shapes are checked by index, so their drawing order counts: point, line, axes. The count
	// guards those indices.
	if (TestEqual(TEXT("three marker shapes"), Marker.Num(), 3))
	{
		// The spine stands 10 up, turned a quarter about Z; the box 5 along its X.
		TestTrue(TEXT("point on the driving bone"), Marker[0].Start.Equals(FVector(0.0, 0.0, 10.0), 1.e-3));
		// Twice the size of the ordinary bone points, which are drawn at 5.
		TestEqual(TEXT("marker point size"), Marker[0].Size, 10.f);
		// The offset (5, 0, 0) becomes (0, 5, 0) in the quarter turn, and the spine's height of 10
		// makes it (0, 5, 10).
		TestTrue(TEXT("line from the limit"), Marker[1].Start.Equals(FVector(0.0, 5.0, 10.0), 1.e-3));
		TestTrue(TEXT("line to the bone"), Marker[1].End.Equals(FVector(0.0, 0.0, 10.0), 1.e-3));
		// The box has no rotation of its own, so its axes show just the spine's turn.
		TestTrue(TEXT("axes of the limit"), Marker[2].Rotation.Equals(FRotator(0.0, 90.0, 0.0).Quaternion(), 1.e-3));
		TestEqual(TEXT("axes scale"), Marker[2].Size, 20.f);
	}

	SetAllDrawSwitches(*Scene.GraphNode, true);
	// Read right before a single RenderFrame; another render in between would break the comparison
	// with one more.
	const int32 BaseRendersBefore = FAnimNodeEditModeTesting::GetNumBaseRenders(*Scene.Mode);
	TestTrue(TEXT("everything on draws"), RenderFrame(Scene).Num() > 0);
	TestEqual(TEXT("the base class draws too"), FAnimNodeEditModeTesting::GetNumBaseRenders(*Scene.Mode),
		BaseRendersBefore + 1);
	return true;
}

// Checks that a switched-off node, a stale one or a missing preview mesh silences this mode's
// drawing but not the base class's.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsEdDrawingGateTest, "BounzelPhysicsEd.Drawing.DrawsOnlyWhileEvaluating",
	BounzelPhysicsEd::EditModeTest::Flags)

bool FBounzelPhysicsEdDrawingGateTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysicsEd::DrawingTest;
	struct FCase
	{
		const TCHAR* Name;
		// Spoils one condition in a scene that was drawing a moment before.
		TFunction<void(FEditModeFixture&)> Break;
	};
	// An alpha of 0.00001 must count as off, so a comparison with exact zero would not do.
	// Advancing by 0.2 takes the clock from 100 to 100.2 without an evaluation.
	const TArray<FCase> Cases = {
		{TEXT("alpha at zero"), [](FEditModeFixture& Scene) { Scene.RuntimeNode.SetAlpha(0.f); }},
		{TEXT("alpha just above zero is still off"),
			[](FEditModeFixture& Scene) { Scene.RuntimeNode.SetAlpha(1.e-5f); }},
		{TEXT("not evaluated for a while"), [](FEditModeFixture&) { FStandInClock::Advance(0.2); }},
		{TEXT("no preview mesh"), [](FEditModeFixture& Scene) { Scene.PreviewMesh->SetSkeletalMesh(nullptr); }},
	};
	for (const FCase& Case : Cases)
	{
		// Clock and scene are made anew for each case, because nothing undoes a break: a clock
		// left at 100.2 would carry over into the next one.
		const FScopedManualClock Clock(100.0);
		FEditModeFixture Scene;
		if (!TestTrue(TEXT("mode entered"), StartFullScene(Scene)))
		{
			return true;
		}
		// With a limit picked there is also a marker, which no switch can hide, so the empty frame
		// below shows that the gate covers the marker too.
		Scene.Pick(ECollisionLimitType::Spherical, 0, ECollisionSourceType::AnimNode);
		// Without this, a scene that never drew at all would pass the check for an empty frame.
		TestTrue(*FString::Printf(TEXT("drawn before: %s"), Case.Name), RenderFrame(Scene).Num() > 0);
		Case.Break(Scene);
		const int32 BaseRendersBefore = FAnimNodeEditModeTesting::GetNumBaseRenders(*Scene.Mode);
		TestEqual(*FString::Printf(TEXT("nothing drawn: %s"), Case.Name), RenderFrame(Scene).Num(), 0);
		TestEqual(*FString::Printf(TEXT("the base class draws: %s"), Case.Name),
			FAnimNodeEditModeTesting::GetNumBaseRenders(*Scene.Mode), BaseRendersBefore + 1);
	}
	return true;
}

#endif
