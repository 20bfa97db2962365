/*
 * Runs a hair chain in a test world with external forces in its list and checks when each force
 * acts and how strongly, reading the pushes from probes placed around it. Every test builds the
 * node with MakeHair, brackets its forces through AddProbed, runs frames, and then reads the tip
 * bone's location pushes back. The probe records grow with every step, so a later read also
 * returns the earlier steps. A scoped substepping object fixes how a frame is split into steps and
 * has to exist before the frames run.
 */
#include "AnimNode_BounzelPhysics.h"
#include "ExternalForces/BounzelPhysics_ExternalForce_Basic.h"
#include "ExternalForces/BounzelPhysics_ExternalForce_Curve.h"
#include "Misc/AutomationTest.h"
#include "Tests/BounzelPhysicsTestHarness.h"
#include "BounzelPhysicsTestWorld.h"
#include "ExternalForces/BounzelPhysicsForceTestHelpers.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace BounzelPhysics::ForceTimingTest
{
	using namespace BounzelPhysics::ForceTest;
	const FName Tip = TEXT("hair_03");

	// X rises as 10 t, Y falls as 10 - 10 t, both keyed up to time 2; Z has no keys.
	FBounzelPhysics_ExternalForce_Curve MakeRampCurve(EExternalForceCurveEvaluateType Type, int32 SubstepCount,
		float TimeScale)
	{
		FBounzelPhysics_ExternalForce_Curve Curve;
		Curve.ExternalForceSpace = EExternalForceSpace::ComponentSpace;
		Curve.CurveEvaluateType = Type;
		Curve.SubstepCount = SubstepCount;
		Curve.TimeScale = TimeScale;
		// The two channels run in opposite directions so that a component-wise maximum differs
		// from picking one sample: over the times 0.1 to 0.4, X is largest at the last sample (4)
		// and Y at the first (9).
		Curve.ForceCurve.GetRichCurve(0)->AddKey(0.0f, 0.0f);
		Curve.ForceCurve.GetRichCurve(0)->AddKey(2.0f, 20.0f);
		Curve.ForceCurve.GetRichCurve(1)->AddKey(0.0f, 10.0f);
		Curve.ForceCurve.GetRichCurve(1)->AddKey(2.0f, -10.0f);
		return Curve;
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsForcesCurveSamplingTest, "BounzelPhysics.Forces.CurveSampling",
	BounzelPhysics::ForceTest::Flags)

bool FBounzelPhysicsForcesCurveSamplingTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::ForceTimingTest;
	using EType = EExternalForceCurveEvaluateType;
	// With substepping off each frame is one evaluation, so the curve is sampled over the whole
	// frame time and the last push belongs to the end of the last frame.
	const FScopedBounzelSubstepping Substepping(false, 4);
	struct FCase
	{
		const TCHAR* What;
		EType Type;
		// Has no effect on the Single cases: they ask for 10 samples and still expect the value at
		// the end of the frame.
		int32 SubstepCount;
		float TimeScale;
		float FrameTime;
		int32 Frames;
		// The curve's force in the last evaluation.
		FVector Expected;
	};
	// Expected values follow from X = 10 t and Y = 10 - 10 t. A 0.5 s frame gives (5, 5), and a
	// time scale of 2 reads the curve at 1.0, giving (10, 0). Four such frames end exactly on the
	// last key at 2.0, which still reads (20, -10), while a fifth reaches 2.5 and wraps to 0.5.
	// The average over 0.1 to 0.4 has a mean time of 0.25, hence (2.5, 7.5).
	const FCase Cases[] = {
		{TEXT("single, at the elapsed time"), EType::Single, 10, 1.0f, 0.5f, 1, FVector(5.0, 5.0, 0.0)},
		{TEXT("single, time scaled"), EType::Single, 10, 2.0f, 0.5f, 1, FVector(10.0, 0.0, 0.0)},
		{TEXT("the last key's time is still inside the loop"), EType::Single, 10, 1.0f, 0.5f, 4,
			FVector(20.0, -10.0, 0.0)},
		{TEXT("looping: 2.5 s read at 0.5"), EType::Single, 10, 1.0f, 0.5f, 5, FVector(5.0, 5.0, 0.0)},
		// Four samples at 0.1, 0.2, 0.3 and 0.4.
		{TEXT("average of four"), EType::Average, 4, 1.0f, 0.4f, 1, FVector(2.5, 7.5, 0.0)},
		{TEXT("component-wise maximum of four"), EType::Max, 4, 1.0f, 0.4f, 1, FVector(4.0, 9.0, 0.0)},
		{TEXT("component-wise minimum of four"), EType::Min, 4, 1.0f, 0.4f, 1, FVector(1.0, 6.0, 0.0)},
		{TEXT("a count of one samples the end"), EType::Average, 1, 1.0f, 0.4f, 1, FVector(4.0, 6.0, 0.0)},
		{TEXT("a count below one samples the end"), EType::Max, 0, 1.0f, 0.4f, 1, FVector(4.0, 6.0, 0.0)},
		// At most 1000 samples, at 0.4 k / 1000: their mean time is 0.2002.
		{TEXT("a huge count is held to 1000 samples"), EType::Average, 1000000000, 1.0f, 0.4f, 1,
			FVector(2.002, 7.998, 0.0)},
	};
	for (const FCase& Case : Cases)
	{
		// A new world and node per case, so the curve's elapsed time and the probe records start
		// empty.
		FBounzelPhysicsTestWorld TestWorld;
		FAnimNode_BounzelPhysics Node = MakeHair();
		AddProbed(Node, FInstancedStruct::Make(MakeRampCurve(Case.Type, Case.SubstepCount, Case.TimeScale)));
		TestWorld.AddNode(Node);
		TestWorld.Runner->Initialize();
		TestWorld.Runner->RunFrames(Case.Frames, Case.FrameTime);
		// A location push is force times step time, so dividing by the frame time gives the force
		// back. The tolerance of 1e-3 still separates 2.002, the capped sample count, from the 2.0
		// that a count near a billion would approach.
		TestPush(*this, Case.What, LastPush(Node, 0, Tip, EPush::Location) / Case.FrameTime, Case.Expected, 1e-3);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsForcesPulseTest, "BounzelPhysics.Forces.PulsesOverFrames",
	BounzelPhysics::ForceTest::Flags)

bool FBounzelPhysicsForcesPulseTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::ForceTimingTest;
	const FScopedBounzelSubstepping Substepping(false, 4);
	FBounzelPhysics_ExternalForce_Basic Pulsed;
	Pulsed.ForceDir = FVector(0.0, 100.0, 0.0);
	Pulsed.ExternalForceSpace = EExternalForceSpace::ComponentSpace;
	Pulsed.Interval = 0.5f;
	// Copied before the interval is changed, so the two forces differ in nothing but Interval,
	// where 0 means a push in every evaluation.
	FBounzelPhysics_ExternalForce_Basic Constant = Pulsed;
	Constant.Interval = 0.0f;

	FBounzelPhysicsTestWorld TestWorld;
	FAnimNode_BounzelPhysics Node = MakeHair();
	AddProbed(Node, FInstancedStruct::Make(Pulsed));
	AddProbed(Node, FInstancedStruct::Make(Constant));
	TestWorld.AddNode(Node);
	TestWorld.Runner->Initialize();
	// Not a divisor of 0.5, so the pulse falls between frame ends: the times run 0.2, 0.4, 0.6,
	// and the 0.1 left over carries into the next interval.
	constexpr float Frame = 0.2f;
	TestWorld.Runner->RunFrames(4, Frame);

	// The pulse comes in the evaluation whose time first passes 0.5 (the third, at 0.6), then the time starts over
	// from 0.1; the constant force pushes in every evaluation.
	const FVector Push = FVector(0.0, 100.0, 0.0) * Frame;
	// The indices 0 and 1 count the probed forces in the order they were added, so 0 is the pulsed
	// force and 1 the constant one.
	const TArray<FVector> Pulses = Pushes(Node, 0, Tip, EPush::Location);
	const TArray<FVector> Constants = Pushes(Node, 1, Tip, EPush::Location);
	TestEqual(TEXT("one step per evaluation"), Pulses.Num(), 4);
	const bool bPulsed[] = {false, false, true, false};
	// A failed TestEqual does not stop the test, so the loop is bounded by the number of pulses
	// actually recorded as well as by the four expectations.
	for (int32 Index = 0; Index < FMath::Min(Pulses.Num(), 4); ++Index)
	{
		TestPush(*this, FString::Printf(TEXT("pulse in evaluation %d"), Index + 1), Pulses[Index],
			bPulsed[Index] ? Push : FVector::ZeroVector);
		TestPush(*this, FString::Printf(TEXT("constant in evaluation %d"), Index + 1), Constants[Index], Push);
	}
	// The next pulse once 0.5 s have passed again, in the fifth or sixth evaluation as the float sums round, and only one.
	TestWorld.Runner->RunFrames(2, Frame);
	const TArray<FVector> Later = Pushes(Node, 0, Tip, EPush::Location);
	// The records cover all six evaluations, so the expected 2 is the pulse from the first four
	// plus one new one. The carried time is 0.3 after the fourth evaluation, then about 0.5 and
	// 0.7.
	TestEqual(TEXT("one more pulse in the next two evaluations"),
		Later.FilterByPredicate([](const FVector& V) { return !V.IsZero(); }).Num(), 2);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsForcesOneShotTest, "BounzelPhysics.Forces.OneShotLivesOneStep",
	BounzelPhysics::ForceTest::Flags)

bool FBounzelPhysicsForcesOneShotTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::ForceTimingTest;
	struct FCase
	{
		const TCHAR* What;
		bool bSubstepping;
		float FrameTime;
		int32 StepsInFirstFrame;
	};
	const FCase Cases[] = {
		{TEXT("one step per frame"), false, FrameTime, 1},
		{TEXT("three substeps in the frame"), true, 3.0f / 60.0f, 3},
	};
	for (const FCase& Case : Cases)
	{
		const FScopedBounzelSubstepping Substepping(Case.bSubstepping, 4);
		FBounzelPhysicsTestWorld TestWorld;
		FAnimNode_BounzelPhysics Node = MakeHair();
		TestWorld.StartNode(Node);
		// Time left over from starting the node would add to the first frame. From zero, 3/60 s
		// yields exactly the three substeps the case expects.
		FBounzelPhysicsTestAccessor::SubstepAccumulator(Node) = 0.0f;

		// Added at run time, as the library and the notifies add them: a one-shot push between two probes.
		FBounzelPhysics_ExternalForce_Basic OneShot;
		OneShot.ForceDir = FVector(0.0, 0.0, 600.0);
		OneShot.ExternalForceSpace = EExternalForceSpace::ComponentSpace;
		OneShot.bIsOneShot = true;
		AddProbed(Node, FInstancedStruct::Make(OneShot));
		TestWorld.Runner->Tick(Case.FrameTime);
		// AddProbed put three entries in the list, so the two that remain are the probes.
		TestEqual(FString::Printf(TEXT("%s: removed after its step"), Case.What), Node.ExternalForces.Num(), 2);
		TestEqual(FString::Printf(TEXT("%s: steps in the frame"), Case.What),
			PushesBetween(Node, 0, 1, Tip, EPush::Location).Num(), Case.StepsInFirstFrame);
		TestWorld.Runner->Tick(Case.FrameTime);

		// With the force gone from the list, its effect is read as the difference between probes 0
		// and 1. The result spans both frames, which is why the step count must exceed that of the
		// first frame.
		const TArray<FVector> Steps = PushesBetween(Node, 0, 1, Tip, EPush::Location);
		TestTrue(FString::Printf(TEXT("%s: steps in the next frame"), Case.What), Steps.Num() > Case.StepsInFirstFrame);
		for (int32 Step = 0; Step < Steps.Num(); ++Step)
		{
			// The push lasts for one step of 1/60 s, not for the frame: 600 / 60 = 10 units along
			// Z in step one, also when the frame holds three substeps, and nothing afterwards.
			const FVector Expected = Step == 0 ? FVector(0.0, 0.0, 600.0) * (1.0f / 60.0f) : FVector::ZeroVector;
			TestPush(*this, FString::Printf(TEXT("%s: step %d"), Case.What, Step + 1), Steps[Step], Expected);
		}
	}
	return true;
}

#endif
