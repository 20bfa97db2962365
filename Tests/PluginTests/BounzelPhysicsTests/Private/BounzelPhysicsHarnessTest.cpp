/*
 * Steps a simulated bone chain through the test accessor's StepSimulation and checks the bones'
 * state afterwards. The first test gives one chain to a runner in a test world and a copy of it to
 * StepSimulation, feeds the copy the poses the runner produced, and compares locations after the
 * last frame. The second builds small chains without a world and checks which steps are refused,
 * what a too short frame leaves behind and what a chain without a direction looks like. There a
 * refusal has to leave the step time, the substep remainder, the location and the previous pose as
 * they were.
 */
#include "AnimNode_BounzelPhysics.h"
#include "Tests/BounzelPhysicsCheckHelpers.h"
#include "Tests/BounzelPhysicsTestHarness.h"
#include "BounzelPhysicsTestWorld.h"
#include "Misc/AutomationTest.h"

#if WITH_DEV_AUTOMATION_TESTS

// The simulation checks step the chain with the headless harness, not with the node's own evaluation. Here both run the
// same chain with the same settings and input poses, so that a fault in either shows as a difference.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsHarnessAgreementTest,
	"BounzelPhysics.Harness.MatchesTheNodesEvaluation", BounzelPhysics::Checks::Flags)

bool FBounzelPhysicsHarnessAgreementTest::RunTest(const FString& Parameters)
{
	using BounzelPhysics::Checks::IsNear;
	struct FCase
	{
		const TCHAR* What;
		bool bUseFixedSubstepping;
		float FrameTime;
	};
	// The labels fit substeps of 1/60 s. A frame of 1/45 s is then 1.33 substeps, so a third of a
	// substep is carried on and about every third frame runs two. A frame of 1/100 s is 0.6 of a
	// substep, so some frames run none.
	const FCase Cases[] = {
		{TEXT("one step per frame"), false, 1.0f / 60.0f},
		{TEXT("two substeps per frame"), true, 1.0f / 30.0f},
		{TEXT("substeps with a carried remainder"), true, 1.0f / 45.0f},
		{TEXT("frames shorter than a substep"), true, 1.0f / 100.0f},
	};
	constexpr int32 Frames = 40;
	constexpr double Tolerance = 1e-4;
	for (const FCase& Case : Cases)
	{
		// Declared before the node and the world, so it is destroyed after them and the settings
		// hold for the whole case.
		FScopedBounzelSubstepping Substepping(Case.bUseFixedSubstepping, 4);
		FAnimNode_BounzelPhysics Node;
		Node.RootBone.BoneName = TEXT("hair_01");
		// Adds a fourth record, five units past hair_03, that has no bone in the mesh.
		Node.DummyBoneLength = 5.0f;
		Node.Gravity = FVector(0, 0, -980);
		Node.bUseWorldSpaceGravity = false;
		Node.PhysicsSettings.LimitAngle = 40.0f;
		FSphericalLimit& Sphere = Node.SphericalLimits.AddDefaulted_GetRef();
		Sphere.DrivingBone = FBoneReference(TEXT("root"));
		// The sphere reaches from z = -13 to z = -5 under the chain, which starts straight at z =
		// 0, so the chain has to sag before it can touch it.
		Sphere.OffsetLocation = FVector(22, 0, -9);
		Sphere.Radius = 4.0f;

		FBounzelPhysicsTestWorld TestWorld;
		const int32 Index = TestWorld.StartNode(Node);
		// The first evaluation built the chain; from here on both step the same state.
		FAnimNode_BounzelPhysics Headless(Node);
		for (int32 Frame = 1; Frame <= Frames; ++Frame)
		{
			// Turns hair_01 a further 1.5 degrees about the vertical in each frame, up to 60
			// degrees in frame 40. Its translation stays ten units along X, as in the mesh.
			const FQuat Swing(FVector::UpVector, FMath::DegreesToRadians(1.5 * Frame));
			TestWorld.Runner->SetInputBoneTransform(Index, TEXT("hair_01"), FTransform(Swing, FVector(10, 0, 0)));
			// The runner goes first, because its evaluation produces the poses that the copy below
			// needs. The headless node never evaluates and would otherwise keep its starting pose.
			// The previous poses need no copying, since StepSimulation advances them itself.
			TestWorld.Runner->Tick(Case.FrameTime);
			for (int32 Bone = 0; Bone < Node.ModifyBones.Num(); ++Bone)
			{
				Headless.ModifyBones[Bone].PoseLocation = Node.ModifyBones[Bone].PoseLocation;
				Headless.ModifyBones[Bone].PoseRotation = Node.ModifyBones[Bone].PoseRotation;
			}
			FBounzelPhysicsTestAccessor::StepSimulation(Headless, Case.FrameTime);
		}

		// The three hair bones and the dummy tip. The fixed indices 1, 2 and 3 further down rely
		// on this count.
		if (!TestEqual(FString::Printf(TEXT("%s: chain"), Case.What), Headless.ModifyBones.Num(), 4))
		{
			continue;
		}
		for (int32 Bone = 0; Bone < Node.ModifyBones.Num(); ++Bone)
		{
			const FVector& Evaluated = Node.ModifyBones[Bone].Location;
			const FVector& Stepped = Headless.ModifyBones[Bone].Location;
			TestTrue(FString::Printf(TEXT("%s: bone %d node %s harness %s"), Case.What, Bone, *Evaluated.ToString(),
						 *Stepped.ToString()),
				IsNear(Evaluated, Stepped, Tolerance));
		}
		// The simulated real bones reach the output pose where the harness put them.
		for (const int32 Bone : {1, 2})
		{
			// Index 3 is left out because the dummy tip has no bone in the output pose. The
			// compact pose index was resolved in StartNode and came along with the copy, so it
			// fits the runner's pose.
			const FBounzelPhysicsModifyBone& Record = Headless.ModifyBones[Bone];
			const FVector Output = TestWorld.Runner->GetEvaluatedPose(Index)
									   .GetComponentSpaceTransform(Record.BoneRef.CachedCompactPoseIndex)
									   .GetTranslation();
			TestTrue(FString::Printf(TEXT("%s: output of %s %s"), Case.What, *Record.BoneRef.BoneName.ToString(),
						 *Output.ToString()),
				IsNear(Output, Record.Location, Tolerance));
		}
		// Two runs that both stood still would agree as well. The straight chain's tip lies at 10
		// + 10 + 10 + 5 = 35 along X, and it must have left that point by more than the tolerance
		// of 1.
		TestTrue(FString::Printf(TEXT("%s: the chain moved"), Case.What),
			!IsNear(Headless.ModifyBones[3].Location, FVector(35, 0, 0), 1.0));
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsHarnessGuardsTest, "BounzelPhysics.Harness.StepGuardsAndEdges",
	BounzelPhysics::Checks::Flags)

bool FBounzelPhysicsHarnessGuardsTest::RunTest(const FString& Parameters)
{
	using BounzelPhysics::Checks::IsNear;
	using FAccessor = FBounzelPhysicsTestAccessor;
	// Three bones hang straight down from the origin, so the last belongs at (0, 0, -20). It is
	// moved five units sideways, which a step that did run would change. The 0.25 differs from the
	// times passed to StepSimulation, so an overwritten DeltaTime shows up too.
	const auto MakeDisplacedChain = []()
	{
		FAnimNode_BounzelPhysics Node;
		FAccessor::BuildStraightChain(Node, 3, 10.0f, FVector::ZeroVector, FVector(0, 0, -1));
		FAccessor::SetUpHeadlessRun(Node, FVector(0, 0, -980), true, 60, 8);
		Node.ModifyBones[2].Location = FVector(5, 0, -20);
		Node.DeltaTime = 0.25f;
		return Node;
	};
	// Compares exactly, with no tolerance, because a refused step must not write to these values
	// at all.
	const auto IsUntouched = [](FAnimNode_BounzelPhysics& Node)
	{
		return Node.DeltaTime == 0.25f && FAccessor::SubstepAccumulator(Node) == 0.0f
			&& IsNear(Node.ModifyBones[2].Location, FVector(5, 0, -20), 0.0)
			&& IsNear(Node.ModifyBones[2].PrevPoseLocation, FVector(0, 0, -20), 0.0);
	};

	for (const float DeltaTime : {0.0f, -0.5f})
	{
		FAnimNode_BounzelPhysics Node = MakeDisplacedChain();
		FAccessor::StepSimulation(Node, DeltaTime);
		TestTrue(FString::Printf(TEXT("a time of %.1f changes nothing"), DeltaTime), IsUntouched(Node));
	}

	// The counter covers the whole process, so the test compares the difference. It is read after
	// the zero and negative times, which leaves the two refusals below to account for it.
	const SIZE_T EnsuresBefore = FDebug::GetNumEnsureFailures();
	// Has to be registered before the step that logs it, or the logged error would fail the test.
	AddExpectedError(TEXT("BaseBoneSpace is not supported headlessly"));
	FAnimNode_BounzelPhysics BaseBone = MakeDisplacedChain();
	BaseBone.SimulationSpace = EBounzelPhysicsSimulationSpace::BaseBoneSpace;
	FAccessor::StepSimulation(BaseBone, 1.0f / 60.0f);
	TestTrue(TEXT("base-bone space is refused"), IsUntouched(BaseBone));

	AddExpectedError(TEXT("nonzero SkelCompMoveVector is not distributed across substeps"));
	FAnimNode_BounzelPhysics Moving = MakeDisplacedChain();
	// Far too small to matter to the motion, yet refused: the guard asks whether the vector is
	// nonzero, not how long it is.
	FAccessor::SkelCompMoveVector(Moving) = FVector(0, 0.001, 0);
	FAccessor::StepSimulation(Moving, 1.0f / 60.0f);
	TestTrue(TEXT("component movement with substeps is refused"), IsUntouched(Moving));
	TestEqual(TEXT("each refusal reports an ensure"), FDebug::GetNumEnsureFailures() - EnsuresBefore,
		static_cast<SIZE_T>(2));

	// A frame shorter than a substep runs none, keeps its time and still takes its pose as the previous one.
	FAnimNode_BounzelPhysics Short = MakeDisplacedChain();
	// Differs from both the displaced location and the old previous pose, so the checks below can
	// tell which of the values was written.
	Short.ModifyBones[2].PoseLocation = FVector(0, 3, -20);
	FAccessor::StepSimulation(Short, 1.0f / 120.0f);
	TestTrue(TEXT("short frame: no step"), IsNear(Short.ModifyBones[2].Location, FVector(5, 0, -20), 0.0));
	TestEqual(TEXT("short frame: time kept"), FAccessor::SubstepAccumulator(Short), 1.0f / 120.0f);
	TestTrue(TEXT("short frame: previous pose advanced"),
		IsNear(Short.ModifyBones[2].PrevPoseLocation, FVector(0, 3, -20), 0.0));

	// With a zero direction the spacing of ten has no effect. The last bone is the one to look at,
	// as it would be 20 units away if some direction had been filled in.
	FAnimNode_BounzelPhysics Collapsed;
	FAccessor::BuildStraightChain(Collapsed, 3, 10.0f, FVector(1, 2, 3), FVector::ZeroVector);
	TestTrue(TEXT("no direction puts every bone at the origin"),
		Collapsed.ModifyBones.Num() == 3 && IsNear(Collapsed.ModifyBones[2].Location, FVector(1, 2, 3), 0.0));
	return true;
}

#endif
