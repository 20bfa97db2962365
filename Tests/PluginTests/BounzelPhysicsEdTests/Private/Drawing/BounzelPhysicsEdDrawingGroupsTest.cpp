/*
 * Checks the geometry the edit mode draws for each debug group, using primitives captured by a
 * recording draw interface. A test enters the mode in a fixture, writes made-up state straight
 * into the runtime node, and renders with a single group switched on, so whatever is recorded
 * belongs to that group. The first test covers how sync bone arrows are filtered and scaled, the
 * second bones, angle limits, constraints and external forces on one small hand-built chain.
 */
#include "Drawing/BounzelPhysicsEdDrawingFixture.h"
#include "Engine/Engine.h"
#include "ExternalForces/BounzelPhysics_ExternalForce_Basic.h"
#include "HAL/StandInClock.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Misc/AutomationTest.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace BounzelPhysicsEd::DrawingTest
{
	namespace
	{
		// Turns every switch off before setting the requested one, so an earlier call leaves no
		// group on. The draw interface is new for each call and the record is returned by value,
		// so nothing accumulates between calls and the result outlives the interface.
		TArray<FRecordedPrimitive> RenderOnly(FEditModeFixture& Scene, bool UAnimGraphNode_BounzelPhysics::* Switch)
		{
			SetAllDrawSwitches(*Scene.GraphNode, false);
			Scene.GraphNode->*Switch = true;
			FPrimitiveDrawInterface PDI;
			Scene.Driver->Render(nullptr, &PDI);
			return FRecordedDrawing::Get(PDI);
		}

		FBounzelPhysicsModifyBone MakeBone(const TCHAR* Name, const FVector& Location, int32 ParentIndex, float Radius,
			float LimitAngle)
		{
			FBounzelPhysicsModifyBone Bone;
			Bone.BoneRef.BoneName = Name;
			Bone.Location = Location;
			// The previous location equals the current one, so the bone starts without any
			// movement.
			Bone.PrevLocation = Location;
			Bone.ParentIndex = ParentIndex;
			Bone.PhysicsSettings.Radius = Radius;
			Bone.PhysicsSettings.LimitAngle = LimitAngle;
			return Bone;
		}
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsEdDrawingSyncArrowTest,
	"BounzelPhysicsEd.Drawing.SyncArrowDirectionFilter", BounzelPhysicsEd::EditModeTest::Flags)

bool FBounzelPhysicsEdDrawingSyncArrowTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysicsEd::DrawingTest;
	using D = ESyncBoneDirection;
	// One row gives the sync bone's movement, the direction allowed on each axis and the scale,
	// followed by the movement the arrow should show.
	struct FCase
	{
		const TCHAR* Name;
		FVector Delta;
		D X;
		D Y;
		D Z;
		FVector Scale;
		// The movement the arrow shows: its direction and, as its length, its size.
		FVector Shown;
	};
	// An axis whose movement goes against its allowed direction counts as zero, and the rest is
	// multiplied by the scale. With Z dropped, (3, 4, 12) shows as (3, 4, 0), length 5 and not 13;
	// scaled by (2, 0.5, 1), (3, 4, 0) becomes (6, 2, 0). When everything is filtered an arrow is
	// still expected, with length zero.
	const FCase Cases[] = {
		{TEXT("every axis kept"), FVector(3.0, 4.0, 0.0), D::Both, D::Both, D::Both, FVector(1.0),
			FVector(3.0, 4.0, 0.0)},
		{TEXT("positive axis, negative movement"), FVector(-3.0, 4.0, 0.0), D::Positive, D::Both, D::Both, FVector(1.0),
			FVector(0.0, 4.0, 0.0)},
		{TEXT("negative axis, negative movement"), FVector(-3.0, 4.0, 0.0), D::Negative, D::Both, D::Both, FVector(1.0),
			FVector(-3.0, 4.0, 0.0)},
		{TEXT("negative axis, positive movement"), FVector(3.0, 0.0, 2.0), D::Negative, D::Both, D::Both, FVector(1.0),
			FVector(0.0, 0.0, 2.0)},
		{TEXT("axis dropped"), FVector(3.0, 4.0, 12.0), D::Both, D::Both, D::None, FVector(1.0),
			FVector(3.0, 4.0, 0.0)},
		{TEXT("scaled per axis"), FVector(3.0, 4.0, 0.0), D::Both, D::Both, D::Both, FVector(2.0, 0.5, 1.0),
			FVector(6.0, 2.0, 0.0)},
		{TEXT("a movement of exactly one"), FVector(0.0, -1.0, 0.0), D::Both, D::Negative, D::Both, FVector(1.0),
			FVector(0.0, -1.0, 0.0)},
		{TEXT("everything filtered"), FVector(-3.0, 4.0, 5.0), D::Positive, D::Negative, D::None, FVector(1.0),
			FVector::ZeroVector},
	};
	const FScopedManualClock Clock(100.0);
	const FVector Start(1.0, 2.0, 3.0);
	for (const FCase& Case : Cases)
	{
		const FString What(Case.Name);
		// A new scene for each case, so the array holds exactly one sync bone and one arrow is the
		// right count.
		FEditModeFixture Scene;
		if (!TestTrue(What + TEXT(": mode entered"), Scene.Start()))
		{
			return true;
		}
		FBounzelPhysicsSyncBone& SyncBone = Scene.RuntimeNode.SyncBones.AddDefaulted_GetRef();
		SyncBone.InitialPoseLocation = Start;
		SyncBone.DeltaDistance = Case.Delta;
		SyncBone.ApplyDirectionX = Case.X;
		SyncBone.ApplyDirectionY = Case.Y;
		SyncBone.ApplyDirectionZ = Case.Z;
		SyncBone.GlobalScale = Case.Scale;
		// The group may draw other shapes beside the arrow, so the record is narrowed to arrows
		// before counting.
		const TArray<FRecordedPrimitive> Arrows =
			RenderOnly(Scene, &UAnimGraphNode_BounzelPhysics::bEnableDebugDrawSyncBone)
				.FilterByPredicate([](const FRecordedPrimitive& Primitive)
		{ return Primitive.Kind == ERecordedPrimitiveKind::DirectionalArrow; });
		if (!TestEqual(What + TEXT(": one arrow"), Arrows.Num(), 1))
		{
			// Skips the checks that read the first arrow, while the remaining cases still run.
			continue;
		}
		const FRecordedPrimitive& Arrow = Arrows[0];
		TestTrue(What + TEXT(": from the sync bone"), Arrow.Start.Equals(Start, 1.e-6));
		// A recorded arrow carries its length in Radius and its head size in Size. The length is
		// computed from the expected movement, for example 5 for (3, 4, 0).
		TestEqual(What + TEXT(": length"), Arrow.Radius, float(Case.Shown.Size()), 1.e-5f);
		TestTrue(What + TEXT(": pointing along the movement shown"), Arrow.End.Equals(Start + Case.Shown, 1.e-4));
		TestTrue(What + TEXT(": green"), Arrow.LinearColor == FLinearColor::Green);
		TestEqual(What + TEXT(": head"), Arrow.Size, 2.f);
	}
	return true;
}

// Builds one chain of four bones and renders it once per group. The constraint and force sections
// add their own data to the same node and reuse the bone positions, so a change to the chain
// affects every section below.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsEdDrawingGroupsTest, "BounzelPhysicsEd.Drawing.GroupsGeometry",
	BounzelPhysicsEd::EditModeTest::Flags)

bool FBounzelPhysicsEdDrawingGroupsTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysicsEd::DrawingTest;
	using K = ERecordedPrimitiveKind;
	const FScopedManualClock Clock(100.0);
	FEditModeFixture Scene;
	if (!TestTrue(TEXT("mode entered"), Scene.Start()))
	{
		return true;
	}
	// Four bones: a real one at the top, a dummy under it with two children (an inter-bone dummy without a radius or an
	// angle, and a bridge dummy that is not simulated).
	FAnimNode_BounzelPhysics& Node = Scene.RuntimeNode;
	Node.ModifyBones = {MakeBone(TEXT("b0"), FVector(0.0, 0.0, 0.0), INDEX_NONE, 2.f, 30.f),
		MakeBone(TEXT("b1"), FVector(0.0, 0.0, -10.0), 0, 3.f, 30.f),
		MakeBone(TEXT("b2"), FVector(0.0, 0.0, -20.0), 1, 0.f, 0.f),
		MakeBone(TEXT("b3"), FVector(5.0, 0.0, -10.0), 1, 1.f, 45.f)};
	// Child lists must agree with the parent indices given above: bone 1 hangs under bone 0, and
	// bones 2 and 3 under bone 1.
	Node.ModifyBones[0].ChildIndices = {1};
	Node.ModifyBones[1].ChildIndices = {2, 3};
	Node.ModifyBones[1].bDummy = true;
	Node.ModifyBones[2].bDummy = true;
	Node.ModifyBones[2].bInterBoneDummy = true;
	// This bone is both a dummy and a bridge dummy. Its sphere is expected in green and not in the
	// red of the plain dummy, so the bridge flag takes precedence.
	Node.ModifyBones[3].bDummy = true;
	Node.ModifyBones[3].bBridgeDummy = true;
	Node.ModifyBones[3].bSkipSimulate = true;

	// Bones: a white point each, a wire sphere of the bone's radius in the colour of its kind, a dashed line per child.
	const TArray<FRecordedPrimitive> Bones = RenderOnly(Scene, &UAnimGraphNode_BounzelPhysics::bEnableDebugDrawBone);
	const TArray<FRecordedPrimitive> Points =
		Bones.FilterByPredicate([](const FRecordedPrimitive& Primitive) { return Primitive.Kind == K::Point; });
	// Points are expected in bone order, one for every bone, including the one without a radius.
	if (TestEqual(TEXT("a point per bone"), Points.Num(), Node.ModifyBones.Num()))
	{
		for (int32 Index = 0; Index < Points.Num(); ++Index)
		{
			TestEqual(FString::Printf(TEXT("point %d"), Index), Points[Index].Start, Node.ModifyBones[Index].Location);
			TestEqual(FString::Printf(TEXT("point %d size"), Index), Points[Index].Size, 5.f);
			TestTrue(FString::Printf(TEXT("point %d white"), Index), Points[Index].LinearColor == FLinearColor::White);
		}
	}
	struct FSphereCase
	{
		FVector Location;
		float Radius;
		FColor Color;
	};
	// Three entries for four bones, because b2 has radius 0 and gets no sphere. The index here is
	// therefore not a bone index: entry 2 is bone 3.
	const FSphereCase Spheres[] = {
		{FVector(0.0, 0.0, 0.0), 2.f, FColor::Yellow},
		{FVector(0.0, 0.0, -10.0), 3.f, FColor::Red},
		{FVector(5.0, 0.0, -10.0), 1.f, FColor::Green},
	};
	const TArray<FRecordedPrimitive> Wires =
		Bones.FilterByPredicate([](const FRecordedPrimitive& Primitive) { return Primitive.Kind == K::WireSphere; });
	if (TestEqual(TEXT("a wire sphere per bone with a radius"), Wires.Num(), int32(UE_ARRAY_COUNT(Spheres))))
	{
		for (int32 Index = 0; Index < Wires.Num(); ++Index)
		{
			const FString What = FString::Printf(TEXT("wire sphere %d"), Index);
			TestEqual(What, Wires[Index].Start, Spheres[Index].Location);
			TestEqual(What + TEXT(" radius"), Wires[Index].Radius, Spheres[Index].Radius);
			TestTrue(What + TEXT(" colour"), Wires[Index].LinearColor == FLinearColor(Spheres[Index].Color));
			TestEqual(What + TEXT(" sides"), Wires[Index].Segments, 16);
			TestEqual(What + TEXT(" in front"), Wires[Index].DepthPriority, uint8(SDPG_Foreground));
		}
	}
	const TArray<FRecordedPrimitive> Links =
		Bones.FilterByPredicate([](const FRecordedPrimitive& Primitive) { return Primitive.Kind == K::DashedLine; });
	// Pairs of parent and child index, in the order of the child lists, so bone 1 contributes two
	// lines.
	const TPair<int32, int32> Children[] = {{0, 1}, {1, 2}, {1, 3}};
	if (TestEqual(TEXT("a dashed line per child"), Links.Num(), int32(UE_ARRAY_COUNT(Children))))
	{
		for (int32 Index = 0; Index < Links.Num(); ++Index)
		{
			const FString What = FString::Printf(TEXT("line %d"), Index);
			TestEqual(What + TEXT(" from the parent"), Links[Index].Start,
				Node.ModifyBones[Children[Index].Key].Location);
			TestEqual(What + TEXT(" to the child"), Links[Index].End, Node.ModifyBones[Children[Index].Value].Location);
			TestEqual(What + TEXT(" dash"), Links[Index].Size, 1.f);
		}
	}

	// Cones: only the simulated bone with an angle and a parent, at the parent, opened by its angle and toward it.
	const TArray<FRecordedPrimitive> Cones =
		RenderOnly(Scene, &UAnimGraphNode_BounzelPhysics::bEnableDebugDrawLimitAngle);
	// Going through the bones: b0 has an angle but no parent, b2 has no angle, and b3 has 45
	// degrees but is not simulated. That leaves b1. The second check runs only if the first
	// passed, so the element exists when it is read.
	if (TestEqual(TEXT("one cone"), Cones.Num(), 1) && TestTrue(TEXT("a cone"), Cones[0].Kind == K::Cone))
	{
		const FRecordedPrimitive& Cone = Cones[0];
		TestEqual(TEXT("cone at the parent"), Cone.Start, FVector::ZeroVector);
		// From the parent at the origin to b1 at (0, 0, -10) the unit direction is (0, 0, -1),
		// which the cone's X axis must follow.
		TestTrue(TEXT("cone toward the bone"),
			Cone.Transform.GetUnitAxis(EAxis::X).Equals(FVector(0.0, 0.0, -1.0), 1.e-6));
		TestTrue(TEXT("cone scale"), Cone.Transform.GetScale3D().Equals(FVector(5.0), 1.e-6));
		// Angles are recorded in radians: 30 degrees is about 0.5236. Both angles being equal
		// makes the cone round.
		TestEqual(TEXT("cone angle"), Cone.Size, 30.f * 0.0174533f, 1.e-6f);
		TestEqual(TEXT("cone second angle"), Cone.Size2, 30.f * 0.0174533f, 1.e-6f);
		TestEqual(TEXT("cone sides"), Cone.Segments, 24);
		TestTrue(TEXT("cone side lines"), Cone.bDrawSideLines && Cone.LinearColor == FLinearColor::White);
		TestTrue(TEXT("cone in the node's material"),
			Cone.MaterialRenderProxy == GEngine->ConstraintLimitMaterialX->GetRenderProxy());
	}

	// Constraints: two red arrows between two valid bones, one each way; none for an index out of range.
	Node.MergedBoneConstraints.SetNum(3);
	// With four bones the valid indices are 0 to 3. The first constraint is valid, the second ends
	// at 4, one past the last bone, and the third starts at INDEX_NONE, so arrows are expected for
	// the first alone.
	Node.MergedBoneConstraints[0].ModifyBoneIndex1 = 0;
	Node.MergedBoneConstraints[0].ModifyBoneIndex2 = 3;
	Node.MergedBoneConstraints[1].ModifyBoneIndex1 = 0;
	Node.MergedBoneConstraints[1].ModifyBoneIndex2 = 4;
	Node.MergedBoneConstraints[2].ModifyBoneIndex1 = INDEX_NONE;
	Node.MergedBoneConstraints[2].ModifyBoneIndex2 = 1;
	const TArray<FRecordedPrimitive> ConstraintArrows =
		RenderOnly(Scene, &UAnimGraphNode_BounzelPhysics::bEnableDebugDrawBoneConstraint);
	const FVector Top = Node.ModifyBones[0].Location;
	const FVector Side = Node.ModifyBones[3].Location;
	const TPair<FVector, FVector> Ends[] = {{Top, Side}, {Side, Top}};
	if (TestEqual(TEXT("two constraint arrows"), ConstraintArrows.Num(), 2))
	{
		for (int32 Index = 0; Index < ConstraintArrows.Num(); ++Index)
		{
			const FString What = FString::Printf(TEXT("constraint arrow %d"), Index);
			TestTrue(What + TEXT(" kind"), ConstraintArrows[Index].Kind == K::DirectionalArrow);
			TestTrue(What + TEXT(" start"), ConstraintArrows[Index].Start.Equals(Ends[Index].Key, 1.e-6));
			TestTrue(What + TEXT(" end"), ConstraintArrows[Index].End.Equals(Ends[Index].Value, 1.e-5));
			// The distance from (0, 0, 0) to (5, 0, -10) is the square root of 125, about 11.18,
			// and is the same for both directions.
			TestEqual(What + TEXT(" length"), ConstraintArrows[Index].Radius, float(FVector::Dist(Top, Side)), 1.e-5f);
			TestTrue(What + TEXT(" red"), ConstraintArrows[Index].LinearColor == FLinearColor::Red);
			TestEqual(What + TEXT(" head"), ConstraintArrows[Index].Size, 1.f);
		}
	}

	// Forces: the force's own arrow on each bone it pushed; elements that are no force are passed over.
	FBounzelPhysics_ExternalForce_Basic Push;
	Push.bDrawDebug = true;
	// b3 has an entry in the force map as well, so its missing arrow shows that the bone filter is
	// applied when drawing.
	Push.IgnoreBoneFilter.Add(FBoneReference(TEXT("b3")));
	Push.DebugForceMap.Add(TEXT("b0"), FVector(0.0, 7.0, 0.0));
	Push.DebugForceMap.Add(TEXT("b1"), FVector(2.0, 0.0, 0.0));
	Push.DebugForceMap.Add(TEXT("b3"), FVector(0.0, 0.0, 1.0));
	// An empty struct and a struct of another type come before the force, so drawing has to pass
	// over both and carry on to the last element. Make stores a copy of Push, which is why the
	// force is fully set up first.
	Node.ExternalForces = {FInstancedStruct(), FInstancedStruct::Make(FBoneReference(TEXT("b0"))),
		FInstancedStruct::Make(Push)};
	const TArray<FRecordedPrimitive> Pushes =
		RenderOnly(Scene, &UAnimGraphNode_BounzelPhysics::bEnableDebugDrawExternalForce);
	// The expected directions are unit vectors: a force of (0, 7, 0) points along (0, 1, 0). The
	// arrow's length comes from DebugArrowLength and not from the strength of the force.
	const TPair<FVector, FVector> Pushed[] = {{Top, FVector(0.0, 1.0, 0.0)},
		{Node.ModifyBones[1].Location, FVector(1.0, 0.0, 0.0)}};
	if (TestEqual(TEXT("an arrow per pushed bone"), Pushes.Num(), int32(UE_ARRAY_COUNT(Pushed))))
	{
		for (int32 Index = 0; Index < Pushes.Num(); ++Index)
		{
			const FString What = FString::Printf(TEXT("force arrow %d"), Index);
			TestTrue(What + TEXT(" kind"), Pushes[Index].Kind == K::DirectionalArrow);
			TestTrue(What + TEXT(" on the bone"), Pushes[Index].Start.Equals(Pushed[Index].Key, 1.e-6));
			TestTrue(What + TEXT(" along the push"),
				Pushes[Index].End.Equals(Pushed[Index].Key + Pushed[Index].Value * Push.DebugArrowLength, 1.e-5));
			TestTrue(What + TEXT(" red"), Pushes[Index].LinearColor == FLinearColor::Red);
			TestEqual(What + TEXT(" head"), Pushes[Index].Size, Push.DebugArrowSize);
		}
	}
	return true;
}

#endif
