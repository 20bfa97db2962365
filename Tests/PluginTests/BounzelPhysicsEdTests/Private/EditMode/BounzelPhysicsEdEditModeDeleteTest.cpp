/*
 * Presses Delete on a picked collision limit and checks that the copies of it stay in step: the
 * preview's runtime node, the graph node and, for asset limits, the data asset. The tests follow
 * one order: set up limits, Start, empty the undo buffer, Pick, press the key, then compare the
 * copies. They cover undo for the node's own limits, refusals that must leave no transaction, and
 * asset limits without a Guid. The editor's undo buffer is shared by the whole process, so each
 * test empties it before its deletion and again at the end.
 */
#include "BounzelPhysicsLimitsDataAsset.h"
#include "EditMode/BounzelPhysicsEdEditModeFixture.h"
#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "Editor/Transactor.h"
#include "Misc/AutomationTest.h"
#include "UObject/Package.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace BounzelPhysicsEd::EditModeTest
{
	namespace
	{
		// Gives the newest entry of the undo buffer, or null when the buffer is empty. The buffer
		// owns the transaction, so the pointer must not be used after a reset.
		const FTransaction* GetLastTransaction()
		{
			const int32 Length = GEditor->Trans->GetQueueLength();
			return Length > 0 ? GEditor->Trans->GetTransaction(Length - 1) : nullptr;
		}
	}
}

// Deletes one of two node spheres, undoes it, and drags the restored sphere to show that preview
// and graph node still match up.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsEdEditModeDeleteNodeLimitTest,
	"BounzelPhysicsEd.EditMode.DeleteNodeLimitThenUndo", BounzelPhysicsEd::EditModeTest::Flags)

bool FBounzelPhysicsEdEditModeDeleteNodeLimitTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysicsEd::EditModeTest;
	FEditModeFixture Scene;
	Scene.GraphNode->Node.SphericalLimits = {MakeSphere(NAME_None, FVector(1.0, 0.0, 0.0), 5.f),
		MakeSphere(NAME_None, FVector(2.0, 0.0, 0.0), 5.f)};
	if (!TestTrue(TEXT("mode entered"), Scene.Start()))
	{
		return true;
	}
	// Remembered by Guid because the index will not do: once sphere 0 is gone, this one moves from
	// index 1 to 0.
	const FGuid Kept = Scene.RuntimeNode.SphericalLimits[1].Guid;
	// Emptied so that the last transaction found below is the deletion and nothing from the
	// set-up.
	GEditor->ResetTransaction(FText::FromString(TEXT("test")));
	Scene.Pick(ECollisionLimitType::Spherical, 0, ECollisionSourceType::AnimNode);
	// The mode deletes the limit and still reports the key as not handled, so a false result here
	// does not mean that nothing happened.
	TestFalse(TEXT("Delete passes on"), Scene.Driver->PressKey(EKeys::Delete));
	TestEqual(TEXT("preview"), Scene.RuntimeNode.SphericalLimits.Num(), 1);
	TestEqual(TEXT("graph"), Scene.GraphNode->Node.SphericalLimits.Num(), 1);
	TestTrue(TEXT("the other sphere stays"), Scene.GraphNode->Node.SphericalLimits[0].Guid == Kept);
	// A cleared selection has index -1 and type None; both are checked because they are separate
	// fields.
	TestEqual(TEXT("selection cleared"), FBounzelPhysicsEditModeTestAccessor::GetSelectedIndex(*Scene.Mode), -1);
	TestTrue(TEXT("type cleared"),
		FBounzelPhysicsEditModeTestAccessor::GetSelectedType(*Scene.Mode) == ECollisionLimitType::None);
	const FTransaction* const Transaction = GetLastTransaction();
	if (TestNotNull(TEXT("one transaction"), Transaction))
	{
		TestEqual(TEXT("its title"), Transaction->GetTitle().ToString(),
			FString(TEXT("Delete BounzelPhysics Collision")));
		TestTrue(TEXT("it holds the graph node"), Transaction->ContainsObject(Scene.GraphNode));
	}

	// The undo brings the sphere back into the graph node and the preview alike, in its place: a drag of it moves it
	// in both and leaves the other sphere alone.
	TestTrue(TEXT("undone"), GEditor->UndoTransaction());
	// The same checks run on both copies, since an undo that restored just the graph node would
	// leave the preview with one sphere.
	for (const FAnimNode_BounzelPhysics* Node : {&Scene.RuntimeNode, &Scene.GraphNode->Node})
	{
		const FString What = Node == &Scene.RuntimeNode ? TEXT("preview") : TEXT("graph");
		if (TestEqual(What + TEXT(" after undo"), Node->SphericalLimits.Num(), 2))
		{
			TestTrue(What + TEXT(": the other sphere second"), Node->SphericalLimits[1].Guid == Kept);
		}
	}
	// The deletion cleared the selection, so the restored sphere has to be picked anew before it
	// can be dragged.
	Scene.Pick(ECollisionLimitType::Spherical, 0, ECollisionSourceType::AnimNode);
	Scene.Driver->GetModeTools().SetWidgetMode(UE::Widget::WM_Translate);
	Scene.Driver->Drag(FVector(0.0, 0.0, 4.0), FRotator::ZeroRotator, FVector::ZeroVector);
	for (const FAnimNode_BounzelPhysics* Node : {&Scene.RuntimeNode, &Scene.GraphNode->Node})
	{
		const FString What = Node == &Scene.RuntimeNode ? TEXT("preview") : TEXT("graph");
		// A wrong count has already been reported above; this merely keeps the indices valid.
		if (Node->SphericalLimits.Num() == 2)
		{
			// The sphere hangs on no bone, so the drag of 4 along Z is added unturned: (1, 0, 0)
			// becomes (1, 0, 4).
			TestEqual(What + TEXT(": the restored sphere moves"), Node->SphericalLimits[0].OffsetLocation,
				FVector(1.0, 0.0, 4.0));
			TestEqual(What + TEXT(": the other sphere is left alone"), Node->SphericalLimits[1].OffsetLocation,
				FVector(2.0, 0.0, 0.0));
		}
	}
	// Leaves no transaction behind that refers to this scene's objects.
	GEditor->ResetTransaction(FText::FromString(TEXT("test")));
	return true;
}

// Deletes a limit that comes from a data asset, then tries deletions and an edit that must be
// refused.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsEdEditModeDeleteAssetLimitTest,
	"BounzelPhysicsEd.EditMode.DeleteAssetLimit", BounzelPhysicsEd::EditModeTest::Flags)

bool FBounzelPhysicsEdEditModeDeleteAssetLimitTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysicsEd::EditModeTest;
	FEditModeFixture Scene;
	// The asset is attached before Start, so that its boxes are already in the preview when the
	// mode opens.
	UBounzelPhysicsLimitsDataAsset* const Asset =
		Scene.UseLimitsAsset({MakeBox(NAME_None, FVector(1.0, 0.0, 0.0), FVector(5.0)),
			MakeBox(NAME_None, FVector(2.0, 0.0, 0.0), FVector(5.0))});
	// The second check runs only if the mode was entered. Both boxes are needed, because index 1
	// is read and picked below.
	if (!TestTrue(TEXT("mode entered"), Scene.Start())
		|| !TestEqual(TEXT("the asset's boxes reach the preview"), Scene.RuntimeNode.BoxLimitsData.Num(), 2))
	{
		return true;
	}
	const FGuid Deleted = Asset->BoxLimits[1].Guid;
	// The set-up may have marked the package dirty; clearing the flag makes the later check speak
	// for the deletion alone.
	Asset->GetOutermost()->SetDirtyFlag(false);
	GEditor->ResetTransaction(FText::FromString(TEXT("test")));
	Scene.Pick(ECollisionLimitType::Box, 1, ECollisionSourceType::DataAsset);
	Scene.Driver->PressKey(EKeys::Delete);
	TestEqual(TEXT("asset"), Asset->BoxLimits.Num(), 1);
	// The asset's entry is found by Guid, so what counts is which box is left and not merely how
	// many.
	TestTrue(TEXT("the box of that Guid went"), Asset->BoxLimits[0].Guid != Deleted);
	TestTrue(TEXT("asset dirty"), Asset->GetOutermost()->IsDirty());
	// Preview and graph node hold their own copies of the asset's boxes, and both must shrink
	// along with it.
	TestEqual(TEXT("preview"), Scene.RuntimeNode.BoxLimitsData.Num(), 1);
	TestEqual(TEXT("graph"), Scene.GraphNode->Node.BoxLimitsData.Num(), 1);
	const FTransaction* const Transaction = GetLastTransaction();
	TestTrue(TEXT("the transaction holds the asset"), Transaction && Transaction->ContainsObject(Asset));

	// Refused without a transaction: a limit built from the physics asset, an index out of range, and a limit of
	// the data asset while the node has none.
	FSphericalLimit FromPhysics = MakeSphere(NAME_None, FVector::ZeroVector, 5.f);
	// Added to the runtime node's data array by hand, so that index 0 exists and the refusal can
	// come only from the source.
	FromPhysics.SourceType = ECollisionSourceType::PhysicsAsset;
	Scene.RuntimeNode.SphericalLimitsData.Add(FromPhysics);
	struct FRefusal
	{
		const TCHAR* Name;
		ECollisionLimitType Type;
		int32 Index;
		ECollisionSourceType Source;
		// Takes the asset away from the runtime node before the attempt. Nothing puts it back, so
		// such a case has to be last.
		bool bClearAsset;
	};
	// One box is left after the deletion: index 5 is out of range, while index 0 in the last case
	// is valid and is refused for want of an asset.
	const FRefusal Refusals[] = {
		{TEXT("physics asset"), ECollisionLimitType::Spherical, 0, ECollisionSourceType::PhysicsAsset, false},
		{TEXT("out of range"), ECollisionLimitType::Box, 5, ECollisionSourceType::DataAsset, false},
		{TEXT("no asset"), ECollisionLimitType::Box, 0, ECollisionSourceType::DataAsset, true},
	};
	for (const FRefusal& Refusal : Refusals)
	{
		if (Refusal.bClearAsset)
		{
			Scene.RuntimeNode.LimitsDataAsset = nullptr;
		}
		// Compared before and after rather than with zero, since the transaction of the successful
		// deletion is still in the buffer.
		const int32 Transactions = GEditor->Trans->GetQueueLength();
		Scene.Pick(Refusal.Type, Refusal.Index, Refusal.Source);
		Scene.Driver->PressKey(EKeys::Delete);
		const FString What(Refusal.Name);
		TestEqual(What + TEXT(": no transaction"), GEditor->Trans->GetQueueLength(), Transactions);
		// A refused deletion leaves the selection as it was, whereas a successful one resets the
		// index to -1.
		TestEqual(What + TEXT(": selection kept"), FBounzelPhysicsEditModeTestAccessor::GetSelectedIndex(*Scene.Mode),
			Refusal.Index);
	}
	TestEqual(TEXT("physics-asset sphere kept"), Scene.RuntimeNode.SphericalLimitsData.Num(), 1);
	TestEqual(TEXT("asset box kept"), Scene.RuntimeNode.BoxLimitsData.Num(), 1);

	// A limit that the graph node does not mirror cannot be edited.
	FWarningCapture Warnings;
	Scene.Pick(ECollisionLimitType::Box, 0, ECollisionSourceType::DataAsset);
	Scene.Driver->GetModeTools().SetWidgetMode(UE::Widget::WM_Translate);
	// Emptied after the pick, so the preview still has the selected box while the graph node has
	// no counterpart to write to.
	Scene.GraphNode->Node.BoxLimitsData.Reset();
	// Kept as a copy; a reference would follow the value and could never show a change.
	const FVector Before = Scene.RuntimeNode.BoxLimitsData[0].OffsetLocation;
	Scene.Driver->Drag(FVector(1.0, 0.0, 0.0), FRotator::ZeroRotator, FVector::ZeroVector);
	TestEqual(TEXT("unchanged"), Scene.RuntimeNode.BoxLimitsData[0].OffsetLocation, Before);
	if (TestEqual(TEXT("two warnings"), Warnings.Lines.Num(), 2))
	{
		TestEqual(TEXT("first"), Warnings.Lines[0], FString(TEXT("Fail to edit limit.")));
		// The asset is named None because the last refusal case cleared LimitsDataAsset on the
		// runtime node.
		TestEqual(TEXT("second"), Warnings.Lines[1],
			FString(TEXT("Please try saving the DataAsset (None) and compile this ABP.")));
	}
	GEditor->ResetTransaction(FText::FromString(TEXT("test")));
	return true;
}

// Covers asset limits whose Guid is not valid: the asset must stay untouched while the copies in
// the preview and the graph node lose the picked entry.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsEdEditModeDeleteZeroGuidTest,
	"BounzelPhysicsEd.EditMode.DeleteAssetLimitWithoutGuid", BounzelPhysicsEd::EditModeTest::Flags)

bool FBounzelPhysicsEdEditModeDeleteZeroGuidTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysicsEd::EditModeTest;
	FEditModeFixture Scene;
	// Two boxes of the asset without a Guid: neither can be told apart in the asset, so neither is removed there.
	TArray<FBoxLimit> Boxes = {MakeBox(NAME_None, FVector(1.0, 0.0, 0.0), FVector(5.0)),
		MakeBox(NAME_None, FVector(2.0, 0.0, 0.0), FVector(5.0))};
	for (FBoxLimit& Box : Boxes)
	{
		// Done before the asset receives the boxes. Both Guids are now equal, so a search by Guid
		// could hit the first box when the second was meant.
		Box.Guid.Invalidate();
	}
	UBounzelPhysicsLimitsDataAsset* const Asset = Scene.UseLimitsAsset(Boxes);
	if (!TestTrue(TEXT("mode entered"), Scene.Start())
		|| !TestEqual(TEXT("the asset's boxes reach the preview"), Scene.RuntimeNode.BoxLimitsData.Num(), 2))
	{
		return true;
	}
	GEditor->ResetTransaction(FText::FromString(TEXT("test")));
	Scene.Pick(ECollisionLimitType::Box, 1, ECollisionSourceType::DataAsset);
	Scene.Driver->PressKey(EKeys::Delete);

	// Contrast with the test above, where a valid Guid lets the asset's own entry be removed.
	TestEqual(TEXT("asset keeps both"), Asset->BoxLimits.Num(), 2);
	// Both copies are expected to lose the entry at the picked index, which needs no Guid.
	for (const TArray<FBoxLimit>* Mirror : {&Scene.RuntimeNode.BoxLimitsData, &Scene.GraphNode->Node.BoxLimitsData})
	{
		const FString What = Mirror == &Scene.RuntimeNode.BoxLimitsData ? TEXT("preview") : TEXT("graph");
		if (TestEqual(What + TEXT(": the picked box went"), Mirror->Num(), 1))
		{
			// Box 1, at X = 2, was picked, so the one at X = 1 has to remain. A removal by the
			// shared empty Guid could have taken the wrong one, or both.
			TestEqual(What + TEXT(": the other box stays"), (*Mirror)[0].OffsetLocation, FVector(1.0, 0.0, 0.0));
		}
	}
	// The selection is cleared as after a full deletion, although the asset still holds both
	// boxes.
	TestEqual(TEXT("selection cleared"), FBounzelPhysicsEditModeTestAccessor::GetSelectedIndex(*Scene.Mode), -1);
	GEditor->ResetTransaction(FText::FromString(TEXT("test")));
	return true;
}

#endif
