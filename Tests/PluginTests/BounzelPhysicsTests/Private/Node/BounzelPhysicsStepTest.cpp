/*
 * Checks the simulation step, from its separate terms up to whole frames. Some tests call a single
 * stage on a bare node through the test accessor, with numbers that can be worked out by hand.
 * Others start a node in a test world, run frames and read bone records, counters of a recording
 * force or the component's final pose. The substepping setting is shared by the nodes, so a scoped
 * object fixes it before frames whose step count matters. Starting a node already evaluates it,
 * and so counters are compared as differences and carried time is cleared first.
 */
#include "AnimNode_BounzelPhysics.h"
#include "BounzelPhysicsTestForce.h"
#include "Tests/BounzelPhysicsTestHarness.h"
#include "BounzelPhysicsTestWorld.h"
#include "Components/SkeletalMeshComponent.h"
#include "Components/WindDirectionalSourceComponent.h"
#include "Engine/WindDirectionalSource.h"
#include "Engine/World.h"
#include "Testing/TestSkeletalMeshBuilder.h"
#include "Misc/AutomationTest.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace BounzelPhysics::StepTest
{
	constexpr EAutomationTestFlags Flags = EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;
	using FAccess = FBounzelPhysicsTestAccessor;

	// The hair chain (hair_01 to hair_03, along X) under gravity along -Z in component space.
	FAnimNode_BounzelPhysics MakeHangingHair(float Stiffness)
	{
		FAnimNode_BounzelPhysics Node;
		Node.RootBone.BoneName = TEXT("hair_01");
		Node.Gravity = FVector(0.0, 0.0, -980.0);
		// Gravity is given in component space, so it turns with the component and the hair hangs
		// along the component's own -Z.
		Node.bUseWorldSpaceGravity = false;
		Node.PhysicsSettings.Stiffness = Stiffness;
		return Node;
	}

	// Where the tip of the hanging hair is after Seconds at the given frame time.
	FVector RunHangingHair(float FrameTime, float Seconds)
	{
		// A new world and node for each call keep the runs independent. The substepping in force
		// is the caller's, who has to set it first.
		FBounzelPhysicsTestWorld TestWorld;
		FAnimNode_BounzelPhysics Node = MakeHangingHair(0.05f);
		TestWorld.StartNode(Node);
		// The frame count is rounded because the quotient of two floats can fall just below a
		// whole number: 0.5 s at 1/30 s must give 15 frames, not 14.
		TestWorld.Runner->RunFrames(FMath::RoundToInt(Seconds / FrameTime), FrameTime);
		return FBounzelPhysicsTestWorld::FindRecord(Node, TEXT("hair_03"))->Location;
	}

	const FBounzelPhysicsTestRecordingForce& GetRecordingForce(const FAnimNode_BounzelPhysics& Node, int32 Index)
	{
		// The entry at Index must hold this struct type. The result refers to the force inside the
		// node's list, so it has to be fetched again after the list changes.
		return Node.ExternalForces[Index].Get<FBounzelPhysicsTestRecordingForce>();
	}

	// Builds the chain, then evaluates a frame of no time, so that every bone sits at its pose; the pose of that frame.
	FComponentSpacePoseContext StartAtPose(FBounzelPhysicsTestWorld& TestWorld, FAnimNode_BounzelPhysics& Node)
	{
		// The pose is evaluated once more with no time, since the start alone may already have
		// moved the bones. The returned pose matches that last evaluation.
		const int32 Index = TestWorld.StartNode(Node);
		TestWorld.Runner->Tick(0.0f);
		return TestWorld.MakeOutput(Index);
	}

	const FTransform& FindTransform(const TArray<FBoneTransform>& Transforms, int32 BoneIndex)
	{
		// The bone must be among the transforms, as the entry found is dereferenced. The result
		// lives as long as the array is left unchanged.
		return Transforms
			.FindByPredicate([BoneIndex](const FBoneTransform& Entry)
		{
			return Entry.BoneIndex.GetInt() == BoneIndex;
		})->Transform;
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsStepTermsTest, "BounzelPhysics.Step.Terms",
	BounzelPhysics::StepTest::Flags)

bool FBounzelPhysicsStepTermsTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::StepTest;
	// Velocity: (Location - PrevLocation) / DeltaTimeOld * (1 - Damping) + Accel, then gravity by the step time.
	struct FVelocityCase
	{
		const TCHAR* What;
		bool bLegacyGravity;
		float DeltaTimeOld;
		FVector Velocity;
		FVector Location;
	};
	// In the first case the bone moved 1 in 0.5 s, which is 2 per second and 1.5 after damping of
	// 0.25. The 3 along Y is added as it is, without a factor of time, and gravity adds -10 * 0.5
	// = -5. Legacy gravity leaves the velocity alone and moves the location by 0.5 * -10 * 0.5 *
	// 0.5 = -1.25.
	const FVelocityCase VelocityCases[] = {
		{TEXT("gravity into the velocity"), false, 0.5f, FVector(1.5, 3.0, -5.0), FVector(0.0, 0.0, 0.0)},
		{TEXT("legacy gravity into the position"), true, 0.5f, FVector(1.5, 3.0, 0.0), FVector(0.0, 0.0, -1.25)},
		// 1 / 1e-4 * 0.75 = 7500 along X.
		{TEXT("divisor raised to 1e-4"), false, 0.0f, FVector(7500.0, 3.0, -5.0), FVector(0.0, 0.0, 0.0)},
	};
	for (const FVelocityCase& Case : VelocityCases)
	{
		// No world or skeleton is needed for a single stage. The accessor gives references to the
		// node's internal values, which are set here in place of a frame's preparation.
		FAnimNode_BounzelPhysics Node;
		Node.DeltaTime = 0.5f;
		Node.bUseLegacyGravity = Case.bLegacyGravity;
		FAccess::GravityInSimSpace(Node) = FVector(0.0, 0.0, -10.0);
		FAccess::DeltaTimeOld(Node) = Case.DeltaTimeOld;
		FBounzelPhysicsModifyBone Bone;
		Bone.PrevLocation = FVector(-1.0, 0.0, 0.0);
		Bone.PhysicsSettings.Damping = 0.25f;
		// Besides returning the velocity, the call moves PrevLocation up to the location where the
		// step starts. Integration comes afterwards, as it overwrites Location and the start would
		// be lost.
		const FVector Velocity = FAccess::ComputeVerletStepVelocity(Node, Bone, FVector(0.0, 3.0, 0.0));
		TestEqual(FString::Printf(TEXT("%s: velocity"), Case.What), Velocity, Case.Velocity, 1e-3);
		TestEqual(FString::Printf(TEXT("%s: location"), Case.What), Bone.Location, Case.Location, 1e-9);
		TestEqual(FString::Printf(TEXT("%s: the step starts here"), Case.What), Bone.PrevLocation, FVector::ZeroVector);
		FAccess::IntegrateVerletStepPosition(Node, Bone, Velocity);
		// The full step of 0.5 s is applied to the velocity: the first case ends at (0.75, 1.5,
		// -2.5), the legacy case at (0.75, 1.5, -1.25).
		TestEqual(FString::Printf(TEXT("%s: integrated over the step"), Case.What), Bone.Location,
			Case.Location + Case.Velocity * 0.5, 1e-3);
	}

	// The simple force moves the position per second; a force of at most 1e-4 (in single precision) per component is none.
	constexpr double Threshold = 1e-4f;
	// The limit is the float 1e-4 widened to double, which lies slightly below the double 1e-4.
	// Written as a double, the same number would already count as a force. The larger force gives
	// 2 * 0.5 = 1.
	for (const double Force : {2.0, Threshold})
	{
		FAnimNode_BounzelPhysics Node;
		Node.DeltaTime = 0.5f;
		FAccess::SimpleExternalForceInSimSpace(Node) = FVector(0.0, 0.0, Force);
		FBounzelPhysicsModifyBone Bone;
		FAccess::ApplySimpleExternalForce(Node, Bone);
		TestEqual(TEXT("simple force"), Bone.Location.Z, Force > Threshold ? 1.0 : 0.0, 0.0);
	}

	// The world-move follow: the undamped part of the component's move and turn, only in component and base-bone space.
	struct FFollowCase
	{
		EBounzelPhysicsSimulationSpace Space;
		ETeleportType Teleport;
		FVector Expected;
	};
	// World space needs no follow, because its locations do not move with the component. A
	// teleport suppresses the follow even in component space, so the bone is carried along with
	// the component in full.
	const FFollowCase FollowCases[] = {
		// (10,0,0) + 0.2 * (5,0,0) + 0.5 * ((0,10,0) - (10,0,0)).
		{EBounzelPhysicsSimulationSpace::ComponentSpace, ETeleportType::None, FVector(6.0, 5.0, 0.0)},
		{EBounzelPhysicsSimulationSpace::WorldSpace, ETeleportType::None, FVector(10.0, 0.0, 0.0)},
		{EBounzelPhysicsSimulationSpace::ComponentSpace, ETeleportType::TeleportPhysics, FVector(10.0, 0.0, 0.0)},
	};
	for (const FFollowCase& Case : FollowCases)
	{
		FAnimNode_BounzelPhysics Node;
		Node.SimulationSpace = Case.Space;
		FAccess::TeleportType(Node) = Case.Teleport;
		FAccess::SkelCompMoveVector(Node) = FVector(5.0, 0.0, 0.0);
		FAccess::SkelCompMoveRotation(Node) = FQuat(FVector::UpVector, UE_DOUBLE_HALF_PI);
		FBounzelPhysicsModifyBone Bone;
		// Both locations start alike, so the bone has no motion of its own and the whole change
		// comes from the follow.
		Bone.Location = Bone.PrevLocation = FVector(10.0, 0.0, 0.0);
		Bone.PhysicsSettings.WorldDampingLocation = 0.8f;
		Bone.PhysicsSettings.WorldDampingRotation = 0.5f;
		FAccess::ApplyWorldMoveFollowNonBaseBone(Node, Bone);
		TestEqual(TEXT("world-move follow"), Bone.Location, Case.Expected, 1e-5);
	}

	// The stiffness pull: k = 1 - (1 - Stiffness)^Exponent of the way to the pose offset from the parent.
	struct FPullCase
	{
		float Stiffness;
		float Exponent;
		double ExpectedZ;
	};
	// The pose puts the bone 5 above its parent and the parent is at 3, so the target is 8.
	// Starting from 0, a stiffness of 0.5 goes half the way, to 4. An exponent of 2 gives k = 1 -
	// 0.25 = 0.75 and so 6, the same as pulling twice: to 4, then half of the remaining 4.
	const FPullCase PullCases[] = {{1.0f, 1.0f, 8.0}, {0.0f, 1.0f, 0.0}, {0.5f, 1.0f, 4.0}, {0.5f, 2.0f, 6.0}};
	for (const FPullCase& Case : PullCases)
	{
		FAnimNode_BounzelPhysics Node;
		FBounzelPhysicsModifyBone Parent;
		Parent.Location = FVector(0.0, 0.0, 3.0);
		Parent.PoseLocation = FVector(0.0, 0.0, -5.0);
		FBounzelPhysicsModifyBone Bone;
		Bone.PoseLocation = FVector::ZeroVector;
		Bone.PhysicsSettings.Stiffness = Case.Stiffness;
		FAccess::ApplyStiffnessPull(Node, Bone, Parent, Case.Exponent);
		TestEqual(FString::Printf(TEXT("pull with stiffness %.1f over %.0f frames"), Case.Stiffness, Case.Exponent),
			Bone.Location.Z, Case.ExpectedZ, 1e-5);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsStepSubstepScheduleTest, "BounzelPhysics.Step.SubstepSchedule",
	BounzelPhysics::StepTest::Flags)

bool FBounzelPhysicsStepSubstepScheduleTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::StepTest;
	// Steps are counted by a force's PostApply (once per step); the accumulator and the consumed share of the
	// component's move are read after each frame.
	struct FFrame
	{
		// Accumulator is the time left over after the frame, and MoveAlpha the part of the
		// component's movement that the steps have used up, from 0 to 1.
		float DeltaTime;
		int32 Steps;
		float Accumulator;
		float MoveAlpha;
	};
	struct FCase
	{
		const TCHAR* What;
		TArray<FFrame> Frames;
	};
	// The numbers are for a target of 60 fps, which the node has without being told here. One
	// second would need 60 steps; four are taken and the other 56 are discarded rather than
	// carried, so the next frame does not have to catch up. A frame of 1/120 s is too short for a
	// step and keeps its time, and the second one completes the step.
	const FCase Cases[] = {
		{TEXT("a 1/30 s frame"), {{1.0f / 30.0f, 2, 0.0f, 1.0f}}},
		{TEXT("a 1 s hitch is capped at four steps and the rest dropped"), {{1.0f, 4, 0.0f, 1.0f}}},
		{TEXT("two 1/120 s frames"), {{1.0f / 120.0f, 0, 1.0f / 120.0f, 0.0f}, {1.0f / 120.0f, 1, 0.0f, 1.0f}}},
	};
	const FScopedBounzelSubstepping Substepping(true, 4);
	for (const FCase& Case : Cases)
	{
		FBounzelPhysicsTestWorld TestWorld;
		FAnimNode_BounzelPhysics Node = MakeHangingHair(0.05f);
		Node.ExternalForces.Add(FInstancedStruct::Make<FBounzelPhysicsTestRecordingForce>());
		TestWorld.StartNode(Node);
		// Clears the time that the start may have left over, so the first frame's step count
		// depends on its own length.
		FAccess::SubstepAccumulator(Node) = 0.0f;
		for (const FFrame& Frame : Case.Frames)
		{
			// The start may already have counted steps, so the count before the frame is
			// subtracted.
			const int32 StepsBefore = GetRecordingForce(Node, 0).PostApplyCount;
			TestWorld.Runner->Tick(Frame.DeltaTime);
			TestEqual(FString::Printf(TEXT("%s: steps"), Case.What),
				GetRecordingForce(Node, 0).PostApplyCount - StepsBefore, Frame.Steps);
			TestEqual(FString::Printf(TEXT("%s: time carried"), Case.What), FAccess::SubstepAccumulator(Node),
				Frame.Accumulator, 1e-6f);
			// A frame without a step has used none of the movement. It stays pending for the frame
			// that does step, and is not lost.
			TestEqual(FString::Printf(TEXT("%s: movement consumed"), Case.What), FAccess::GetSubstepMoveAlpha(Node),
				Frame.MoveAlpha, 1e-6f);
			// This holds after the frame that took no step as well: the divisor is the fixed step
			// length, not the length of the frame.
			TestEqual(FString::Printf(TEXT("%s: the velocity divisor is the substep"), Case.What),
				Node.GetDeltaTimeOld(), 1.0f / 60.0f);
		}
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsStepScheduleChangesTest,
	"BounzelPhysics.Step.SubstepScheduleFollowsRateAndCap", BounzelPhysics::StepTest::Flags)

bool FBounzelPhysicsStepScheduleChangesTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::StepTest;
	// Frames of the same length with nothing carried, one node throughout: only the substepping, the frame rate or the
	// cap changes between them, and each frame takes the steps of its own. Steps are counted by a force's PostApply; a
	// chain without forces takes its frame's pose with the pose refresh, and the substepping with it.
	struct FFrame
	{
		const TCHAR* What;
		bool bFixedSubstepping;
		int32 TargetFramerate;
		int32 MaxSubsteps;
		int32 Steps;
		float StepTime;
	};
	// The step count alone does not separate these frames. At 30 fps, with the cap of one and with
	// substepping off there is one step each time, but the capped one covers 1/60 s and the others
	// 1/30 s. Going back to 60 fps in between shows that no schedule is kept from an earlier
	// frame.
	const FFrame Frames[] = {
		{TEXT("1/30 s at 60 fps"), true, 60, 4, 2, 1.0f / 60.0f},
		{TEXT("the same at 30 fps"), true, 30, 4, 1, 1.0f / 30.0f},
		{TEXT("at 60 fps again"), true, 60, 4, 2, 1.0f / 60.0f},
		{TEXT("capped at one step"), true, 60, 1, 1, 1.0f / 60.0f},
		{TEXT("one step a frame"), false, 60, 4, 1, 1.0f / 30.0f},
		{TEXT("substeps again"), true, 60, 4, 2, 1.0f / 60.0f},
	};
	// The second run has no force and so no counter. There the length of the step and the time
	// left over have to show that the frame used its own schedule.
	for (const bool bWithForce : {true, false})
	{
		FBounzelPhysicsTestWorld TestWorld;
		FAnimNode_BounzelPhysics Node = MakeHangingHair(0.05f);
		if (bWithForce)
		{
			Node.ExternalForces.Add(FInstancedStruct::Make<FBounzelPhysicsTestRecordingForce>());
		}
		TestWorld.StartNode(Node);
		for (const FFrame& Frame : Frames)
		{
			// Made anew for each frame, so the setting changes while the same node goes on
			// running.
			const FScopedBounzelSubstepping Substepping(Frame.bFixedSubstepping, Frame.MaxSubsteps);
			Node.TargetFramerate = Frame.TargetFramerate;
			FAccess::SubstepAccumulator(Node) = 0.0f;
			const int32 StepsBefore = bWithForce ? GetRecordingForce(Node, 0).PostApplyCount : 0;
			TestWorld.Runner->Tick(1.0f / 30.0f);
			const FString What =
				FString::Printf(TEXT("%s%s"), Frame.What, bWithForce ? TEXT(" with a force") : TEXT(""));
			if (bWithForce)
			{
				TestEqual(FString::Printf(TEXT("%s: steps"), *What),
					GetRecordingForce(Node, 0).PostApplyCount - StepsBefore, Frame.Steps);
			}
			TestEqual(FString::Printf(TEXT("%s: step time"), *What), Node.GetDeltaTimeOld(), Frame.StepTime);
			// The capped frame needs this check most: it uses 1/60 s of its 1/30 s, and the rest
			// must be dropped.
			TestEqual(FString::Printf(TEXT("%s: nothing carried"), *What), FAccess::SubstepAccumulator(Node), 0.0f,
				1e-6f);
		}
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsStepForceCallsTest, "BounzelPhysics.Step.ForceCalls",
	BounzelPhysics::StepTest::Flags)

bool FBounzelPhysicsStepForceCallsTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::StepTest;
	const FScopedBounzelSubstepping Substepping(true, 4);
	FBounzelPhysicsTestWorld TestWorld;
	FAnimNode_BounzelPhysics Node = MakeHangingHair(0.05f);
	Node.ExternalForces.Add(FInstancedStruct::Make<FBounzelPhysicsTestRecordingForce>());
	Node.ExternalForces.Add(FInstancedStruct::Make<FBounzelPhysicsTestRecordingForce>());
	// The second force is disabled before the start, so its counters cover a life in which it was
	// disabled throughout.
	Node.ExternalForces[1].GetMutable<FBounzelPhysicsTestRecordingForce>().bIsEnabled = false;
	TestWorld.StartNode(Node);

	// Three substeps of the two simulated bones (hair_02, hair_03).
	FAccess::SubstepAccumulator(Node) = 0.0f;
	// A copy, because the force in the list goes on counting. The reference taken after the tick
	// reads the new totals.
	const FBounzelPhysicsTestRecordingForce Before = GetRecordingForce(Node, 0);
	TestWorld.Runner->Tick(3.0f / 60.0f);
	const FBounzelPhysicsTestRecordingForce& Enabled = GetRecordingForce(Node, 0);
	// One evaluation prepares the force once, no matter how many steps follow.
	TestEqual(TEXT("PreApply once per evaluation"), Enabled.PreApplyCount - Before.PreApplyCount, 1);
	TestEqual(TEXT("PostApply once per step"), Enabled.PostApplyCount - Before.PostApplyCount, 3);
	// Three steps times two bones give 6. hair_01 is the root of the chain and follows the
	// animation, so no force is applied to it.
	TestEqual(TEXT("ApplyToVelocity per bone and step"), Enabled.ApplyToVelocityCount - Before.ApplyToVelocityCount, 6);
	TestEqual(TEXT("Apply per bone and step"), Enabled.ApplyCount - Before.ApplyCount, 6);
	const FBounzelPhysicsTestRecordingForce& Disabled = GetRecordingForce(Node, 1);
	// The totals since the start are compared here, not those of one frame, so the evaluation made
	// by the start has to match too.
	TestEqual(TEXT("a disabled force is prepared"), Disabled.PreApplyCount, Enabled.PreApplyCount);
	TestEqual(TEXT("and told each step ended"), Disabled.PostApplyCount, Enabled.PostApplyCount);
	TestEqual(TEXT("but pushes no bone"), Disabled.ApplyToVelocityCount + Disabled.ApplyCount, 0);

	// A one-shot force lives for one step; the force behind it still ends that step.
	Node.ExternalForces[0].GetMutable<FBounzelPhysicsTestRecordingForce>().bIsOneShot = true;
	// Taken as a number before the tick, since the second force moves to index 0 when the first is
	// removed.
	const int32 SecondPostApplies = GetRecordingForce(Node, 1).PostApplyCount;
	FAccess::SubstepAccumulator(Node) = 0.0f;
	TestWorld.Runner->Tick(1.0f / 60.0f);
	// The check of the count also guards the read below it: the entry at index 0 is the former
	// second force only if the first is gone. Removing a force while a step is being ended must
	// not pass over the one behind it.
	if (TestEqual(TEXT("the one-shot force is gone"), Node.ExternalForces.Num(), 1))
	{
		TestEqual(TEXT("the force behind it ended the step"), GetRecordingForce(Node, 0).PostApplyCount,
			SecondPostApplies + 1);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsStepHangingChainTest, "BounzelPhysics.Step.HangingChainSettles",
	BounzelPhysics::StepTest::Flags)

bool FBounzelPhysicsStepHangingChainTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::StepTest;
	for (const bool bFixedSubstepping : {true, false})
	{
		const FScopedBounzelSubstepping Substepping(bFixedSubstepping, 4);
		FBounzelPhysicsTestWorld TestWorld;
		FAnimNode_BounzelPhysics Node = MakeHangingHair(0.0f);
		// The component is raised by 100, so component-space locations and the world-space pose
		// can be told apart in the checks.
		const int32 Index = TestWorld.StartNode(Node, FTransform(FVector(0.0, 0.0, 100.0)));
		// Ten seconds give the swing time to die down. The test looks at the resting place, not at
		// the way there.
		TestWorld.Runner->RunFrames(600, 1.0f / 60.0f);

		// Without stiffness the chain hangs straight down from hair_01 at its bone lengths.
		const TCHAR* Mode = bFixedSubstepping ? TEXT("substeps") : TEXT("one step a frame");
		const FBounzelPhysicsModifyBone* Tip = FBounzelPhysicsTestWorld::FindRecord(Node, TEXT("hair_03"));
		// hair_01 sits at (10, 0, 0) and two segments of length 10 hang below it, so the tip ends
		// at Z -20. Any stiffness would pull it back towards the pose and leave it higher.
		TestEqual(FString::Printf(TEXT("%s: tip hangs below the root"), Mode), Tip->Location, FVector(10.0, 0.0, -20.0),
			1e-2);
		// The location alone could match while the chain swings through the vertical, so the
		// movement of the last step has to be close to zero as well.
		TestTrue(FString::Printf(TEXT("%s: at rest"), Mode), (Tip->Location - Tip->PrevLocation).IsNearlyZero(1e-4));
		USkeletalMeshComponent* Component = TestWorld.Runner->GetComponent(Index);
		// The same place in the world: 100 for the component minus 20 for the chain.
		TestEqual(FString::Printf(TEXT("%s: the pose shows it"), Mode), Component->GetBoneLocation(TEXT("hair_03")),
			FVector(10.0, 0.0, 80.0), 1e-2);
		// The hair's segments run along the bones' local X axis, so that axis must point straight
		// down once hair_02 is turned towards hair_03.
		TestEqual(FString::Printf(TEXT("%s: hair_02 turned to point at hair_03"), Mode),
			Component->GetBoneTransform(TEXT("hair_02")).GetRotation().RotateVector(FVector::ForwardVector),
			FVector(0.0, 0.0, -1.0), 1e-3);
		TestEqual(FString::Printf(TEXT("%s: the root stays animated"), Mode),
			Component->GetBoneLocation(TEXT("hair_01")), FVector(10.0, 0.0, 100.0), 1e-9);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsStepFramerateIndependenceTest,
	"BounzelPhysics.Step.SubstepsAreFramerateIndependent", BounzelPhysics::StepTest::Flags)

bool FBounzelPhysicsStepFramerateIndependenceTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::StepTest;
	// Half a second, while the chain still swings.
	constexpr float Seconds = 0.5f;
	FVector Substepped[3];
	FVector OneStep[3];
	const float FrameTimes[] = {1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 120.0f};
	for (int32 Rate = 0; Rate < 3; ++Rate)
	{
		{
			// The inner braces end this setting before the next one is made, so the two do not
			// overlap.
			const FScopedBounzelSubstepping Substepping(true, 4);
			Substepped[Rate] = RunHangingHair(FrameTimes[Rate], Seconds);
		}
		const FScopedBounzelSubstepping Substepping(false, 4);
		OneStep[Rate] = RunHangingHair(FrameTimes[Rate], Seconds);
	}
	// With substeps the half second takes 30 steps at each of the three rates: two in a frame at
	// 30 fps, one at 60 fps and one in every second frame at 120 fps. The cap of four is not
	// reached, so no time is dropped.
	TestEqual(TEXT("30 and 60 fps with substeps"), Substepped[0], Substepped[1], 0.5);
	TestEqual(TEXT("60 and 120 fps with substeps"), Substepped[1], Substepped[2], 0.5);
	// The spread is the distance between the tips at the lowest and the highest rate. Without
	// substeps the same half second is cut into 15 or 60 steps, which bend the swing differently.
	const double SubstepSpread = FVector::Distance(Substepped[0], Substepped[2]);
	const double OneStepSpread = FVector::Distance(OneStep[0], OneStep[2]);
	AddInfo(FString::Printf(TEXT("spread 30 to 120 fps: substeps %.4f, one step a frame %.4f"), SubstepSpread,
		OneStepSpread));
	TestTrue(TEXT("substeps depend less on the frame rate than one step a frame"), SubstepSpread < OneStepSpread);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsStepWarmUpTest, "BounzelPhysics.Step.WarmUpSimulatesTheMoveOnce",
	BounzelPhysics::StepTest::Flags)

bool FBounzelPhysicsStepWarmUpTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::StepTest;
	const FScopedBounzelSubstepping Substepping(true, 4);
	// A chain at rest in its pose; the component jumps 50 along Y in the frame that warms up. The idle warm-up steps see
	// no movement, so the chain ends where a frame without warm-up puts it.
	FVector Tips[2];
	for (const int32 WarmUpFrames : {0, 10})
	{
		FBounzelPhysicsTestWorld TestWorld;
		FAnimNode_BounzelPhysics Node;
		Node.RootBone.BoneName = TEXT("hair_01");
		Node.WarmUpFrames = WarmUpFrames;
		const int32 Index = TestWorld.StartNode(Node);
		// Requested after the start, so the warm-up falls into the very frame in which the
		// component moves.
		Node.bNeedWarmUp = true;
		TestWorld.Runner->GetComponent(Index)->SetWorldLocation(FVector(0.0, 50.0, 0.0));
		TestWorld.Runner->Tick(1.0f / 60.0f);
		// With zero warm-up frames the request may stay open, so that case is left out of the
		// check.
		TestFalse(TEXT("the warm-up is done"), Node.bNeedWarmUp && WarmUpFrames > 0);
		// Slot 0 holds the run without a warm-up and slot 1 the run with ten frames.
		Tips[WarmUpFrames > 0 ? 1 : 0] = FBounzelPhysicsTestWorld::FindRecord(Node, TEXT("hair_03"))->Location;
	}
	// This gives the next check its meaning: if the move had no effect on the chain, equal tips
	// would prove nothing. The sign is left open, as the lag is seen from the moved component.
	TestTrue(TEXT("the chain lags behind the move"), FMath::Abs(Tips[0].Y) > 1.0);
	// If each warm-up step saw the jump again, the second tip would end up elsewhere. The jump of
	// 50 must be simulated once.
	TestEqual(TEXT("the warm-up adds no movement"), Tips[1], Tips[0], 1e-6);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsStepWriteBackTest, "BounzelPhysics.Step.WriteBack",
	BounzelPhysics::StepTest::Flags)

bool FBounzelPhysicsStepWriteBackTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::StepTest;
	// From root: skirt_01 -> skirt_02 along Y and hair_01 -> hair_02 -> hair_03 along X, so root has two children.
	FBounzelPhysicsTestWorld TestWorld;
	FAnimNode_BounzelPhysics Node;
	Node.RootBone.BoneName = TEXT("root");
	Node.DummyBoneLength = 5.0f;
	// The records have to match the pose first, so that the offsets made below are the sole
	// difference between simulation and animation.
	FComponentSpacePoseContext Output = StartAtPose(TestWorld, Node);

	const int32 Hair01 = Node.FindModifyBoneIndex(TEXT("hair_01"));
	const int32 Hair02 = Node.FindModifyBoneIndex(TEXT("hair_02"));
	const int32 Skirt01 = Node.FindModifyBoneIndex(TEXT("skirt_01"));
	// hair_02 swings up by 90 degrees about hair_01; skirt_01, a child of the branching root, and the root itself are
	// moved off their pose.
	Node.ModifyBones[Hair02].Location = Node.ModifyBones[Hair01].Location + FVector(0.0, 0.0, 10.0);
	Node.ModifyBones[Skirt01].Location += FVector(0.0, 0.0, 3.0);
	// A root is not placed by the simulation, so this lift of 7 must not reach the written
	// transform, which is expected to be the identity.
	Node.ModifyBones[0].Location += FVector(0.0, 0.0, 7.0);
	TArray<FBoneTransform> Transforms;
	// Called directly, without a step before it, so the locations are written exactly as they were
	// set above.
	FAccess::ApplySimulateResult(Node, Output, Transforms);

	// Six are the root, three hair bones and two skirt bones. What DummyBoneLength adds to the
	// chain has no bone in the pose to write to.
	TestEqual(TEXT("one transform per real bone"), Transforms.Num(), 6);
	for (int32 Entry = 1; Entry < Transforms.Num(); ++Entry)
	{
		// The engine's blend of component-space transforms expects parents before children, in
		// rising bone order. The strict comparison also rules out a bone that is written twice.
		TestTrue(TEXT("sorted by bone"), Transforms[Entry - 1].BoneIndex < Transforms[Entry].BoneIndex);
	}
	// The return type is written out because a lambda would otherwise return the transform by
	// value.
	const auto Find = [&Transforms](int32 BoneIndex) -> const FTransform&
	{ return FindTransform(Transforms, BoneIndex); };
	const FTransform& Root = Find(0);
	TestTrue(TEXT("a branching root keeps its pose rotation and a root its translation"),
		Root.Equals(FTransform::Identity, 1e-9));
	// The turn goes from the segment's direction in the pose to its simulated direction. It stands
	// on the left of the pose rotation, as both are in component space.
	const FQuat Expected = FQuat::FindBetweenVectors(FVector(10.0, 0.0, 0.0), FVector(0.0, 0.0, 10.0))
		* Node.ModifyBones[Hair01].PoseRotation;
	TestTrue(TEXT("hair_01 turns towards its simulated child"), Find(1).GetRotation().Equals(Expected, 1e-9));
	// The written rotation is stored in the record as well, where a later frame or a change of
	// space can take it up.
	TestTrue(TEXT("and remembers it"), Node.ModifyBones[Hair01].PrevRotation.Equals(Expected, 1e-9));
	// The place is (10, 0, 0) for hair_01 plus the lift of 10. The root's own lift adds nothing,
	// because each record holds its full location and not an offset from its parent.
	TestEqual(TEXT("hair_02 is written at its simulated place"), Find(2).GetLocation(), FVector(10.0, 0.0, 10.0), 1e-9);
	TestEqual(TEXT("a child of the branching root is written at its simulated place"), Find(4).GetLocation(),
		FVector(0.0, 10.0, 3.0), 1e-9);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsStepForceSpacesTest, "BounzelPhysics.Step.GravityAndSimpleForceSpaces",
	BounzelPhysics::StepTest::Flags)

bool FBounzelPhysicsStepForceSpacesTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::StepTest;
	// The component is turned 90 degrees about Z: world +X is component -Y.
	struct FCase
	{
		const TCHAR* What;
		FVector Gravity;
		bool bWorldGravity;
		bool bProjectGravity;
		FVector SimpleForce;
		bool bWorldSimpleForce;
		FVector ExpectedGravity;
		FVector ExpectedSimpleForce;
	};
	// The way into component space undoes the 90 degree turn, so (1, 0, 0) becomes (0, -1, 0).
	// With the project setting, the gravity vector serves as a direction: (0, 0, -1) times 980.
	// The last case puts both signs of 1e-4 at the limit, where the force is treated as zero.
	const FCase Cases[] = {
		{TEXT("world-space gravity and force"), FVector(1, 0, 0), true, false, FVector(2, 0, 0), true,
			FVector(0, -1, 0), FVector(0, -2, 0)},
		{TEXT("component-space gravity, simulation-space force"), FVector(1, 0, 0), false, false, FVector(2, 0, 0),
			false, FVector(1, 0, 0), FVector(2, 0, 0)},
		{TEXT("gravity scaled by the project's |gravity Z|"), FVector(0, 0, -1), true, true, FVector::ZeroVector, true,
			FVector(0, 0, -980), FVector::ZeroVector},
		{TEXT("a force of 1e-4 is none"), FVector::ZeroVector, true, false, FVector(1e-4f, -1e-4f, 0), true,
			FVector::ZeroVector, FVector::ZeroVector},
	};
	for (const FCase& Case : Cases)
	{
		FBounzelPhysicsTestWorld TestWorld;
		FAnimNode_BounzelPhysics Node;
		Node.RootBone.BoneName = TEXT("hair_01");
		Node.Gravity = Case.Gravity;
		Node.bUseWorldSpaceGravity = Case.bWorldGravity;
		Node.bUseDefaultGravityZProjectSetting = Case.bProjectGravity;
		Node.SimpleExternalForce = Case.SimpleForce;
		Node.bUseWorldSpaceSimpleExternalForce = Case.bWorldSimpleForce;
		TestWorld.StartNode(Node, FTransform(FQuat(FVector::UpVector, UE_DOUBLE_HALF_PI)));
		// No further frame is run, so the evaluation made by the start must already have converted
		// both vectors.
		TestEqual(FString::Printf(TEXT("%s: gravity"), Case.What), FAccess::GravityInSimSpace(Node),
			Case.ExpectedGravity, 1e-9);
		TestEqual(FString::Printf(TEXT("%s: simple force"), Case.What), FAccess::SimpleExternalForceInSimSpace(Node),
			Case.ExpectedSimpleForce, 1e-9);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsStepWindTest, "BounzelPhysics.Step.WindFromTheScene",
	BounzelPhysics::StepTest::Flags)

bool FBounzelPhysicsStepWindTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::StepTest;
	struct FCase
	{
		const TCHAR* What;
		float WindScale;
		float NoiseAngle;
	};
	// Wind along +Y (a directional source turned 90 degrees), speed 3.
	const FCase Cases[] = {
		{TEXT("no wind at scale 0"), 0.0f, 0.0f},
		{TEXT("one gust per frame"), 1.0f, 0.0f},
		{TEXT("gust, angle and axis per frame"), 1.0f, 90.0f},
	};
	// What a frame should draw from the engine's generator: the gust, then the noise angle and axis.
	const auto DrawOneSet = [](const FCase& Case)
	{
		// At scale 0 the wind is skipped before anything is drawn, so the generator must be
		// untouched after the frame.
		if (Case.WindScale == 0.0f)
		{
			return;
		}
		// The values are thrown away. What counts is how far the calls move the generator on.
		FMath::FRand();
		if (Case.NoiseAngle > 0.0f)
		{
			FMath::FRand();
			// The random vector may take a varying number of draws, since candidates outside the
			// unit sphere are rejected. The call is therefore repeated as it is, in place of
			// counting draws.
			FMath::VRand();
		}
	};
	const FScopedBounzelSubstepping Substepping(true, 4);
	for (const FCase& Case : Cases)
	{
		FBounzelPhysicsTestWorld TestWorld;
		// The wind source is spawned before the node starts, so the scene has wind from the first
		// evaluation on.
		UWindDirectionalSourceComponent* Wind =
			TestWorld.World->SpawnActor<AWindDirectionalSource>(FVector::ZeroVector, FRotator(0.0, 90.0, 0.0))
				->GetComponent();
		Wind->SetStrength(1.0f);
		Wind->SetSpeed(3.0f);
		FAnimNode_BounzelPhysics Node;
		Node.RootBone.BoneName = TEXT("hair_01");
		Node.bEnableWind = true;
		Node.WindScale = Case.WindScale;
		Node.WindDirectionNoiseAngle = Case.NoiseAngle;
		TestWorld.StartNode(Node);
		for (int32 Frame = 0; Frame < 3; ++Frame)
		{
			// Two substeps of two bones: four wind queries, one draw set. The generator is seeded before the frame;
			// the draw after it is the one that follows exactly one set.
			const int32 Seed = 1000 + Frame;
			FMath::RandInit(Seed);
			// The engine's generator is shared, so any other draw during this frame would shift
			// the result as well.
			TestWorld.Runner->Tick(1.0f / 30.0f);
			const float NextDraw = FMath::FRand();
			// The same seed starts the same sequence again. After one set of draws, the next
			// number must equal the one that followed the frame; a set drawn for each of the four
			// queries would have gone further.
			FMath::RandInit(Seed);
			DrawOneSet(Case);
			TestEqual(FString::Printf(TEXT("%s: draws in a frame"), Case.What), NextDraw, FMath::FRand());
		}
		const FVector Tip = FBounzelPhysicsTestWorld::FindRecord(Node, TEXT("hair_03"))->Location;
		// Both sides are truth values, so the calm case also checks that the tip is not pushed at
		// all beyond the limit.
		TestEqual(FString::Printf(TEXT("%s: pushed along the wind"), Case.What), Tip.Y > 0.01, Case.WindScale > 0.0f);
		// Without gravity only the turned wind leaves the plane of the chain and the wind.
		TestEqual(FString::Printf(TEXT("%s: out of the plane by the turned wind"), Case.What), FMath::Abs(Tip.Z) > 1e-3,
			Case.NoiseAngle > 0.0f);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsStepFollowTest, "BounzelPhysics.Step.WorldMoveFollowInEachSpace",
	BounzelPhysics::StepTest::Flags)

bool FBounzelPhysicsStepFollowTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::StepTest;
	// The component walks and turns; the chain lags behind by the undamped share of the move. Base-bone space on the
	// root (at the component's origin, unrotated) is component space, so both follow alike; world space needs no follow
	// because the chain already stays in the world.
	const auto Run = [](EBounzelPhysicsSimulationSpace Space)
	{
		FBounzelPhysicsTestWorld TestWorld;
		FAnimNode_BounzelPhysics Node;
		Node.RootBone.BoneName = TEXT("hair_01");
		Node.SimulationSpace = Space;
		// The base bone is named in all three runs, so that the space is the one difference
		// between them.
		Node.SimulationBaseBone.BoneName = TEXT("root");
		const int32 Index = TestWorld.StartNode(Node);
		USkeletalMeshComponent* Component = TestWorld.Runner->GetComponent(Index);
		for (int32 Frame = 1; Frame <= 10; ++Frame)
		{
			// The transform is absolute for the frame, not added to the last one. The tenth frame
			// ends at 20 degrees and 30 along Y, the values used for the animated place below.
			Component->SetWorldTransform(FTransform(FQuat(FVector::UpVector, FMath::DegreesToRadians(2.0 * Frame)),
				FVector(0.0, 3.0 * Frame, 0.0)));
			TestWorld.Runner->Tick(1.0f / 60.0f);
		}
		// The bone is read in world space, which makes the three runs comparable although their
		// records are in different spaces.
		return Component->GetBoneLocation(TEXT("hair_03"));
	};
	const FVector Component = Run(EBounzelPhysicsSimulationSpace::ComponentSpace);
	const FVector BaseBone = Run(EBounzelPhysicsSimulationSpace::BaseBoneSpace);
	const FVector World = Run(EBounzelPhysicsSimulationSpace::WorldSpace);
	// The place the tip would have without simulation: (30, 0, 0) in the component, carried by the
	// last transform of the walk.
	const FVector Animated =
		FTransform(FQuat(FVector::UpVector, FMath::DegreesToRadians(20.0)), FVector(0.0, 30.0, 0.0))
			.TransformPosition(FVector(30.0, 0.0, 0.0));
	TestEqual(TEXT("base-bone space on the root follows as component space"), BaseBone, Component, 1e-6);
	// Makes sure that the walk is strong enough to matter. Two chains stuck to the animation would
	// also agree in the check above.
	TestTrue(TEXT("the chain lags behind its animated place"), FVector::Distance(Component, Animated) > 1.0);
	TestTrue(TEXT("in world space it lags further"),
		FVector::Distance(World, Animated) > FVector::Distance(Component, Animated));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsStepSpaceChangeTest, "BounzelPhysics.Step.SpaceChangeBetweenSubsteps",
	BounzelPhysics::StepTest::Flags)

bool FBounzelPhysicsStepSpaceChangeTest::RunTest(const FString& Parameters)
{
	using ESpace = EBounzelPhysicsSimulationSpace;
	// A chain at rest in its pose on a moved and turned component. The substeps of the frame that changes the space
	// interpolate the pose from the previous frame's, which must be in the new space too, or the chain is thrown.
	const FScopedBounzelSubstepping Substepping(true, 4);
	// The large offset makes an error plain: mixing a pose of one space with a pose of the other
	// would throw the chain by hundreds of units, against a tolerance of 0.001.
	const FTransform ComponentTransform(FRotator(0.0, 90.0, 0.0), FVector(1000.0, 0.0, 0.0));
	const TPair<ESpace, ESpace> Changes[] = {{ESpace::ComponentSpace, ESpace::WorldSpace},
		{ESpace::WorldSpace, ESpace::ComponentSpace}};
	for (const TPair<ESpace, ESpace>& Change : Changes)
	{
		FBounzelPhysicsTestWorld TestWorld;
		FAnimNode_BounzelPhysics Node;
		Node.RootBone.BoneName = TEXT("hair_01");
		// Without gravity or movement of the component nothing pulls on the chain, so a change of
		// the tip can come from the switch alone.
		Node.Gravity = FVector::ZeroVector;
		Node.SimulationSpace = Change.Key;
		const int32 Index = TestWorld.StartNode(Node, ComponentTransform);
		// These frames give every record a previous pose in the old space. At 1/30 s a frame is
		// split into substeps, and these are what blend between the two poses.
		TestWorld.Runner->RunFrames(3, 1.0f / 30.0f);
		USkeletalMeshComponent* Component = TestWorld.Runner->GetComponent(Index);
		const FVector TipBefore = Component->GetBoneLocation(TEXT("hair_03"));

		Node.SimulationSpace = Change.Value;
		// The first frame converts the chain. The second starts from the pose that the first left
		// behind, so this one must be in the new space too.
		TestWorld.Runner->RunFrames(2, 1.0f / 30.0f);
		TestEqual(FString::Printf(TEXT("space %d to %d: the chain stays at rest"), static_cast<int32>(Change.Key),
					  static_cast<int32>(Change.Value)),
			Component->GetBoneLocation(TEXT("hair_03")), TipBefore, 1e-3);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsStepWriteBackUnturnedTest,
	"BounzelPhysics.Step.WriteBackOfAnUnturnedSegment", BounzelPhysics::StepTest::Flags)

bool FBounzelPhysicsStepWriteBackUnturnedTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::StepTest;
	// hair_02 and hair_03 are lifted together, so the segment between them keeps its direction. Only an exactly equal
	// direction leaves hair_03 where the animation puts it, and hair_02 with its animated rotation.
	struct FCase
	{
		const TCHAR* What;
		double TipLift;
		bool bTipWritten;
	};
	// The segment is 10 long. Lifting its far end by 1e-6 more than its near end tilts it by 1e-6
	// / 10 = 1e-7, which is small but no longer equal, so the tip is written.
	const FCase Cases[] = {{TEXT("the same direction"), 3.0, false}, {TEXT("a direction 1e-7 off"), 3.0 + 1e-6, true}};
	for (const FCase& Case : Cases)
	{
		FBounzelPhysicsTestWorld TestWorld;
		FAnimNode_BounzelPhysics Node;
		Node.RootBone.BoneName = TEXT("hair_01");
		FComponentSpacePoseContext Output = StartAtPose(TestWorld, Node);
		const int32 Hair01 = Node.FindModifyBoneIndex(TEXT("hair_01"));
		const int32 Hair02 = Node.FindModifyBoneIndex(TEXT("hair_02"));
		const int32 Hair03 = Node.FindModifyBoneIndex(TEXT("hair_03"));
		const FQuat CarriedRotation(FVector::ForwardVector, 0.3);
		// A turn that neither the animation nor the write-back would produce, so it is easy to see
		// whether the stored rotation was replaced.
		Node.ModifyBones[Hair02].PrevRotation = CarriedRotation;
		Node.ModifyBones[Hair02].Location += FVector(0.0, 0.0, 3.0);
		Node.ModifyBones[Hair03].Location += FVector(0.0, 0.0, Case.TipLift);
		TArray<FBoneTransform> Transforms;
		FAccess::ApplySimulateResult(Node, Output, Transforms);

		const auto Find = [&Transforms](int32 BoneIndex) -> const FTransform&
		{ return FindTransform(Transforms, BoneIndex); };
		// Bones 1, 2 and 3 of the mesh are hair_01 to hair_03.
		const FQuat Hair01Turn = FQuat::FindBetweenVectors(FVector(10.0, 0.0, 0.0), FVector(10.0, 0.0, 3.0))
			* Node.ModifyBones[Hair01].PoseRotation;
		TestTrue(FString::Printf(TEXT("%s: hair_01 turns to the lifted hair_02"), Case.What),
			Find(1).GetRotation().Equals(Hair01Turn, 1e-12));
		// Written in both cases: the segment from hair_01 has changed its direction, from (10, 0,
		// 0) to (10, 0, 3).
		TestEqual(FString::Printf(TEXT("%s: hair_02 is written lifted"), Case.What), Find(2).GetLocation(),
			FVector(20.0, 0.0, 3.0), 0.0);
		// With an equal direction the tip stays at its animated height of 0, although its record
		// was lifted by 3. With the tiny tilt it is written at the lifted place.
		const FVector TipWritten = Case.bTipWritten ? FVector(30.0, 0.0, Case.TipLift) : FVector(30.0, 0.0, 0.0);
		TestEqual(FString::Printf(TEXT("%s: hair_03"), Case.What), Find(3).GetLocation(), TipWritten, 0.0);
		// The animated rotation is the identity and the tolerance is zero, so even the turn by
		// 1e-7 counts.
		TestEqual(FString::Printf(TEXT("%s: hair_02 turned"), Case.What),
			!Find(2).GetRotation().Equals(FQuat::Identity, 0.0), Case.bTipWritten);
		TestEqual(FString::Printf(TEXT("%s: hair_02 keeps the rotation it carried"), Case.What),
			Node.ModifyBones[Hair02].PrevRotation.Equals(CarriedRotation, 0.0), !Case.bTipWritten);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsStepTurnedBaseBoneFollowTest,
	"BounzelPhysics.Step.FollowUnderATurnedBaseBone", BounzelPhysics::StepTest::Flags)

bool FBounzelPhysicsStepTurnedBaseBoneFollowTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::StepTest;
	// The root is turned and moved off the component's origin in the reference pose and stays there. Base-bone space on
	// it is then component space seen from a turned frame: the same walk, turn and gravity must move the chain alike.
	const FTransform RootPose(FQuat(FVector(1.0, 2.0, 3.0).GetSafeNormal(), 0.7), FVector(5.0, -3.0, 8.0));
	const auto Run = [&RootPose](EBounzelPhysicsSimulationSpace Space)
	{
		FBounzelPhysicsTestWorld TestWorld;
		// The pose is built into the mesh, so the root has it from the first frame and does not
		// move against the component later on.
		USkeletalMesh* Mesh = FTestSkeletalMeshBuilder()
								  .AddBone(TEXT("root"), NAME_None, RootPose)
								  .AddChain(TEXT("hair"), TEXT("root"), 3, FVector(10.0, 0.0, 0.0))
								  .Build();
		// Gravity is given in component space here, so under the turned root it has to be
		// converted before it acts in base-bone space.
		FAnimNode_BounzelPhysics Node = MakeHangingHair(0.05f);
		Node.SimulationSpace = Space;
		Node.SimulationBaseBone.BoneName = TEXT("root");
		Node.TeleportRotationThreshold = 0.0f;
		const int32 Index = TestWorld.StartNode(Node, FTransform::Identity, Mesh);
		USkeletalMeshComponent* Component = TestWorld.Runner->GetComponent(Index);
		TArray<FVector> Tips;
		for (int32 Frame = 1; Frame <= 20; ++Frame)
		{
			// The walk is the same in both runs. It ends after 20 frames at 80 degrees and (40,
			// 100, 0), so both the turn and the shift keep acting on the follow.
			Component->SetWorldTransform(FTransform(FQuat(FVector::UpVector, FMath::DegreesToRadians(4.0 * Frame)),
				FVector(2.0 * Frame, 5.0 * Frame, 0.0)));
			TestWorld.Runner->Tick(1.0f / 60.0f);
			// Each frame is kept, so a difference that fades before the end is found and can be
			// traced to the frame where it begins.
			Tips.Add(Component->GetBoneLocation(TEXT("hair_03")));
		}
		return Tips;
	};
	const TArray<FVector> InComponentSpace = Run(EBounzelPhysicsSimulationSpace::ComponentSpace);
	const TArray<FVector> InBaseBoneSpace = Run(EBounzelPhysicsSimulationSpace::BaseBoneSpace);
	for (int32 Frame = 0; Frame < InComponentSpace.Num(); ++Frame)
	{
		// The tips are in world space, so the turned frame of the base bone must have dropped out
		// of the result.
		TestEqual(FString::Printf(TEXT("frame %d: the tip in base-bone space"), Frame + 1), InBaseBoneSpace[Frame],
			InComponentSpace[Frame], 1e-6);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsStepFramePoseBackTest, "BounzelPhysics.Step.FramePoseBackAfterSubsteps",
	BounzelPhysics::StepTest::Flags)

bool FBounzelPhysicsStepFramePoseBackTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::StepTest;
	// The bytes are compared, so a difference in the last bit counts. The pose must be put back as
	// it was; a last blend that only comes very close to it does not pass. Both arguments need the
	// same type, as the size is taken from the first.
	const auto IsSameBits = [](const auto& A, const auto& B) { return FMemory::Memcmp(&A, &B, sizeof(A)) == 0; };
	// After the substeps blended a moving pose, every record holds its frame's pose again and takes it as the previous
	// one: a chain, and a tree whose root has two children and whose hair tip is listed before the skirt.
	for (const FName RootBone : {FName(TEXT("hair_01")), FName(TEXT("root"))})
	{
		// A node without forces takes its pose together with the substepping in the pose refresh,
		// so both ways have to restore it.
		for (const bool bWithForce : {false, true})
		{
			const FScopedBounzelSubstepping Substepping(true, 4);
			FBounzelPhysicsTestWorld TestWorld;
			FAnimNode_BounzelPhysics Node = MakeHangingHair(0.05f);
			Node.RootBone.BoneName = RootBone;
			if (bWithForce)
			{
				Node.ExternalForces.Add(FInstancedStruct::Make<FBounzelPhysicsTestRecordingForce>());
			}
			FComponentSpacePoseContext Output = StartAtPose(TestWorld, Node);
			const FString What =
				FString::Printf(TEXT("from %s%s"), *RootBone.ToString(), bWithForce ? TEXT(" with a force") : TEXT(""));
			for (int32 Frame = 1; Frame <= 3; ++Frame)
			{
				for (FBounzelPhysicsModifyBone& Bone : Node.ModifyBones)
				{
					// The shift grows with the frame and the record, so records cannot be mixed up
					// unnoticed. In frame 2, record 1 moves by 4 * (0.1, 0.7, -0.3) = (0.4, 2.8,
					// -1.2). Record 0 is shifted but not turned, since its angle is multiplied by
					// index 0.
					Bone.PoseLocation += FVector(0.1, 0.7, -0.3) * (Frame * (Bone.Index + 1));
					Bone.PoseRotation = FQuat(FVector::UpVector, 0.05 * Frame * Bone.Index) * Bone.PoseRotation;
				}
				// Copied before the simulation, because the substeps write blended poses into the
				// records themselves.
				TArray<FBounzelPhysicsModifyBone> Moved = Node.ModifyBones;
				// The simulation is called without a tick, so the frame time has to be set by
				// hand. 1/30 s is long enough to be split into substeps.
				Node.DeltaTime = 1.0f / 30.0f;
				FAccess::SimulateModifyBones(Node, Output);
				for (int32 Index = 0; Index < Node.ModifyBones.Num(); ++Index)
				{
					const FBounzelPhysicsModifyBone& Bone = Node.ModifyBones[Index];
					TestTrue(FString::Printf(TEXT("%s, frame %d, record %d: the frame's pose is the moved one"), *What,
								 Frame, Index),
						IsSameBits(Bone.FramePoseLocation, Moved[Index].PoseLocation)
							&& IsSameBits(Bone.FramePoseRotation, Moved[Index].PoseRotation));
					// The pose fields hold in-between values while the substeps run. Code after
					// the simulation, such as the write-back, reads them as the pose of the whole
					// frame.
					TestTrue(FString::Printf(TEXT("%s, frame %d, record %d: the pose is the frame's again"), *What,
								 Frame, Index),
						IsSameBits(Bone.PoseLocation, Bone.FramePoseLocation)
							&& IsSameBits(Bone.PoseRotation, Bone.FramePoseRotation));
					// The next frame blends from this pose. If it were left at an earlier one, the
					// following substeps would start from the wrong place, which is why three
					// frames are run in a row.
					TestTrue(FString::Printf(TEXT("%s, frame %d, record %d: and the previous pose"), *What, Frame,
								 Index),
						IsSameBits(Bone.PrevPoseLocation, Bone.FramePoseLocation)
							&& IsSameBits(Bone.PrevPoseRotation, Bone.FramePoseRotation));
				}
			}
		}
	}
	return true;
}

#endif
