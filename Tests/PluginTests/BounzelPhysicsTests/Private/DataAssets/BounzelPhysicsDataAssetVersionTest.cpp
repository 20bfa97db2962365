// Package files written in the data assets' older layouts (the saved version overridden, or left out) load into the
// current layout.
#include "BounzelPhysicsBoneConstraintsDataAsset.h"
#include "BounzelPhysicsLimitsDataAsset.h"
#include "DataAssets/BounzelPhysicsDataAssetVersions.h"
#include "Animation/Skeleton.h"
#include "Misc/AutomationTest.h"
#include "Tests/BounzelPhysicsLogCapture.h"
#include "Tests/DataAssets/BounzelPhysicsDataAssetTestContent.h"
#include "Testing/PackageSaveTesting.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace BounzelPhysics::DataAssetVersionTest
{
	constexpr EAutomationTestFlags Flags = EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;
	// The start of the logged lines. The tests append the asset's name in brackets, as in "
	// (OldLimits)", so that messages about other assets are not counted.
	const TCHAR* const BoneNamesMessage = TEXT("Update : BoneName -> BoneReference");
	const TCHAR* const DeprecatedDataMessage = TEXT("Update : Deprecate LimitData");

	// Saves the asset as data of SavedVersion (INDEX_NONE: saved before the version existed) and loads it back.
	template <typename T>
	T* SaveAsVersionAndLoad(FAutomationTestBase& Test, T* Asset, const FGuid& Key, int32 SavedVersion)
	{
		// Copied now, because the asset is unloaded by the save and must not be touched
		// afterwards.
		const FString Name = Asset->GetName();
		{
			// The inner block ends the override before the load, so that just the file carries the
			// old version and loading runs with the current one.
			const UE::CoreUObject::FScopedSaveCustomVersionOverride Override(Key, SavedVersion);
			if (!Test.TestTrue(TEXT("saved"), FBounzelDataAssetTestContent::SaveAndUnload(Asset)))
			{
				return nullptr;
			}
		}
		return FBounzelDataAssetTestContent::Load<T>(*Name);
	}
}

// Each place that can hold the sphere's bone gets a different name: Spine in the old name field,
// Chest in the record's reference and Head in a limit of the current layout. The bone found after
// loading therefore tells which conversions ran.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsDataAssetLimitsVersionTest,
	"BounzelPhysics.DataAsset.Limits.OldLayouts", BounzelPhysics::DataAssetVersionTest::Flags)

bool FBounzelPhysicsDataAssetLimitsVersionTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::DataAssetVersionTest;
	const FGuid RecordGuid(10, 20, 30, 40);
	struct FCase
	{
		const TCHAR* What;
		int32 SavedVersion;
		const TCHAR* ExpectedSphereBone;
		int32 BoneNameMessages;
		int32 DeprecatedDataMessages;
	};
	// Without a version both conversions run in turn: Spine replaces Chest in the reference, and
	// the record then becomes the limit. Version 0 already trusts the reference, so Chest arrives
	// and one message is logged.
	const FCase Cases[] = {
		// Only the bone's name was stored then.
		{TEXT("no version"), INDEX_NONE, TEXT("Spine"), 1, 1},
		{TEXT("version 0"), 0, TEXT("Chest"), 0, 1},
		// Data of the current layout is not converted: the limit it held stays.
		{TEXT("version 1"), 1, TEXT("Head"), 0, 0},
	};
	for (const FCase& Case : Cases)
	{
		FBounzelDataAssetTestContent Content;
		UBounzelPhysicsLimitsDataAsset* Asset =
			FBounzelDataAssetTestContent::NewAsset<UBounzelPhysicsLimitsDataAsset>(TEXT("OldLimits"));
		FSphericalLimitData& Sphere = Asset->SphericalLimitsData.AddDefaulted_GetRef();
		Sphere.DrivingBoneName = TEXT("Spine");
		Sphere.DrivingBoneReference = FBoneReference(TEXT("Chest"));
		Sphere.OffsetLocation = FVector(1.0, 2.0, 3.0);
		Sphere.Guid = RecordGuid;
		Sphere.Radius = 8.0f;
		Sphere.LimitType = ESphericalLimitType::Inner;
		FBoxLimitData& Box = Asset->BoxLimitsData.AddDefaulted_GetRef();
		Box.Extent = FVector(1.0, 2.0, 4.0);
		FPlanarLimitData& Plane = Asset->PlanarLimitsData.AddDefaulted_GetRef();
		Plane.Plane = FPlane(0.0, 0.0, 1.0, 5.0);
		FSphericalLimit Current;
		Current.DrivingBone = FBoneReference(TEXT("Head"));
		// The older layouts get this limit as well. Exactly one sphere is expected after loading,
		// so the conversion has to replace it, not add to it.
		Asset->SphericalLimits.Add(Current);

		// Created anew for each case, so the counts below start from zero.
		FBounzelLogCapture Log(TEXT("LogBounzelPhysics"));
		const UBounzelPhysicsLimitsDataAsset* Loaded =
			SaveAsVersionAndLoad(*this, Asset, FBounzelPhysicsCollisionLimitDataVersion::GUID, Case.SavedVersion);
		// An FString, because the labels are joined with + and two plain character pointers cannot
		// be.
		const FString What = Case.What;
		// The order matters: a failed load ends the condition before Loaded is dereferenced.
		if (!TestNotNull(What + TEXT(": loaded"), Loaded)
			|| !TestEqual(What + TEXT(": spheres"), Loaded->SphericalLimits.Num(), 1))
		{
			continue;
		}
		const FSphericalLimit& Converted = Loaded->SphericalLimits[0];
		TestEqual(What + TEXT(": the sphere's bone"), Converted.DrivingBone.BoneName, FName(Case.ExpectedSphereBone));
		TestEqual(What + TEXT(": conversion message"),
			Log.CountContaining(DeprecatedDataMessage + FString(TEXT(" (OldLimits)"))), Case.DeprecatedDataMessages);
		TestEqual(What + TEXT(": bone name message"),
			Log.CountContaining(BoneNamesMessage + FString(TEXT(" (OldLimits)"))), Case.BoneNameMessages);
		// The box and plane records were filled in for this case too, so empty limit arrays show
		// that they were left alone.
		if (Case.DeprecatedDataMessages == 0)
		{
			TestTrue(What + TEXT(": nothing converted"), Loaded->BoxLimits.IsEmpty() && Loaded->PlanarLimits.IsEmpty());
			continue;
		}
		// Besides the copied values, the conversion has to mark the limit as coming from an asset
		// and leave it enabled.
		TestTrue(What + TEXT(": the asset's own limit"),
			Converted.SourceType == ECollisionSourceType::DataAsset && Converted.bEnable);
		// The limit keeps the identity of its record and does not get a new Guid.
		TestEqual(What + TEXT(": the record's Guid"), Converted.Guid, RecordGuid);
		TestEqual(What + TEXT(": offset"), Converted.OffsetLocation, FVector(1.0, 2.0, 3.0));
		TestTrue(What + TEXT(": shape"),
			Converted.Radius == 8.0f && Converted.LimitType == ESphericalLimitType::Inner
				&& Converted.Type == ECollisionLimitType::Spherical);
		// Both counts must hold before element 0 of either array is read.
		if (TestEqual(What + TEXT(": boxes"), Loaded->BoxLimits.Num(), 1)
			&& TestEqual(What + TEXT(": planes"), Loaded->PlanarLimits.Num(), 1))
		{
			TestEqual(What + TEXT(": box extent"), Loaded->BoxLimits[0].Extent, FVector(1.0, 2.0, 4.0));
			TestTrue(What + TEXT(": plane"), Loaded->PlanarLimits[0].Plane.Equals(FPlane(0.0, 0.0, 1.0, 5.0)));
		}
		// The conversion copies from the old records and does not use them up.
		TestEqual(What + TEXT(": the records stay"), Loaded->SphericalLimitsData.Num(), 1);
		// Each case creates an asset named OldLimits, so the loaded one is released before the
		// next is made. Unload takes a non-const pointer, hence the cast.
		FBounzelDataAssetTestContent::Unload(const_cast<UBounzelPhysicsLimitsDataAsset*>(Loaded));
	}
	return true;
}

// Pairs have a single conversion, from names to references, so version 0 already counts as
// converted here, while the limits still needed a second step from there.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsDataAssetBoneConstraintsVersionTest,
	"BounzelPhysics.DataAsset.BoneConstraints.OldLayouts", BounzelPhysics::DataAssetVersionTest::Flags)

bool FBounzelPhysicsDataAssetBoneConstraintsVersionTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::DataAssetVersionTest;
	struct FCase
	{
		const TCHAR* What;
		int32 SavedVersion;
		const TCHAR* ExpectedBone1;
		const TCHAR* ExpectedBone2;
		int32 Messages;
		const TCHAR* ExpectedPreview;
	};
	// The expected preview ends in a comma and a space because each bone name is followed by them.
	// For version 0 nothing is rebuilt, and the string stays empty.
	const FCase Cases[] = {
		// Pairs of names only: the names become the references, and the preview is rebuilt.
		{TEXT("no version"), INDEX_NONE, TEXT("Waist"), TEXT("Nape"), 1, TEXT("Waist, Nape, ")},
		{TEXT("version 0"), 0, TEXT("Chest"), TEXT("Neck"), 0, TEXT("")},
	};
	// Holds the bones of the old name fields but neither Chest nor Neck. It is made once, outside
	// the loop, and serves both cases.
	USkeleton* const Skeleton = FBounzelDataAssetTestContent::MakeSkeleton({TEXT("Waist"), TEXT("Nape")});
	for (const FCase& Case : Cases)
	{
		FBounzelDataAssetTestContent Content;
		UBounzelPhysicsBoneConstraintsDataAsset* Asset =
			FBounzelDataAssetTestContent::NewAsset<UBounzelPhysicsBoneConstraintsDataAsset>(TEXT("OldPairs"));
		FModifyBoneConstraintData& Pair = Asset->BoneConstraintsData.AddDefaulted_GetRef();
		// Names and references disagree on purpose: Waist and Nape after loading mean that the
		// names were converted, Chest and Neck that the references were kept.
		Pair.BoneName1 = TEXT("Waist");
		Pair.BoneName2 = TEXT("Nape");
		Pair.BoneReference1 = FBoneReference(TEXT("Chest"));
		Pair.BoneReference2 = FBoneReference(TEXT("Neck"));
		Asset->PreviewSkeleton = Skeleton;

		FBounzelLogCapture Log(TEXT("LogBounzelPhysics"));
		const UBounzelPhysicsBoneConstraintsDataAsset* Loaded =
			SaveAsVersionAndLoad(*this, Asset, FBounzelPhysicsBoneConstraintDataVersion::GUID, Case.SavedVersion);
		const FString What = Case.What;
		// Also guards the reads of element 0 below, which need a loaded asset with one pair.
		if (!TestNotNull(What + TEXT(": loaded"), Loaded)
			|| !TestEqual(What + TEXT(": pairs"), Loaded->BoneConstraintsData.Num(), 1))
		{
			continue;
		}
		TestEqual(What + TEXT(": first bone"), Loaded->BoneConstraintsData[0].BoneReference1.BoneName,
			FName(Case.ExpectedBone1));
		TestEqual(What + TEXT(": second bone"), Loaded->BoneConstraintsData[0].BoneReference2.BoneName,
			FName(Case.ExpectedBone2));
		// Zero is checked as strictly as one, so a conversion that ran on version 0 data would be
		// noticed even if it left the bones right.
		TestEqual(What + TEXT(": message"), Log.CountContaining(BoneNamesMessage + FString(TEXT(" (OldPairs)"))),
			Case.Messages);
		TestEqual(What + TEXT(": preview"), Loaded->PreviewBoneListString, FString(Case.ExpectedPreview));
		FBounzelDataAssetTestContent::Unload(const_cast<UBounzelPhysicsBoneConstraintsDataAsset*>(Loaded));
	}
	return true;
}

#endif
