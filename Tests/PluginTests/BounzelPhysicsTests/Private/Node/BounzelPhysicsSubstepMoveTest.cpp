#include "AnimNode_BounzelPhysics.h"
#include "BounzelPhysicsTestForce.h"
#include "Tests/BounzelPhysicsTestHarness.h"
#include "BounzelPhysicsTestWorld.h"
#include "Components/SkeletalMeshComponent.h"
#include "Misc/AutomationTest.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace BounzelPhysics::SubstepMoveTest
{
	constexpr EAutomationTestFlags Flags = EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;
	using FAccess = FBounzelPhysicsTestAccessor;

	FQuat TurnAboutZ(double Degrees)
	{
		return FQuat(FVector::UpVector, FMath::DegreesToRadians(Degrees));
	}

	// The hair at rest with fixed substeps at 60 a second, counting its steps; turning the component is no teleport.
	// The chain is built and the carried time cleared, so that the next frame starts from an empty accumulator.
	struct FCountingHair
	{
		FCountingHair()
		{
			Node.RootBone.BoneName = TEXT("hair_01");
			Node.TeleportRotationThreshold = 0.0f;
			Node.ExternalForces.Add(FInstancedStruct::Make<FBounzelPhysicsTestRecordingForce>());
			Index = TestWorld.StartNode(Node);
			FAccess::SubstepAccumulator(Node) = 0.0f;
		}

		FBounzelPhysicsTestRecordingForce& GetForce()
		{
			return Node.ExternalForces[0].GetMutable<FBounzelPhysicsTestRecordingForce>();
		}
		USkeletalMeshComponent* GetComponent() const { return TestWorld.Runner->GetComponent(Index); }

		const FScopedBounzelSubstepping Substepping{true, 4};
		FBounzelPhysicsTestWorld TestWorld;
		FAnimNode_BounzelPhysics Node;
		int32 Index = 0;
	};
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsUnconsumedMoveTest, "BounzelPhysics.Step.UnsimulatedMoveCarriesOver",
	BounzelPhysics::SubstepMoveTest::Flags)

bool FBounzelPhysicsUnconsumedMoveTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::SubstepMoveTest;
	FCountingHair Hair;
	FAnimNode_BounzelPhysics& Node = Hair.Node;

	// A frame of 1.5 steps runs one: two thirds of the component's move, turn and scale are simulated, and the previous
	// component transform advances by as much.
	const FTransform Moved(TurnAboutZ(30.0), FVector(30.0, 0.0, 0.0), FVector(2.0));
	Hair.GetComponent()->SetWorldTransform(Moved);
	const int32 StepsBefore = Hair.GetForce().PostApplyCount;
	Hair.TestWorld.Runner->Tick(1.5f / 60.0f);
	TestEqual(TEXT("one step"), Hair.GetForce().PostApplyCount - StepsBefore, 1);
	TestEqual(TEXT("two thirds consumed"), FAccess::GetSubstepMoveAlpha(Node), 2.0f / 3.0f, 1e-6f);
	const FTransform& Prev = FAccess::GetPrevComponentTransform(Node);
	TestEqual(TEXT("translation two thirds of the way"), Prev.GetTranslation(), FVector(20.0, 0.0, 0.0), 1e-5);
	TestEqual(TEXT("scale two thirds of the way"), Prev.GetScale3D(), FVector(5.0 / 3.0), 1e-6);
	TestTrue(TEXT("turned two thirds of the way"), Prev.GetRotation().Equals(TurnAboutZ(20.0), 1e-6));
	TestEqual(TEXT("a unit rotation"), Prev.GetRotation().SizeSquared(), 1.0, 1e-12);

	// The rest reappears as the next frame's move: from (20, 0, 0) turned 20 degrees to where the component stands. A
	// long frame consumes all of it.
	Hair.TestWorld.Runner->Tick(1.0f);
	// (-10, 0, 0) turned back by 30 degrees and halved by the scale.
	TestEqual(TEXT("the last third of the move"), Node.GetSkelCompMoveVector(),
		FVector(-5.0 * FMath::Cos(UE_DOUBLE_PI / 6.0), 2.5, 0.0), 1e-5);
	TestTrue(TEXT("the last third of the turn"), Node.GetSkelCompMoveRotation().Equals(TurnAboutZ(-10.0), 1e-6));
	TestTrue(TEXT("all of it consumed"), FAccess::GetPrevComponentTransform(Node).Equals(Moved, 1e-9));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsMoveSpreadTest, "BounzelPhysics.Step.MoveSpreadOverSubsteps",
	BounzelPhysics::SubstepMoveTest::Flags)

bool FBounzelPhysicsMoveSpreadTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::SubstepMoveTest;
	FCountingHair Hair;
	const FBounzelPhysicsTestRecordingForce& Force = Hair.GetForce();
	Hair.GetForce().StepMoveVectors.Reset();
	Hair.GetForce().StepMoveRotations.Reset();

	// A frame of 2.5 steps runs two; each sees 1/2.5 of the component's move and turn, and the last half step's share
	// waits for the next frame.
	Hair.GetComponent()->SetWorldTransform(FTransform(TurnAboutZ(25.0), FVector(0.0, 50.0, 0.0)));
	Hair.TestWorld.Runner->Tick(2.5f / 60.0f);
	const FVector Move = TurnAboutZ(-25.0).RotateVector(FVector(0.0, -50.0, 0.0));
	if (TestEqual(TEXT("two steps"), Force.StepMoveVectors.Num(), 2))
	{
		for (int32 Step = 0; Step < 2; ++Step)
		{
			TestEqual(FString::Printf(TEXT("step %d moves 0.4 of the frame's move"), Step), Force.StepMoveVectors[Step],
				Move * 0.4, 1e-5);
			TestTrue(FString::Printf(TEXT("step %d turns 0.4 of the frame's turn"), Step),
				Force.StepMoveRotations[Step].Equals(TurnAboutZ(-10.0), 1e-6));
		}
	}
	TestEqual(TEXT("0.8 of the move consumed"), FAccess::GetSubstepMoveAlpha(Hair.Node), 0.8f, 1e-6f);
	TestEqual(TEXT("the whole move is kept after the steps"), Hair.Node.GetSkelCompMoveVector(), Move, 1e-9);
	TestTrue(TEXT("and the whole turn"), Hair.Node.GetSkelCompMoveRotation().Equals(TurnAboutZ(-25.0), 1e-9));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsWarmUpKeepsCarriedTimeTest,
	"BounzelPhysics.Step.WarmUpKeepsTheCarriedTime", BounzelPhysics::SubstepMoveTest::Flags)

bool FBounzelPhysicsWarmUpKeepsCarriedTimeTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::SubstepMoveTest;
	FCountingHair Hair;
	FAnimNode_BounzelPhysics& Node = Hair.Node;

	// Three idle steps of 1/60 s, then the frame's own: 0.005 s carried plus 1/30 s make two steps and leave 0.005 s.
	Node.WarmUpFrames = 3;
	Node.bNeedWarmUp = true;
	FAccess::SubstepAccumulator(Node) = 0.005f;
	const int32 StepsBefore = Hair.GetForce().PostApplyCount;
	Hair.TestWorld.Runner->Tick(1.0f / 30.0f);
	TestEqual(TEXT("three warm-up steps and two of the frame"), Hair.GetForce().PostApplyCount - StepsBefore, 5);
	TestEqual(TEXT("the carried time survives the warm-up"), FAccess::SubstepAccumulator(Node), 0.005f, 1e-6f);
	TestEqual(TEXT("the frame's time is back"), Node.DeltaTime, 1.0f / 30.0f);
	TestFalse(TEXT("warmed up"), Node.bNeedWarmUp);
	return true;
}

#endif
