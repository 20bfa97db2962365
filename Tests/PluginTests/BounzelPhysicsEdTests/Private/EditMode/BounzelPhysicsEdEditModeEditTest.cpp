/*
 * Drags limits of a bone-physics node through the edit mode and checks where the edit lands: in
 * the preview node, in the graph node and, for a limit that comes from one, in the limits data
 * asset. Each case builds a fresh fixture, puts limits on the graph node, starts the mode, picks a
 * shape, sets the widget mode and drags. The limits have to be there before Start, because Start
 * copies the graph node into the preview node. Placed positions and rotations are compared after
 * another frame, while offsets and sizes are read straight after the drag.
 */
#include "BounzelPhysicsLimitsDataAsset.h"
#include "EditMode/BounzelPhysicsEdEditModeFixture.h"
#include "Misc/AutomationTest.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace BounzelPhysicsEd::EditModeTest
{
	namespace
	{
		// One limit to pick: its kind, and whether it comes from the node's own arrays or from the
		// data asset. Name goes in front of the messages, so a failure tells which case it belongs
		// to.
		struct FEditCase
		{
			const TCHAR* Name;
			ECollisionLimitType Type;
			ECollisionSourceType Source;
		};
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsEdEditModeEditTest, "BounzelPhysicsEd.EditMode.PickAndEditEachKind",
	BounzelPhysicsEd::EditModeTest::Flags)

bool FBounzelPhysicsEdEditModeEditTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysicsEd::EditModeTest;
	// The asset case is a box because UseLimitsAsset fills box limits and no other kind; the
	// remaining kinds come from the graph node's own arrays.
	const FEditCase Cases[] = {
		{TEXT("node sphere"), ECollisionLimitType::Spherical, ECollisionSourceType::AnimNode},
		{TEXT("node capsule"), ECollisionLimitType::Capsule, ECollisionSourceType::AnimNode},
		{TEXT("asset box"), ECollisionLimitType::Box, ECollisionSourceType::DataAsset},
		{TEXT("node plane"), ECollisionLimitType::Planar, ECollisionSourceType::AnimNode},
	};
	const FName Spine(TEXT("spine"));
	// Pitch 10 and yaw 20: a start rotation that doesn't commute with the later turn about X, so
	// applying the two in the wrong order gives a different result.
	const FRotator StartRotation(10.0, 20.0, 0.0);
	for (const FEditCase& Case : Cases)
	{
		FEditModeFixture Scene;
		// The scene holds one limit of each kind whatever the case picks, so the pick has to go by
		// type and source, and the asset is there to be checked in the node cases too.
		FBoxLimit AssetBox = MakeBox(Spine, FVector(1.0, 2.0, 3.0), FVector(5.0));
		AssetBox.OffsetRotation = StartRotation;
		UBounzelPhysicsLimitsDataAsset* const Asset = Scene.UseLimitsAsset({AssetBox});
		FAnimNode_BounzelPhysics& Template = Scene.GraphNode->Node;
		Template.SphericalLimits.Add(MakeSphere(Spine, FVector(1.0, 2.0, 3.0), 5.f));
		Template.CapsuleLimits.Add(MakeCapsule(Spine, FVector(1.0, 2.0, 3.0), 5.f, 10.f));
		Template.PlanarLimits.Add(MakePlane(Spine, FVector(1.0, 2.0, 3.0)));
		// The pointers are taken after the last Add, since a growing array may move its elements.
		// Going through the base class lets one loop serve three limit types.
		for (FCollisionLimitBase* Limit : {static_cast<FCollisionLimitBase*>(&Template.SphericalLimits[0]),
				 static_cast<FCollisionLimitBase*>(&Template.CapsuleLimits[0]),
				 static_cast<FCollisionLimitBase*>(&Template.PlanarLimits[0])})
		{
			Limit->OffsetRotation = StartRotation;
		}
		const FString What(Case.Name);
		// A failed check has already recorded its error, so going on to the next case loses
		// nothing and still tests the other kinds.
		if (!TestTrue(What + TEXT(": mode entered"), Scene.Start()))
		{
			continue;
		}
		// Points into the preview node's array, so later reads through it see the edits without
		// another lookup, as long as that array isn't reallocated. For the asset case this is an
		// element of BoxLimitsData, not of BoxLimits.
		FCollisionLimitBase* const Runtime = FindFirstLimit(Scene.RuntimeNode, Case.Type, Case.Source);
		if (!TestNotNull(What + TEXT(": limit in the preview"), Runtime))
		{
			continue;
		}
		// Index 0 names the limit FindFirstLimit has just returned, so the selection must hold
		// that limit's Guid.
		TestTrue(What + TEXT(": picked"), Scene.Pick(Case.Type, 0, Case.Source));
		TestTrue(What + TEXT(": the Guid is kept"),
			FBounzelPhysicsEditModeTestAccessor::GetSelectedGuid(*Scene.Mode) == Runtime->Guid);
		// A copy and not a reference: it has to keep the state before the drags for the cases in
		// which the asset must not change.
		const FBoxLimit AssetBefore = Asset->BoxLimits[0];

		// Translate: the drag is taken into the driving bone's space (turned 90 degrees about Z) and the placed limit
		// moves by the drag in component space.
		const FVector LocationBefore = Runtime->Location;
		const FVector OffsetBefore = Runtime->OffsetLocation;
		Scene.Driver->GetModeTools().SetWidgetMode(UE::Widget::WM_Translate);
		TestTrue(What + TEXT(": dragged"),
			Scene.Driver->Drag(FVector(3.0, 0.0, 0.0), FRotator::ZeroRotator, FVector::ZeroVector));
		// Component X is negative Y for a bone turned 90 degrees about Z, so the drag (3, 0, 0)
		// becomes (0, -3, 0) and the offset goes from (1, 2, 3) to (1, -1, 3).
		TestTrue(What + TEXT(": offset in bone space"),
			Runtime->OffsetLocation.Equals(OffsetBefore + FVector(0.0, -3.0, 0.0), 1.e-6));
		// The drag changed the offset; the frame places the limit from it. With the spine at (0,
		// 0, 10) the limit goes from (-2, 1, 13) to (1, 1, 13).
		Scene.RunFrame();
		TestTrue(What + TEXT(": placed where dragged"),
			Runtime->Location.Equals(LocationBefore + FVector(3.0, 0.0, 0.0), 1.e-4));

		// Rotate: the turn is applied after the old offset, as the same turn in component space.
		const FQuat RotationBefore = Runtime->Rotation;
		// The third argument is the roll, so this is a turn of 30 degrees about X.
		const FRotator Turn(0.0, 0.0, 30.0);
		Scene.Driver->GetModeTools().SetWidgetMode(UE::Widget::WM_Rotate);
		Scene.Driver->Drag(FVector::ZeroVector, Turn, FVector::ZeroVector);
		Scene.RunFrame();
		// In a quaternion product the right factor acts first: the old rotation, then the turn.
		const FQuat Expected = Turn.Quaternion() * RotationBefore;
		// A quaternion and its negative are the same rotation, hence the absolute value of the dot
		// product. The bound leaves room for about 0.016 degrees.
		TestTrue(What + TEXT(": turned in component space"), FMath::Abs(Runtime->Rotation | Expected) > 1.0 - 1.e-8);

		// Scale: sizes grow by the drag; a plane has none.
		Scene.Driver->GetModeTools().SetWidgetMode(UE::Widget::WM_Scale);
		// A sphere adds the sum of the drag to its radius, 5 + 6 = 11. A capsule adds X and Y to
		// its radius, 5 + 1 + 2 = 8, and Z to its length, 10 + 3 = 13. A box adds axis by axis.
		Scene.Driver->Drag(FVector::ZeroVector, FRotator::ZeroRotator, FVector(1.0, 2.0, 3.0));
		switch (Case.Type)
		{
		case ECollisionLimitType::Spherical:
			TestEqual(What + TEXT(": radius"), static_cast<FSphericalLimit*>(Runtime)->Radius, 11.f);
			break;
		case ECollisionLimitType::Capsule:
			TestEqual(What + TEXT(": radius"), static_cast<FCapsuleLimit*>(Runtime)->Radius, 8.f);
			TestEqual(What + TEXT(": length"), static_cast<FCapsuleLimit*>(Runtime)->Length, 13.f);
			break;
		case ECollisionLimitType::Box:
			TestEqual(What + TEXT(": extent"), static_cast<FBoxLimit*>(Runtime)->Extent, FVector(6.0, 7.0, 8.0));
			break;
		default:
			break;
		}

		// The graph node holds the same edit; the asset only for its own limit.
		const FCollisionLimitBase* const Graph = FindFirstLimit(Scene.GraphNode->Node, Case.Type, Case.Source);
		if (TestNotNull(What + TEXT(": limit in the graph node"), Graph))
		{
			TestEqual(What + TEXT(": graph offset"), Graph->OffsetLocation, Runtime->OffsetLocation);
			TestEqual(What + TEXT(": graph rotation"), Graph->OffsetRotation, Runtime->OffsetRotation);
		}
		const FBoxLimit& AssetAfter = Asset->BoxLimits[0];
		const bool bAssetLimit = Case.Source == ECollisionSourceType::DataAsset;
		// Both branches are lvalues of the base class, so the reference binds to an existing limit
		// and copies none. The asset's own limit must match the edited preview; otherwise the
		// asset must match the state saved before the drags.
		const FCollisionLimitBase& AssetExpected =
			bAssetLimit ? *Runtime : static_cast<const FCollisionLimitBase&>(AssetBefore);
		TestEqual(What + TEXT(": asset offset"), AssetAfter.OffsetLocation, AssetExpected.OffsetLocation);
		TestEqual(What + TEXT(": asset rotation"), AssetAfter.OffsetRotation, AssetExpected.OffsetRotation);
		// The cast is evaluated in the asset case alone, where the limit is a box; in the other
		// cases Runtime points to another kind.
		TestEqual(What + TEXT(": asset extent"), AssetAfter.Extent,
			bAssetLimit ? static_cast<FBoxLimit*>(Runtime)->Extent : AssetBefore.Extent);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsEdEditModeScaleTest, "BounzelPhysicsEd.EditMode.ScaleLimits",
	BounzelPhysicsEd::EditModeTest::Flags)

bool FBounzelPhysicsEdEditModeScaleTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysicsEd::EditModeTest;
	struct FScaleCase
	{
		const TCHAR* Name;
		ECollisionLimitType Type;
		FVector Drag;
		FVector Expected; // radius, length (capsules) or the box's extent
	};
	// Sizes start at 5 and the capsule's length at 50. A sphere dragged by -10 would reach -5 and
	// stops at 0. The capsule gets radius 5 + 2 + 3 = 10, and its length 50 - 100 stops at 0. The
	// box stops per axis: 5 - 10 gives 0 while the others become 6 and 5. The last drag's
	// components cancel out, so the radius stays 5.
	const FScaleCase Cases[] = {
		{TEXT("sphere grows by the sum"), ECollisionLimitType::Spherical, FVector(1.0), FVector(8.0, 0.0, 0.0)},
		{TEXT("sphere stops at zero"), ECollisionLimitType::Spherical, FVector(-10.0, 0.0, 0.0), FVector::ZeroVector},
		{TEXT("capsule"), ECollisionLimitType::Capsule, FVector(2.0, 3.0, -100.0), FVector(10.0, 0.0, 0.0)},
		{TEXT("box per axis"), ECollisionLimitType::Box, FVector(-10.0, 1.0, 0.0), FVector(0.0, 6.0, 5.0)},
		{TEXT("nearly zero drag"), ECollisionLimitType::Spherical, FVector(1.e-4, -1.e-4, 0.0), FVector(5.0, 0, 0)},
	};
	for (const FScaleCase& Case : Cases)
	{
		FEditModeFixture Scene;
		Scene.GraphNode->Node.SphericalLimits.Add(MakeSphere(NAME_None, FVector::ZeroVector, 5.f));
		Scene.GraphNode->Node.CapsuleLimits.Add(MakeCapsule(NAME_None, FVector::ZeroVector, 5.f, 50.f));
		Scene.GraphNode->Node.BoxLimits.Add(MakeBox(NAME_None, FVector::ZeroVector, FVector(5.0)));
		// Ends the whole test and not just this case; the failed check has recorded the error, so
		// returning true doesn't hide it.
		if (!TestTrue(TEXT("mode entered"), Scene.Start()))
		{
			return true;
		}
		Scene.Pick(Case.Type, 0, ECollisionSourceType::AnimNode);
		Scene.Driver->GetModeTools().SetWidgetMode(UE::Widget::WM_Scale);
		Scene.Driver->Drag(FVector::ZeroVector, FRotator::ZeroRotator, Case.Drag);
		const FString What(Case.Name);
		const FAnimNode_BounzelPhysics& Graph = Scene.GraphNode->Node;
		switch (Case.Type)
		{
		case ECollisionLimitType::Spherical:
			TestEqual(What, Scene.RuntimeNode.SphericalLimits[0].Radius, float(Case.Expected.X));
			TestEqual(What + TEXT(" (graph)"), Graph.SphericalLimits[0].Radius, float(Case.Expected.X));
			break;
		case ECollisionLimitType::Capsule:
			TestEqual(What + TEXT(": radius"), Scene.RuntimeNode.CapsuleLimits[0].Radius, float(Case.Expected.X));
			TestEqual(What + TEXT(": length"), Scene.RuntimeNode.CapsuleLimits[0].Length, float(Case.Expected.Y));
			TestEqual(What + TEXT(": length (graph)"), Graph.CapsuleLimits[0].Length, float(Case.Expected.Y));
			break;
		default:
			TestEqual(What, Scene.RuntimeNode.BoxLimits[0].Extent, Case.Expected);
			TestEqual(What + TEXT(" (graph)"), Graph.BoxLimits[0].Extent, Case.Expected);
			break;
		}
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsEdEditModeNoBoneTest,
	"BounzelPhysicsEd.EditMode.EditLimitWithoutDrivingBone", BounzelPhysicsEd::EditModeTest::Flags)

bool FBounzelPhysicsEdEditModeNoBoneTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysicsEd::EditModeTest;
	// A limit whose driving bone resolves to none moves and turns by the drag as given, in component space.
	const TCHAR* const Bones[] = {TEXT("None"), TEXT("no_such_bone")};
	// Taken as given, the move brings the offset from (1, 2, 3) to (4, 2, 1). In the turned
	// spine's space it would have been (0, -3, -2), so a conversion that should not happen shows.
	const FVector Move(3.0, 0.0, -2.0);
	const FRotator Turn(0.0, 0.0, 30.0);
	const FRotator StartRotation(10.0, 20.0, 0.0);
	for (const TCHAR* const Bone : Bones)
	{
		const FString What(Bone);
		FEditModeFixture Scene;
		FSphericalLimit Sphere = MakeSphere(FName(Bone), FVector(1.0, 2.0, 3.0), 5.f);
		Sphere.OffsetRotation = StartRotation;
		Scene.GraphNode->Node.SphericalLimits.Add(Sphere);
		if (!TestTrue(What + TEXT(": mode entered"), Scene.Start()))
		{
			continue;
		}
		const FSphericalLimit& Runtime = Scene.RuntimeNode.SphericalLimits[0];
		// Confirms the premise of the case: "None" is the empty name and the other is a bone the
		// preview mesh lacks, and both must end up without an index.
		TestEqual(What + TEXT(": no bone resolved"), Runtime.DrivingBone.BoneIndex, int32(INDEX_NONE));
		Scene.Pick(ECollisionLimitType::Spherical, 0, ECollisionSourceType::AnimNode);
		Scene.Driver->GetModeTools().SetWidgetMode(UE::Widget::WM_Translate);
		Scene.Driver->Drag(Move, FRotator::ZeroRotator, FVector::ZeroVector);
		Scene.Driver->GetModeTools().SetWidgetMode(UE::Widget::WM_Rotate);
		Scene.Driver->Drag(FVector::ZeroVector, Turn, FVector::ZeroVector);

		// The turn stands on the left, so it acts after the start rotation.
		const FQuat ExpectedRotation = Turn.Quaternion() * StartRotation.Quaternion();
		// Offsets are stored values that need no frame to be placed, so both nodes are compared
		// right after the drags.
		for (const FAnimNode_BounzelPhysics* Node : {&Scene.RuntimeNode, &Scene.GraphNode->Node})
		{
			const FString Where = What + (Node == &Scene.RuntimeNode ? TEXT(", preview") : TEXT(", graph"));
			const FSphericalLimit& Limit = Node->SphericalLimits[0];
			TestEqual(Where + TEXT(": moved by the drag"), Limit.OffsetLocation, FVector(1.0, 2.0, 3.0) + Move);
			TestTrue(Where + TEXT(": turned by the drag"),
				FMath::Abs(Limit.OffsetRotation.Quaternion() | ExpectedRotation) > 1.0 - 1.e-8);
		}
	}
	return true;
}

#endif
