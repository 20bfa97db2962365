/*
 * Drives the graph node's two export functions, one for collision limits and one for bone
 * constraints, and checks what they leave in the editor. In each test a fixture mounts a temporary
 * content root, the node is filled, an answer for the path dialog is queued, and the export is
 * called; the answer has to be queued before the call that opens the dialog. The tests then read
 * back the dialog, the asset in memory, the selection and the notification. Two of them also save,
 * unload and reload the asset, and the last one simulates with it.
 */
#include "AnimGraphNode_BounzelPhysics.h"
#include "Animation/AnimBlueprint.h"
#include "Animation/AnimInstance.h"
#include "Animation/Skeleton.h"
#include "AssetRegistry/AssetRegistryModule.h"
#include "BounzelPhysicsBoneConstraintsDataAsset.h"
#include "BounzelPhysicsLimitsDataAsset.h"
#include "Editor.h"
#include "Animation/SkeletalMeshActor.h"
#include "Components/SkeletalMeshComponent.h"
#include "Engine/SkeletalMesh.h"
#include "Engine/World.h"
#include "Framework/Notifications/NotificationManager.h"
#include "HAL/FileManager.h"
#include "Misc/AutomationTest.h"
#include "Misc/MessageDialogScript.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "Selection.h"
#include "Subsystems/AssetEditorSubsystem.h"
#include "Testing/AnimNodeTestRunner.h"
#include "Testing/DlgPickAssetPathScript.h"
#include "Testing/TestSkeletalMeshBuilder.h"
#include "UObject/Package.h"
#include "UObject/SavePackage.h"
#include "UObject/UObjectGlobals.h"
#include "Widgets/Notifications/SNotificationList.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace BounzelPhysicsEd::ExportTest
{
	constexpr EAutomationTestFlags Flags = EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;
	// A mount point root starts and ends with a slash. The package names spelled out in the tests
	// begin with this same root and have to change together with it.
	const TCHAR* const Root = TEXT("/BounzelEdExport/");

	/** An animation Blueprint "ABP_Hero" holding one node, in a content folder of its own that is removed afterwards. */
	struct FExportFixture
	{
		// The root is mounted before the package under it is created. ContentDir is already set at
		// this point, because default member initialisers run before the constructor body.
		FExportFixture()
		{
			FPackageName::RegisterMountPoint(Root, ContentDir);
			// Dialog scripts, notifications and the selection belong to the whole process, not to
			// the fixture. Clearing them here lets a test expect exact counts, such as one dialog
			// shown or one object selected.
			FDlgPickAssetPathScript::Reset();
			FMessageDialogScript::Reset();
			FSlateNotificationManager::Get().ResetNotifications();
			GEditor->GetSelectedObjects()->DeselectAll();
			UPackage* Package = CreatePackage(TEXT("/BounzelEdExport/Characters/ABP_Hero"));
			Blueprint = NewObject<UAnimBlueprint>(Package, TEXT("ABP_Hero"), RF_Public | RF_Standalone);
			// The Blueprint is the node's outer, which is the only link made between the two here.
			// The default paths and the preview skeleton that the tests expect come from that
			// Blueprint.
			GraphNode = NewObject<UAnimGraphNode_BounzelPhysics>(Blueprint);
		}

		// Packages are unloaded while their root is still mounted; the mount and then the files on
		// disk go last. A new package name used by a test has to be added to this list, or it
		// stays in memory for the next test.
		~FExportFixture()
		{
			FDlgPickAssetPathScript::Reset();
			FMessageDialogScript::Reset();
			for (const TCHAR* PackageName :
				{TEXT("/BounzelEdExport/Characters/ABP_Hero"), TEXT("/BounzelEdExport/Shared/LA_Hero"),
					TEXT("/BounzelEdExport/Shared/BC_Hero"), TEXT("/BounzelEdExport/Characters/ABP_Hero_Collision")})
			{
				// A test makes only some of these packages. Unload passes over a name that is not
				// in memory.
				Unload(PackageName);
			}
			FPackageName::UnRegisterMountPoint(Root, ContentDir);
			// The first flag accepts a folder that does not exist, as after a test that saved
			// nothing, and the second removes the whole tree.
			IFileManager::Get().DeleteDirectory(*ContentDir, false, true);
		}

		// Drops a package from memory so that a later LoadObject has to read the file. Raw
		// pointers to the package or its asset must not be used after this call.
		static void Unload(const TCHAR* PackageName)
		{
			if (UPackage* Package = FindPackage(nullptr, PackageName))
			{
				Package->MarkAsGarbage();
				// Collecting with RF_NoFlags means that RF_Standalone, which exported assets
				// carry, does not keep an object alive.
				CollectGarbage(RF_NoFlags);
			}
		}

		// The file name follows from the mount: /BounzelEdExport/Shared/LA_Hero becomes
		// Shared/LA_Hero.uasset under ContentDir. This therefore works only while the fixture's
		// root is mounted.
		static bool Save(UObject* Asset)
		{
			UPackage* Package = Asset->GetOutermost();
			return UPackage::SavePackage(Package, Asset,
				*FPackageName::LongPackageNameToFilename(Package->GetName(), FPackageName::GetAssetPackageExtension()),
				FSavePackageArgs());
		}

		/** Runs the editor's preview of the Blueprint on a mesh with a root, three hair bones and two skirt bones. */
		USkeletalMesh* StartPreview()
		{
			// This gives 1 + 3 + 2 = 6 bones. The constraints test refers to the chain bones as
			// hair_01 to hair_03 and skirt_01 to skirt_02, so chain names and counts must stay in
			// step with it.
			USkeletalMesh* Mesh = FTestSkeletalMeshBuilder()
									  .AddBone(TEXT("root"), NAME_None, FTransform::Identity)
									  .AddChain(TEXT("hair"), TEXT("root"), 3, FVector(0.0, 0.0, -10.0))
									  .AddChain(TEXT("skirt"), TEXT("root"), 2, FVector(0.0, 10.0, -10.0))
									  .Build();
			UAnimInstance* PreviewInstance = NewObject<UAnimInstance>(GetTransientPackage());
			// The instance is neither initialised nor ticked; it merely carries the skeleton.
			// Making it the Blueprint's debugged object is what lets an export find that skeleton,
			// and a test that skips StartPreview expects a null one.
			PreviewInstance->CurrentSkeleton = Mesh->GetSkeleton();
			Blueprint->SetObjectBeingDebugged(PreviewInstance);
			return Mesh;
		}

		TSharedPtr<SNotificationItem> GetLastNotification() const
		{
			const TArray<TSharedRef<SNotificationItem>>& Notifications =
				FSlateNotificationManager::Get().GetNotifications();
			// Gives null when nothing has been shown, so callers test IsValid before reading the
			// text. The explicit TSharedPtr gives both branches of the conditional a common type,
			// since the array holds TSharedRef.
			return Notifications.Num() > 0 ? TSharedPtr<SNotificationItem>(Notifications.Last()) : nullptr;
		}

		// The GUID gives each fixture a folder of its own, so an asset file left by another run
		// cannot be loaded by mistake. The closing slash matches the one at the end of Root.
		const FString ContentDir = FPaths::Combine(FPaths::ProjectIntermediateDir(), TEXT("BounzelPhysicsEdExport"),
									   FGuid::NewGuid().ToString())
			+ TEXT("/");
		UAnimBlueprint* Blueprint = nullptr;
		UAnimGraphNode_BounzelPhysics* GraphNode = nullptr;
	};

	// Works for any limit type that has a DrivingBone and an OffsetLocation. Other fields keep the
	// type's defaults, and a test that needs another value sets it afterwards, as with the radius
	// of 12.
	template <typename LimitType>
	LimitType MakeLimit(FName DrivingBone, const FVector& Offset)
	{
		LimitType Limit;
		Limit.DrivingBone.BoneName = DrivingBone;
		Limit.OffsetLocation = Offset;
		return Limit;
	}

	// Compares two arrays entry by entry, in order, with the expected one last. The radius and the
	// other shape sizes are not compared, so a test that cares about them checks them itself.
	template <typename LimitType>
	void TestExportedLimits(FAutomationTestBase& Test, const FString& What, const TArray<LimitType>& Exported,
		const TArray<LimitType>& OnNode)
	{
		// Unequal counts end the comparison, because the loop indexes both arrays by the length of
		// OnNode.
		if (!Test.TestEqual(What + TEXT(": count"), Exported.Num(), OnNode.Num()))
		{
			return;
		}
		for (int32 Index = 0; Index < OnNode.Num(); ++Index)
		{
			const FString Entry = FString::Printf(TEXT("%s[%d]"), *What, Index);
			Test.TestEqual(Entry + TEXT(": GUID"), Exported[Index].Guid, OnNode[Index].Guid);
			// The source is the one field not expected to match the node: an exported limit is
			// marked as coming from a data asset. This holds for a reloaded asset too, which is
			// why the same helper serves both comparisons.
			Test.TestEqual(Entry + TEXT(": source"), Exported[Index].SourceType, ECollisionSourceType::DataAsset);
			Test.TestEqual(Entry + TEXT(": bone"), Exported[Index].DrivingBone.BoneName,
				OnNode[Index].DrivingBone.BoneName);
			Test.TestEqual(Entry + TEXT(": offset"), Exported[Index].OffsetLocation, OnNode[Index].OffsetLocation);
		}
	}
}

// Runs four steps on one fixture: a cancelled export, an accepted one, one refused because the
// path is taken, and a save and reload. Each step relies on the state left by the one before, so
// their order matters.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsEdExportLimitsTest, "BounzelPhysicsEd.Details.ExportLimits",
	BounzelPhysicsEd::ExportTest::Flags)

bool FBounzelPhysicsEdExportLimitsTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysicsEd::ExportTest;
	FExportFixture Fixture;
	FAnimNode_BounzelPhysics& Node = Fixture.GraphNode->Node;
	// Every limit has its own bone and offset, and there are two spheres, so swapped entries or
	// limits copied into the wrong array would show up.
	Node.SphericalLimits = {MakeLimit<FSphericalLimit>(TEXT("head"), FVector(1.0, 2.0, 3.0)),
		MakeLimit<FSphericalLimit>(TEXT("neck"), FVector(0.0, 0.0, 4.0))};
	// Differs from the default so that the check after reloading can tell a stored radius from a
	// freshly constructed one.
	Node.SphericalLimits[1].Radius = 12.0f;
	Node.CapsuleLimits = {MakeLimit<FCapsuleLimit>(TEXT("spine_03"), FVector(5.0, 0.0, 0.0))};
	Node.BoxLimits = {MakeLimit<FBoxLimit>(TEXT("pelvis"), FVector(0.0, 6.0, 0.0))};
	Node.PlanarLimits = {MakeLimit<FPlanarLimit>(TEXT("root"), FVector(0.0, 0.0, -7.0))};
	// The preview has to run before the export, which takes the skeleton from it. The pointer is
	// kept to compare with the asset's skeleton later.
	const USkeleton* Skeleton = Fixture.StartPreview()->GetSkeleton();

	// Cancelled: nothing is made and nothing is said.
	FDlgPickAssetPathScript::AddCancel();
	Fixture.GraphNode->ExportLimitsDataAsset();
	// Copied before the second export opens another dialog, so the count of one covers the
	// cancelled run alone.
	TArray<FShownPickAssetPathDialog> Dialogs = FDlgPickAssetPathScript::GetShown();
	if (TestEqual(TEXT("dialog shown"), Dialogs.Num(), 1))
	{
		TestEqual(TEXT("dialog title"), Dialogs[0].Title.ToString(),
			FString(TEXT("Choose Location for Collision Data Asset")));
		TestEqual(TEXT("default path beside the Blueprint"), Dialogs[0].DefaultAssetPath.ToString(),
			FString(TEXT("/BounzelEdExport/Characters/ABP_Hero_Collision")));
	}
	// The package would have the suggested name if the export created it before asking, so this
	// checks that creation waits for the answer.
	TestNull(TEXT("no package when cancelled"),
		FindPackage(nullptr, TEXT("/BounzelEdExport/Characters/ABP_Hero_Collision")));
	TestFalse(TEXT("no notification when cancelled"), Fixture.GetLastNotification().IsValid());

	IAssetRegistry& Registry = FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get();
	TArray<UObject*> Announced;
	// The listener is attached for a single export and removed right after it. Its lambda holds a
	// reference to the local array, so leaving it registered would let a later broadcast write to
	// an array that no longer exists.
	const FDelegateHandle CreatedHandle =
		Registry.OnInMemoryAssetCreated().AddLambda([&Announced](UObject* Asset) { Announced.Add(Asset); });
	FDlgPickAssetPathScript::AddAnswer(TEXT("/BounzelEdExport/Shared/LA_Hero"));
	Fixture.GraphNode->ExportLimitsDataAsset();
	Registry.OnInMemoryAssetCreated().Remove(CreatedHandle);

	UBounzelPhysicsLimitsDataAsset* Asset =
		FindObject<UBounzelPhysicsLimitsDataAsset>(FindPackage(nullptr, TEXT("/BounzelEdExport/Shared/LA_Hero")),
			TEXT("LA_Hero"));
	if (!TestNotNull(TEXT("asset at the chosen path"), Asset))
	{
		// The failed check has already logged an error, which fails the test whatever is returned.
		// Returning here just avoids using a null asset below.
		return true;
	}
	// An asset needs RF_Public to be referenced from other packages and RF_Standalone to be kept
	// without a reference. HasAllFlags demands both at once.
	TestTrue(TEXT("public and standalone"), Asset->HasAllFlags(RF_Public | RF_Standalone));
	TestTrue(TEXT("the preview's skeleton"), Asset->Skeleton.Get() == Skeleton);
	TestExportedLimits(*this, TEXT("spheres"), Asset->SphericalLimits, Node.SphericalLimits);
	TestExportedLimits(*this, TEXT("capsules"), Asset->CapsuleLimits, Node.CapsuleLimits);
	TestExportedLimits(*this, TEXT("boxes"), Asset->BoxLimits, Node.BoxLimits);
	TestExportedLimits(*this, TEXT("planes"), Asset->PlanarLimits, Node.PlanarLimits);
	// The export marks its own copies as DataAsset. If it changed the node's entries in place,
	// this first sphere would no longer read AnimNode.
	TestEqual(TEXT("node keeps its own limits"), Node.SphericalLimits[0].SourceType, ECollisionSourceType::AnimNode);
	// Exporting does not switch the node over to the new asset; its asset reference stays empty.
	TestNull(TEXT("node keeps its limits asset"), Node.LimitsDataAsset.Get());

	USelection* Selection = GEditor->GetSelectedObjects();
	// The count of one depends on the fixture having cleared the selection first.
	TestTrue(TEXT("only the new asset is selected"), Selection->Num() == 1 && Selection->GetSelectedObject(0) == Asset);
	TestTrue(TEXT("announced to the registry"), Announced.Contains(Asset));
	// A dirty package shows that the export leaves saving to the user.
	TestTrue(TEXT("left unsaved"), Asset->GetOutermost()->IsDirty());

	const TSharedPtr<SNotificationItem> Notification = Fixture.GetLastNotification();
	if (TestTrue(TEXT("notification"), Notification.IsValid()))
	{
		// The text is compared letter for letter, so the wording here has to change together with
		// the node's.
		TestEqual(TEXT("notification text"), Notification->GetText().ToString(),
			FString(TEXT("Exposted Limits Data Asset: LA_Hero")));
		TestEqual(TEXT("notification time"), Notification->GetInfo().ExpireDuration, 5.0f);
		TestEqual(TEXT("link text"), Notification->GetHyperlinkText().ToString(), FString(TEXT("Open Created Asset")));
		TestEqual(TEXT("success"), Notification->GetCompletionState(), SNotificationItem::CS_Success);
		// Following the link opens a real asset editor, which the next check looks for by asset.
		TestTrue(TEXT("link followed"), Notification->ClickHyperlink());
		TestTrue(TEXT("the link opens the asset's editor"),
			GEditor->GetEditorSubsystem<UAssetEditorSubsystem>()->GetAllEditedAssets().Contains(Asset));
		// Closed again before the asset is unloaded further down, because an open editor would
		// still be working on it.
		GEditor->GetEditorSubsystem<UAssetEditorSubsystem>()->CloseAllEditorsForAsset(Asset);
	}

	// An existing asset is never replaced: the export is refused with a message.
	const int32 NotificationsBefore = FSlateNotificationManager::Get().GetNotifications().Num();
	// The node now holds no spheres while the asset holds two. Had the refused export overwritten
	// the asset, its count would drop from 2 to 0, which the check below would catch.
	Node.SphericalLimits.Reset();
	FDlgPickAssetPathScript::AddAnswer(TEXT("/BounzelEdExport/Shared/LA_Hero"));
	Fixture.GraphNode->ExportLimitsDataAsset();
	// Messages are counted from the fixture's reset, so one in total also means that the cancelled
	// and the accepted export showed none.
	TestEqual(TEXT("refused with a message"), FMessageDialogScript::GetShown().Num(), 1);
	// The notification of the accepted export is still listed, so the count is compared with the
	// one taken before the call and not with zero.
	TestEqual(TEXT("no notification for a refused export"), FSlateNotificationManager::Get().GetNotifications().Num(),
		NotificationsBefore);
	// Both halves are needed: the pointer shows that the object was not replaced, and the two
	// spheres show that it was not refilled.
	TestTrue(TEXT("the existing asset is kept"),
		FindObject<UBounzelPhysicsLimitsDataAsset>(Asset->GetOutermost(), TEXT("LA_Hero")) == Asset
			&& Asset->SphericalLimits.Num() == 2);

	// Saved and loaded again, the asset holds what the node held.
	const TArray<FSphericalLimit> ExportedSpheres = Asset->SphericalLimits;
	// The expected spheres were copied just above, because the node's own array has been emptied
	// and the asset is about to be unloaded.
	if (!TestTrue(TEXT("saved"), FExportFixture::Save(Asset)))
	{
		return true;
	}
	GEditor->GetSelectedObjects()->DeselectAll();
	// From here on Asset is no longer valid. The checks that follow use the copied spheres and the
	// newly loaded object.
	FExportFixture::Unload(TEXT("/BounzelEdExport/Shared/LA_Hero"));
	// The path has the form package.object. With the package gone from memory, the load has to go
	// through the saved file.
	const UBounzelPhysicsLimitsDataAsset* Loaded =
		LoadObject<UBounzelPhysicsLimitsDataAsset>(nullptr, TEXT("/BounzelEdExport/Shared/LA_Hero.LA_Hero"));
	if (TestNotNull(TEXT("loaded"), Loaded))
	{
		TestExportedLimits(*this, TEXT("loaded spheres"), Loaded->SphericalLimits, ExportedSpheres);
		// TestExportedLimits leaves the radius out, so the 12 set on the second sphere at the
		// start is checked here.
		TestEqual(TEXT("loaded radius"), Loaded->SphericalLimits[1].Radius, 12.0f);
		TestEqual(TEXT("loaded capsules"), Loaded->CapsuleLimits.Num(), 1);
		TestEqual(TEXT("loaded boxes"), Loaded->BoxLimits.Num(), 1);
		TestEqual(TEXT("loaded planes"), Loaded->PlanarLimits.Num(), 1);
	}
	return true;
}

// Exports a node without limits and without a running preview. Neither is an error: the asset is
// still made, with four empty arrays and no skeleton, and the user is still told.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsEdExportEmptyLimitsTest, "BounzelPhysicsEd.Details.ExportNoLimits",
	BounzelPhysicsEd::ExportTest::Flags)

bool FBounzelPhysicsEdExportEmptyLimitsTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysicsEd::ExportTest;
	FExportFixture Fixture;
	// A name taken in memory makes the suggested default unique.
	CreatePackage(TEXT("/BounzelEdExport/Characters/ABP_Hero_Collision"));
	FDlgPickAssetPathScript::AddAnswer(TEXT("/BounzelEdExport/Shared/LA_Hero"));
	Fixture.GraphNode->ExportLimitsDataAsset();

	const TArray<FShownPickAssetPathDialog> Dialogs = FDlgPickAssetPathScript::GetShown();
	if (TestEqual(TEXT("dialog shown"), Dialogs.Num(), 1))
	{
		// The name without a suffix belongs to the package created above. That package exists in
		// memory alone, so a check for files on disk would not have noticed it.
		TestEqual(TEXT("unique default"), Dialogs[0].DefaultAssetPath.ToString(),
			FString(TEXT("/BounzelEdExport/Characters/ABP_Hero_Collision1")));
	}
	const UBounzelPhysicsLimitsDataAsset* Asset =
		FindObject<UBounzelPhysicsLimitsDataAsset>(FindPackage(nullptr, TEXT("/BounzelEdExport/Shared/LA_Hero")),
			TEXT("LA_Hero"));
	if (TestNotNull(TEXT("asset"), Asset))
	{
		TestNull(TEXT("no skeleton without a preview"), Asset->Skeleton.Get());
		TestTrue(TEXT("four empty arrays"),
			Asset->SphericalLimits.IsEmpty() && Asset->CapsuleLimits.IsEmpty() && Asset->BoxLimits.IsEmpty()
				&& Asset->PlanarLimits.IsEmpty());
	}
	const TSharedPtr<SNotificationItem> Notification = Fixture.GetLastNotification();
	TestTrue(TEXT("notification still shown"),
		Notification.IsValid() && Notification->GetText().ToString() == TEXT("Exposted Limits Data Asset: LA_Hero"));
	return true;
}

// Takes bone constraints through export, save and reload, then runs two nodes side by side, one
// with its own constraints and one fed by the reloaded asset, and expects the same result from
// both.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsEdExportBoneConstraintsTest,
	"BounzelPhysicsEd.Details.ExportBoneConstraints", BounzelPhysicsEd::ExportTest::Flags)

bool FBounzelPhysicsEdExportBoneConstraintsTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysicsEd::ExportTest;
	FExportFixture Fixture;
	USkeletalMesh* const Mesh = Fixture.StartPreview();
	FAnimNode_BounzelPhysics& Node = Fixture.GraphNode->Node;
	Node.RootBone.BoneName = TEXT("root");
	Node.BoneConstraintSubdivisionCount = 1;
	// One row is both the input for a constraint on the node and the expected value for the
	// exported and the reloaded entry.
	struct FPair
	{
		const TCHAR* Bone1;
		const TCHAR* Bone2;
		bool bOverrideCompliance;
		EXPBDComplianceType ComplianceType;
		bool bExcludeFromSubdivision;
	};
	// The rows vary the flags: the first has neither, the second overrides compliance, the third
	// overrides it and is excluded from subdivision. Each also has its own compliance type, and
	// skirt_02 occurs twice, so a bone may belong to more than one pair.
	const FPair Pairs[] = {
		{TEXT("hair_01"), TEXT("skirt_01"), false, EXPBDComplianceType::Leather, false},
		{TEXT("hair_02"), TEXT("skirt_02"), true, EXPBDComplianceType::Rubber, false},
		{TEXT("hair_03"), TEXT("skirt_02"), true, EXPBDComplianceType::Concrete, true},
	};
	for (const FPair& Pair : Pairs)
	{
		// The reference is valid until the next element is added, which may move the array; it is
		// therefore taken anew for each pair.
		FModifyBoneConstraint& Constraint = Node.BoneConstraints.AddDefaulted_GetRef();
		Constraint.Bone1.BoneName = Pair.Bone1;
		Constraint.Bone2.BoneName = Pair.Bone2;
		Constraint.bOverrideCompliance = Pair.bOverrideCompliance;
		Constraint.ComplianceType = Pair.ComplianceType;
		Constraint.bExcludeFromSubdivision = Pair.bExcludeFromSubdivision;
	}

	FDlgPickAssetPathScript::AddAnswer(TEXT("/BounzelEdExport/Shared/BC_Hero"));
	Fixture.GraphNode->ExportBoneConstraintsDataAsset();
	const TArray<FShownPickAssetPathDialog> Dialogs = FDlgPickAssetPathScript::GetShown();
	if (TestEqual(TEXT("dialog shown"), Dialogs.Num(), 1))
	{
		TestEqual(TEXT("dialog title"), Dialogs[0].Title.ToString(),
			FString(TEXT("Choose Location for BoneConstraints Data Asset")));
		TestEqual(TEXT("default path"), Dialogs[0].DefaultAssetPath.ToString(),
			FString(TEXT("/BounzelEdExport/Characters/ABP_Hero_BoneConstraint")));
	}
	UBounzelPhysicsBoneConstraintsDataAsset* Asset =
		FindObject<UBounzelPhysicsBoneConstraintsDataAsset>(FindPackage(nullptr,
																TEXT("/BounzelEdExport/Shared/BC_Hero")),
			TEXT("BC_Hero"));
	if (!TestNotNull(TEXT("asset"), Asset))
	{
		return true;
	}
	TestTrue(TEXT("public and standalone"), Asset->HasAllFlags(RF_Public | RF_Standalone));
	TestTrue(TEXT("preview skeleton"), Asset->PreviewSkeleton.Get() == Mesh->GetSkeleton());
	const FReferenceSkeleton& Bones = Mesh->GetSkeleton()->GetReferenceSkeleton();
	// The preview list is expected to hold every bone of the skeleton, six here, in the skeleton's
	// index order and not just the bones named in pairs. Equal counts are required before
	// indexing.
	if (TestEqual(TEXT("preview bones"), Asset->PreviewBoneList.Num(), Bones.GetNum()))
	{
		for (int32 Index = 0; Index < Bones.GetNum(); ++Index)
		{
			TestEqual(TEXT("preview bone"), Asset->PreviewBoneList[Index].BoneName, Bones.GetBoneName(Index));
		}
	}
	TestTrue(TEXT("selected"),
		GEditor->GetSelectedObjects()->Num() == 1 && GEditor->GetSelectedObjects()->GetSelectedObject(0) == Asset);
	TestTrue(TEXT("left unsaved"), Asset->GetOutermost()->IsDirty());
	const TSharedPtr<SNotificationItem> Notification = Fixture.GetLastNotification();
	TestTrue(TEXT("notification"),
		Notification.IsValid()
			&& Notification->GetText().ToString() == TEXT("Exposted BoneConstraints Data Asset: BC_Hero"));
	// The export reads the node without changing it: the three constraints remain, and the asset
	// reference below stays empty.
	TestEqual(TEXT("node keeps its constraints"), Node.BoneConstraints.Num(), int32(UE_ARRAY_COUNT(Pairs)));
	TestNull(TEXT("node keeps its constraints asset"), Node.BoneConstraintsDataAsset.Get());

	// Called once for the exported data and once for the reloaded data. The expected values come
	// from the local table, so they outlive the unloading of the first asset.
	auto TestHoldsPairs = [this, &Pairs](const FString& What, const TArray<FModifyBoneConstraintData>& Data)
	{
		// The count is checked first because the loop uses the same index for the data and the
		// table.
		if (!TestEqual(What + TEXT(": count"), Data.Num(), int32(UE_ARRAY_COUNT(Pairs))))
		{
			return;
		}
		for (int32 Index = 0; Index < Data.Num(); ++Index)
		{
			const FString Entry = FString::Printf(TEXT("%s[%d]"), *What, Index);
			TestEqual(Entry + TEXT(": bone 1"), Data[Index].BoneReference1.BoneName, FName(Pairs[Index].Bone1));
			TestEqual(Entry + TEXT(": bone 2"), Data[Index].BoneReference2.BoneName, FName(Pairs[Index].Bone2));
			TestEqual(Entry + TEXT(": override"), Data[Index].bOverrideCompliance, Pairs[Index].bOverrideCompliance);
			TestEqual(Entry + TEXT(": compliance"), Data[Index].ComplianceType, Pairs[Index].ComplianceType);
			TestEqual(Entry + TEXT(": subdivision"), Data[Index].bExcludeFromSubdivision,
				Pairs[Index].bExcludeFromSubdivision);
		}
	};
	TestHoldsPairs(TEXT("exported"), Asset->BoneConstraintsData);

	// Saved and loaded again, the asset holds what the node held.
	if (!TestTrue(TEXT("saved"), FExportFixture::Save(Asset)))
	{
		return true;
	}
	GEditor->GetSelectedObjects()->DeselectAll();
	// Asset is no longer valid after this; the checks below go through Loaded.
	FExportFixture::Unload(TEXT("/BounzelEdExport/Shared/BC_Hero"));
	UBounzelPhysicsBoneConstraintsDataAsset* Loaded =
		LoadObject<UBounzelPhysicsBoneConstraintsDataAsset>(nullptr, TEXT("/BounzelEdExport/Shared/BC_Hero.BC_Hero"));
	if (!TestNotNull(TEXT("loaded"), Loaded))
	{
		return true;
	}
	TestHoldsPairs(TEXT("loaded"), Loaded->BoneConstraintsData);
	TestTrue(TEXT("loaded preview skeleton"), Loaded->PreviewSkeleton.Get() == Mesh->GetSkeleton());

	// A node fed with the loaded asset instead of its own constraints builds and moves the same chain.
	FAnimNode_BounzelPhysics OwnNode = Node;
	// Both copies start from the same node, so the source of the constraints is the one difference
	// between them. Emptying the array on this copy keeps its own pairs from being merged with the
	// asset's.
	FAnimNode_BounzelPhysics AssetNode = Node;
	AssetNode.BoneConstraints.Reset();
	AssetNode.BoneConstraintsDataAsset = Loaded;
	UWorld* const World = UWorld::CreateWorld(EWorldType::Game, false);
	{
		// The inner block ends the runner's life before the world is destroyed. The two nodes are
		// declared outside it, so they outlive the runner that works on them.
		FAnimNodeTestRunner Runner(World);
		for (FAnimNode_BounzelPhysics* Simulated : {&OwnNode, &AssetNode})
		{
			// Each node gets an actor and component of its own, both with the same mesh, so that
			// one node's pose cannot influence the other's.
			USkeletalMeshComponent* Component = World->SpawnActor<ASkeletalMeshActor>()->GetSkeletalMeshComponent();
			Component->SetSkeletalMesh(Mesh);
			Runner.AddNode(Component, *Simulated);
		}
		Runner.Initialize();
		// Twenty frames of 1/60 second make a third of a second of simulated time, with the same
		// fixed step for both nodes.
		Runner.RunFrames(20, 1.0f / 60.0f);
		// The second bound keeps the loop inside the merged array when it is too short; the count
		// comparison further down reports a difference from the other node.
		for (int32 Index = 0; Index < int32(UE_ARRAY_COUNT(Pairs)) && Index < AssetNode.MergedBoneConstraints.Num();
			++Index)
		{
			const FModifyBoneConstraint& Constraint = AssetNode.MergedBoneConstraints[Index];
			// Comparing the two nodes with each other is not enough, since they would also agree
			// if neither had resolved its bones. Valid indices and a positive length show that the
			// pair was really set up.
			TestTrue(FString::Printf(TEXT("the asset's pair %d reaches the solver"), Index),
				Constraint.ModifyBoneIndex1 != INDEX_NONE && Constraint.ModifyBoneIndex2 != INDEX_NONE
					&& Constraint.Length > 0.0f);
		}
		if (TestEqual(TEXT("chain length"), AssetNode.ModifyBones.Num(), OwnNode.ModifyBones.Num()))
		{
			for (int32 Index = 0; Index < OwnNode.ModifyBones.Num(); ++Index)
			{
				const FBounzelPhysicsModifyBone& Own = OwnNode.ModifyBones[Index];
				const FBounzelPhysicsModifyBone& FromAsset = AssetNode.ModifyBones[Index];
				const FString Entry = FString::Printf(TEXT("chain[%d]"), Index);
				TestEqual(Entry + TEXT(": bone"), FromAsset.BoneRef.BoneName, Own.BoneRef.BoneName);
				TestEqual(Entry + TEXT(": parent"), FromAsset.ParentIndex, Own.ParentIndex);
				// Positions come out of a floating-point simulation, so they are compared with a
				// tolerance, unlike the bone names and parent indices.
				TestTrue(Entry + TEXT(": position"), FromAsset.Location.Equals(Own.Location, 1.e-3));
			}
		}
		// Compares the whole merged list, not just the three pairs from the table, including which
		// entries are marked as dummies.
		if (TestEqual(TEXT("merged constraints"), AssetNode.MergedBoneConstraints.Num(),
				OwnNode.MergedBoneConstraints.Num()))
		{
			for (int32 Index = 0; Index < OwnNode.MergedBoneConstraints.Num(); ++Index)
			{
				const FModifyBoneConstraint& Own = OwnNode.MergedBoneConstraints[Index];
				const FModifyBoneConstraint& FromAsset = AssetNode.MergedBoneConstraints[Index];
				const FString Entry = FString::Printf(TEXT("constraint[%d]"), Index);
				TestEqual(Entry + TEXT(": bone 1"), FromAsset.ModifyBoneIndex1, Own.ModifyBoneIndex1);
				TestEqual(Entry + TEXT(": bone 2"), FromAsset.ModifyBoneIndex2, Own.ModifyBoneIndex2);
				TestEqual(Entry + TEXT(": override"), FromAsset.bOverrideCompliance, Own.bOverrideCompliance);
				TestEqual(Entry + TEXT(": compliance"), FromAsset.ComplianceType, Own.ComplianceType);
				TestEqual(Entry + TEXT(": dummy"), FromAsset.bIsDummy, Own.bIsDummy);
				TestEqual(Entry + TEXT(": length"), FromAsset.Length, Own.Length, 1.e-4f);
			}
		}
	}
	World->DestroyWorld(false);
	return true;
}

#endif
