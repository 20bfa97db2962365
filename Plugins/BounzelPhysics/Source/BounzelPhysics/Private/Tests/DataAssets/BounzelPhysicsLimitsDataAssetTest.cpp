/*
 * Tests the collision-limits asset along three routes by which its data changes: loading from a
 * package file, an edit in the details panel, and UpdateLimit with a limit from outside. Two
 * fields tie these together: the Guid, which loading and editing must leave valid and unique
 * within the asset, and the shape type, which decides the array an update searches. MakeLimit
 * builds limits with a chosen Guid, often a shared one to force a clash, and SendEdit reproduces
 * the editor's change event.
 */
#include "BounzelPhysicsLimitsDataAsset.h"
#include "Misc/AutomationTest.h"
#include "Tests/DataAssets/BounzelPhysicsDataAssetTestContent.h"
#include "UObject/UnrealType.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace BounzelPhysics::LimitsDataAssetTest
{
	constexpr EAutomationTestFlags Flags = EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;
	// Not all zero, so it counts as valid; tests give it to several limits on purpose.
	const FGuid SharedGuid(1, 2, 3, 4);

	// The shape type and the dimensions are not set here, so they are whatever the limit struct
	// starts with.
	template <typename TLimit>
	TLimit MakeLimit(FName DrivingBone, const FGuid& Guid)
	{
		TLimit Limit;
		Limit.DrivingBone = FBoneReference(DrivingBone);
		Limit.Guid = Guid;
		Limit.SourceType = ECollisionSourceType::DataAsset;
		return Limit;
	}

	// An edit of the details panel as the editor reports it: the array that holds the change, its element index, and
	// optionally the member the property chain marks as active.
	struct FEdit
	{
		const TCHAR* What;
		FName Member;
		EPropertyChangeType::Type ChangeType;
		int32 Index;
		// NAME_None leaves the property chain empty.
		FName ActiveMember;
	};

	// Assembles the event from the inside out: the chain with its active member, the changed
	// property with its change type, then the element index. The asset receives it through the
	// same virtual call the editor makes.
	void SendEdit(UBounzelPhysicsLimitsDataAsset& Asset, const FEdit& Edit)
	{
		UClass* const Class = UBounzelPhysicsLimitsDataAsset::StaticClass();
		FProperty* const Member = Class->FindPropertyByName(Edit.Member);
		FProperty* const ActiveMember = Class->FindPropertyByName(Edit.ActiveMember);
		FEditPropertyChain Chain;
		if (ActiveMember)
		{
			Chain.AddHead(ActiveMember);
			Chain.SetActiveMemberPropertyNode(ActiveMember);
		}
		FPropertyChangedEvent Event(Member, Edit.ChangeType);
		TMap<FString, int32> Indices;
		// The index is filed under the array's name, which is the active member when there is one.
		// For the value set inside an element, Member is Skeleton but index 1 is stored under
		// CapsuleLimits.
		Indices.Add((ActiveMember ? Edit.ActiveMember : Edit.Member).ToString(), Edit.Index);
		TArray<TMap<FString, int32>> PerObject;
		PerObject.Add(MoveTemp(Indices));
		Event.SetArrayIndexPerObject(MoveTemp(PerObject));
		FPropertyChangedChainEvent ChainEvent(Chain, Event);
		Asset.PostEditChangeChainProperty(ChainEvent);
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsDataAssetLimitsSaveLoadTest,
	"BounzelPhysics.DataAsset.Limits.SaveAndLoad", BounzelPhysics::LimitsDataAssetTest::Flags)

bool FBounzelPhysicsDataAssetLimitsSaveLoadTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::LimitsDataAssetTest;
	FBounzelDataAssetTestContent Content;
	UBounzelPhysicsLimitsDataAsset* Asset =
		FBounzelDataAssetTestContent::NewAsset<UBounzelPhysicsLimitsDataAsset>(TEXT("Limits"));
	FSphericalLimit& Sphere = Asset->SphericalLimits.Add_GetRef(MakeLimit<FSphericalLimit>(TEXT("Spine"), SharedGuid));
	// A new sphere starts with radius 5, so reading back 7 shows that the value went through the
	// file.
	Sphere.Radius = 7.0f;
	Sphere.LimitType = ESphericalLimitType::Inner;
	// A copy that kept the sphere's Guid, and a limit whose Guid was never set.
	Asset->BoxLimits.Add(MakeLimit<FBoxLimit>(TEXT("Hips"), SharedGuid));
	Asset->CapsuleLimits.Add(MakeLimit<FCapsuleLimit>(TEXT("Thigh"), FGuid()));
	// Valid and held by no other limit, so loading has no reason to replace this Guid.
	Asset->PlanarLimits.Add(MakeLimit<FPlanarLimit>(NAME_None, FGuid(5, 6, 7, 8)));
	// Hand-edited data whose stored shape disagrees with the array holding the limit.
	Asset->CapsuleLimits[0].Type = ECollisionLimitType::Box;
	Asset->PlanarLimits[0].Type = ECollisionLimitType::Spherical;
	// Records of the old layout in data of the current layout are not converted again.
	Asset->SphericalLimitsData.AddDefaulted(3);
	// Unloading makes the later Load read the file instead of finding the live object. Asset is
	// dangling from here on.
	if (!TestTrue(TEXT("saved"), FBounzelDataAssetTestContent::SaveAndUnload(Asset)))
	{
		return false;
	}

	const UBounzelPhysicsLimitsDataAsset* Loaded =
		FBounzelDataAssetTestContent::Load<UBounzelPhysicsLimitsDataAsset>(TEXT("Limits"));
	if (!TestNotNull(TEXT("loaded"), Loaded))
	{
		return false;
	}
	if (TestEqual(TEXT("spheres"), Loaded->SphericalLimits.Num(), 1))
	{
		const FSphericalLimit& LoadedSphere = Loaded->SphericalLimits[0];
		TestEqual(TEXT("the sphere's bone"), LoadedSphere.DrivingBone.BoneName, FName(TEXT("Spine")));
		TestEqual(TEXT("the sphere's radius"), LoadedSphere.Radius, 7.0f);
		TestTrue(TEXT("the sphere's kind"), LoadedSphere.LimitType == ESphericalLimitType::Inner);
		// Sphere and box were saved with the same Guid. The sphere counts as the first holder, so
		// the box is the one given a new Guid.
		TestEqual(TEXT("the first holder keeps the Guid"), LoadedSphere.Guid, SharedGuid);
	}
	// One sphere next to three untouched old records shows that the conversion did not run.
	TestEqual(TEXT("the old records stay as they were"), Loaded->SphericalLimitsData.Num(), 3);
	if (TestEqual(TEXT("boxes"), Loaded->BoxLimits.Num(), 1)
		&& TestEqual(TEXT("capsules"), Loaded->CapsuleLimits.Num(), 1))
	{
		TestTrue(TEXT("the copy gets a Guid of its own"),
			Loaded->BoxLimits[0].Guid.IsValid() && Loaded->BoxLimits[0].Guid != SharedGuid);
		TestTrue(TEXT("an unset Guid is set"), Loaded->CapsuleLimits[0].Guid.IsValid());
	}
	TestEqual(TEXT("a unique Guid is kept"), Loaded->PlanarLimits[0].Guid, FGuid(5, 6, 7, 8));
	TestTrue(TEXT("each limit's shape is the array's"),
		Loaded->SphericalLimits[0].Type == ECollisionLimitType::Spherical
			&& Loaded->CapsuleLimits[0].Type == ECollisionLimitType::Capsule
			&& Loaded->BoxLimits[0].Type == ECollisionLimitType::Box
			&& Loaded->PlanarLimits[0].Type == ECollisionLimitType::Planar);
	// An update with the loaded capsule goes to the capsules, by the shape stamped on load.
	UBounzelPhysicsLimitsDataAsset* Updated = const_cast<UBounzelPhysicsLimitsDataAsset*>(Loaded);
	// Edits a copy, so the asset's own element changes only through UpdateLimit. The capsule was
	// saved with the shape Box; had that survived loading, the update would have searched the
	// boxes and missed it.
	FCapsuleLimit Capsule = Updated->CapsuleLimits[0];
	Capsule.Radius = 12.0f;
	Updated->UpdateLimit(&Capsule);
	TestEqual(TEXT("the capsule is updated"), Updated->CapsuleLimits[0].Radius, 12.0f);
	// Comes before Content is destroyed, so the package is gone by the time its mount point and
	// folder are removed.
	FBounzelDataAssetTestContent::Unload(Updated);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsDataAssetLimitsEditTest, "BounzelPhysics.DataAsset.Limits.EditHook",
	BounzelPhysics::LimitsDataAssetTest::Flags)

bool FBounzelPhysicsDataAssetLimitsEditTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::LimitsDataAssetTest;
	const FName Capsules = GET_MEMBER_NAME_CHECKED(UBounzelPhysicsLimitsDataAsset, CapsuleLimits);
	const FName Skeleton = GET_MEMBER_NAME_CHECKED(UBounzelPhysicsLimitsDataAsset, Skeleton);
	struct FCase
	{
		FEdit Edit;
		// Whether element 1 is expected to switch its source from AnimNode to DataAsset.
		bool bSecondMarkedAsAssets;
	};
	// Adding an element or setting a value marks the element as the asset's, while duplicating
	// does not. With two elements the valid indices are 0 and 1, so index 2 marks nothing.
	const FCase Cases[] = {
		{{TEXT("duplicate"), Capsules, EPropertyChangeType::Duplicate, 1, NAME_None}, false},
		{{TEXT("add"), Capsules, EPropertyChangeType::ArrayAdd, 1, NAME_None}, true},
		// A value set inside an element names the array through the chain's active member.
		{{TEXT("value set in an element"), Skeleton, EPropertyChangeType::ValueSet, 1, Capsules}, true},
		{{TEXT("value set on the array"), Capsules, EPropertyChangeType::ValueSet, 1, NAME_None}, true},
		{{TEXT("index past the end"), Capsules, EPropertyChangeType::ArrayAdd, 2, NAME_None}, false},
		{{TEXT("another property"), Skeleton, EPropertyChangeType::ArrayAdd, 1, NAME_None}, false},
	};
	for (const FCase& Case : Cases)
	{
		UBounzelPhysicsLimitsDataAsset* Asset = NewObject<UBounzelPhysicsLimitsDataAsset>(GetTransientPackage());
		// The details panel's copy of an element arrives with the original's Guid and source.
		FCapsuleLimit Original = MakeLimit<FCapsuleLimit>(TEXT("Thigh"), SharedGuid);
		// Replaces the DataAsset source MakeLimit sets; otherwise a switch to DataAsset could not
		// be seen.
		Original.SourceType = ECollisionSourceType::AnimNode;
		Asset->CapsuleLimits = {Original, Original};
		int32 Broadcasts = 0;
		// The counter is a local captured by reference, which works because this asset is edited
		// only within the same iteration.
		Asset->OnLimitsEdited.AddLambda([&Broadcasts](const FPropertyChangedChainEvent&) { ++Broadcasts; });

		SendEdit(*Asset, Case.Edit);
		const FString What = Case.Edit.What;
		// Guids must come out unique in each row, including the index past the end and the edit of
		// another property. Only the source mark depends on the row.
		TestEqual(What + TEXT(": the original keeps its Guid"), Asset->CapsuleLimits[0].Guid, SharedGuid);
		TestTrue(What + TEXT(": the copy has a Guid of its own"),
			Asset->CapsuleLimits[1].Guid.IsValid() && Asset->CapsuleLimits[1].Guid != SharedGuid);
		TestTrue(What + TEXT(": the original's source is left"),
			Asset->CapsuleLimits[0].SourceType == ECollisionSourceType::AnimNode);
		TestEqual(What + TEXT(": the edited element is the asset's"),
			Asset->CapsuleLimits[1].SourceType == ECollisionSourceType::DataAsset, Case.bSecondMarkedAsAssets);
		TestEqual(What + TEXT(": the edit is announced once"), Broadcasts, 1);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsDataAssetUpdateLimitTest, "BounzelPhysics.DataAsset.Limits.UpdateLimit",
	BounzelPhysics::LimitsDataAssetTest::Flags)

bool FBounzelPhysicsDataAssetUpdateLimitTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::LimitsDataAssetTest;
	FBounzelDataAssetTestContent Content;
	UBounzelPhysicsLimitsDataAsset* Asset =
		FBounzelDataAssetTestContent::NewAsset<UBounzelPhysicsLimitsDataAsset>(TEXT("Edited"));
	// The first sphere has a different Guid, so an update that ignored Guids and took the first
	// element would show.
	Asset->SphericalLimits = {MakeLimit<FSphericalLimit>(TEXT("Spine"), FGuid(1, 0, 0, 0)),
		MakeLimit<FSphericalLimit>(TEXT("Head"), SharedGuid)};
	UPackage* const Package = Asset->GetOutermost();

	// A copy that keeps the second sphere's Guid, which is how UpdateLimit finds the element to
	// overwrite.
	FSphericalLimit Edited = Asset->SphericalLimits[1];
	Edited.Radius = 9.0f;
	Edited.OffsetLocation = FVector(1.0, 2.0, 3.0);
	FCapsuleLimit SameGuidOtherShape = MakeLimit<FCapsuleLimit>(TEXT("Head"), SharedGuid);
	SameGuidOtherShape.Radius = 20.0f;
	// Matches the second sphere in everything but shape and radius, so a radius of 30 would turn
	// up if the shape were ignored.
	FSphericalLimit NoShape = Edited;
	NoShape.Type = ECollisionLimitType::None;
	NoShape.Radius = 30.0f;
	struct FCase
	{
		const TCHAR* What;
		// Passed as the common base, so the shape type is what tells UpdateLimit which kind of
		// limit it has been given.
		FCollisionLimitBase* Limit;
		bool bSecondChanges;
		// Any limit passed in dirties the package, even one that matches no element; only null
		// leaves it unmarked.
		bool bDirty;
	};
	const FCase Cases[] = {
		{TEXT("a sphere of the same Guid"), &Edited, true, true},
		// Only the array of the limit's own shape is searched.
		{TEXT("a capsule of the same Guid"), &SameGuidOtherShape, false, true},
		{TEXT("a limit of no shape"), &NoShape, false, true},
		{TEXT("no limit"), nullptr, false, false},
	};
	for (const FCase& Case : Cases)
	{
		// Undoes what the previous case wrote: the first one leaves radius 9 and an offset, while
		// later ones expect 5 and zero.
		Asset->SphericalLimits[1].Radius = 5.0f;
		Asset->SphericalLimits[1].OffsetLocation = FVector::ZeroVector;
		// Cleared right before the call, so a dirty package afterwards is UpdateLimit's doing.
		Package->SetDirtyFlag(false);
		Asset->UpdateLimit(Case.Limit);
		const FString What = Case.What;
		TestEqual(What + TEXT(": the first sphere is untouched"), Asset->SphericalLimits[0].Radius, 5.0f);
		TestEqual(What + TEXT(": the second sphere's radius"), Asset->SphericalLimits[1].Radius,
			Case.bSecondChanges ? 9.0f : 5.0f);
		TestEqual(What + TEXT(": the second sphere's offset"), Asset->SphericalLimits[1].OffsetLocation,
			Case.bSecondChanges ? FVector(1.0, 2.0, 3.0) : FVector::ZeroVector);
		TestEqual(What + TEXT(": the package is dirty"), Package->IsDirty(), Case.bDirty);
	}
	// The capsule that found no match was dropped, not appended to its array.
	TestEqual(TEXT("no capsule was added"), Asset->CapsuleLimits.Num(), 0);
	FBounzelDataAssetTestContent::Unload(Asset);
	return true;
}

#endif
