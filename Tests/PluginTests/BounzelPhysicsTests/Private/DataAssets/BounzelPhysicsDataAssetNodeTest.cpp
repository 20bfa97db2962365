// The node takes its constraints from a bone-constraints data asset at every evaluation.
#include "AnimNode_BounzelPhysics.h"
#include "BounzelPhysicsBoneConstraintsDataAsset.h"
#include "Misc/AutomationTest.h"
#include "BounzelPhysicsTestWorld.h"
#include "UObject/Package.h"

#if WITH_DEV_AUTOMATION_TESTS

// Follows two pairs from the asset into the node's own list and on to the merged list, then
// changes the asset between frames.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsDataAssetConstraintsInNodeTest,
	"BounzelPhysics.DataAsset.BoneConstraints.ReadByTheNode",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FBounzelPhysicsDataAssetConstraintsInNodeTest::RunTest(const FString& Parameters)
{
	UBounzelPhysicsBoneConstraintsDataAsset* Asset =
		NewObject<UBounzelPhysicsBoneConstraintsDataAsset>(GetTransientPackage());
	FModifyBoneConstraintData& Pair = Asset->BoneConstraintsData.AddDefaulted_GetRef();
	// Pair is filled before the second element is added, since that may move the array and leave
	// the reference dangling.
	Pair.BoneReference1 = FBoneReference(TEXT("hair_02"));
	Pair.BoneReference2 = FBoneReference(TEXT("skirt_02"));
	// A bone the mesh does not have is carried along and ignored by the solver.
	FModifyBoneConstraintData& Missing = Asset->BoneConstraintsData.AddDefaulted_GetRef();
	Missing.BoneReference1 = FBoneReference(TEXT("hair_01"));
	Missing.BoneReference2 = FBoneReference(TEXT("tail_09"));

	FBounzelPhysicsTestWorld TestWorld;
	FAnimNode_BounzelPhysics Node;
	// Starting at the root puts both hair and skirt into the simulation. From hair_01, skirt_02
	// would have no record for the pair to refer to.
	Node.RootBone.BoneName = TEXT("root");
	Node.BoneConstraintsDataAsset = Asset;
	TestWorld.StartNode(Node);

	// The pair with the missing bone counts too. Stopping here protects the indices 0 and 1 below.
	if (!TestEqual(TEXT("one constraint per pair"), Node.BoneConstraintsData.Num(), 2))
	{
		return false;
	}
	TestTrue(TEXT("the bones are resolved against the mesh"),
		Node.BoneConstraintsData[0].Bone1.HasValidSetup() && Node.BoneConstraintsData[0].Bone2.HasValidSetup());
	TestFalse(TEXT("a missing bone stays unresolved"), Node.BoneConstraintsData[1].Bone2.HasValidSetup());
	// Searched by bone name, so the check does not depend on the pair's position in the merged
	// list.
	const FModifyBoneConstraint* const Merged = Node.MergedBoneConstraints.FindByPredicate(
		[](const FModifyBoneConstraint& Constraint) { return Constraint.Bone2.BoneName == TEXT("skirt_02"); });
	if (TestNotNull(TEXT("the asset's pair reaches the solver"), Merged))
	{
		// At rest the bones lie at (20, 0, 0) and (0, 20, 0), about 28.3 apart, so a length of
		// zero cannot be right.
		TestTrue(TEXT("with both bones and a rest length"),
			Merged->ModifyBoneIndex1 != INDEX_NONE && Merged->ModifyBoneIndex2 != INDEX_NONE && Merged->Length > 0.0f);
	}

	// An edited asset takes effect at the next evaluation; without an asset nothing is left.
	Asset->BoneConstraintsData.RemoveAt(1);
	// One ordinary frame is enough; the node is not initialised again.
	TestWorld.Runner->RunFrames(1, 1.0f / 60.0f);
	TestEqual(TEXT("the edit is read"), Node.BoneConstraintsData.Num(), 1);
	Node.BoneConstraintsDataAsset = nullptr;
	TestWorld.Runner->RunFrames(1, 1.0f / 60.0f);
	TestTrue(TEXT("no asset, no constraints from it"), Node.BoneConstraintsData.IsEmpty());
	return true;
}

#endif
