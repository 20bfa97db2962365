/*
 * Exercises the bone-constraints asset's editor operations: rebuilding the preview bone list from
 * a skeleton, pairing bones by regular expression, undoing and redoing that pairing, and turning
 * stored pairs into constraints and back. MakePair builds the input and PairsText flattens the
 * resulting array to text, so a single string comparison covers count, order and names. Most of
 * the assets live in the transient package, while the undo test creates its asset through
 * FBounzelDataAssetTestContent because it needs a transactional object.
 */
#include "BounzelPhysicsBoneConstraintsDataAsset.h"
#include "Animation/Skeleton.h"
#include "Editor.h"
#include "Editor/Transactor.h"
#include "Misc/AutomationTest.h"
#include "Tests/DataAssets/BounzelPhysicsDataAssetTestContent.h"
#include "UObject/UnrealType.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace BounzelPhysics::BoneConstraintsDataAssetTest
{
	constexpr EAutomationTestFlags Flags = EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	// Joins the pairs in array order with single spaces, so Spine/Head followed by A/B reads
	// "Spine-Head A-B" and an empty array gives an empty string. Only the names appear, so
	// compliance settings need checks of their own.
	FString PairsText(const TArray<FModifyBoneConstraintData>& Pairs)
	{
		return FString::JoinBy(Pairs, TEXT(" "), [](const FModifyBoneConstraintData& Pair)
		{
			return FString::Printf(TEXT("%s-%s"), *Pair.BoneReference1.BoneName.ToString(),
				*Pair.BoneReference2.BoneName.ToString());
		});
	}

	// Sets the two bone references and nothing else, so the remaining fields keep the struct's
	// defaults until a test changes them.
	FModifyBoneConstraintData MakePair(FName Bone1, FName Bone2)
	{
		FModifyBoneConstraintData Pair;
		Pair.BoneReference1 = FBoneReference(Bone1);
		Pair.BoneReference2 = FBoneReference(Bone2);
		return Pair;
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsDataAssetPreviewBonesTest,
	"BounzelPhysics.DataAsset.BoneConstraints.PreviewBones", BounzelPhysics::BoneConstraintsDataAssetTest::Flags)

bool FBounzelPhysicsDataAssetPreviewBonesTest::RunTest(const FString& Parameters)
{
	UBounzelPhysicsBoneConstraintsDataAsset* Asset =
		NewObject<UBounzelPhysicsBoneConstraintsDataAsset>(GetTransientPackage());
	// Names no other test uses: a name keeps the spelling it was first made with anywhere in the process.
	Asset->PreviewSkeleton = FBounzelDataAssetTestContent::MakeSkeleton({TEXT("Torso"), TEXT("Collar"), TEXT("Crown")});
	// Assigning the skeleton in code sends no change event, so the list has to be rebuilt
	// explicitly here.
	Asset->UpdatePreviewBoneList();
	TestEqual(TEXT("one entry per bone"), Asset->PreviewBoneList.Num(), 3);
	TestEqual(TEXT("bones in index order"), Asset->PreviewBoneList.Last().BoneName, FName(TEXT("Crown")));
	// The separator follows each name, the last one included, which is why a single bone later
	// reads "Pelvis, ".
	TestEqual(TEXT("the bones as text"), Asset->PreviewBoneListString, FString(TEXT("Torso, Collar, Crown, ")));
	// GetSkeleton takes this flag by reference, so it needs a variable; the value it holds
	// afterwards is not checked.
	bool bInvalidSkeletonIsError = true;
	TestTrue(TEXT("the bone pickers list the preview skeleton"),
		Asset->GetSkeleton(bInvalidSkeletonIsError, nullptr) == Asset->PreviewSkeleton.Get());

	// Choosing another skeleton in the details panel refreshes the list.
	Asset->PreviewSkeleton = FBounzelDataAssetTestContent::MakeSkeleton({TEXT("Pelvis")});
	// The event names the changed property through reflection. The name is plain text, so renaming
	// the property would make the lookup return null instead of failing to compile.
	FPropertyChangedEvent Event(
		UBounzelPhysicsBoneConstraintsDataAsset::StaticClass()->FindPropertyByName(TEXT("PreviewSkeleton")));
	Asset->PostEditChangeProperty(Event);
	TestEqual(TEXT("the list follows the skeleton"), Asset->PreviewBoneListString, FString(TEXT("Pelvis, ")));

	// The list still holds "Pelvis, " at this point, so the rebuild has to clear old entries and
	// not merely skip adding new ones.
	Asset->PreviewSkeleton.Reset();
	Asset->UpdatePreviewBoneList();
	TestTrue(TEXT("no skeleton, no bones"), Asset->PreviewBoneList.IsEmpty() && Asset->PreviewBoneListString.IsEmpty());
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsDataAssetApplyRegexTest,
	"BounzelPhysics.DataAsset.BoneConstraints.ApplyRegex", BounzelPhysics::BoneConstraintsDataAssetTest::Flags)

bool FBounzelPhysicsDataAssetApplyRegexTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::BoneConstraintsDataAssetTest;
	// Two left bones against three right ones, so that pairing them leaves one right bone over.
	const TArray<FName> SkirtBones = {TEXT("Skirt_L_01"), TEXT("Skirt_L_02"), TEXT("Skirt_R_01"), TEXT("Skirt_R_02"),
		TEXT("Skirt_R_03")};
	struct FCase
	{
		const TCHAR* What;
		TArray<FRegexPatternBoneSet> Patterns;
		bool bWithSkeleton;
		// Holds only the pairs the patterns should add; the loop puts the pre-existing pair in
		// front. An empty text means nothing is added.
		const TCHAR* Expected;
	};
	// In the partial-match row L_0 is found in two bones and R_0 in three, so two pairs come out
	// and the third R_0 is dropped.
	const FCase Cases[] = {
		{TEXT("k-th match with k-th match, the extra one dropped"), {{TEXT("Skirt_L_\\d+"), TEXT("Skirt_R_\\d+")}},
			true, TEXT("Skirt_L_01-Skirt_R_01 Skirt_L_02-Skirt_R_02")},
		{TEXT("patterns are case-sensitive"), {{TEXT("skirt_l_\\d+"), TEXT("Skirt_R_\\d+")}}, true, TEXT("")},
		{TEXT("a second pattern that matches nothing"), {{TEXT("Skirt_L_\\d+"), TEXT("Tail_\\d+")}}, true, TEXT("")},
		{TEXT("entries in order"), {{TEXT("Skirt_R_03"), TEXT("Skirt_L_01")}, {TEXT("Skirt_L_02"), TEXT("Skirt_R_01")}},
			true, TEXT("Skirt_R_03-Skirt_L_01 Skirt_L_02-Skirt_R_01")},
		// Matches are taken as they are, even when they are not whole bone names.
		{TEXT("partial matches"), {{TEXT("L_0"), TEXT("R_0")}}, true, TEXT("L_0-R_0 L_0-R_0")},
		{TEXT("no preview skeleton"), {{TEXT("Skirt_L_\\d+"), TEXT("Skirt_R_\\d+")}}, false, TEXT("")},
	};
	USkeleton* const Skeleton = FBounzelDataAssetTestContent::MakeSkeleton(SkirtBones);
	for (const FCase& Case : Cases)
	{
		UBounzelPhysicsBoneConstraintsDataAsset* Asset =
			NewObject<UBounzelPhysicsBoneConstraintsDataAsset>(GetTransientPackage());
		// A pair that is there beforehand shows that ApplyRegex appends and keeps existing
		// entries, also in the cases that add nothing.
		Asset->BoneConstraintsData.Add(MakePair(TEXT("Existing1"), TEXT("Existing2")));
		Asset->RegexPatternList = Case.Patterns;
		if (Case.bWithSkeleton)
		{
			Asset->PreviewSkeleton = Skeleton;
		}
		// UpdatePreviewBoneList is not called first: ApplyRegex has to bring the bone list up to
		// date from the skeleton itself.
		Asset->ApplyRegex();
		// The separating space is added only when new pairs are expected, because PairsText puts
		// none after the last pair.
		const FString Expected = FString(Case.Expected).IsEmpty()
			? TEXT("Existing1-Existing2")
			: FString(TEXT("Existing1-Existing2 ")) + Case.Expected;
		TestEqual(Case.What, PairsText(Asset->BoneConstraintsData), Expected);
	}

	// Applying twice adds the pairs twice.
	UBounzelPhysicsBoneConstraintsDataAsset* Twice =
		NewObject<UBounzelPhysicsBoneConstraintsDataAsset>(GetTransientPackage());
	// The first case yields two pairs and this asset starts empty, so two runs give 2 + 2 = 4;
	// pairs already present are not filtered out.
	Twice->RegexPatternList = Cases[0].Patterns;
	Twice->PreviewSkeleton = Skeleton;
	Twice->ApplyRegex();
	Twice->ApplyRegex();
	TestEqual(TEXT("applied twice"), Twice->BoneConstraintsData.Num(), 4);
	// Comparing with a default-constructed pair lets the compliance check follow a changed
	// default, while the two flags must be false outright.
	const FModifyBoneConstraintData Defaults;
	TestTrue(TEXT("new pairs keep the defaults"),
		!Twice->BoneConstraintsData[0].bOverrideCompliance
			&& Twice->BoneConstraintsData[0].ComplianceType == Defaults.ComplianceType
			&& !Twice->BoneConstraintsData[0].bExcludeFromSubdivision);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsDataAssetApplyRegexUndoTest,
	"BounzelPhysics.DataAsset.BoneConstraints.ApplyRegexUndo", BounzelPhysics::BoneConstraintsDataAssetTest::Flags)

bool FBounzelPhysicsDataAssetApplyRegexUndoTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::BoneConstraintsDataAssetTest;
	// The undo queue belongs to the editor object, so nothing below can run without it.
	if (!TestNotNull(TEXT("the editor"), GEditor))
	{
		return false;
	}
	// Has to come before the asset and outlive it: it mounts the root under which the asset's
	// package is named.
	FBounzelDataAssetTestContent Content;
	// NewAsset sets RF_Transactional, without which the undo system would not record the object's
	// state.
	UBounzelPhysicsBoneConstraintsDataAsset* Asset =
		FBounzelDataAssetTestContent::NewAsset<UBounzelPhysicsBoneConstraintsDataAsset>(TEXT("Constraints"));
	// This setup happens outside any transaction, so undo has to come back to exactly this one
	// pair and not to an empty array.
	Asset->BoneConstraintsData.Add(MakePair(TEXT("Existing1"), TEXT("Existing2")));
	Asset->RegexPatternList.Add({TEXT("Skirt_L_\\d+"), TEXT("Skirt_R_\\d+")});
	Asset->PreviewSkeleton = FBounzelDataAssetTestContent::MakeSkeleton({TEXT("Skirt_L_01"), TEXT("Skirt_R_01")});

	Asset->ApplyRegex();
	TestEqual(TEXT("applied"), Asset->BoneConstraintsData.Num(), 2);
	// The name is that of the transaction the next undo would revert, so this also shows that
	// ApplyRegex was the last step recorded.
	TestEqual(TEXT("one undoable step"), GEditor->GetTransactionName().ToString(), FString(TEXT("ApplyRegex")));
	TestTrue(TEXT("undone"), GEditor->UndoTransaction());
	TestEqual(TEXT("undo removes every pair it added"), PairsText(Asset->BoneConstraintsData),
		FString(TEXT("Existing1-Existing2")));
	// The preview text was empty before ApplyRegex filled it. Finding it empty again means the
	// asset's state was recorded before the rebuild, not just before the pairs were added.
	TestTrue(TEXT("undo restores the preview it rebuilt"), Asset->PreviewBoneListString.IsEmpty());
	TestTrue(TEXT("redone"), GEditor->RedoTransaction());
	TestEqual(TEXT("redo adds them again"), PairsText(Asset->BoneConstraintsData),
		FString(TEXT("Existing1-Existing2 Skirt_L_01-Skirt_R_01")));

	// Without an editor (a commandlet) the pairs are added all the same, only not undoable.
	const int32 Steps = GEditor->Trans->GetQueueLength();
	// The global pointer is cleared for this one call and put back straight away, because the
	// checks below go through GEditor again and so does the rest of the process.
	UEditorEngine* const Editor = GEditor;
	GEditor = nullptr;
	Asset->ApplyRegex();
	GEditor = Editor;
	// Redo left two pairs, and the same match is appended once more, giving three.
	TestEqual(TEXT("applied without an editor"), Asset->BoneConstraintsData.Num(), 3);
	TestEqual(TEXT("no undoable step"), GEditor->Trans->GetQueueLength(), Steps);
	FBounzelDataAssetTestContent::Unload(Asset);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsDataAssetGenerateConstraintsTest,
	"BounzelPhysics.DataAsset.BoneConstraints.GenerateBoneConstraints",
	BounzelPhysics::BoneConstraintsDataAssetTest::Flags)

bool FBounzelPhysicsDataAssetGenerateConstraintsTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::BoneConstraintsDataAssetTest;
	UBounzelPhysicsBoneConstraintsDataAsset* Asset =
		NewObject<UBounzelPhysicsBoneConstraintsDataAsset>(GetTransientPackage());
	Asset->BoneConstraintsData.Add(MakePair(TEXT("Spine"), TEXT("Head")));
	// The reference points into the array, so no further pair may be added while it is in use.
	// This pair gets all three settings, the first none, so a mix-up between them would show.
	FModifyBoneConstraintData& Rubber =
		Asset->BoneConstraintsData.Add_GetRef(MakePair(TEXT("Skirt_L_01"), TEXT("Skirt_R_01")));
	Rubber.bOverrideCompliance = true;
	Rubber.ComplianceType = EXPBDComplianceType::Rubber;
	Rubber.bExcludeFromSubdivision = true;

	const TArray<FModifyBoneConstraint> Constraints = Asset->GenerateBoneConstraints();
	// Stops here on a wrong count, since the checks below index elements 0 and 1 directly.
	if (!TestEqual(TEXT("one constraint per pair"), Constraints.Num(), 2))
	{
		return false;
	}
	// Generation hands over bone names and settings only. Bone indices stay INDEX_NONE, and a
	// length of -1 stands for one not measured yet.
	for (const FModifyBoneConstraint& Constraint : Constraints)
	{
		TestTrue(TEXT("bones unresolved, no rest length yet"),
			Constraint.ModifyBoneIndex1 == INDEX_NONE && Constraint.ModifyBoneIndex2 == INDEX_NONE
				&& Constraint.Length == -1.0f && !Constraint.bIsDummy && Constraint.Lambda == 0.0f);
	}
	TestEqual(TEXT("first bone"), Constraints[0].Bone1.BoneName, FName(TEXT("Spine")));
	TestEqual(TEXT("second bone"), Constraints[0].Bone2.BoneName, FName(TEXT("Head")));
	TestFalse(TEXT("the first follows the node's preset"), Constraints[0].bOverrideCompliance);
	TestTrue(TEXT("the second overrides it with Rubber"),
		Constraints[1].bOverrideCompliance && Constraints[1].ComplianceType == EXPBDComplianceType::Rubber);
	TestTrue(TEXT("the second has no bridges"), Constraints[1].bExcludeFromSubdivision);

	// The editor's export writes a node's constraint back as a pair.
	FModifyBoneConstraintData Exported;
	// A marker value in the old layout's field: Update must write the bone references and leave
	// this name alone.
	Exported.BoneName1 = TEXT("Old");
	Exported.Update(Constraints[1]);
	TestEqual(TEXT("exported pair"), PairsText({Exported}), FString(TEXT("Skirt_L_01-Skirt_R_01")));
	TestTrue(TEXT("exported settings"),
		Exported.bOverrideCompliance && Exported.ComplianceType == EXPBDComplianceType::Rubber
			&& Exported.bExcludeFromSubdivision);
	TestEqual(TEXT("the old layout's names are left"), Exported.BoneName1, FName(TEXT("Old")));
	return true;
}

#endif
