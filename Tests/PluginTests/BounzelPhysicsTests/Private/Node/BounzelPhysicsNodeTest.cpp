/*
 * Runs the node through a real animation update and checks its defaults, the clamping of its
 * settings, when its bone chain is rebuilt or kept, how component moves and teleports reach the
 * bones, and what it logs. Most tests create a node as a local, hand it to a
 * FBounzelPhysicsTestWorld, advance frames through the Runner and then read that same local,
 * because the runner works on the caller's node and not on a copy. State a graph would never
 * expose is read or set through FBounzelPhysicsTestAccessor. Setup order matters: a node is
 * started before its chain is touched, and a change takes effect only in the next tick.
 */
#include "AnimNode_BounzelPhysics.h"
#include "BounzelPhysicsDeveloperSettings.h"
#include "Tests/BounzelPhysicsTestHarness.h"
#include "BounzelPhysicsTestWorld.h"
#include "Components/SkeletalMeshComponent.h"
#include "HAL/IConsoleManager.h"
#include "HAL/PlatformTime.h"
#include "EngineLogs.h"
#include "GameplayTagContainer.h"
#include "Misc/AutomationTest.h"
#include "UObject/UnrealType.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace BounzelPhysics::NodeTest
{
	// EditorContext is required by more than taste: the defaults test reads property metadata,
	// which the engine keeps only in editor builds.
	constexpr EAutomationTestFlags Flags = EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;
	// One step at the node's default TargetFramerate of 60.
	constexpr float FrameTime = 1.0f / 60.0f;
	// A marker in LengthFromRoot, which only a chain build writes: it tells a kept chain from a rebuilt one while the
	// simulation moves the bones.
	constexpr float Sentinel = 1234.0f;

	// Gives a node for the chain hair_01, hair_02, hair_03, whose reference pose has hair_01 at X
	// = 10 and each following bone 10 units further along X. Everything else stays at its default,
	// so the positions expected by the tests below rest on those defaults as well as on the
	// skeleton.
	FAnimNode_BounzelPhysics MakeHairNode()
	{
		FAnimNode_BounzelPhysics Node;
		Node.RootBone.BoneName = TEXT("hair_01");
		return Node;
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsNodeDefaultsTest, "BounzelPhysics.Node.Defaults",
	BounzelPhysics::NodeTest::Flags)

bool FBounzelPhysicsNodeDefaultsTest::RunTest(const FString& Parameters)
{
	const FAnimNode_BounzelPhysics Node;
	TestTrue(TEXT("chain empty"), Node.ModifyBones.IsEmpty());
	TestEqual(TEXT("TargetFramerate"), Node.TargetFramerate, 60);
	TestEqual(TEXT("TeleportDistanceThreshold"), Node.TeleportDistanceThreshold, 300.0f);
	TestEqual(TEXT("TeleportRotationThreshold"), Node.TeleportRotationThreshold, 10.0f);
	const FBounzelPhysicsSettings& Settings = Node.PhysicsSettings;
	TestEqual(TEXT("Damping"), Settings.Damping, 0.1f);
	TestEqual(TEXT("Stiffness"), Settings.Stiffness, 0.05f);
	TestEqual(TEXT("WorldDampingLocation"), Settings.WorldDampingLocation, 0.8f);
	TestEqual(TEXT("WorldDampingRotation"), Settings.WorldDampingRotation, 0.8f);
	TestEqual(TEXT("Radius"), Settings.Radius, 3.0f);
	TestEqual(TEXT("LimitAngle"), Settings.LimitAngle, 0.0f);
	TestTrue(TEXT("compliance Leather"), Node.BoneConstraintGlobalComplianceType == EXPBDComplianceType::Leather);
	TestEqual(TEXT("iterations before collision"), Node.BoneConstraintIterationCountBeforeCollision, 1);
	TestEqual(TEXT("iterations after collision"), Node.BoneConstraintIterationCountAfterCollision, 1);
	const bool SetFlags[] = {Node.bUseWorldSpaceGravity, Node.bUseWorldSpaceSimpleExternalForce,
		Node.bIgnoreSelfComponent, Node.bUpdatePhysicsSettingsInGame, Node.bUseWarmUpWhenResetDynamics,
		Node.bBoneSubdivisionCollisionOnly, Node.bAutoAddChildDummyBoneConstraint};
	for (const bool bFlag : SetFlags)
	{
		TestTrue(TEXT("flag set by default"), bFlag);
	}
	TestFalse(TEXT("not recently evaluated"), Node.IsRecentlyEvaluated());

	// INDEX_NONE is -1, so a bone not yet linked cannot be taken for a child of bone 0.
	const FBounzelPhysicsModifyBone Bone;
	TestEqual(TEXT("Index"), Bone.Index, INDEX_NONE);
	TestEqual(TEXT("ParentIndex"), Bone.ParentIndex, INDEX_NONE);
	TestEqual(TEXT("InterBoneRealChildIndex"), Bone.InterBoneRealChildIndex, INDEX_NONE);
	TestEqual(TEXT("InterBoneRealParentIndex"), Bone.InterBoneRealParentIndex, INDEX_NONE);
	TestFalse(TEXT("HasParent"), Bone.HasParent());
	TestEqual(TEXT("PoseScale"), Bone.PoseScale, FVector::OneVector);
	// A tolerance of 0 asks for exactly the identity and not merely something close to it.
	TestTrue(TEXT("identity rotations"),
		Bone.PrevRotation.Equals(FQuat::Identity, 0.0) && Bone.PoseRotation.Equals(FQuat::Identity, 0.0));

	// Run-time caches are transient: never saved with the graph.
	const UScriptStruct* NodeStruct = FAnimNode_BounzelPhysics::StaticStruct();
	for (const TCHAR* Name : {TEXT("ModifyBones"), TEXT("MergedBoneConstraints"), TEXT("BoneConstraintsData"),
			 TEXT("SphericalLimitsData"), TEXT("CapsuleLimitsData"), TEXT("BoxLimitsData"), TEXT("PlanarLimitsData")})
	{
		// The lookup goes by text, so renaming a property still compiles and yields null here. The
		// null check below turns that into a failed test instead of a crash.
		const FProperty* Property = NodeStruct->FindPropertyByName(Name);
		TestTrue(FString::Printf(TEXT("%s is transient"), Name),
			Property && Property->HasAnyPropertyFlags(CPF_Transient));
	}
	const FProperty* Subdivision = NodeStruct->FindPropertyByName(TEXT("BoneSubdivisionCount"));
	// Metadata is stored as text, hence the comparison with a string. ClampMax only restrains the
	// editor's input field; values assigned from code are clamped by the node when it evaluates,
	// as the unresolved root test shows with 15 becoming 10.
	TestTrue(TEXT("subdivision clamp"), Subdivision && Subdivision->GetMetaData(TEXT("ClampMax")) == TEXT("10"));
	TestTrue(TEXT("subdivision category"),
		Subdivision && Subdivision->GetMetaData(TEXT("Category")) == TEXT("Bones|Bone Subdivision"));
	TestTrue(TEXT("bilingual tooltip"),
		Subdivision
			&& Subdivision->GetMetaData(TEXT("ToolTip")).Contains(TEXT("Minimum number of inter-bone dummies")));

	// Reads the class default object. The inter-bone threshold of 100 is also written out in the
	// message that the chain size test searches for, so the two have to change together.
	const UBounzelPhysicsDeveloperSettings* Project = GetDefault<UBounzelPhysicsDeveloperSettings>();
	TestTrue(TEXT("fixed substepping"), Project->bUseFixedSubstepping);
	TestEqual(TEXT("MaxSubsteps"), Project->MaxSubsteps, 4);
	TestEqual(TEXT("inter-bone threshold"), Project->InterBoneDummyWarningThreshold, 100);
	TestEqual(TEXT("bridge threshold"), Project->BridgeDummyWarningThreshold, 200);
	TestEqual(TEXT("category"), Project->GetCategoryName(), FName(TEXT("Plugins")));

	struct FConsoleCase
	{
		const TCHAR* Name;
		float Default;
	};
	// These are the live values, so a variable changed in the console before the run fails here.
	// Enable must be 1 for the other tests too, as the node is not evaluated without it.
	const FConsoleCase Cases[] = {{TEXT("a.AnimNode.BounzelPhysics.Debug"), 0.0f},
		{TEXT("a.AnimNode.BounzelPhysics.DebugDrawThickness"), 1.0f}, {TEXT("a.AnimNode.BounzelPhysics.Enable"), 1.0f},
		{TEXT("a.AnimNode.BounzelPhysics.UseBoneContainerRefSkeletonWhenInit"), 1.0f}};
	for (const FConsoleCase& Case : Cases)
	{
		const IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(Case.Name);
		TestTrue(FString::Printf(TEXT("%s registered"), Case.Name), Variable != nullptr);
		// TestTrue records a failure and carries on, so a missing variable must still be kept from
		// being dereferenced.
		if (Variable)
		{
			TestEqual(Case.Name, Variable->GetFloat(), Case.Default);
			TestTrue(TEXT("help text is Japanese / English"), FString(Variable->GetHelp()).Contains(TEXT(" / ")));
		}
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsNodeAccessorsTest, "BounzelPhysics.Node.Accessors",
	BounzelPhysics::NodeTest::Flags)

bool FBounzelPhysicsNodeAccessorsTest::RunTest(const FString& Parameters)
{
	FAnimNode_BounzelPhysics Node;
	Node.DeltaTime = 0.05f;
	// Outside a substep the step is the whole frame, here 0.05 s. Once the accessor marks a
	// substep as running, the substep's own 0.01 s is returned although DeltaTime has not changed.
	TestEqual(TEXT("step time outside substeps"), Node.GetStepDeltaTime(), 0.05f);
	FBounzelPhysicsTestAccessor::SetSubstep(Node, true, 0.01f);
	TestEqual(TEXT("step time inside a substep"), Node.GetStepDeltaTime(), 0.01f);

	// A step length of 1 / rate has no value at 0, so the getter answers 1 while the setting
	// itself may hold 0.
	Node.TargetFramerate = 0;
	TestEqual(TEXT("effective frame rate of 0"), Node.GetEffectiveTargetFramerate(), 1);
	TestTrue(TEXT("base-bone transform outside base-bone space"),
		Node.GetBaseBoneSpace2ComponentSpace().Equals(FTransform::Identity, 0.0));

	struct FForwardCase
	{
		EBoneForwardAxis Axis;
		FVector Expected;
	};
	const FForwardCase Cases[] = {{EBoneForwardAxis::X_Positive, FVector(1, 0, 0)},
		{EBoneForwardAxis::X_Negative, FVector(-1, 0, 0)}, {EBoneForwardAxis::Y_Positive, FVector(0, 1, 0)},
		{EBoneForwardAxis::Y_Negative, FVector(0, -1, 0)}, {EBoneForwardAxis::Z_Positive, FVector(0, 0, 1)},
		{EBoneForwardAxis::Z_Negative, FVector(0, 0, -1)}};
	// A quarter turn about the up axis takes (1, 0, 0) to (0, 1, 0) and leaves both Z axes where
	// they are. The sine and cosine are not exact, which the default tolerance of TestEqual for
	// vectors absorbs.
	const FQuat Yaw90(FVector::UpVector, UE_DOUBLE_HALF_PI);
	for (const FForwardCase& Case : Cases)
	{
		Node.BoneForwardAxis = Case.Axis;
		TestEqual(TEXT("forward with identity"),
			FBounzelPhysicsTestAccessor::GetBoneForwardVector(Node, FQuat::Identity), Case.Expected);
		TestEqual(TEXT("forward turned with the bone"), FBounzelPhysicsTestAccessor::GetBoneForwardVector(Node, Yaw90),
			Yaw90.RotateVector(Case.Expected));
	}

	// The actor is passed as NAME_None, which prints as "None", so a node without an owner still
	// gives a complete line.
	TestEqual(TEXT("log context"),
		FAnimNode_BounzelPhysics::FormatLogContext(TEXT("ABP_Hair"), TEXT("Mesh"), NAME_None, TEXT("hair_01")),
		FString(TEXT("AnimBP: ABP_Hair, Component: Mesh, Actor: None, RootBone: hair_01")));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsNodeOutputTransformsTest, "BounzelPhysics.Node.OutputTransforms",
	BounzelPhysics::NodeTest::Flags)

bool FBounzelPhysicsNodeOutputTransformsTest::RunTest(const FString& Parameters)
{
	// Overlapping roots give two entries for a bone: the first (the earlier root's) is kept, the order is by bone, and
	// bones outside the pose are dropped.
	const auto Entry = [](int32 BoneIndex, double Marker)
	{ return FBoneTransform(FCompactPoseBoneIndex(BoneIndex), FTransform(FVector(Marker, 0.0, 0.0))); };
	// The marker ends up in the X translation and tells apart entries of the same bone. The
	// INDEX_NONE entry goes, bone 3 keeps 1.0 over 4.0, bone 1 keeps 3.0 over 6.0, and bone 2 has
	// only 5.0. Sorted by bone, the markers read 3, 5, 1.
	TArray<FBoneTransform> Transforms = {Entry(3, 1.0), Entry(INDEX_NONE, 2.0), Entry(1, 3.0), Entry(3, 4.0),
		Entry(2, 5.0), Entry(1, 6.0)};
	// Edits the array in place. The engine wants the output of a skeletal control sorted by bone
	// index, since a compact pose numbers parents before their children and transforms are applied
	// in that order.
	FAnimNode_BounzelPhysics::FinalizeBoneTransforms(Transforms);

	const int32 ExpectedBones[] = {1, 2, 3};
	const double ExpectedMarkers[] = {3.0, 5.0, 1.0};
	// The loop below indexes three entries, so a shorter result has to stop the test here.
	if (!TestEqual(TEXT("one entry per bone"), Transforms.Num(), 3))
	{
		return false;
	}
	for (int32 Index = 0; Index < 3; ++Index)
	{
		TestEqual(TEXT("sorted by bone"), Transforms[Index].BoneIndex.GetInt(), ExpectedBones[Index]);
		TestEqual(TEXT("first entry kept"), Transforms[Index].Transform.GetLocation().X, ExpectedMarkers[Index]);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsNodePassesThePoseThroughTest,
	"BounzelPhysics.Node.PassesThePoseThrough", BounzelPhysics::NodeTest::Flags)

bool FBounzelPhysicsNodePassesThePoseThroughTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::NodeTest;
	// World and node are created anew for each threading mode, so nothing from the game-thread
	// pass can make the worker-thread pass succeed.
	for (const EAnimNodeTestThreading Threading :
		{EAnimNodeTestThreading::GameThread, EAnimNodeTestThreading::WorkerThreads})
	{
		FBounzelPhysicsTestWorld TestWorld;
		FAnimNode_BounzelPhysics Node = MakeHairNode();
		const int32 Index = TestWorld.AddNode(Node, FTransform(FVector(0.0, 0.0, 100.0)));
		TestWorld.Runner->Initialize();
		// Turns hair_02 by 0.5 radians and shifts it 2 units in Y away from the reference pose. A
		// node that wrote out the reference pose instead of its input would therefore fail the
		// location checks below.
		TestWorld.Runner->SetInputBoneTransform(Index, TEXT("hair_02"),
			FTransform(FQuat(FVector::UpVector, 0.5), FVector(10.0, 2.0, 0.0)));
		TestWorld.Runner->RunFrames(5, FrameTime, Threading);

		TestEqual(TEXT("chain of three bones"), Node.ModifyBones.Num(), 3);
		TestNotNull(TEXT("the world's shared-collision registry"),
			FBounzelPhysicsTestAccessor::GetSharedCollisionSubsystem(Node));
		TestTrue(TEXT("the component's owner"),
			FBounzelPhysicsTestAccessor::GetSharedCollisionOwnerActor(Node)
				== TestWorld.Runner->GetComponent(Index)->GetOwner());
		TestEqual(TEXT("delta time of the update"), Node.DeltaTime, FrameTime);
		TestTrue(TEXT("recently evaluated"), Node.IsRecentlyEvaluated());
		USkeletalMeshComponent* Component = TestWorld.Runner->GetComponent(Index);
		// The component stands at Z = 100 and hair_01 sits 10 along X from it. The local offset
		// (10, 2, 0) of hair_02 then gives (20, 2, 100).
		TestEqual(TEXT("hair_01 at its pose"), Component->GetBoneLocation(TEXT("hair_01")), FVector(10.0, 0.0, 100.0));
		TestEqual(TEXT("hair_02 at its input pose"), Component->GetBoneLocation(TEXT("hair_02")),
			FVector(20.0, 2.0, 100.0));
		// The bone's offset of 10 along X turns with its parent: 10 * cos(0.5) is about 8.78 and
		// 10 * sin(0.5) about 4.79, so hair_03 is expected near (28.78, 6.79, 100).
		const FVector Hair03 =
			FVector(20.0, 2.0, 100.0) + FQuat(FVector::UpVector, 0.5).RotateVector(FVector(10.0, 0.0, 0.0));
		TestEqual(TEXT("hair_03 follows its parent"), Component->GetBoneLocation(TEXT("hair_03")), Hair03);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsNodeConsoleSwitchTest,
	"BounzelPhysics.Node.ConsoleSwitchSkipsEvaluation", BounzelPhysics::NodeTest::Flags)

bool FBounzelPhysicsNodeConsoleSwitchTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::NodeTest;
	FBounzelPhysicsTestWorld TestWorld;
	FAnimNode_BounzelPhysics Node = MakeHairNode();
	TestWorld.StartNode(Node);
	// StartNode has already built the chain, so element 0 exists. The marker goes in after that
	// build, or the build would overwrite it.
	Node.ModifyBones[0].LengthFromRoot = Sentinel;
	{
		// The switch is off only within this block; the tick after the closing brace relies on the
		// variable being back at its earlier value.
		FScopedBounzelConsoleVariable Disabled(TEXT("a.AnimNode.BounzelPhysics.Enable"), TEXT("0"));
		const double EvaluatedBefore = FBounzelPhysicsTestAccessor::GetLastEvaluatedTime(Node);
		// 15 lies above the limit of 10, so a single evaluation would pull it down. That makes it
		// a second sign, besides the time stamp, that the node was really skipped.
		Node.BoneSubdivisionCount = 15;
		TestWorld.Runner->RunFrames(3, FrameTime);
		TestEqual(TEXT("not evaluated while off"), FBounzelPhysicsTestAccessor::GetLastEvaluatedTime(Node),
			EvaluatedBefore);
		TestEqual(TEXT("nothing clamped while off"), Node.BoneSubdivisionCount, 15);
		// Must be undone before the node runs again: a different subdivision count rebuilds the
		// chain, and the marker checked below would be lost for a reason unrelated to the switch.
		Node.BoneSubdivisionCount = 0;
	}
	TestWorld.Runner->Tick(FrameTime);
	TestTrue(TEXT("evaluated again"), Node.IsRecentlyEvaluated());
	TestEqual(TEXT("the existing chain resumes"), Node.ModifyBones[0].LengthFromRoot, Sentinel);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsNodeUnresolvedRootTest,
	"BounzelPhysics.Node.UnresolvedRootEndsEvaluation", BounzelPhysics::NodeTest::Flags)

bool FBounzelPhysicsNodeUnresolvedRootTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::NodeTest;
	struct FCase
	{
		const TCHAR* What;
		FName Root;
		FName AdditionalRoot;
		// Counts from 1, with 0 leaving the choice to the engine, as SetForcedLOD does. The value
		// 2 thus forces LOD 1.
		int32 ForcedLOD;
	};
	// In the last case the main root is valid, yet one bad additional root is enough to leave the
	// node with no chain at all, not just without the additional one.
	const FCase Cases[] = {
		{TEXT("root not in the skeleton"), TEXT("missing"), NAME_None, 0},
		{TEXT("root removed by the level of detail"), TEXT("hair_03"), NAME_None, 2},
		{TEXT("no root"), NAME_None, NAME_None, 0},
		{TEXT("additional root not in the skeleton"), TEXT("hair_01"), TEXT("missing"), 0},
	};
	for (const FCase& Case : Cases)
	{
		FBounzelPhysicsTestWorld TestWorld;
		FAnimNode_BounzelPhysics Node;
		Node.RootBone.BoneName = Case.Root;
		if (!Case.AdditionalRoot.IsNone())
		{
			Node.AdditionalRootBones.AddDefaulted_GetRef().RootBone.BoneName = Case.AdditionalRoot;
		}
		// Settings are clamped before the roots are checked.
		Node.BoneSubdivisionCount = 15;
		Node.BoneConstraintSubdivisionCount = -3;
		Node.BoneConstraintSubdivisionFeedbackScale = 5.0f;
		Node.DummyBoneLength = -1.0f;
		const int32 Index = TestWorld.AddNode(Node);
		TestWorld.Runner->GetComponent(Index)->SetForcedLOD(Case.ForcedLOD);
		TestWorld.Runner->Initialize();
		// Initialization may write the time stamp itself, so the reference value is taken after it
		// and not assumed to be zero.
		const double InitializedAt = FBounzelPhysicsTestAccessor::GetLastEvaluatedTime(Node);
		// Ten frames of 0.05 s let half a second pass, so a stamp left by initialization no longer
		// counts as recent.
		TestWorld.Runner->RunFrames(10, 0.05f);

		TestTrue(FString::Printf(TEXT("%s: no chain"), Case.What), Node.ModifyBones.IsEmpty());
		TestEqual(FString::Printf(TEXT("%s: evaluation not stamped"), Case.What),
			FBounzelPhysicsTestAccessor::GetLastEvaluatedTime(Node), InitializedAt);
		TestFalse(FString::Printf(TEXT("%s: not recently evaluated"), Case.What), Node.IsRecentlyEvaluated());
		TestEqual(FString::Printf(TEXT("%s: pose passes through"), Case.What),
			TestWorld.Runner->GetComponent(Index)->GetBoneLocation(TEXT("hair_02")), FVector(20.0, 0.0, 0.0));
		TestEqual(TEXT("subdivision 15 reads 10"), Node.BoneSubdivisionCount, 10);
		TestEqual(TEXT("constraint subdivision -3 reads 0"), Node.BoneConstraintSubdivisionCount, 0);
		TestEqual(TEXT("feedback 5 reads 2"), Node.BoneConstraintSubdivisionFeedbackScale, 2.0f);
		TestEqual(TEXT("dummy length -1 reads 0"), Node.DummyBoneLength, 0.0f);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsNodeRebuildTest, "BounzelPhysics.Node.RebuildTriggers",
	BounzelPhysics::NodeTest::Flags)

bool FBounzelPhysicsNodeRebuildTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::NodeTest;
	struct FCase
	{
		const TCHAR* What;
		// Applied to a node that is already running, between the placing of the marker and the
		// next tick, so whatever it alters is the only candidate for causing a rebuild.
		TFunction<void(FAnimNode_BounzelPhysics&)> Change;
		bool bRebuilds;
	};
	// The first two cases bracket the tolerance of the length comparison: 1e-9 counts as no
	// change, 0.01 as a change. In the last case a new root name alone leaves the old chain
	// running; it takes a rebuild asked for in some other way to pick the name up.
	const FCase Cases[] = {
		{TEXT("dummy length by 1e-9"), [](FAnimNode_BounzelPhysics& Node) { Node.DummyBoneLength += 1e-9f; }, false},
		{TEXT("dummy length by 0.01"), [](FAnimNode_BounzelPhysics& Node) { Node.DummyBoneLength += 0.01f; }, true},
		{TEXT("radius without densify"), [](FAnimNode_BounzelPhysics& Node) { Node.PhysicsSettings.Radius = 7.0f; },
			false},
		{TEXT("densify switched on"),
			[](FAnimNode_BounzelPhysics& Node) { Node.bBoneSubdivisionDensifyByRadius = true; }, true},
		{TEXT("subdivision count"), [](FAnimNode_BounzelPhysics& Node) { Node.BoneSubdivisionCount = 1; }, true},
		{TEXT("constraint subdivision count"),
			[](FAnimNode_BounzelPhysics& Node) { Node.BoneConstraintSubdivisionCount = 2; }, true},
		{TEXT("reinit request"), [](FAnimNode_BounzelPhysics& Node) { Node.RequestModifyBonesReinit(); }, true},
		{TEXT("root bone alone"), [](FAnimNode_BounzelPhysics& Node) { Node.RootBone.BoneName = TEXT("hair_02"); },
			false},
	};
	for (const FCase& Case : Cases)
	{
		FBounzelPhysicsTestWorld TestWorld;
		FAnimNode_BounzelPhysics Node = MakeHairNode();
		TestWorld.StartNode(Node);
		Node.ModifyBones[0].LengthFromRoot = Sentinel;
		Case.Change(Node);
		TestWorld.Runner->Tick(FrameTime);
		// Exact comparison is right here, as the marker is either untouched or replaced. A real
		// length in this chain is a few tens of units at most and cannot come out as 1234.
		TestEqual(Case.What, Node.ModifyBones[0].LengthFromRoot != Sentinel, Case.bRebuilds);
	}

	// With densify on, the radius is part of the build.
	FBounzelPhysicsTestWorld TestWorld;
	FAnimNode_BounzelPhysics Node = MakeHairNode();
	// Set before the start, so the first build already includes it. Switched on later, it would
	// cause a rebuild by itself and hide whether the radius does.
	Node.bBoneSubdivisionDensifyByRadius = true;
	TestWorld.StartNode(Node);
	Node.ModifyBones[0].LengthFromRoot = Sentinel;
	Node.PhysicsSettings.Radius = 7.0f;
	TestWorld.Runner->Tick(FrameTime);
	TestNotEqual(TEXT("radius with densify rebuilds"), Node.ModifyBones[0].LengthFromRoot, Sentinel);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsNodeResetDynamicsTest, "BounzelPhysics.Node.ResetDynamics",
	BounzelPhysics::NodeTest::Flags)

bool FBounzelPhysicsNodeResetDynamicsTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::NodeTest;
	FBounzelPhysicsTestWorld TestWorld;
	FAnimNode_BounzelPhysics Node = MakeHairNode();
	const int32 Index = TestWorld.StartNode(Node);

	Node.ModifyBones[0].LengthFromRoot = Sentinel;
	// The request waits until the next evaluation, which uses it up; this is why the teleport type
	// reads None after the tick.
	TestWorld.Runner->RequestResetDynamics(Index, ETeleportType::TeleportPhysics);
	TestWorld.Runner->Tick(FrameTime);
	TestEqual(TEXT("a physics teleport keeps the chain"), Node.ModifyBones[0].LengthFromRoot, Sentinel);
	TestTrue(TEXT("the teleport lives for one evaluation"),
		FBounzelPhysicsTestAccessor::GetTeleportType(Node) == ETeleportType::None);
	TestTrue(TEXT("a reset asks for a warm-up"), Node.bNeedWarmUp);

	TestWorld.Runner->RequestResetDynamics(Index, ETeleportType::ResetPhysics);
	TestWorld.Runner->Tick(FrameTime);
	// With the component at the origin this is the reference position of hair_01, so the chain's
	// root was placed from the pose.
	TestEqual(TEXT("a physics reset rebuilds the chain from the pose"), Node.ModifyBones[0].Location,
		FVector(10.0, 0.0, 0.0));
	TestTrue(TEXT("without warm-up frames the warm-up stays pending"), Node.bNeedWarmUp);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsNodeComponentMoveTest,
	"BounzelPhysics.Node.ComponentMoveCarriedWhenNothingSimulated", BounzelPhysics::NodeTest::Flags)

bool FBounzelPhysicsNodeComponentMoveTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::NodeTest;
	FBounzelPhysicsTestWorld TestWorld;
	FAnimNode_BounzelPhysics Node = MakeHairNode();
	const int32 Index = TestWorld.StartNode(Node);
	USkeletalMeshComponent* Component = TestWorld.Runner->GetComponent(Index);

	// 50 units stay below the default teleport threshold of 300, so this counts as ordinary
	// movement.
	Component->SetWorldLocation(FVector(50.0, 0.0, 0.0));
	TestWorld.Runner->Tick(FrameTime);
	TestEqual(TEXT("an evaluation takes the move"),
		FBounzelPhysicsTestAccessor::GetPrevComponentTransform(Node).GetLocation(), FVector(50.0, 0.0, 0.0));

	// A frame of no time simulates nothing, so its move is still to come.
	Component->SetWorldLocation(FVector(80.0, 0.0, 0.0));
	// If this frame stored the new transform as the previous one, the 30 units would vanish
	// without the bones ever feeling them.
	TestWorld.Runner->Tick(0.0f);
	TestEqual(TEXT("a frame without time keeps the move"),
		FBounzelPhysicsTestAccessor::GetPrevComponentTransform(Node).GetLocation(), FVector(50.0, 0.0, 0.0));
	// The vector is the previous position seen from the current component: 50 - 80 = -30 along X.
	// It points against the movement, the way the bones lag behind.
	TestEqual(TEXT("the move is measured"), Node.GetSkelCompMoveVector(), FVector(-30.0, 0.0, 0.0));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsNodeWorldTeleportTest,
	"BounzelPhysics.Node.WorldSpaceTeleportCarriesTheChain", BounzelPhysics::NodeTest::Flags)

bool FBounzelPhysicsNodeWorldTeleportTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::NodeTest;
	FBounzelPhysicsTestWorld TestWorld;
	FAnimNode_BounzelPhysics Node = MakeHairNode();
	Node.SimulationSpace = EBounzelPhysicsSimulationSpace::WorldSpace;
	const FTransform Start(FVector(0.0, 0.0, 10.0));
	const int32 Index = TestWorld.StartNode(Node, Start);
	TArray<FVector> Relative;
	for (const FBounzelPhysicsModifyBone& Bone : Node.ModifyBones)
	{
		// In world space the chain stores world positions. They are kept relative to the starting
		// transform, so the expected places after the teleport can be worked out from the new one.
		Relative.Add(Start.InverseTransformPosition(Bone.PrevLocation));
	}

	// Both default thresholds are passed: the distance is about 1020 units against 300, and 0.5
	// radians is about 28.6 degrees against 10.
	const FTransform Teleported(FQuat(FVector::UpVector, 0.5), FVector(1000.0, 200.0, 10.0));
	TestWorld.Runner->GetComponent(Index)->SetWorldTransform(Teleported);
	TestWorld.Runner->Tick(FrameTime);
	for (int32 BoneIndex = 0; BoneIndex < Node.ModifyBones.Num(); ++BoneIndex)
	{
		const FBounzelPhysicsModifyBone& Bone = Node.ModifyBones[BoneIndex];
		// The positions pass through two transforms far from the origin, so a small rounding error
		// is allowed.
		TestEqual(TEXT("carried with the component"), Bone.Location, Teleported.TransformPosition(Relative[BoneIndex]),
			1e-6);
		// Velocity is the difference between the current and the previous location. Had only
		// Location been moved, the next step would read the jump as speed and fling the chain.
		TestEqual(TEXT("no velocity"), Bone.PrevLocation, Bone.Location);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsNodeBaseBoneWarningTest, "BounzelPhysics.Node.InvalidBaseBoneWarnsOnce",
	BounzelPhysics::NodeTest::Flags)

bool FBounzelPhysicsNodeBaseBoneWarningTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::NodeTest;
	// Created before the world so that messages logged during initialization are counted too.
	FBounzelLogCapture Capture(TEXT("LogBounzelPhysics"));
	FBounzelPhysicsTestWorld TestWorld;
	FAnimNode_BounzelPhysics Node = MakeHairNode();
	Node.SimulationSpace = EBounzelPhysicsSimulationSpace::BaseBoneSpace;
	Node.SimulationBaseBone.BoneName = TEXT("missing");
	TestWorld.AddNode(Node);
	TestWorld.Runner->Initialize();
	TestWorld.Runner->RunFrames(3, FrameTime);
	TestEqual(TEXT("one warning"),
		Capture.CountContaining(TEXT("SimulationBaseBone [missing] is invalid. Reverting to Identity transform.")), 1);
	TestEqual(TEXT("with the log context"), Capture.CountContaining(TEXT("Component: SkeletalMeshComponent")), 1);
	// An invalid base bone does not stop the simulation; the identity transform makes base-bone
	// space coincide with component space.
	TestTrue(TEXT("simulates as in component space"),
		Node.GetBaseBoneSpace2ComponentSpace().Equals(FTransform::Identity, 0.0));

	// A rebuild allows the warning once more. The capture counts from the beginning, so the
	// expected total is 2 even though two more frames run.
	Node.RequestModifyBonesReinit();
	TestWorld.Runner->RunFrames(2, FrameTime);
	TestEqual(TEXT("again after a rebuild"), Capture.CountContaining(TEXT("SimulationBaseBone [missing]")), 2);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsNodeCopyAndMoveTest, "BounzelPhysics.Node.CopyAndMove",
	BounzelPhysics::NodeTest::Flags)

bool FBounzelPhysicsNodeCopyAndMoveTest::RunTest(const FString& Parameters)
{
	FAnimNode_BounzelPhysics Node;
	Node.ModifyBones.AddDefaulted(3);
	const auto Slot = MakeShared<FBounzelPhysicsSharedCollisionSourceSlot, ESPMode::ThreadSafe>();
	FBounzelPhysicsTestAccessor::SetSharedCollisionSlot(Node, Slot);

	// Taken before the move below, which empties the source node.
	const FAnimNode_BounzelPhysics Copy(Node);
	TestTrue(TEXT("a copy holds the same slot"), FBounzelPhysicsTestAccessor::GetSharedCollisionSlot(Copy) == Slot);
	TestEqual(TEXT("a copy copies the chain"), Copy.ModifyBones.Num(), 3);

	const FAnimNode_BounzelPhysics Moved(MoveTemp(Node));
	TestTrue(TEXT("a move takes the slot over"), FBounzelPhysicsTestAccessor::GetSharedCollisionSlot(Moved) == Slot);
	// Reading the moved-from node is intended: the slot has to leave it, whereas the copy made
	// earlier goes on sharing it.
	TestFalse(TEXT("the moved-from node holds none"),
		FBounzelPhysicsTestAccessor::GetSharedCollisionSlot(Node).IsValid());
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsNodeChainSizeWarningTest, "BounzelPhysics.Node.ChainSizeWarning",
	BounzelPhysics::NodeTest::Flags)

bool FBounzelPhysicsNodeChainSizeWarningTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::NodeTest;
	// Spheres far smaller than the segments fill each of the three segments (two bones and the tip) with 50 dummies.
	struct FCase
	{
		float Radius;
		int32 ExpectedWarnings;
	};
	// With a radius of 0.01 the three segments hold 3 * 50 = 150 dummies, above the threshold of
	// 100, so one warning is due. Spheres of radius 3 need only a few per 10-unit segment and stay
	// well below it.
	for (const FCase Case : {FCase{0.01f, 1}, FCase{3.0f, 0}})
	{
		// This warning is logged under the engine's LogAnimation, not under the plugin's own
		// category.
		FBounzelLogCapture Capture(TEXT("LogAnimation"));
		FBounzelPhysicsTestWorld TestWorld;
		FAnimNode_BounzelPhysics Node = MakeHairNode();
		// Adds a tip segment as long as the gaps between the bones, so all three segments are
		// filled alike.
		Node.DummyBoneLength = 10.0f;
		// Acts as a minimum per segment, which densifying by radius then raises.
		Node.BoneSubdivisionCount = 1;
		Node.bBoneSubdivisionDensifyByRadius = true;
		Node.PhysicsSettings.Radius = Case.Radius;
		TestWorld.StartNode(Node);
		// The count stays at one over these frames because they reuse the chain and do not build
		// it again.
		TestWorld.Runner->RunFrames(3, FrameTime);
		TestEqual(TEXT("one warning per chain build"),
			Capture.CountContaining(TEXT("inter-bone dummy bones generated (warning threshold: 100)")),
			Case.ExpectedWarnings);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsNodeSharedCollisionRetryTest,
	"BounzelPhysics.Node.SharedCollisionRetries", BounzelPhysics::NodeTest::Flags)

bool FBounzelPhysicsNodeSharedCollisionRetryTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::NodeTest;
	const FString Warning = TEXT("SharedCollision: Target could not find source entry for tag [Bounzel.Test.Skirt]");
	FBounzelLogCapture Capture(TEXT("LogBounzelPhysics"));
	FBounzelPhysicsTestWorld TestWorld;
	FAnimNode_BounzelPhysics User = MakeHairNode();
	User.bUseSharedCollision = true;
	User.SharedCollisionGroupTag = FGameplayTag(TEXT("Bounzel.Test.Skirt"));
	// Shares the world and the capture with the tagged node but has no tag, so it must neither
	// search nor warn.
	FAnimNode_BounzelPhysics Untagged = MakeHairNode();
	Untagged.bUseSharedCollision = true;
	TestWorld.AddNode(User);
	TestWorld.AddNode(Untagged);
	TestWorld.Runner->Initialize();

	// The warning comes after more failed attempts than the threshold (60), once; later attempts are throttled.
	TestWorld.Runner->RunFrames(60, FrameTime);
	TestEqual(TEXT("no warning within the threshold"), Capture.CountContaining(Warning), 0);
	// Until the warning, each frame makes one attempt. Sixty failures only reach the threshold,
	// and the 61st exceeds it.
	TestWorld.Runner->Tick(FrameTime);
	TestEqual(TEXT("warning after the threshold"), Capture.CountContaining(Warning), 1);
	TestWorld.Runner->RunFrames(150, FrameTime);
	TestEqual(TEXT("no repeated warning"), Capture.CountContaining(Warning), 1);
	// Searches for the bare prefix instead of the full text, so any such message from the untagged
	// node would raise the count above the one already logged.
	TestEqual(TEXT("an empty tag shares nothing"), Capture.CountContaining(TEXT("SharedCollision:")), 1);

	// A reinit request returns to the unthrottled schedule.
	User.RequestSharedCollisionReinit();
	// Again 60 + 1 attempts. They fit into 61 frames only if the request cleared both the failure
	// count and the throttling, and they bring the total to 2.
	TestWorld.Runner->RunFrames(61, FrameTime);
	TestEqual(TEXT("warning again after a reinit"), Capture.CountContaining(Warning), 2);
	return true;
}

#endif
