/*
 * Runs nodes on small test skeletons and compares the bone records they build, in order, with
 * tables worked out by hand. Most tests set up a node, let BuildChain tick it once in a temporary
 * world, and pass the records left in the node to ExpectChain. The pose and component-move tests
 * keep their world instead, because they need a built node to change or measure afterwards. In the
 * default skeleton the hair runs along X at 10, 20 and 30 and the skirt along Y at 10 and 20,
 * which is where the expected locations come from.
 */
#include "AnimNode_BounzelPhysics.h"
#include "Tests/BounzelPhysicsTestHarness.h"
#include "BounzelPhysicsTestWorld.h"
#include "Components/SkeletalMeshComponent.h"
#include "Engine/SkeletalMesh.h"
#include "Testing/TestSkeletalMeshBuilder.h"
#include "Misc/AutomationTest.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace BounzelPhysics::ChainTest
{
	constexpr EAutomationTestFlags Flags = EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;
	// One frame at 60 Hz.
	constexpr float FrameTime = 1.0f / 60.0f;

	// One record as the test expects it: a bone name (None for dummies), the parent's position and the location.
	struct FExpectedRecord
	{
		FName Bone;
		// Position in the record array, not a skeleton bone index; -1 for the root of a block.
		int32 ParentIndex;
		FVector Location;
		// 0 for the root of a block. Two dummies in a segment of 10 have a third of it each, while
		// the real bone at its end still has 10.
		float BoneLength;
	};

	// The world is gone on return and the result stays in Node.ModifyBones. ForcedLOD follows the
	// engine's counting from one: 0 leaves the choice to the component, 1 forces level 0 and 2
	// forces level 1. It is set before the node is initialised, so the chain is built from the
	// bones of that level.
	void BuildChain(FAnimNode_BounzelPhysics& Node, int32 ForcedLOD = 0)
	{
		FBounzelPhysicsTestWorld TestWorld;
		const int32 Index = TestWorld.AddNode(Node);
		TestWorld.Runner->GetComponent(Index)->SetForcedLOD(ForcedLOD);
		TestWorld.Runner->Initialize();
		TestWorld.Runner->Tick(FrameTime);
	}

	void ExpectChain(FAutomationTestBase& Test, const TCHAR* What, const FAnimNode_BounzelPhysics& Node,
		const TArray<FExpectedRecord>& Expected)
	{
		// The loop indexes both arrays by the same number, so a wrong count ends the comparison
		// here.
		if (!Test.TestEqual(FString::Printf(TEXT("%s: record count"), What), Node.ModifyBones.Num(), Expected.Num()))
		{
			return;
		}
		for (int32 Index = 0; Index < Expected.Num(); ++Index)
		{
			const FBounzelPhysicsModifyBone& Bone = Node.ModifyBones[Index];
			const FString Prefix = FString::Printf(TEXT("%s [%d]"), What, Index);
			Test.TestEqual(Prefix + TEXT(" bone"), Bone.BoneRef.BoneName, Expected[Index].Bone);
			Test.TestEqual(Prefix + TEXT(" dummy"), Bone.bDummy, Expected[Index].Bone.IsNone());
			// A record stores its own position, which has to match its place in the array because
			// parents and children refer to each other by it.
			Test.TestEqual(Prefix + TEXT(" index"), Bone.Index, Index);
			Test.TestEqual(Prefix + TEXT(" parent"), Bone.ParentIndex, Expected[Index].ParentIndex);
			Test.TestEqual(Prefix + TEXT(" location"), Bone.Location, Expected[Index].Location, 1e-4);
			Test.TestEqual(Prefix + TEXT(" length"), Bone.BoneLength, Expected[Index].BoneLength, 1e-4f);
			// Checks the link from the other side too: a parent index alone would not show a child
			// missing from its parent's list.
			if (Bone.HasParent())
			{
				Test.TestTrue(Prefix + TEXT(" listed by its parent"),
					Node.ModifyBones[Bone.ParentIndex].ChildIndices.Contains(Index));
			}
		}
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsChainTopologyTest, "BounzelPhysics.Chain.Topology",
	BounzelPhysics::ChainTest::Flags)

bool FBounzelPhysicsChainTopologyTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::ChainTest;
	const FName H1 = TEXT("hair_01"), H2 = TEXT("hair_02"), H3 = TEXT("hair_03");
	// Two dummies cut a segment of 10 into three equal parts.
	const float Third = 10.0f / 3.0f;
	struct FCase
	{
		const TCHAR* What;
		float DummyBoneLength;
		int32 Subdivision;
		TArray<FExpectedRecord> Expected;
	};
	// A dummy's parent is the record before it, and a real bone hangs from the last dummy of its
	// segment: with two dummies hair_02 is record 3 with parent 2. The tip length is divided in
	// the same way, so 6 with two dummies gives records at 32, 34 and 36, the last being the tip
	// itself.
	const FCase Cases[] = {
		{TEXT("plain"), 0.0f, 0,
			{{H1, -1, FVector(10, 0, 0), 0}, {H2, 0, FVector(20, 0, 0), 10}, {H3, 1, FVector(30, 0, 0), 10}}},
		{TEXT("tip dummy"), 5.0f, 0,
			{{H1, -1, FVector(10, 0, 0), 0}, {H2, 0, FVector(20, 0, 0), 10}, {H3, 1, FVector(30, 0, 0), 10},
				{NAME_None, 2, FVector(35, 0, 0), 5}}},
		{TEXT("subdivided"), 0.0f, 2,
			{{H1, -1, FVector(10, 0, 0), 0}, {NAME_None, 0, FVector(10 + Third, 0, 0), Third},
				{NAME_None, 1, FVector(10 + 2 * Third, 0, 0), Third}, {H2, 2, FVector(20, 0, 0), 10},
				{NAME_None, 3, FVector(20 + Third, 0, 0), Third}, {NAME_None, 4, FVector(20 + 2 * Third, 0, 0), Third},
				{H3, 5, FVector(30, 0, 0), 10}}},
		{TEXT("subdivided with a tip"), 6.0f, 2,
			{{H1, -1, FVector(10, 0, 0), 0}, {NAME_None, 0, FVector(10 + Third, 0, 0), Third},
				{NAME_None, 1, FVector(10 + 2 * Third, 0, 0), Third}, {H2, 2, FVector(20, 0, 0), 10},
				{NAME_None, 3, FVector(20 + Third, 0, 0), Third}, {NAME_None, 4, FVector(20 + 2 * Third, 0, 0), Third},
				{H3, 5, FVector(30, 0, 0), 10}, {NAME_None, 6, FVector(32, 0, 0), 2},
				{NAME_None, 7, FVector(34, 0, 0), 2}, {NAME_None, 8, FVector(36, 0, 0), 2}}},
	};
	for (const FCase& Case : Cases)
	{
		FAnimNode_BounzelPhysics Node;
		Node.RootBone.BoneName = H1;
		Node.DummyBoneLength = Case.DummyBoneLength;
		Node.BoneSubdivisionCount = Case.Subdivision;
		BuildChain(Node);
		ExpectChain(*this, Case.What, Node, Case.Expected);
	}

	// Inter-bone dummies interpolate between their real ends; a subdivided tip keeps its real parent.
	FAnimNode_BounzelPhysics Node;
	Node.RootBone.BoneName = H1;
	Node.DummyBoneLength = 6.0f;
	Node.BoneSubdivisionCount = 2;
	BuildChain(Node);
	const TArray<FBounzelPhysicsModifyBone>& Bones = Node.ModifyBones;
	// Records: 0 hair_01, 1 and 2 dummies, 3 hair_02, 4 and 5 dummies, 6 hair_03, 7 and 8 dummies,
	// 9 the tip. The checks below index these positions, so they run only when the count is right.
	if (TestEqual(TEXT("records"), Bones.Num(), 10))
	{
		// Record 7 lies between hair_03 and the tip and counts as inter-bone; the tip is a dummy
		// as well, but it ends a segment.
		TestTrue(TEXT("inter-bone flags"),
			Bones[1].bInterBoneDummy && Bones[7].bInterBoneDummy && !Bones[9].bInterBoneDummy);
		TestEqual(TEXT("first alpha"), Bones[1].InterBoneAlpha, 1.0f / 3.0f);
		TestEqual(TEXT("second alpha"), Bones[2].InterBoneAlpha, 2.0f / 3.0f);
		// The direct parent of record 2 is dummy 1; the real parent skips it and names hair_01.
		TestEqual(TEXT("real parent"), Bones[2].InterBoneRealParentIndex, 0);
		TestEqual(TEXT("real child"), Bones[2].InterBoneRealChildIndex, 3);
		TestEqual(TEXT("tip segment child is the tip"), Bones[8].InterBoneRealChildIndex, 9);
		TestEqual(TEXT("tip keeps its real parent"), Bones[9].InterBoneRealParentIndex, 6);
		TestEqual(TEXT("root rate"), Bones[0].LengthRateFromRoot, 0.0f);
		TestEqual(TEXT("tip rate"), Bones[9].LengthRateFromRoot, 1.0f);
		// A real bone's length is its reference distance from its skeleton parent, dummies in between or not.
		const float Hair02FromRoot = 2.0f * Third + 10.0f;
		// The rate adds up the lengths of all records on the way, so dummies count on top of the
		// full length of the real bone after them. hair_02 comes to 6.67 + 10 = 16.67 and the tip
		// to 13.33 + 20 + 6 = 39.33, a rate of about 0.424 rather than the 10 / 26 of the plain
		// distances.
		const float TipFromRoot = 4.0f * Third + 20.0f + 6.0f;
		TestEqual(TEXT("hair_02 rate"), Bones[3].LengthRateFromRoot, Hair02FromRoot / TipFromRoot, 1e-6f);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsChainExclusionsTest, "BounzelPhysics.Chain.ExclusionsAndLevelOfDetail",
	BounzelPhysics::ChainTest::Flags)

bool FBounzelPhysicsChainExclusionsTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::ChainTest;
	const FName Root = TEXT("root"), H1 = TEXT("hair_01"), H2 = TEXT("hair_02"), S1 = TEXT("skirt_01"),
				S2 = TEXT("skirt_02");

	// hair_02 and below are excluded: the dummies made for the segment to it are taken back.
	FAnimNode_BounzelPhysics Excluded;
	Excluded.RootBone.BoneName = Root;
	Excluded.ExcludeBones.Add(FBoneReference(H2));
	Excluded.BoneSubdivisionCount = 1;
	BuildChain(Excluded);
	// Record 3 is the skirt's first dummy: the place of the dummy towards hair_02 is free again,
	// and the numbering goes on without a gap.
	ExpectChain(*this, TEXT("excluded"), Excluded,
		{{Root, -1, FVector(0, 0, 0), 0}, {NAME_None, 0, FVector(5, 0, 0), 5}, {H1, 1, FVector(10, 0, 0), 10},
			{NAME_None, 0, FVector(0, 5, 0), 5}, {S1, 3, FVector(0, 10, 0), 10}, {NAME_None, 4, FVector(0, 15, 0), 5},
			{S2, 5, FVector(0, 20, 0), 10}});
	if (Excluded.ModifyBones.Num() == 7)
	{
		// A dummy taken back from the array but not from hair_01's list would leave an index here
		// that now belongs to the skirt.
		TestTrue(TEXT("hair_01 keeps no child"), Excluded.ModifyBones[2].ChildIndices.IsEmpty());
		// The root's children are the first dummies of the two segments, not hair_01 and skirt_01.
		TestEqual(TEXT("root children"), Excluded.ModifyBones[0].ChildIndices, TArray<int32>{1, 3});
	}

	// Level 1 drops hair_03: the chain leaves it out.
	FAnimNode_BounzelPhysics Lod;
	Lod.RootBone.BoneName = H1;
	Lod.DummyBoneLength = 4.0f;
	// 2 forces level 1.
	BuildChain(Lod, 2);
	// hair_02 is now the last bone, so the tip dummy hangs from it at 20 + 4 = 24.
	ExpectChain(*this, TEXT("level of detail"), Lod,
		{{H1, -1, FVector(10, 0, 0), 0}, {H2, 0, FVector(20, 0, 0), 10}, {NAME_None, 1, FVector(24, 0, 0), 4}});

	// A second root makes a second block; its own excludes replace the node's.
	FAnimNode_BounzelPhysics TwoRoots;
	TwoRoots.RootBone.BoneName = H2;
	TwoRoots.ExcludeBones.Add(FBoneReference(S2));
	FBounzelPhysicsRootBoneSetting& Skirt = TwoRoots.AdditionalRootBones.AddDefaulted_GetRef();
	Skirt.RootBone.BoneName = S1;
	// The override list stays empty, so skirt_02 is kept under this root although the node's own
	// list names it.
	Skirt.bUseOverrideExcludeBones = true;
	BuildChain(TwoRoots);
	ExpectChain(*this, TEXT("two roots"), TwoRoots,
		{{H2, -1, FVector(20, 0, 0), 0}, {TEXT("hair_03"), 0, FVector(30, 0, 0), 10}, {S1, -1, FVector(0, 10, 0), 0},
			{S2, 2, FVector(0, 20, 0), 10}});
	if (TwoRoots.ModifyBones.Num() == 4)
	{
		// Within its own block skirt_02 is record 1; the two hair records in front move it to 3,
		// and the child list has to move along with the parent index.
		TestEqual(TEXT("second block's children shifted"), TwoRoots.ModifyBones[2].ChildIndices, TArray<int32>{3});
		// The last bone of the second block reaches 1 by the length of that block alone.
		TestEqual(TEXT("rate per block"), TwoRoots.ModifyBones[3].LengthRateFromRoot, 1.0f);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsChainDensityTest, "BounzelPhysics.Chain.DummyDensity",
	BounzelPhysics::ChainTest::Flags)

bool FBounzelPhysicsChainDensityTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::ChainTest;
	const FAnimNode_BounzelPhysics Node;
	struct FCoverageCase
	{
		float Length;
		float Radius;
		int32 Expected;
	};
	// Spheres of radius 5 cover 10 each, so neighbours may be at most 10 apart. A length of 20
	// needs one dummy, which leaves two gaps of exactly 10; 21 needs a second. A zero radius or
	// length gives no dummies.
	const FCoverageCase Cases[] = {{10.0f, 5.0f, 0}, {10.5f, 5.0f, 1}, {20.0f, 5.0f, 1}, {21.0f, 5.0f, 2},
		{10.0f, 0.0f, 0}, {0.0f, 5.0f, 0}};
	for (const FCoverageCase& Case : Cases)
	{
		TestEqual(FString::Printf(TEXT("coverage of %g by %g"), Case.Length, Case.Radius),
			FBounzelPhysicsTestAccessor::CalcInterBoneDummyCoverageCount(Node, Case.Length, Case.Radius),
			Case.Expected);
	}

	// Segments of 10 with spheres of radius 1 need 4 dummies; the radius curve's smallest rate scales the radius.
	FAnimNode_BounzelPhysics Dense;
	Dense.RootBone.BoneName = TEXT("hair_01");
	// The fixed count would give one dummy per segment; the four that the radius asks for have to
	// win.
	Dense.BoneSubdivisionCount = 1;
	Dense.bBoneSubdivisionDensifyByRadius = true;
	Dense.PhysicsSettings.Radius = 1.0f;
	BuildChain(Dense);
	// Three real bones and four dummies in each of the two segments, 11 records.
	TestEqual(TEXT("dense by radius"), Dense.ModifyBones.Num(), 3 + 2 * 4);

	FAnimNode_BounzelPhysics Curved = Dense;
	// The copy brings along the records built for Dense; they are dropped so that the count below
	// can only come from a new build.
	Curved.ModifyBones.Reset();
	Curved.PhysicsSettings.Radius = 4.0f;
	// A single key makes the curve 0.25 along the whole chain, so the radius of 4 shrinks to 1 and
	// the count matches the case above. At the full radius one dummy per segment would do, giving
	// 5 records.
	Curved.RadiusCurveData.GetRichCurve()->AddKey(0.5f, 0.25f);
	BuildChain(Curved);
	TestEqual(TEXT("dense by the curve's smallest rate"), Curved.ModifyBones.Num(), 3 + 2 * 4);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsChainPoseRefreshTest, "BounzelPhysics.Chain.PoseRefresh",
	BounzelPhysics::ChainTest::Flags)

bool FBounzelPhysicsChainPoseRefreshTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::ChainTest;
	// Runs the whole sequence once for each setting of ResetBoneTransformWhenBoneNotFound, with a
	// new world and node each time.
	for (const bool bReset : {false, true})
	{
		FBounzelPhysicsTestWorld TestWorld;
		FAnimNode_BounzelPhysics Node;
		Node.RootBone.BoneName = TEXT("hair_01");
		Node.DummyBoneLength = 4.0f;
		Node.BoneSubdivisionCount = 1;
		Node.ResetBoneTransformWhenBoneNotFound = bReset;
		const int32 Index = TestWorld.StartNode(Node);
		// hair_01, D, hair_02, D, hair_03, D, tip
		if (!TestEqual(TEXT("records"), Node.ModifyBones.Num(), 7))
		{
			return false;
		}

		const FQuat Turn(FVector::UpVector, UE_DOUBLE_HALF_PI);
		// Relative to hair_02: the offset of 10 keeps hair_03 at 30, so only its rotation changes.
		TestWorld.Runner->SetInputBoneTransform(Index, TEXT("hair_03"), FTransform(Turn, FVector(10.0, 0.0, 0.0)));
		TestWorld.Runner->Tick(FrameTime);
		// Refers to the node's own array, so the checks after the second tick read the refreshed
		// poses.
		const TArray<FBounzelPhysicsModifyBone>& Bones = Node.ModifyBones;
		TestEqual(TEXT("real bone pose"), Bones[4].PoseLocation, FVector(30.0, 0.0, 0.0));
		// The tip lies 4 along the X axis of hair_03; a quarter turn about Z points that axis
		// along Y.
		TestEqual(TEXT("tip along the turned bone"), Bones[6].PoseLocation, FVector(30.0, 4.0, 0.0));
		TestEqual(TEXT("inter-bone dummy between its ends"), Bones[5].PoseLocation, FVector(30.0, 2.0, 0.0));
		TestTrue(TEXT("tip takes the rotation"), Bones[6].PoseRotation.Equals(Turn, 1e-9));

		// Level 1 drops hair_03 after the build: it keeps its last pose, or takes the identity.
		TestWorld.Runner->GetComponent(Index)->SetForcedLOD(2);
		TestWorld.Runner->Tick(FrameTime);
		// A change of level alone does not rebuild the chain, so hair_03 still has its record and
		// needs some pose.
		TestEqual(TEXT("records kept"), Bones.Num(), 7);
		TestEqual(TEXT("missing bone pose"), Bones[4].PoseLocation,
			bReset ? FVector::ZeroVector : FVector(30.0, 0.0, 0.0));
		// Halfway between its ends the dummy would sit at 25, or at 10 once the missing bone is at
		// the origin. With one end gone it takes the place of hair_02 under both settings.
		TestEqual(TEXT("dummy before a missing bone sits at its parent"), Bones[3].PoseLocation, Bones[2].PoseLocation);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsChainComponentMoveTest, "BounzelPhysics.Chain.ComponentMoveAndTeleport",
	BounzelPhysics::ChainTest::Flags)

bool FBounzelPhysicsChainComponentMoveTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::ChainTest;
	FBounzelPhysicsTestWorld TestWorld;
	FAnimNode_BounzelPhysics Node;
	Node.RootBone.BoneName = TEXT("hair_01");
	const int32 Index = TestWorld.StartNode(Node);
	// Measuring needs a pose context of the started node; the cases then pass the component's
	// transforms in directly instead of moving it.
	FComponentSpacePoseContext Output = TestWorld.MakeOutput(Index);

	const auto Yaw = [](double Degrees) { return FTransform(FRotator(0.0, Degrees, 0.0)); };
	struct FCase
	{
		const TCHAR* What;
		FTransform Previous;
		FTransform Current;
		FVector MoveScale;
		float DistanceThreshold;
		bool bTeleport;
	};
	// The distance is compared after scaling: a move of 10 at 0.5 counts as 5, under 6 but over 4.
	// A threshold of 0 switches the distance test off, even for 1000. The turns show that the
	// angle limit lies between 5 and 15 degrees, and that going from 179.9 to -179.9 counts as 0.2
	// degrees rather than 359.8.
	const FCase Cases[] = {
		{TEXT("scaled move under the threshold"), FTransform::Identity, FTransform(FVector(-10, 0, 0)),
			FVector(0.5, 1, 1), 6.0f, false},
		{TEXT("scaled move over the threshold"), FTransform::Identity, FTransform(FVector(-10, 0, 0)),
			FVector(0.5, 1, 1), 4.0f, true},
		{TEXT("distance test off"), FTransform::Identity, FTransform(FVector(-1000, 0, 0)), FVector::OneVector, 0.0f,
			false},
		{TEXT("turn of 5 degrees"), Yaw(0), Yaw(5), FVector::OneVector, 300.0f, false},
		{TEXT("turn of 15 degrees"), Yaw(0), Yaw(15), FVector::OneVector, 300.0f, true},
		{TEXT("turn across 180 degrees"), Yaw(179.9), Yaw(-179.9), FVector::OneVector, 300.0f, false},
	};
	for (const FCase& Case : Cases)
	{
		Node.SkelCompMoveScale = Case.MoveScale;
		Node.TeleportDistanceThreshold = Case.DistanceThreshold;
		// Cases without a teleport follow one with it, so a result carried over from the previous
		// measurement would fail them.
		FBounzelPhysicsTestAccessor::MeasureSkelCompMove(Node, Output, Case.Previous, Case.Current);
		TestEqual(Case.What, FBounzelPhysicsTestAccessor::GetTeleportType(Node) == ETeleportType::TeleportPhysics,
			Case.bTeleport);
	}

	Node.SkelCompMoveScale = FVector(0.5, 1.0, 1.0);
	FBounzelPhysicsTestAccessor::MeasureSkelCompMove(Node, Output, FTransform::Identity,
		FTransform(FVector(10.0, 0.0, 0.0)));
	// Seen from the component, the old position lies 10 behind the new one, hence the minus sign;
	// the scale then halves it.
	TestEqual(TEXT("move in component space, scaled"), Node.GetSkelCompMoveVector(), FVector(-5.0, 0.0, 0.0));
	FBounzelPhysicsTestAccessor::MeasureSkelCompMove(Node, Output, Yaw(0), Yaw(15));
	// The rotation is inverted for the same reason: a component turned by 15 degrees sees its
	// former orientation at -15.
	TestTrue(TEXT("move rotation"), Node.GetSkelCompMoveRotation().Equals(Yaw(15).GetRotation().Inverse(), 1e-9));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsChainSkeletonAssetTest,
	"BounzelPhysics.Chain.HierarchyOfTheSkeletonAsset", BounzelPhysics::ChainTest::Flags)

bool FBounzelPhysicsChainSkeletonAssetTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::ChainTest;
	// The mesh lists the hair before the skirt, its skeleton asset (made from another mesh) the skirt first. The chain
	// follows the bone container's hierarchy, or the skeleton asset's when the console variable says so; either way the
	// bones are the mesh's, with their lengths.
	USkeletalMesh* SkirtFirst = FTestSkeletalMeshBuilder()
									.AddBone(TEXT("root"), NAME_None, FTransform::Identity)
									.AddChain(TEXT("skirt"), TEXT("root"), 2, FVector(0.0, 6.0, 0.0))
									.AddChain(TEXT("hair"), TEXT("root"), 3, FVector(10.0, 0.0, 0.0))
									.Build();
	// The parent column is provisional: 0 means a child of the root, -1 means the record just
	// before. The final numbers depend on which chain comes first and are filled in below.
	const TArray<FExpectedRecord> Hair = {{TEXT("hair_01"), 0, FVector(10.0, 0.0, 0.0), 10.0f},
		{TEXT("hair_02"), -1, FVector(20.0, 0.0, 0.0), 10.0f}, {TEXT("hair_03"), -1, FVector(30.0, 0.0, 0.0), 10.0f}};
	const TArray<FExpectedRecord> Skirt = {{TEXT("skirt_01"), 0, FVector(0.0, 6.0, 0.0), 6.0f},
		{TEXT("skirt_02"), -1, FVector(0.0, 12.0, 0.0), 6.0f}};
	for (const bool bBoneContainer : {true, false})
	{
		// Declared ahead of the world, so the value is in place before the node is initialised and
		// through the tick that builds the chain.
		const FScopedBounzelConsoleVariable
			Variable(TEXT("a.AnimNode.BounzelPhysics.UseBoneContainerRefSkeletonWhenInit"),
				bBoneContainer ? TEXT("1") : TEXT("0"));
		USkeletalMesh* Mesh = FTestSkeletalMeshBuilder()
								  .AddBone(TEXT("root"), NAME_None, FTransform::Identity)
								  .AddChain(TEXT("hair"), TEXT("root"), 3, FVector(10.0, 0.0, 0.0))
								  .AddChain(TEXT("skirt"), TEXT("root"), 2, FVector(0.0, 6.0, 0.0))
								  .Build();
		// From here on the same bone has different indices in the two hierarchies: hair_01 is 1 in
		// the mesh and 3 in the skeleton asset. An index used in the wrong one would give another
		// bone's name or length.
		Mesh->SetSkeleton(SkirtFirst->GetSkeleton());
		FBounzelPhysicsTestWorld TestWorld;
		FAnimNode_BounzelPhysics Node;
		Node.RootBone.BoneName = TEXT("root");
		TestWorld.AddNode(Node, FTransform::Identity, Mesh);
		TestWorld.Runner->Initialize();
		// A tick of no time still builds the chain.
		TestWorld.Runner->Tick(0.0f);

		TArray<FExpectedRecord> Expected = {{TEXT("root"), -1, FVector::ZeroVector, 0.0f}};
		Expected.Append(bBoneContainer ? Hair : Skirt);
		Expected.Append(bBoneContainer ? Skirt : Hair);
		// Record 0 is the root and record 1 is already a child of it, so the rest starts at 2.
		// skirt_02 gets parent 4 as record 5 behind the hair, and parent 1 as record 2 in front of
		// it.
		for (int32 Record = 2; Record < Expected.Num(); ++Record)
		{
			Expected[Record].ParentIndex = Expected[Record].ParentIndex < 0 ? Record - 1 : 0;
		}
		ExpectChain(*this, bBoneContainer ? TEXT("bone container") : TEXT("skeleton asset"), Node, Expected);
		const FBounzelPhysicsModifyBone* SkirtTip = FBounzelPhysicsTestWorld::FindRecord(Node, TEXT("skirt_02"));
		// Hair and skirt hang from one root here and share its longest length, so the skirt's tip
		// stays at 12 / 30 instead of reaching 1. A missing record gives -1, which fails the check
		// without reading through a null pointer.
		TestEqual(TEXT("skirt_02 at 12 of the longest 30"), SkirtTip ? SkirtTip->LengthRateFromRoot : -1.0f, 0.4f,
			1e-6f);
	}
	return true;
}

#endif
