/*
 * Tests the simulation from single integration steps up to whole runs of a hanging chain. The
 * small tests set the node's state through the test accessor and check worked numbers for
 * velocity, bone constraints and the sync of subdivided bones. The long runs compare end states
 * with each other, across frame rates, stiffness and damping, or check that they stay finite and
 * bounded. One recorded tip position ties the overall behaviour down, so a change to the
 * integration shows there first.
 */
#include "AnimNode_BounzelPhysics.h"
#include "Tests/BounzelPhysicsCheckHelpers.h"
#include "Tests/BounzelPhysicsTestHarness.h"
#include "Misc/AutomationTest.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace BounzelPhysics::SimulationCheck
{
	using FAccessor = FBounzelPhysicsTestAccessor;

	// Points sideways to a chain that hangs along Z, so gravity swings the tip away from its pose
	// and stiffness has something to work against.
	const FVector SideGravity(-980, 0, 0);
	constexpr float FrameTime = 1.0f / 60.0f;

	// The search goes by equality of sync targets, so a target made from the index alone has to
	// equal the one held by the root.
	bool HasSyncTarget(const FBounzelPhysicsSyncTargetRoot& Root, int32 ModifyBoneIndex)
	{
		return Root.ChildTargets.Contains(FBounzelPhysicsSyncTarget(ModifyBoneIndex));
	}

	// A check bone of the integration core: at the origin, coming from (-1, 0, 0), damping 0.25.
	FBounzelPhysicsModifyBone MakeMovingBone()
	{
		// One unit over the last step of 0.5 s is a speed of 2 along X, of which damping leaves 2
		// * (1 - 0.25) = 1.5.
		FBounzelPhysicsModifyBone Bone;
		Bone.Location = FVector::ZeroVector;
		Bone.PrevLocation = FVector(-1, 0, 0);
		Bone.PhysicsSettings.Damping = 0.25f;
		return Bone;
	}

	// A node whose one step lasts 0.5 s, under gravity (0, 0, -10) and no simple force.
	void SetUpIntegrationNode(FAnimNode_BounzelPhysics& Node)
	{
		// The accessor gives access to the node's own fields, so these assignments change the node
		// itself.
		FAccessor::GravityInSimSpace(Node) = FVector(0, 0, -10);
		Node.DeltaTime = 0.5f;
		// The last step is as long as this one, so the bone's past movement needs no rescaling and
		// the expected numbers stay simple.
		FAccessor::DeltaTimeOld(Node) = 0.5f;
		FAccessor::SetSubstep(Node, false, 0.0f);
		FAccessor::SimpleExternalForceInSimSpace(Node) = FVector::ZeroVector;
		Node.bUseLegacyGravity = false;
	}

	// Velocity, integration and the simple force on a fresh bone; returns the velocity.
	FVector StepIntegrationCore(FAnimNode_BounzelPhysics& Node, FBounzelPhysicsModifyBone& Bone)
	{
		// The velocity must be worked out before the integration, which overwrites the previous
		// location it is read from. The vector passed in is added after damping: its 3 along Y
		// arrives in full.
		const FVector Velocity = FAccessor::ComputeVerletStepVelocity(Node, Bone, FVector(0, 3, 0));
		FAccessor::IntegrateVerletStepPosition(Node, Bone, Velocity);
		FAccessor::ApplySimpleExternalForce(Node, Bone);
		return Velocity;
	}

	// Steps a straight chain with the given settings and looks at every bone after the last frame.
	// It asks only that the numbers hold, not where the bones end up.
	void RunStabilityCase(FAutomationTestBase& Test, const TCHAR* Name, float Spacing, float Damping, float Stiffness,
		const FVector& Gravity, bool bUseFixedSubstepping, float DeltaTime, int32 Frames)
	{
		// With the spacing of 10 used below, a chain of 4 spans a few tens of units. The bound
		// leaves ample room for swinging and still catches a run that blows up.
		constexpr double Bound = 1000.0;
		FAnimNode_BounzelPhysics Node;
		FAccessor::BuildStraightChain(Node, 4, Spacing, FVector::ZeroVector, FVector(0, 0, -1));
		FAccessor::SetBonePhysicsSettings(Node, Damping, Stiffness, 0.8f, 0.8f, 3.0f, 0.0f);
		FAccessor::SetUpHeadlessRun(Node, Gravity, bUseFixedSubstepping, 60, 8);
		for (int32 Frame = 0; Frame < Frames; ++Frame)
		{
			FAccessor::StepSimulation(Node, DeltaTime);
		}
		bool bFinite = true;
		bool bBounded = true;
		for (const FBounzelPhysicsModifyBone& Bone : Node.ModifyBones)
		{
			// The engine's ContainsNaN also reports infinite components, so this covers both.
			bFinite &= !Bone.Location.ContainsNaN();
			// The largest single component is held to the bound, not the length of the vector.
			bBounded &= Bone.Location.GetAbsMax() <= Bound;
		}
		Test.TestTrue(FString::Printf(TEXT("%s: finite"), Name), bFinite);
		Test.TestTrue(FString::Printf(TEXT("%s: bounded (|loc| <= %.0f)"), Name, Bound), bBounded);
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsDeterminismTest, "BounzelPhysics.Simulation.Determinism",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FBounzelPhysicsDeterminismTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::SimulationCheck;
	// Both runs get the same input and 200 frames. A difference would point to memory that is not
	// initialised or to state shared between runs.
	const FVector A = FAccessor::RunHangingChain(0.1f, 0.05f, SideGravity, true, 60, 200, FrameTime);
	const FVector B = FAccessor::RunHangingChain(0.1f, 0.05f, SideGravity, true, 60, 200, FrameTime);
	TestTrue(FString::Printf(TEXT("Determinism: A=%s B=%s"), *A.ToString(), *B.ToString()),
		BounzelPhysics::Checks::IsNear(A, B, 1e-4));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsIntegrationCoreTest, "BounzelPhysics.Simulation.IntegrationCore",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FBounzelPhysicsIntegrationCoreTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::SimulationCheck;
	using namespace BounzelPhysics::Checks;
	constexpr double Tolerance = 0.001;
	{
		FAnimNode_BounzelPhysics Node;
		SetUpIntegrationNode(Node);
		FBounzelPhysicsModifyBone Bone = MakeMovingBone();
		// Worked through: X is 1 / 0.5 * 0.75 = 1.5, Y is the 3 passed in, Z is gravity over the
		// step, -10 * 0.5 = -5. The location then moves by velocity times 0.5 s, to (0.75, 1.5,
		// -2.5).
		const FVector Velocity = StepIntegrationCore(Node, Bone);
		TestVector(*this, TEXT("ApplyToVelocity input (non-legacy) = %s"), Velocity, FVector(1.5, 3, -5), Tolerance);
		TestVector(*this, TEXT("Core non-legacy+wind: got %s"), Bone.Location, FVector(0.75, 1.5, -2.5), Tolerance);
		TestTrue(TEXT("Core updates PrevLocation"), IsNear(Bone.PrevLocation, FVector::ZeroVector, Tolerance));
	}
	{
		FAnimNode_BounzelPhysics Node;
		SetUpIntegrationNode(Node);
		// Legacy gravity stays out of the velocity, so its Z is 0, and acts on the location as
		// half of gravity times the step squared: 0.5 * -10 * 0.25 = -1.25. That is half the drop
		// of the other mode.
		Node.bUseLegacyGravity = true;
		FBounzelPhysicsModifyBone Bone = MakeMovingBone();
		const FVector Velocity = StepIntegrationCore(Node, Bone);
		TestVector(*this, TEXT("ApplyToVelocity input (legacy) = %s"), Velocity, FVector(1.5, 3, 0), Tolerance);
		TestVector(*this, TEXT("Core legacy gravity: got %s"), Bone.Location, FVector(0.75, 1.5, -1.25), Tolerance);
	}
	{
		FAnimNode_BounzelPhysics Node;
		SetUpIntegrationNode(Node);
		// The force shifts the location by force times step after the integration: 2 * 0.5 = 1 up
		// from -2.5 gives -1.5.
		FAccessor::SimpleExternalForceInSimSpace(Node) = FVector(0, 0, 2);
		FBounzelPhysicsModifyBone Bone = MakeMovingBone();
		StepIntegrationCore(Node, Bone);
		TestVector(*this, TEXT("Core simple external force: got %s"), Bone.Location, FVector(0.75, 1.5, -1.5),
			Tolerance);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsBoneConstraintStepDeltaTimeTest,
	"BounzelPhysics.Simulation.BoneConstraintStepDeltaTime",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FBounzelPhysicsBoneConstraintStepDeltaTimeTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::SimulationCheck;
	// Fat's compliance 1e-4 over (1/60)^2 is 0.36: each end moves 10 / 2.36.
	constexpr float Expected = 11.525424f;
	// The two ends close a gap that starts 10 too long, 20 - 2 * 10 / 2.36 = 11.525. The frame
	// lasts 1/30 s but the step 1/60 s, and the compliance has to be scaled by the step.
	const float Substep = FAccessor::SolveConstraintOnce(1.0f / 30.0f, true, 1.0f / 60.0f);
	TestTrue(FString::Printf(TEXT("Substep BoneConstraint uses StepDt: got %.6f expected %.6f"), Substep, Expected),
		FMath::Abs(Substep - Expected) <= 1e-4f);
	// Without substeps the frame is the step, so a frame of 1/60 s must give the same result as
	// the substep above.
	const float Legacy = FAccessor::SolveConstraintOnce(1.0f / 60.0f, false, 1.0f / 60.0f);
	TestTrue(FString::Printf(TEXT("Substep FrameDt=1/30 matches legacy StepDt=1/60: %.6f vs %.6f"), Substep, Legacy),
		FMath::Abs(Substep - Legacy) <= 1e-4f);
	// Scaled by 1/30 s the compliance term is 0.09 instead of 0.36, and the result would be 20 - 2
	// * 10 / 2.09, about 10.43. That is more than 1 away, so the limit of 0.5 tells the two apart
	// clearly.
	const float FrameNormalized = FAccessor::SolveConstraintOnce(1.0f / 30.0f, false, 1.0f / 30.0f);
	TestTrue(FString::Printf(TEXT("Regression guard: FrameDt-normalized solve would differ: %.6f vs %.6f"), Substep,
				 FrameNormalized),
		FMath::Abs(Substep - FrameNormalized) > 0.5f);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsSyncBoneSubdivisionTargetTest,
	"BounzelPhysics.Simulation.SyncBoneSubdivisionTargets",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FBounzelPhysicsSyncBoneSubdivisionTargetTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::SimulationCheck;
	FAnimNode_BounzelPhysics Node;
	// The tests below rely on the order of the fixture's bones: 0 is the root, 1 a dummy between
	// it and the real child 2, 3 a dummy between 2 and the subdivided tip dummy 4, and 5 a tip
	// dummy without subdivision.
	FAccessor::BuildSyncBoneSubdivisionFixture(Node);
	const FBounzelPhysicsSyncTargetRoot Root = FAccessor::MakeSyncTargetRoot(Node, 0);
	// Together with the two positive checks below, the count proves that 2 and 5 are the whole
	// list.
	TestEqual(TEXT("Only real child + legacy direct tip dummy are exposed as SyncBone child targets"),
		Root.ChildTargets.Num(), 2);
	TestTrue(TEXT("Real child remains a SyncBone child target"), HasSyncTarget(Root, 2));
	TestTrue(TEXT("Legacy direct tip dummy keeps existing SyncBone behavior"), HasSyncTarget(Root, 5));
	TestFalse(TEXT("Inter-bone dummy between real bones is hidden from SyncBone targets"), HasSyncTarget(Root, 1));
	TestFalse(TEXT("Terminal inter-bone dummy is hidden from SyncBone targets"), HasSyncTarget(Root, 3));
	TestFalse(TEXT("Subdivided tip dummy is hidden from SyncBone targets"), HasSyncTarget(Root, 4));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsSyncBoneSubdivisionPoseRefreshTest,
	"BounzelPhysics.Simulation.SyncBoneSubdivisionPoseRefresh",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FBounzelPhysicsSyncBoneSubdivisionPoseRefreshTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::SimulationCheck;
	using namespace BounzelPhysics::Checks;
	FAnimNode_BounzelPhysics Node;
	FAccessor::BuildSyncBoneSubdivisionFixture(Node);
	TArray<FBounzelPhysicsModifyBone>& Bones = Node.ModifyBones;
	Bones[0].PoseLocation = FVector(0, 0, 0);
	Bones[2].PoseLocation = FVector(12, 0, 0);
	for (const int32 Stale : {1, 3, 4})
	{
		// A place far from any right answer, so a dummy that is not refreshed fails its check.
		Bones[Stale].PoseLocation = FVector(100, 0, 0);
	}
	// Dummy 1 lies halfway between bones 0 and 2, at 6. Tip 4 keeps its distance of 4 to bone 2,
	// at 12 + 4 = 16.
	FAccessor::UpdateSubdivisionDummyPoseAfterSyncBones(Node, FBoneContainer());
	TestVector(*this, TEXT("Inter-bone dummy is re-lerped after SyncBone: %s"), Bones[1].PoseLocation, FVector(6, 0, 0),
		0.001);
	TestVector(*this, TEXT("Subdivided tip dummy follows its real ancestor: %s"), Bones[4].PoseLocation,
		FVector(16, 0, 0), 0.001);
	// Dummy 3 lies halfway between bone 2 and tip 4, (12 + 16) / 2 = 14. This holds only if the
	// tip is refreshed first; with the old tip at 100 it would land at 56.
	TestVector(*this, TEXT("Terminal inter-bone dummy is re-lerped to refreshed tip: %s"), Bones[3].PoseLocation,
		FVector(14, 0, 0), 0.001);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsSyncBoneSubdivisionRigidTranslationTest,
	"BounzelPhysics.Simulation.SyncBoneSubdivisionRigidTranslation",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FBounzelPhysicsSyncBoneSubdivisionRigidTranslationTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::SimulationCheck;
	using namespace BounzelPhysics::Checks;
	FAnimNode_BounzelPhysics Node;
	FAccessor::BuildSyncBoneSubdivisionFixture(Node);
	FBounzelPhysicsSyncTargetRoot Root = FAccessor::MakeSyncTargetRoot(Node, 0);
	const FVector Translation(0, 10, 0);
	// The root moves before its children because a child's distance is kept to where the root now
	// is. With the same translation for both, nothing needs correcting and the child goes from
	// (10, 0, 0) to (10, 10, 0).
	Root.Apply(Node.ModifyBones, Translation);
	for (FBounzelPhysicsSyncTarget& Child : Root.ChildTargets)
	{
		Child.Apply(Node.ModifyBones, Translation);
	}
	const TArray<FBounzelPhysicsModifyBone>& Bones = Node.ModifyBones;
	TestVector(*this, TEXT("Root translates rigidly: %s"), Bones[0].PoseLocation, FVector(0, 10, 0), 0.001);
	TestVector(*this, TEXT("Subdivided real child translates rigidly (no stale-dummy distortion): %s"),
		Bones[2].PoseLocation, FVector(10, 10, 0), 0.001);
	// The dummies are not sync targets, so dummy 1 has not moved yet. The refresh puts it halfway
	// between the two moved bones.
	FAccessor::UpdateSubdivisionDummyPoseAfterSyncBones(Node, FBoneContainer());
	TestVector(*this, TEXT("Inter-bone dummy re-lerps to rigid position: %s"), Bones[1].PoseLocation, FVector(5, 10, 0),
		0.001);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsSyncBoneSubdivisionLengthPreservedTest,
	"BounzelPhysics.Simulation.SyncBoneSubdivisionLengthPreserved",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FBounzelPhysicsSyncBoneSubdivisionLengthPreservedTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::SimulationCheck;
	FAnimNode_BounzelPhysics Node;
	FAccessor::BuildSyncBoneSubdivisionFixture(Node);
	FBounzelPhysicsSyncTargetRoot Root = FAccessor::MakeSyncTargetRoot(Node, 0);
	Root.Apply(Node.ModifyBones, FVector(0, 10, 0));
	for (FBounzelPhysicsSyncTarget& Child : Root.ChildTargets)
	{
		// The child gets half the root's translation. Merely shifted it would be at (10, 5, 0),
		// about 11.18 from the root at (0, 10, 0), so it has to be brought back to a distance of
		// 10. The distance spans dummy 1, which still has its old pose here.
		Child.Apply(Node.ModifyBones, FVector(0, 5, 0));
	}
	const FVector& ChildPose = Node.ModifyBones[2].PoseLocation;
	const float Length = static_cast<float>(FVector::Dist(Node.ModifyBones[0].PoseLocation, ChildPose));
	TestTrue(FString::Printf(TEXT("Non-rigid sync preserves grandparent->child length: %.4f (expect %.1f) child=%s"),
				 Length, 10.0f, *ChildPose.ToString()),
		FMath::Abs(Length - 10.0f) <= 0.001f);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsParameterResponseTest, "BounzelPhysics.Simulation.ParameterResponse",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FBounzelPhysicsParameterResponseTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::SimulationCheck;
	// 600 frames of 1/60 s are 10 seconds, long enough to compare tips near rest. The peak is
	// reported only to callers that pass a pointer for it.
	const auto Run = [](float Damping, float Stiffness, float* OutPeak = nullptr)
	{ return FAccessor::RunHangingChain(Damping, Stiffness, SideGravity, true, 60, 600, FrameTime, OutPeak); };
	const FVector Soft = Run(0.1f, 0.02f);
	TestTrue(FString::Printf(TEXT("Gravity deflects tip toward -X: tip=%s"), *Soft.ToString()), Soft.X < -0.01);
	// Damping is the same as in the soft run, so the smaller deflection comes from stiffness
	// alone.
	const FVector Stiff = Run(0.1f, 0.5f);
	TestTrue(FString::Printf(TEXT("Higher stiffness => tip closer to pose: soft|X|=%.3f stiff|X|=%.3f"),
				 FMath::Abs(Soft.X), FMath::Abs(Stiff.X)),
		FMath::Abs(Soft.X) > FMath::Abs(Stiff.X));
	float LowDampingPeak = 0.0f;
	float HighDampingPeak = 0.0f;
	// The peak during the run matters here, not the final tip, because damping mainly shapes the
	// swing before the chain comes to rest.
	Run(0.02f, 0.05f, &LowDampingPeak);
	Run(0.4f, 0.05f, &HighDampingPeak);
	TestTrue(FString::Printf(TEXT("Lower damping overshoots more: lowDampPeak=%.3f highDampPeak=%.3f"), LowDampingPeak,
				 HighDampingPeak),
		LowDampingPeak > HighDampingPeak);
	const FVector Canonical = Run(0.1f, 0.05f);
	AddInfo(FString::Printf(TEXT("[SNAPSHOT] ParameterResponse canonical tip = %s"), *Canonical.ToString()));
	// A recorded result, not a derived one. It can be checked for sense: the tip is 30 from the
	// origin, as sqrt(13.782^2 + 26.647^2) shows. A deliberate change to the integration needs a
	// new value, which the info line above prints.
	const FVector Expected(-13.782, 0, -26.647);
	BounzelPhysics::Checks::TestGotExpected(*this, TEXT("Canonical tip snapshot"), Canonical, Expected, 0.1);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsFramerateIndependenceTest,
	"BounzelPhysics.Simulation.FramerateIndependence",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FBounzelPhysicsFramerateIndependenceTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::SimulationCheck;
	using namespace BounzelPhysics::Checks;
	// Two seconds at each rate.
	const auto Run = [](bool bUseFixedSubstepping, int32 Frames, float DeltaTime)
	{ return FAccessor::RunHangingChain(0.1f, 0.05f, SideGravity, bUseFixedSubstepping, 60, Frames, DeltaTime); };
	// At 60 steps a second, 2 s make 120 steps at each frame rate. A frame at 30 fps holds two of
	// them, while one at 120 fps is shorter than a step, so its time has to carry over. The
	// tolerance of 0.5 leaves room for a step more or less.
	const FVector S30 = Run(true, 60, 1.0f / 30.0f);
	const FVector S60 = Run(true, 120, 1.0f / 60.0f);
	const FVector S120 = Run(true, 240, 1.0f / 120.0f);
	TestTrue(FString::Printf(TEXT("Substep 30 vs 60 fps: %s vs %s"), *S30.ToString(), *S60.ToString()),
		IsNear(S30, S60, 0.5));
	TestTrue(FString::Printf(TEXT("Substep 60 vs 120 fps: %s vs %s"), *S60.ToString(), *S120.ToString()),
		IsNear(S60, S120, 0.5));

	// The same 2 s for a pair of bones held by a constraint. Its result has to agree more closely,
	// within 0.01.
	const float C30 = FAccessor::RunConstraintPair(60, 1.0f / 30.0f);
	const float C60 = FAccessor::RunConstraintPair(120, 1.0f / 60.0f);
	const float C120 = FAccessor::RunConstraintPair(240, 1.0f / 120.0f);
	TestTrue(FString::Printf(TEXT("BoneConstraint substep 30 vs 60 fps: %.6f vs %.6f"), C30, C60),
		FMath::Abs(C30 - C60) <= 0.01f);
	TestTrue(FString::Printf(TEXT("BoneConstraint substep 60 vs 120 fps: %.6f vs %.6f"), C60, C120),
		FMath::Abs(C60 - C120) <= 0.01f);

	// Without substeps the step is the frame, four times as long at 30 fps as at 120, and the
	// results are expected to drift apart. They are compared only with the spread of the
	// substepped runs, so no fixed limit is set for them.
	const FVector L30 = Run(false, 60, 1.0f / 30.0f);
	const FVector L120 = Run(false, 240, 1.0f / 120.0f);
	const float SubstepSpread = static_cast<float>((S30 - S120).Size());
	const float LegacySpread = static_cast<float>((L30 - L120).Size());
	AddInfo(FString::Printf(TEXT("[framerate] substepSpread=%.4f legacySpread=%.4f"), SubstepSpread, LegacySpread));
	TestTrue(FString::Printf(TEXT("Substepping reduces frame-rate dependence: substep=%.4f < legacy=%.4f"),
				 SubstepSpread, LegacySpread),
		SubstepSpread < LegacySpread);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsNumericalStabilityTest, "BounzelPhysics.Simulation.NumericalStability",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FBounzelPhysicsNumericalStabilityTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::SimulationCheck;
	// Gravity is about a thousand times the usual 980, so the velocity of a single step is far
	// larger than the chain.
	RunStabilityCase(*this, TEXT("ExtremeGravity"), 10.0f, 0.1f, 0.05f, FVector(0, 0, -1000000), true, FrameTime, 120);
	// A frame of 5 s would hold 300 steps of 1/60 s, as after a long hitch.
	RunStabilityCase(*this, TEXT("HugeDt"), 10.0f, 0.1f, 0.05f, FVector(0, 0, -980), true, 5.0f, 20);
	// With spacing 0 all bones start in one place. Directions between them have no length, and
	// dividing by it would spread NaN through the chain.
	RunStabilityCase(*this, TEXT("ZeroLength"), 0.0f, 0.1f, 0.05f, FVector(0, 0, -980), true, FrameTime, 60);
	// Both settings are at 1, where damping leaves nothing of the carried velocity, 1 - 1 = 0.
	// Gravity is turned to -Y, across the chain.
	RunStabilityCase(*this, TEXT("FullDampingStiffness"), 10.0f, 1.0f, 1.0f, FVector(0, -980, 0), true, FrameTime, 60);
	// Velocity is movement divided by the step, so a step of 0.00001 s multiplies any small error
	// in a location by 100000. Substepping is off, so that step really reaches the integration.
	RunStabilityCase(*this, TEXT("TinyDtLegacy"), 10.0f, 0.1f, 0.05f, FVector(0, 0, -980), false, 0.00001f, 60);
	return true;
}

#endif
