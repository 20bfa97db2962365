/*
 * Checks how a node converts points, directions, rotations and transforms between component, world
 * and base-bone space, and how a running chain reacts when its space changes. The tests place a
 * component or base bone with a known transform, run a frame and compare the node's result with
 * the same calculation done by the engine's transform type. Frames of no time are used where the
 * chain must be built or re-expressed without being moved by a step. The last test runs real
 * frames, since it looks at the gravity that the step uses.
 */
#include "AnimNode_BounzelPhysics.h"
#include "BounzelPhysicsTestWorld.h"
#include "Components/SkeletalMeshComponent.h"
#include "Misc/AutomationTest.h"
#include "Tests/BounzelPhysicsTestHarness.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace BounzelPhysics::SpaceTest
{
	constexpr EAutomationTestFlags Flags = EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;
	using ESpace = EBounzelPhysicsSimulationSpace;

	// A turned, scaled and moved component.
	const FTransform ComponentTransform(FQuat(FVector(0.0, 0.3, 1.0).GetSafeNormal(), 0.7), FVector(100.0, -40.0, 25.0),
		FVector(2.0, 2.0, 2.0));
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsSpaceConversionsTest, "BounzelPhysics.Space.Conversions",
	BounzelPhysics::SpaceTest::Flags)

bool FBounzelPhysicsSpaceConversionsTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::SpaceTest;
	FBounzelPhysicsTestWorld TestWorld;
	FAnimNode_BounzelPhysics Node;
	Node.RootBone.BoneName = TEXT("hair_01");
	Node.SimulationSpace = ESpace::BaseBoneSpace;
	Node.SimulationBaseBone.BoneName = TEXT("hair_02");
	const int32 Index = TestWorld.AddNode(Node, ComponentTransform);
	TestWorld.Runner->Initialize();
	// The pose is set between initialization and the tick, so the tick evaluates it. Turning and
	// moving hair_02 makes base-bone space differ from component space; otherwise the conversions
	// between the two would test little.
	TestWorld.Runner->SetInputBoneTransform(Index, TEXT("hair_02"),
		FTransform(FQuat(FVector::UpVector, 0.4), FVector(10.0, 3.0, 0.0)));
	// A frame of no time builds the chain without a step, so the evaluated pose is the input pose.
	TestWorld.Runner->Tick(0.0f);
	// The output is made after the tick, so it belongs to the evaluation whose base-bone transform
	// the node holds.
	FComponentSpacePoseContext Output = TestWorld.MakeOutput(Index);

	const FVector Point(3.0, -7.0, 11.0);
	const FVector Direction(0.0, 1.0, 0.0);
	const FQuat Rotation(FVector(1.0, 0.0, 0.0), 0.3);
	const FTransform Transform(Rotation, Point, FVector(1.0, 2.0, 1.0));

	// The same space returns the value untouched.
	for (const ESpace Space : {ESpace::ComponentSpace, ESpace::WorldSpace, ESpace::BaseBoneSpace})
	{
		// The comparison is exact. A detour through another space and back would leave rounding in
		// the last bits and fail here.
		TestTrue(TEXT("same-space point"), Node.ConvertSimulationSpaceLocation(Output, Space, Space, Point) == Point);
		TestTrue(TEXT("same-space rotation"),
			Node.ConvertSimulationSpaceRotation(Output, Space, Space, Rotation) == Rotation);
	}

	// World space is the component's world transform.
	TestEqual(TEXT("point to world"),
		Node.ConvertSimulationSpaceLocation(Output, ESpace::ComponentSpace, ESpace::WorldSpace, Point),
		ComponentTransform.TransformPosition(Point), 1e-9);
	// The unit direction comes out with length 2, because the component is scaled by 2. Its
	// translation of (100, -40, 25) must not appear in the result.
	TestEqual(TEXT("direction to world: turned and scaled, not moved"),
		Node.ConvertSimulationSpaceVector(Output, ESpace::ComponentSpace, ESpace::WorldSpace, Direction),
		ComponentTransform.TransformVector(Direction), 1e-9);
	// The local rotation stands on the right and is applied first, then the component's. The scale
	// has no part in a rotation.
	TestTrue(TEXT("rotation to world"),
		Node.ConvertSimulationSpaceRotation(Output, ESpace::ComponentSpace, ESpace::WorldSpace, Rotation)
			.Equals(ComponentTransform.GetRotation() * Rotation, 1e-9));

	// Every pair of spaces converts there and back.
	const ESpace Spaces[] = {ESpace::ComponentSpace, ESpace::WorldSpace, ESpace::BaseBoneSpace};
	// The nine ordered pairs include world to base bone, where neither end is component space. A
	// round trip alone would also pass if both ways did nothing, which is why the direct
	// comparisons with the component's transform stand beside it.
	for (const ESpace From : Spaces)
	{
		for (const ESpace To : Spaces)
		{
			const FString Pair =
				FString::Printf(TEXT("%d to %d and back"), static_cast<int32>(From), static_cast<int32>(To));
			const FVector PointThere = Node.ConvertSimulationSpaceLocation(Output, From, To, Point);
			TestEqual(Pair + TEXT(": point"), Node.ConvertSimulationSpaceLocation(Output, To, From, PointThere), Point,
				1e-9);
			const FVector DirectionThere = Node.ConvertSimulationSpaceVector(Output, From, To, Direction);
			TestEqual(Pair + TEXT(": direction"), Node.ConvertSimulationSpaceVector(Output, To, From, DirectionThere),
				Direction, 1e-9);
			const FQuat RotationThere = Node.ConvertSimulationSpaceRotation(Output, From, To, Rotation);
			TestTrue(Pair + TEXT(": rotation"),
				Node.ConvertSimulationSpaceRotation(Output, To, From, RotationThere).Equals(Rotation, 1e-9));
			// The transform has a scale of (1, 2, 1), so this also checks that an uneven scale
			// survives the round trip under the component's even scale of 2.
			const FTransform TransformThere = Node.ConvertSimulationSpaceTransform(Output, From, To, Transform);
			TestTrue(Pair + TEXT(": transform"),
				Node.ConvertSimulationSpaceTransform(Output, To, From, TransformThere).Equals(Transform, 1e-9));
		}
	}

	// Base-bone space is the pose of the base bone; a bone's own pose in it is the identity.
	const FCompactPoseBoneIndex BaseBone(2);
	// Compact index 2 must be hair_02, the bone named as the base bone above; another bone would
	// not map to the identity.
	TestTrue(TEXT("base bone in its own space"),
		Node.GetBoneTransformInSimSpace(Output, BaseBone).Equals(FTransform::Identity, 1e-9));
	TestTrue(TEXT("base-bone transform of the last evaluation"),
		Node.GetBaseBoneSpace2ComponentSpace().Equals(Output.Pose.GetComponentSpaceTransform(BaseBone), 1e-9));

	// Without a base bone, base-bone space is component space.
	Node.SimulationBaseBone.BoneName = NAME_None;
	// A bone reference keeps the index it resolved from its earlier name, so clearing the name
	// alone would leave hair_02 reachable through that index.
	Node.SimulationBaseBone.InvalidateCachedBoneIndex();
	// The base-bone transform is taken during an evaluation, so a frame has to run before the
	// empty base bone shows in the conversions.
	TestWorld.Runner->Tick(0.0f);
	TestEqual(TEXT("empty base bone"),
		Node.ConvertSimulationSpaceLocation(Output, ESpace::ComponentSpace, ESpace::BaseBoneSpace, Point), Point, 0.0);
	// With a tolerance of zero, the pose has to come through unchanged and not by way of a
	// conversion that nearly cancels out.
	TestTrue(TEXT("pose in component space"),
		Node.GetBoneTransformInSimSpace(Output, BaseBone)
			.Equals(Output.Pose.GetComponentSpaceTransform(BaseBone), 0.0));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsSpaceChangeTest, "BounzelPhysics.Space.ChangeKeepsTheChainInTheWorld",
	BounzelPhysics::SpaceTest::Flags)

bool FBounzelPhysicsSpaceChangeTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::SpaceTest;
	FBounzelPhysicsTestWorld TestWorld;
	FAnimNode_BounzelPhysics Node;
	Node.RootBone.BoneName = TEXT("hair_01");
	Node.DummyBoneLength = 5.0f;
	const int32 Index = TestWorld.StartNode(Node, ComponentTransform);

	// Give the chain a motion, so that it is carried over with the positions.
	for (FBounzelPhysicsModifyBone& Bone : Node.ModifyBones)
	{
		// The difference between the two locations is what the step reads as motion, here (1, 2,
		// 0) for each record.
		Bone.PrevLocation = Bone.Location - FVector(1.0, 2.0, 0.0);
		Bone.PrevRotation = FQuat(FVector::UpVector, 0.2);
	}
	// This is a copy, so it keeps the starting values while the node rewrites its own records.
	// Each later step is compared with it and not with the step before, so errors add up and
	// become visible.
	const TArray<FBounzelPhysicsModifyBone> InComponentSpace = Node.ModifyBones;

	struct FStep
	{
		ESpace Space;
		const TCHAR* What;
	};
	// Each step starts in the space the previous one left, so the order of the entries decides
	// which conversions are covered.
	const FStep Steps[] = {{ESpace::WorldSpace, TEXT("component to world")},
		{ESpace::BaseBoneSpace, TEXT("world to base bone")}, {ESpace::ComponentSpace, TEXT("base bone to component")}};
	Node.SimulationBaseBone.BoneName = TEXT("hair_02");
	for (const FStep& Step : Steps)
	{
		Node.SimulationSpace = Step.Space;
		// A frame of no time re-expresses the chain without stepping it.
		TestWorld.Runner->Tick(0.0f);
		FComponentSpacePoseContext Output = TestWorld.MakeOutput(Index);
		for (int32 BoneIndex = 0; BoneIndex < InComponentSpace.Num(); ++BoneIndex)
		{
			const FBounzelPhysicsModifyBone& Before = InComponentSpace[BoneIndex];
			const FBounzelPhysicsModifyBone& After = Node.ModifyBones[BoneIndex];
			// The location is brought to world space and compared with the place the component
			// gives the starting location. The component stands still, so that place is the same
			// for all three steps.
			const FVector World =
				Node.ConvertSimulationSpaceLocation(Output, Step.Space, ESpace::WorldSpace, After.Location);
			TestEqual(FString::Printf(TEXT("%s: bone %d stays in the world"), Step.What, BoneIndex), World,
				ComponentTransform.TransformPosition(Before.Location), 1e-6);
			// A difference of two points is converted as a direction. Converted as a point, it
			// would pick up the translation of the space.
			const FVector Motion = Node.ConvertSimulationSpaceVector(Output, Step.Space, ESpace::ComponentSpace,
				After.Location - After.PrevLocation);
			TestEqual(FString::Printf(TEXT("%s: bone %d keeps its motion"), Step.What, BoneIndex), Motion,
				Before.Location - Before.PrevLocation, 1e-6);
		}
		// The write-back gives every bone with one child the rotation towards it; the tip keeps the carried one.
		const FQuat TipRotation = Node.ConvertSimulationSpaceRotation(Output, Step.Space, ESpace::ComponentSpace,
			Node.ModifyBones.Last().PrevRotation);
		TestTrue(FString::Printf(TEXT("%s: the tip keeps its rotation"), Step.What),
			TipRotation.Equals(InComponentSpace.Last().PrevRotation, 1e-9));
	}

	// Into world space, positions are the component's transform applied to the component-space ones.
	Node.SimulationSpace = ESpace::WorldSpace;
	// The loop ended in component space, so this frame converts from there to world space once
	// more. The checks after it read the stored values directly, without the node's own
	// conversions.
	TestWorld.Runner->Tick(0.0f);
	TestEqual(TEXT("tip in world space"), Node.ModifyBones.Last().Location,
		ComponentTransform.TransformPosition(InComponentSpace.Last().Location), 1e-6);
	// PrevRotation is compared for the last record, which keeps the rotation given above; the
	// write-back replaces that of bones with one child.
	TestTrue(TEXT("rotation turned by the component"),
		Node.ModifyBones.Last().PrevRotation.Equals(ComponentTransform.GetRotation()
				* InComponentSpace.Last().PrevRotation,
			1e-9));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsSpaceMirroredTest, "BounzelPhysics.Space.MirroredComponentAndBaseBone",
	BounzelPhysics::SpaceTest::Flags)

bool FBounzelPhysicsSpaceMirroredTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::SpaceTest;
	// Mirrored in X, then turned 90 degrees about Z and moved: the component's transform in world space, or the base
	// bone's pose. It takes (20, 0, 0) of the frame it maps from to (100, -20, 0). The way back is the engine's transform
	// inverse, which unturns before it unmirrors: (100, -20, 0) comes back as (-20, 0, 0).
	const FTransform Mirrored(FQuat(FVector::UpVector, UE_DOUBLE_HALF_PI), FVector(100.0, 0.0, 0.0),
		FVector(-1.0, 1.0, 1.0));
	struct FCase
	{
		// Space is where the node simulates. Inner and Outer name the two sides of the mirrored
		// transform, which are component and world for the component, but base bone and component
		// for the base bone.
		const TCHAR* What;
		ESpace Space;
		// The mirrored transform maps Inner into Outer.
		ESpace Inner;
		ESpace Outer;
	};
	const FCase Cases[] = {{TEXT("mirrored component"), ESpace::WorldSpace, ESpace::ComponentSpace, ESpace::WorldSpace},
		{TEXT("mirrored base bone"), ESpace::BaseBoneSpace, ESpace::BaseBoneSpace, ESpace::ComponentSpace}};
	for (const FCase& Case : Cases)
	{
		const bool bWorld = Case.Space == ESpace::WorldSpace;
		FBounzelPhysicsTestWorld TestWorld;
		FAnimNode_BounzelPhysics Node;
		Node.RootBone.BoneName = TEXT("hair_01");
		Node.SimulationSpace = Case.Space;
		Node.SimulationBaseBone.BoneName = TEXT("root");
		// The mirror is placed on one side at a time: on the component for the world case,
		// otherwise on the root's input pose under an unmoved component.
		const int32 Index = TestWorld.AddNode(Node, bWorld ? Mirrored : FTransform::Identity);
		TestWorld.Runner->Initialize();
		if (!bWorld)
		{
			TestWorld.Runner->SetInputBoneTransform(Index, TEXT("root"), Mirrored);
		}
		TestWorld.Runner->Tick(0.0f);
		FComponentSpacePoseContext Output = TestWorld.MakeOutput(Index);
		// The scale turns (20, 0, 0) into (-20, 0, 0), the rotation takes that to (0, -20, 0), and
		// the translation gives (100, -20, 0).
		TestEqual(FString::Printf(TEXT("%s: a point through the mirror"), Case.What),
			Node.ConvertSimulationSpaceLocation(Output, Case.Inner, Case.Outer, FVector(20.0, 0.0, 0.0)),
			FVector(100.0, -20.0, 0.0), 1e-9);
		// The inverse transform applies its own scale first: (100, -20, 0) becomes (-100, -20, 0).
		// Its rotation gives (-20, 100, 0) and its translation of (0, -100, 0) ends at (-20, 0,
		// 0). A point therefore does not return to where it started under a mirror that is also
		// turned.
		TestEqual(FString::Printf(TEXT("%s: a point back"), Case.What),
			Node.ConvertSimulationSpaceLocation(Output, Case.Outer, Case.Inner, FVector(100.0, -20.0, 0.0)),
			FVector(-20.0, 0.0, 0.0), 1e-9);
		// The same order without the translation: the scale leaves (0, -1, 0) as it is and the
		// rotation by -90 degrees gives (-1, 0, 0).
		TestEqual(FString::Printf(TEXT("%s: a direction back"), Case.What),
			Node.ConvertSimulationSpaceVector(Output, Case.Outer, Case.Inner, FVector(0.0, -1.0, 0.0)),
			FVector(-1.0, 0.0, 0.0), 1e-12);
	}
	return true;
}

// The gravity the step uses follows every change of what it is converted from, also while the component stands still:
// each change is followed by two frames, and both must see it.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsSpaceGravityTest, "BounzelPhysics.Space.GravityFollowsEachChange",
	BounzelPhysics::SpaceTest::Flags)

bool FBounzelPhysicsSpaceGravityTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::SpaceTest;
	FBounzelPhysicsTestWorld TestWorld;
	FAnimNode_BounzelPhysics Node;
	Node.RootBone.BoneName = TEXT("hair_01");
	Node.Gravity = FVector(0.0, 0.0, -980.0);
	const int32 Index = TestWorld.StartNode(Node, ComponentTransform);
	USkeletalMeshComponent* Component = TestWorld.Runner->GetComponent(Index);
	const FTransform Moved(FQuat(FVector::ForwardVector, -1.1), FVector(-30.0, 80.0, 5.0), FVector(0.5, 0.5, 0.5));
	const FVector Slanted(300.0, -20.0, -500.0);

	struct FStep
	{
		const TCHAR* What;
		TFunction<void()> Change;
		FVector Expected;
	};
	// The changes add up, so an entry's expected value depends on those before it. The lambdas
	// capture by reference and act when called, while the expected values are computed here, with
	// the node's gravity still at -980. The scale counts as well: world gravity of 980 has length
	// 490 inside a component scaled by 2.
	const FStep Steps[] = {
		{TEXT("world gravity in component space"), [] {}, ComponentTransform.InverseTransformVector(Node.Gravity)},
		{TEXT("a new gravity"), [&] { Node.Gravity = Slanted; }, ComponentTransform.InverseTransformVector(Slanted)},
		{TEXT("gravity given in component space"), [&] { Node.bUseWorldSpaceGravity = false; }, Slanted},
		{TEXT("simulated in world space"), [&] { Node.SimulationSpace = ESpace::WorldSpace; },
			ComponentTransform.TransformVector(Slanted)},
		{TEXT("world gravity in world space"), [&] { Node.bUseWorldSpaceGravity = true; }, Slanted},
		{TEXT("back in component space"), [&] { Node.SimulationSpace = ESpace::ComponentSpace; },
			ComponentTransform.InverseTransformVector(Slanted)},
		{TEXT("the component moved"), [&] { Component->SetWorldTransform(Moved); },
			Moved.InverseTransformVector(Slanted)},
	};
	for (const FStep& Step : Steps)
	{
		Step.Change();
		for (int32 Frame = 1; Frame <= 2; ++Frame)
		{
			// Time passes in these frames, because the value under test is the one prepared for a
			// step. The second frame repeats the first without a change, so a value that is right
			// once and then replaced by an older one is found.
			TestWorld.Runner->Tick(1.0f / 60.0f);
			TestEqual(FString::Printf(TEXT("%s, frame %d"), Step.What, Frame),
				FBounzelPhysicsTestAccessor::GravityInSimSpace(Node), Step.Expected, 1e-6);
		}
	}
	return true;
}

#endif
