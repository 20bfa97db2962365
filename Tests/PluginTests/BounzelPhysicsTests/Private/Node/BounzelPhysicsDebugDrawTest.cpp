/*
 * Checks what the node draws while its debug console variable is on, by running it in a test world
 * and reading back the recorded primitives. The bones' spheres and texts come before the limits,
 * and the limits follow a fixed order by shape, which the tests use to pick draws by index.
 * Helpers filter the recording by kind, cut off the bone part or condense it into a readable list
 * of runs. The variable must be set before the evaluation being examined. Recorded positions are
 * in world space, while bone records are relative to the component.
 */
#include "Animation/SkeletalMeshActor.h"
#include "AnimNode_BounzelPhysics.h"
#include "BounzelPhysicsLimitsDataAsset.h"
#include "BounzelPhysicsTestWorld.h"
#include "Components/SkeletalMeshComponent.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameplayTagContainer.h"
#include "Misc/AutomationTest.h"
#include "Testing/RecordedPrimitive.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace BounzelPhysics::DebugDrawTest
{
	constexpr EAutomationTestFlags Flags = EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;
	constexpr float FrameTime = 1.0f / 60.0f;
	constexpr double Tolerance = 1e-6;
	const TCHAR* const DebugVariable = TEXT("a.AnimNode.BounzelPhysics.Debug");
	const TCHAR* const ThicknessVariable = TEXT("a.AnimNode.BounzelPhysics.DebugDrawThickness");

	// The filtered copy keeps the drawing order, so the nth sphere can be matched with the nth
	// bone record.
	TArray<FRecordedPrimitive> DrawsOf(const UWorld* World, ERecordedPrimitiveKind Kind)
	{
		return FRecordedDrawing::Get(*World).FilterByPredicate(
			[Kind](const FRecordedPrimitive& Draw) { return Draw.Kind == Kind; });
	}

	// What was drawn after the last text item: the limits, which follow the bones.
	TArray<FRecordedPrimitive> LimitDraws(const UWorld* World)
	{
		const TArray<FRecordedPrimitive> Draws = FRecordedDrawing::Get(*World);
		// The bones' texts end the bone part of the drawing. If there is no text, the search
		// returns INDEX_NONE, which is -1, so the loop starts at 0 and hands back the whole
		// recording.
		const int32 LastText = Draws.FindLastByPredicate(
			[](const FRecordedPrimitive& Draw) { return Draw.Kind == ERecordedPrimitiveKind::String; });
		TArray<FRecordedPrimitive> Limits;
		for (int32 Index = LastText + 1; Index < Draws.Num(); ++Index)
		{
			Limits.Add(Draws[Index]);
		}
		return Limits;
	}

	// The drawn sequence as runs of kind and colour, e.g. "WireSphere Orange x2".
	FString DescribeRuns(const TArray<FRecordedPrimitive>& Draws)
	{
		// Kinds and colours outside these lists become Other, so an unexpected draw still shows in
		// the description and breaks the comparison.
		const auto Name = [](const FRecordedPrimitive& Draw)
		{
			const TCHAR* Kind = Draw.Kind == ERecordedPrimitiveKind::WireSphere ? TEXT("Sphere")
				: Draw.Kind == ERecordedPrimitiveKind::Line                     ? TEXT("Line")
				: Draw.Kind == ERecordedPrimitiveKind::Plane                    ? TEXT("Plane")
				: Draw.Kind == ERecordedPrimitiveKind::WireCapsule              ? TEXT("Capsule")
																				: TEXT("Other");
			const TCHAR* Colour = Draw.Color == FColor::Orange ? TEXT("Orange")
				: Draw.Color == FColor::Blue                   ? TEXT("Blue")
				: Draw.Color == FColor::Green                  ? TEXT("Green")
															   : TEXT("Other");
			return FString::Printf(TEXT("%s %s"), Kind, Colour);
		};
		TArray<FString> Runs;
		int32 Count = 0;
		for (int32 Index = 0; Index < Draws.Num(); ++Index)
		{
			++Count;
			// A run ends at the last draw or where the next name differs. The check for the last
			// draw comes first, which keeps Draws[Index + 1] inside the array. Two orange spheres
			// and a blue one give "Sphere Orange x2, Sphere Blue x1"; an empty list gives an empty
			// string.
			if (Index + 1 == Draws.Num() || Name(Draws[Index + 1]) != Name(Draws[Index]))
			{
				Runs.Add(FString::Printf(TEXT("%s x%d"), *Name(Draws[Index]), Count));
				Count = 0;
			}
		}
		return FString::Join(Runs, TEXT(", "));
	}

	// Yields both dummy kinds that the colour check needs: the dummy length gives the chain its
	// tip, the subdivision count puts a dummy between bones. It has to be applied before the node
	// starts, as the chain is built from these values.
	void ConfigureChain(FAnimNode_BounzelPhysics& Node)
	{
		Node.RootBone.BoneName = TEXT("hair_01");
		Node.DummyBoneLength = 5.0f;
		Node.BoneSubdivisionCount = 1;
	}
}

// Matches recorded spheres and texts with the bone records by position in the list, then covers
// the cases in which nothing may be drawn: variable off, component hidden, preview world.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsDebugBonesTest, "BounzelPhysics.Debug.Bones",
	BounzelPhysics::DebugDrawTest::Flags)

bool FBounzelPhysicsDebugBonesTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::DebugDrawTest;
	FBounzelPhysicsTestWorld TestWorld;
	FAnimNode_BounzelPhysics Node;
	ConfigureChain(Node);
	// An offset from the origin tells world space from component space; at zero a missing
	// conversion would go unnoticed.
	const FVector ComponentLocation(100.0, 0.0, 0.0);
	const int32 Index = TestWorld.StartNode(Node, FTransform(ComponentLocation));
	UWorld* World = TestWorld.World;

	// StartNode has already evaluated the node, as the limits test relies on when it reads draws
	// straight after it, so the recording is not empty for want of a frame.
	TestEqual(TEXT("switched off: nothing is drawn"), FRecordedDrawing::Get(*World).Num(), 0);

	// Lives until the function ends, so the hidden component and the preview world are tested with
	// drawing switched on and not merely with the switch off.
	FScopedBounzelConsoleVariable Debug(DebugVariable, TEXT("1"));
	{
		FScopedBounzelConsoleVariable Thickness(ThicknessVariable, TEXT("3"));
		TestWorld.Runner->Tick(FrameTime);
	}
	const TArray<FRecordedPrimitive> Spheres = DrawsOf(World, ERecordedPrimitiveKind::WireSphere);
	const TArray<FRecordedPrimitive> Texts = DrawsOf(World, ERecordedPrimitiveKind::String);
	const int32 NumBones = Node.ModifyBones.Num();
	// Equal counts are needed for the indexing below. Returning true does not hide a mismatch,
	// since the failed TestEqual has already recorded an error.
	if (!TestEqual(TEXT("one sphere per bone"), Spheres.Num(), NumBones)
		|| !TestEqual(TEXT("one text per bone"), Texts.Num(), NumBones))
	{
		return true;
	}
	for (int32 Bone = 0; Bone < NumBones; ++Bone)
	{
		const FBounzelPhysicsModifyBone& Record = Node.ModifyBones[Bone];
		// The inter-bone flag is asked first because such a dummy can carry bDummy as well; in the
		// other order red would be expected for it.
		const FColor Expected = Record.bInterBoneDummy ? FColor::Cyan : Record.bDummy ? FColor::Red : FColor::Yellow;
		const FString What = FString::Printf(TEXT("bone %d"), Bone);
		TestTrue(What + TEXT(": colour by kind"), Spheres[Bone].Color == Expected);
		// The component is translated but neither rotated nor scaled, so adding its location is
		// the whole conversion: a bone at (10, 0, 0) is drawn at (110, 0, 0).
		TestEqual(What + TEXT(": sphere in the world"), Spheres[Bone].Start, Record.Location + ComponentLocation,
			Tolerance);
		TestEqual(What + TEXT(": the bone's radius"), Spheres[Bone].Radius, Record.PhysicsSettings.Radius);
		TestTrue(What + TEXT(": 8 segments, one frame, in the foreground"),
			Spheres[Bone].Segments == 8 && !Spheres[Bone].bPersistent && Spheres[Bone].LifeTime == -1.0f
				&& Spheres[Bone].DepthPriority == SDPG_Foreground);
		TestEqual(What + TEXT(": the thickness of the variable"), Spheres[Bone].Thickness, 3.0f);
		TestEqual(What + TEXT(": the length rate as text"), Texts[Bone].Text,
			FString::Printf(TEXT("%.2f"), Record.LengthRateFromRoot));
		TestEqual(What + TEXT(": the text stands at the bone in the world"), Texts[Bone].Start,
			Record.Location + ComponentLocation, Tolerance);
		TestTrue(What + TEXT(": white text"), Texts[Bone].Color == FColor::White);
	}
	// Without both dummy kinds in the chain, the loop above would pass without having compared
	// cyan or red at all.
	TestTrue(TEXT("the chain has tip and inter-bone dummies to tell apart"),
		Node.ModifyBones.ContainsByPredicate([](const FBounzelPhysicsModifyBone& Bone) { return Bone.bInterBoneDummy; })
			&& Node.ModifyBones.ContainsByPredicate(
				[](const FBounzelPhysicsModifyBone& Bone) { return Bone.bDummy && !Bone.bInterBoneDummy; }));

	{
		// A value below zero is expected to reach the draw call as 0, not as -2.
		FScopedBounzelConsoleVariable Thickness(ThicknessVariable, TEXT("-2"));
		TestWorld.Runner->Tick(FrameTime);
	}
	TestTrue(TEXT("a negative thickness draws hairlines"),
		DrawsOf(World, ERecordedPrimitiveKind::WireSphere)
			.ContainsByPredicate([](const FRecordedPrimitive& Draw) { return Draw.Thickness == 0.0f; }));

	TestWorld.Runner->GetComponent(Index)->SetVisibility(false);
	TestWorld.Runner->Tick(FrameTime);
	// Earlier ticks did draw, so this also shows that a recording covers the latest tick and does
	// not pile up.
	TestEqual(TEXT("a hidden component draws nothing"), FRecordedDrawing::Get(*World).Num(), 0);

	// A preview world never draws through the node.
	UWorld* PreviewWorld = UWorld::CreateWorld(EWorldType::EditorPreview, false);
	{
		// The inner braces end the runner and the node before the world they were set up in is
		// destroyed.
		FAnimNodeTestRunner PreviewRunner(PreviewWorld);
		ASkeletalMeshActor* Actor = PreviewWorld->SpawnActor<ASkeletalMeshActor>();
		Actor->GetSkeletalMeshComponent()->SetSkeletalMesh(FBounzelPhysicsTestWorld::MakeMesh());
		FAnimNode_BounzelPhysics PreviewNode;
		ConfigureChain(PreviewNode);
		PreviewRunner.AddNode(Actor->GetSkeletalMeshComponent(), PreviewNode);
		PreviewRunner.Initialize();
		PreviewRunner.Tick(FrameTime);
		// A built chain shows that the node was evaluated, so the empty recording is due to the
		// kind of world and not to a lack of bones.
		TestFalse(TEXT("the preview node has a chain"), PreviewNode.ModifyBones.IsEmpty());
		TestEqual(TEXT("a preview world draws nothing"), FRecordedDrawing::Get(*PreviewWorld).Num(), 0);
	}
	PreviewWorld->DestroyWorld(false);
	return true;
}

// Gives the node its own limits of four shapes plus a sphere from a data asset, then checks
// drawing order, colour by origin and geometry. hair_01 stands at (10, 0, 0) in the component, so
// the component's offset of 100 along Y puts the limits driven by it at (10, 100, 0).
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsDebugLimitsTest, "BounzelPhysics.Debug.Limits",
	BounzelPhysics::DebugDrawTest::Flags)

bool FBounzelPhysicsDebugLimitsTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::DebugDrawTest;
	FBounzelPhysicsTestWorld TestWorld;
	FAnimNode_BounzelPhysics Node;
	Node.RootBone.BoneName = TEXT("hair_01");
	FSphericalLimit Sphere;
	Sphere.DrivingBone.BoneName = TEXT("hair_01");
	Sphere.Radius = 4.0f;
	FSphericalLimit Disabled;
	// A driving bone that does not exist is what disables this limit; it still counts as one of
	// the two orange spheres expected below.
	Disabled.DrivingBone.BoneName = TEXT("no_such_bone");
	Node.SphericalLimits = {Sphere, Disabled};
	FBoxLimit Box;
	Box.DrivingBone.BoneName = TEXT("hair_01");
	// The negative signs must not flip or shrink the drawn box, which is expected to reach 4, 5
	// and 6 from its centre.
	Box.Extent = FVector(-4.0, 5.0, -6.0);
	Node.BoxLimits = {Box};
	FPlanarLimit Plane;
	// No driving bone is set, so the offset counts from the component's origin: (0, 0, -20) ends
	// up at (0, 100, -20) in the world.
	Plane.OffsetLocation = FVector(0.0, 0.0, -20.0);
	Node.PlanarLimits = {Plane};
	FCapsuleLimit Capsule;
	Capsule.DrivingBone.BoneName = TEXT("hair_01");
	Capsule.Radius = 2.0f;
	Capsule.Length = 12.0f;
	Node.CapsuleLimits = {Capsule};
	UBounzelPhysicsLimitsDataAsset* Asset = NewObject<UBounzelPhysicsLimitsDataAsset>(GetTransientPackage());
	// The asset repeats the node's own sphere, which leaves the colour to tell the two origins
	// apart.
	Asset->SphericalLimits = {Sphere};
	Node.LimitsDataAsset = Asset;

	// Switched on before StartNode, because the draws read below come from the start itself and no
	// further tick follows.
	FScopedBounzelConsoleVariable Debug(DebugVariable, TEXT("1"));
	const FVector ComponentLocation(0.0, 100.0, 0.0);
	TestWorld.StartNode(Node, FTransform(ComponentLocation));
	const TArray<FRecordedPrimitive> Draws = LimitDraws(TestWorld.World);

	TestEqual(
		TEXT("spheres, boxes, planes, capsules; the node's own in orange (a disabled one too), the assets' in blue"),
		DescribeRuns(Draws),
		FString(TEXT("Sphere Orange x2, Sphere Blue x1, Line Orange x24, Plane Orange x1, Capsule Orange x1")));
	// 2 + 1 + 24 + 1 + 1 = 29 draws. The indexes used below follow from that: 0 to 2 are spheres,
	// 3 to 26 box lines, 27 the plane and 28 the capsule.
	if (Draws.Num() != 29)
	{
		return true;
	}
	const FVector BoneInWorld = FVector(10.0, 0.0, 0.0) + ComponentLocation;
	TestEqual(TEXT("sphere at its limit in the world"), Draws[0].Start, BoneInWorld, Tolerance);
	TestEqual(TEXT("sphere radius"), Draws[0].Radius, 4.0f);

	// The 24 lines outline the box with the absolute extent.
	FVector Min(UE_BIG_NUMBER);
	// The bounds start inverted, so the first endpoint replaces both of them on each axis.
	FVector Max(-UE_BIG_NUMBER);
	for (int32 Line = 3; Line < 27; ++Line)
	{
		// Both endpoints count, since a corner may be recorded as a start or as an end. Around the
		// centre (10, 100, 0) the bounds come to (6, 95, -6) and (14, 105, 6).
		for (const FVector& End : {Draws[Line].Start, Draws[Line].End})
		{
			Min = Min.ComponentMin(End);
			Max = Max.ComponentMax(End);
		}
	}
	TestEqual(TEXT("box lines reach down to the centre minus the absolute extent"), Min,
		BoneInWorld - FVector(4.0, 5.0, 6.0), Tolerance);
	TestEqual(TEXT("box lines reach up to the centre plus the absolute extent"), Max,
		BoneInWorld + FVector(4.0, 5.0, 6.0), Tolerance);

	TestEqual(TEXT("plane at its offset in the world"), Draws[27].Start, FVector(0.0, 0.0, -20.0) + ComponentLocation,
		Tolerance);
	TestEqual(TEXT("plane of radius 50"), Draws[27].Extent, FVector(50.0, 50.0, 0.0), Tolerance);
	TestEqual(TEXT("capsule at its limit"), Draws[28].Start, BoneInWorld, Tolerance);
	TestEqual(TEXT("capsule half height is half the length"), Draws[28].HalfHeight, 6.0f);
	TestEqual(TEXT("capsule radius"), Draws[28].Radius, 2.0f);
	return true;
}

// Puts a source, a source that is also a user, and a plain user into one tag group. Green marks
// colliders received from another node, so filtering by it leaves out the source's own orange
// ones. One set has 1 + 24 + 1 + 1 = 27 draws; a second node drawing them would double that.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsDebugSharedTest, "BounzelPhysics.Debug.SharedColliders",
	BounzelPhysics::DebugDrawTest::Flags)

bool FBounzelPhysicsDebugSharedTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::DebugDrawTest;
	FBounzelPhysicsTestWorld TestWorld;
	const FGameplayTag Group(TEXT("Bounzel.Shared.Debug"));
	const auto MakeNode = [&Group](bool bSource, bool bUser)
	{ return FBounzelPhysicsTestWorld::MakeSharingNode(bSource, bUser, Group); };
	FAnimNode_BounzelPhysics Source = MakeNode(true, false);
	const FName Root(TEXT("root"));
	// Default limits tied to the root are enough, as the test asks who draws them and where, not
	// how large they are.
	Source.SphericalLimits.AddDefaulted_GetRef().DrivingBone.BoneName = Root;
	Source.BoxLimits.AddDefaulted_GetRef().DrivingBone.BoneName = Root;
	Source.PlanarLimits.AddDefaulted_GetRef().DrivingBone.BoneName = Root;
	Source.CapsuleLimits.AddDefaulted_GetRef().DrivingBone.BoneName = Root;
	// A publisher that also asks to use the family's colliders reads none, so it draws none.
	FAnimNode_BounzelPhysics Both = MakeNode(true, true);
	FAnimNode_BounzelPhysics User = MakeNode(false, true);
	const int32 SourceIndex = TestWorld.AddNode(Source);
	AActor* SourceActor = TestWorld.Runner->GetComponent(SourceIndex)->GetOwner();
	for (FAnimNode_BounzelPhysics* Node : {&Both, &User})
	{
		// Attaching these actors to the source's actor makes them one family. KeepWorldTransform
		// leaves them at their offset of 50 along Y, which the position check at the end depends
		// on.
		TestWorld.Runner->GetComponent(TestWorld.AddNode(*Node, FTransform(FVector(0.0, 50.0, 0.0))))
			->GetOwner()
			->AttachToActor(SourceActor, FAttachmentTransformRules::KeepWorldTransform);
	}
	// Comes after the nodes are added and attached, so the family already exists when they are
	// first evaluated.
	TestWorld.Runner->Initialize();
	// These frames run with drawing off and give the user time to pick up what the source
	// publishes.
	TestWorld.Runner->RunFrames(2, FrameTime);

	FScopedBounzelConsoleVariable Debug(DebugVariable, TEXT("1"));
	TestWorld.Runner->Tick(FrameTime);
	const TArray<FRecordedPrimitive> Shared =
		FRecordedDrawing::Get(*TestWorld.World)
			.FilterByPredicate([](const FRecordedPrimitive& Draw) { return Draw.Color == FColor::Green; });
	TestEqual(TEXT("the user alone draws the family's colliders in green: spheres, boxes, planes, capsules"),
		DescribeRuns(Shared), FString(TEXT("Sphere Green x1, Line Green x24, Plane Green x1, Capsule Green x1")));
	// Index 0 is the sphere once the full set is there. It belongs at the source's root in the
	// origin; placed relative to the user's component it would stand at (0, 50, 0).
	if (Shared.Num() == 27)
	{
		TestEqual(TEXT("the shared sphere stands where the source placed it, in the world"), Shared[0].Start,
			FVector::ZeroVector, Tolerance);
	}
	return true;
}

#endif
