/*
 * Checks how the movement of one bone away from its reference pose is handed on to bones of a
 * simulated chain, which then keep their distance from their parents. The broad tests configure a
 * node, start it in a test world, move the driving bone's input transform, tick once and read the
 * chain records the node holds. The narrow ones build records by hand and call a single function,
 * so lengths, attenuation, rates and debug drawing can be pinned to exact numbers. Settings have
 * to be in place before the node starts, and the input transform before the tick, or the results
 * read afterwards don't reflect them.
 */
#include "AnimNode_BounzelPhysics.h"
#include "Tests/BounzelPhysicsCheckHelpers.h"
#include "Tests/BounzelPhysicsTestHarness.h"
#include "BounzelPhysicsTestWorld.h"
#include "Components/SkeletalMeshComponent.h"
#include "Misc/AutomationTest.h"
#include "SceneManagement.h"
#include "Testing/RecordedPrimitive.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace BounzelPhysics::SyncBoneTest
{
	using BounzelPhysics::Checks::IsNear;
	constexpr float FrameTime = 1.0f / 60.0f;
	const FName Hair01 = TEXT("hair_01"), Hair02 = TEXT("hair_02"), Hair03 = TEXT("hair_03"),
				Skirt01 = TEXT("skirt_01"), Skirt02 = TEXT("skirt_02");
	// skirt_01's local reference translation from the root.
	const FVector Skirt01Reference(0, 10, 0);

	// Only the configuration is filled in; the record index stays at its default for the node to
	// resolve when it builds its chain. The name isn't checked here, so tests can pass bones that
	// don't exist.
	FBounzelPhysicsSyncTargetRoot MakeRoot(FName Bone, bool bIncludeChildBones = true)
	{
		FBounzelPhysicsSyncTargetRoot Root;
		Root.Bone = FBoneReference(Bone);
		Root.bIncludeChildBones = bIncludeChildBones;
		return Root;
	}

	// A hair chain from hair_01 whose hair_02 (and hair_03 below it) follows skirt_01.
	FAnimNode_BounzelPhysics MakeSkirtDrivenHair()
	{
		FAnimNode_BounzelPhysics Node;
		Node.RootBone = FBoneReference(Hair01);
		// The reference points into SyncBones and holds just until that array grows again, so the
		// entry is completed before anything else is added.
		FBounzelPhysicsSyncBone& SyncBone = Node.SyncBones.AddDefaulted_GetRef();
		SyncBone.Bone = FBoneReference(Skirt01);
		SyncBone.TargetRoots.Add(MakeRoot(Hair02));
		return Node;
	}

	// Where a target moved to NewPose ends, kept at Length from Anchor.
	FVector KeepLength(const FVector& Anchor, const FVector& NewPose, double Length)
	{
		// With Anchor (10, 0, 0), NewPose (20, 0, 4) and Length 10, the offset (10, 0, 4) is about
		// 10.77 long and shrinks to (9.285, 0, 3.714), giving (19.285, 0, 3.714). If NewPose lies
		// on Anchor, the safe normal is zero and the result is Anchor itself.
		return Anchor + (NewPose - Anchor).GetSafeNormal() * Length;
	}

	// Curve keys (time, value) with linear interpolation.
	void SetCurve(FRuntimeFloatCurve& Curve, std::initializer_list<TPair<float, float>> Keys)
	{
		// AddKey adds to the keys already present, so the list is the whole curve just when the
		// curve starts out empty.
		for (const TPair<float, float>& Key : Keys)
		{
			Curve.GetRichCurve()->AddKey(Key.Key, Key.Value);
		}
	}

	// A record at Position with the given parent (linked as its child).
	int32 AddBone(TArray<FBounzelPhysicsModifyBone>& Bones, int32 ParentIndex, const FVector& Position,
		float BoneLength)
	{
		// A parent has to be added before its children, since the link is made at once through its
		// index. LengthFromRoot is not set here; a test that depends on it fills it in afterwards.
		FBounzelPhysicsModifyBone& Bone = Bones.AddDefaulted_GetRef();
		Bone.Index = Bones.Num() - 1;
		Bone.ParentIndex = ParentIndex;
		Bone.Location = Position;
		Bone.PoseLocation = Position;
		Bone.BoneLength = BoneLength;
		// INDEX_NONE fails this check, which makes the record a root with no parent to link to.
		if (Bones.IsValidIndex(ParentIndex))
		{
			Bones[ParentIndex].ChildIndices.Add(Bone.Index);
		}
		return Bone.Index;
	}
}

// Starts a node with good and bad bone names and checks what the build resolves: start location,
// record indices, child targets and their length rates.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsSyncBoneInitialisationTest, "BounzelPhysics.SyncBone.Initialisation",
	BounzelPhysics::Checks::Flags)

bool FBounzelPhysicsSyncBoneInitialisationTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::SyncBoneTest;
	FAnimNode_BounzelPhysics Node = MakeSkirtDrivenHair();
	TArray<FBounzelPhysicsSyncTargetRoot>& Roots = Node.SyncBones[0].TargetRoots;
	// The same bone again without its children, then a bone outside the hair chain, then a name
	// the skeleton lacks. None of them may disturb the first root or be dropped from the list.
	Roots.Add(MakeRoot(Hair02, false));
	Roots.Add(MakeRoot(Skirt02));
	Roots.Add(MakeRoot(TEXT("no_such_bone")));
	// Growing SyncBones can move its elements and leave Roots dangling, so the last use of Roots
	// comes before this.
	FBounzelPhysicsSyncBone& Missing = Node.SyncBones.AddDefaulted_GetRef();
	Missing.Bone = FBoneReference(TEXT("no_such_bone"));
	// A value other than zero, so that finding zero later proves that the build reset it.
	Missing.InitialPoseLocation = FVector(1, 2, 3);
	{
		// The world is gone before the checks run; what they read is stored in the node, which
		// outlives it.
		FBounzelPhysicsTestWorld TestWorld;
		TestWorld.StartNode(Node);
	}

	const FBounzelPhysicsSyncBone& SyncBone = Node.SyncBones[0];
	TestTrue(TEXT("reference-pose location of the sync bone"),
		IsNear(SyncBone.InitialPoseLocation, Skirt01Reference, 1e-4));
	TestTrue(TEXT("a missing sync bone starts from zero"),
		IsNear(Node.SyncBones[1].InitialPoseLocation, FVector::ZeroVector, 0.0));
	// The checks below index up to root 3. A failed TestEqual has already recorded the error, so
	// returning true doesn't hide it.
	if (!TestEqual(TEXT("every root stays configured"), SyncBone.TargetRoots.Num(), 4))
	{
		return true;
	}
	const FBounzelPhysicsSyncTargetRoot& WithChildren = SyncBone.TargetRoots[0];
	TestEqual(TEXT("root resolves to its record"), WithChildren.ModifyBoneIndex, Node.FindModifyBoneIndex(Hair02));
	TestEqual(TEXT("root rate"), WithChildren.LengthRateFromSyncTargetRoot, 0.0f);
	if (TestEqual(TEXT("the descendant is a child target"), WithChildren.ChildTargets.Num(), 1))
	{
		TestEqual(TEXT("child target record"), WithChildren.ChildTargets[0].ModifyBoneIndex,
			Node.FindModifyBoneIndex(Hair03));
		// The rate runs from 0 at the target root to 1 at its farthest descendant, and hair_03 is
		// the end of the chain.
		TestEqual(TEXT("child target rate"), WithChildren.ChildTargets[0].LengthRateFromSyncTargetRoot, 1.0f);
		TestEqual(TEXT("child target preview bone"), WithChildren.ChildTargets[0].PreviewBone.BoneName, Hair03);
	}
	TestTrue(TEXT("without child bones no child targets"), SyncBone.TargetRoots[1].ChildTargets.IsEmpty());
	// INDEX_NONE is an enumerator; the cast gives both arguments the type int32, as TestEqual
	// needs.
	TestEqual(TEXT("a bone outside the chain stays unresolved"), SyncBone.TargetRoots[2].ModifyBoneIndex,
		static_cast<int32>(INDEX_NONE));
	TestEqual(TEXT("an unknown bone stays unresolved"), SyncBone.TargetRoots[3].ModifyBoneIndex,
		static_cast<int32>(INDEX_NONE));

	// A root whose bone the level of detail strips is skipped for this build and kept for the next.
	FAnimNode_BounzelPhysics Stripped = MakeSkirtDrivenHair();
	Stripped.SyncBones[0].TargetRoots[0] = MakeRoot(Hair03);
	{
		FBounzelPhysicsTestWorld TestWorld;
		// The node is added and initialised in separate calls because the level of detail has to
		// be forced in between, before the chain is built.
		const int32 Index = TestWorld.AddNode(Stripped);
		// SetForcedLOD counts from one, with 0 meaning automatic, so 2 forces LOD 1.
		TestWorld.Runner->GetComponent(Index)->SetForcedLOD(2);
		TestWorld.Runner->Initialize();
		TestWorld.Runner->Tick(FrameTime);
	}
	const TArray<FBounzelPhysicsSyncTargetRoot>& StrippedRoots = Stripped.SyncBones[0].TargetRoots;
	TestTrue(TEXT("stripped root kept unresolved"),
		StrippedRoots.Num() == 1 && StrippedRoots[0].ModifyBoneIndex == INDEX_NONE);
	return true;
}

// Runs the whole path from input pose to target pose, once for each filter, scale, curve and
// attenuation setting, and then with a curve over the length rate.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsSyncBoneMovementTest, "BounzelPhysics.SyncBone.Movement",
	BounzelPhysics::Checks::Flags)

bool FBounzelPhysicsSyncBoneMovementTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::SyncBoneTest;
	// The targets keep their lengths: hair_02 from hair_01, hair_03 from hair_02.
	const FVector Hair01Reference(10, 0, 0), Hair02Reference(20, 0, 0), Hair03Reference(30, 0, 0);
	// Offset is how far skirt_01 leaves its reference pose. ExpectedTranslation is what the
	// targets should receive from it, before their lengths are restored.
	struct FCase
	{
		const TCHAR* What;
		FVector Offset;
		TFunction<void(FBounzelPhysicsSyncBone&)> Configure;
		FVector ExpectedTranslation;
	};
	// Configure is called for each case, and calling an unbound TFunction is an error, so cases
	// without settings need this empty one.
	const auto NoChange = [](FBounzelPhysicsSyncBone&) {};
	// In the distance curve case the move is 4 long, halfway to the key at 8, so the curve gives
	// 0.25 and the translation is 4 * 0.25 = 1.
	const FCase Cases[] = {
		{TEXT("both directions"), FVector(0, 0, 4), NoChange, FVector(0, 0, 4)},
		{TEXT("at the reference pose"), FVector::ZeroVector, NoChange, FVector::ZeroVector},
		{TEXT("positive filter on a negative move"), FVector(0, 0, -4), [](FBounzelPhysicsSyncBone& Bone)
	{ Bone.ApplyDirectionZ = ESyncBoneDirection::Positive; }, FVector::ZeroVector},
		{TEXT("negative filter on a negative move"), FVector(0, 0, -4), [](FBounzelPhysicsSyncBone& Bone)
	{ Bone.ApplyDirectionZ = ESyncBoneDirection::Negative; }, FVector(0, 0, -4)},
		{TEXT("positive filter on a positive move"), FVector(0, 3, 0), [](FBounzelPhysicsSyncBone& Bone)
	{ Bone.ApplyDirectionY = ESyncBoneDirection::Positive; }, FVector(0, 3, 0)},
		{TEXT("none filter"), FVector(0, 3, 0), [](FBounzelPhysicsSyncBone& Bone)
	{ Bone.ApplyDirectionY = ESyncBoneDirection::None; }, FVector::ZeroVector},
		{TEXT("filter on another axis"), FVector(0, 3, 0),
			[](FBounzelPhysicsSyncBone& Bone) { Bone.ApplyDirectionZ = ESyncBoneDirection::None; }, FVector(0, 3, 0)},
		{TEXT("global scale zero"), FVector(0, 3, 4),
			[](FBounzelPhysicsSyncBone& Bone) { Bone.GlobalScale = FVector::ZeroVector; }, FVector::ZeroVector},
		{TEXT("global scale per axis"), FVector(0, 4, 4),
			[](FBounzelPhysicsSyncBone& Bone) { Bone.GlobalScale = FVector(1, 0.5, 1); }, FVector(0, 2, 4)},
		{TEXT("distance curve"), FVector(0, 0, 4), [](FBounzelPhysicsSyncBone& Bone)
	{ SetCurve(Bone.ScaleCurveByDeltaDistance, {{0.0f, 0.0f}, {8.0f, 0.5f}}); }, FVector(0, 0, 1)},
		{TEXT("target beyond the outer radius"), FVector(0, 0, 4),
			[](FBounzelPhysicsSyncBone& Bone)
	{
		// hair_02 at (20, 0, 0) is about 22.7 from skirt_01 at (0, 10, 4), far beyond 5, so
		// nothing of the move arrives.
		Bone.bEnableDistanceAttenuation = true;
		Bone.AttenuationOuterRadius = 5.0f;
	}, FVector::ZeroVector},
		{TEXT("target within the inner radius"), FVector(0, 0, 4),
			[](FBounzelPhysicsSyncBone& Bone)
	{
		// The same distance of about 22.7 lies well within 100, so the full move arrives although
		// attenuation is on.
		Bone.bEnableDistanceAttenuation = true;
		Bone.AttenuationInnerRadius = 100.0f;
	}, FVector(0, 0, 4)},
	};
	for (const FCase& Case : Cases)
	{
		// A fresh node and world for each case keep earlier poses and settings out of the result.
		// The node is declared first so that it outlives the world that runs it.
		FAnimNode_BounzelPhysics Node = MakeSkirtDrivenHair();
		Case.Configure(Node.SyncBones[0]);
		FBounzelPhysicsTestWorld TestWorld;
		const int32 Index = TestWorld.StartNode(Node);
		// The input is the local transform of skirt_01, so its reference translation has to be
		// included; the offset alone would also take away the 10 units in Y.
		TestWorld.Runner->SetInputBoneTransform(Index, Skirt01, FTransform(Skirt01Reference + Case.Offset));
		TestWorld.Runner->Tick(FrameTime);

		// These point into the node's records and are looked up after the tick, once the chain
		// exists. A bone without a record fails the check below, and the remaining cases still
		// run.
		const FBounzelPhysicsModifyBone* Root = FBounzelPhysicsTestWorld::FindRecord(Node, Hair02);
		const FBounzelPhysicsModifyBone* Child = FBounzelPhysicsTestWorld::FindRecord(Node, Hair03);
		if (!TestTrue(FString::Printf(TEXT("%s: chain built"), Case.What), Root && Child))
		{
			continue;
		}
		const FBounzelPhysicsSyncTargetRoot& Target = Node.SyncBones[0].TargetRoots[0];
		const FVector ExpectedRoot = KeepLength(Hair01Reference, Hair02Reference + Case.ExpectedTranslation, 10.0);
		// The child is measured from the root's corrected position, so the order matters. For a
		// move of (0, 0, 4) the root ends at (19.285, 0, 3.714), and the child, aimed at (30, 0,
		// 4), at about (29.281, 0, 3.981).
		const FVector ExpectedChild = KeepLength(ExpectedRoot, Hair03Reference + Case.ExpectedTranslation, 10.0);
		TestTrue(FString::Printf(TEXT("%s: target root pose %s"), Case.What, *Root->PoseLocation.ToString()),
			IsNear(Root->PoseLocation, ExpectedRoot, 1e-4));
		TestTrue(FString::Printf(TEXT("%s: child target pose %s"), Case.What, *Child->PoseLocation.ToString()),
			IsNear(Child->PoseLocation, ExpectedChild, 1e-4));
		// The target stores the translation it was given, not the shorter way it went once its
		// length was restored.
		TestTrue(FString::Printf(TEXT("%s: translation received"), Case.What),
			IsNear(Target.TranslationBySyncBone, Case.ExpectedTranslation, 1e-4));
		// DeltaDistance is the raw movement: it equals the offset even where a filter or a zero
		// scale lets nothing through.
		TestTrue(FString::Printf(TEXT("%s: movement from the reference pose"), Case.What),
			IsNear(Node.SyncBones[0].DeltaDistance, Case.Offset, 1e-4));
	}

	// A length-rate curve moves the root fully and its tip not at all; the tip stays at its length from the moved root.
	FAnimNode_BounzelPhysics Node = MakeSkirtDrivenHair();
	// hair_02 has rate 0 and so a share of 1; hair_03 has rate 1 and a share of 0.
	SetCurve(Node.SyncBones[0].TargetRoots[0].ScaleCurveByBoneLengthRate, {{0.0f, 1.0f}, {1.0f, 0.0f}});
	FBounzelPhysicsTestWorld TestWorld;
	const int32 Index = TestWorld.StartNode(Node);
	TestWorld.Runner->SetInputBoneTransform(Index, Skirt01, FTransform(Skirt01Reference + FVector(0, 0, 4)));
	TestWorld.Runner->Tick(FrameTime);
	const FBounzelPhysicsModifyBone* Root = FBounzelPhysicsTestWorld::FindRecord(Node, Hair02);
	const FBounzelPhysicsModifyBone* Child = FBounzelPhysicsTestWorld::FindRecord(Node, Hair03);
	if (TestTrue(TEXT("curve: chain built"), Root && Child))
	{
		const FVector MovedRoot = KeepLength(Hair01Reference, Hair02Reference + FVector(0, 0, 4), 10.0);
		TestTrue(TEXT("curve: root moved fully"), IsNear(Root->PoseLocation, MovedRoot, 1e-4));
		// The tip gets no translation but still shifts, because its parent did: 10 units from
		// (19.285, 0, 3.714) towards (30, 0, 0) is about (28.734, 0, 0.439).
		const FVector ExpectedChild = KeepLength(MovedRoot, Hair03Reference, 10.0);
		TestTrue(FString::Printf(TEXT("curve: tip kept at its length, %s"), *Child->PoseLocation.ToString()),
			IsNear(Child->PoseLocation, ExpectedChild, 1e-4));
		TestEqual(TEXT("curve: tip's share"), Node.SyncBones[0].TargetRoots[0].ChildTargets[0].ScaleByLengthRateCurve,
			0.0f);
	}
	return true;
}

// Calls Apply on hand-built records to pin down which length a target keeps, and from which
// anchor, including the cases where no direction or length can be derived.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsSyncBoneLengthTest, "BounzelPhysics.SyncBone.TargetKeepsItsLength",
	BounzelPhysics::Checks::Flags)

bool FBounzelPhysicsSyncBoneLengthTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::SyncBoneTest;
	struct FCase
	{
		const TCHAR* What;
		// Alpha of an inter-bone dummy between the anchor and the target; negative for none.
		float DummyAlpha;
		FVector Pose;
		// Distance to the record's direct parent. Behind a dummy that is just the rest of the
		// segment: at alpha 0.75 of a segment of 10 it is 2.5.
		float BoneLength;
		FVector Translation;
		FVector Expected;
	};
	const double Diagonal = 10.0 / FMath::Sqrt(2.0);
	// The move to (10, 10, 0) is pulled back to length 10, which gives 7.07 on both axes. With a
	// dummy at 0.75 the full length is recovered as 2.5 / (1 - 0.75) = 10. At alpha 1 that divisor
	// is zero, so the moved pose stands uncorrected.
	const FCase Cases[] = {
		{TEXT("plain parent"), -1.0f, FVector(10, 0, 0), 10.0f, FVector(0, 10, 0), FVector(Diagonal, Diagonal, 0)},
		{TEXT("inter-bone parent: the whole segment's length"), 0.75f, FVector(10, 0, 0), 2.5f, FVector(0, 10, 0),
			FVector(Diagonal, Diagonal, 0)},
		{TEXT("inter-bone parent at the child"), 1.0f, FVector(10, 0, 0), 2.5f, FVector(0, 10, 0), FVector(10, 10, 0)},
		{TEXT("moved onto the anchor keeps its direction"), -1.0f, FVector(10, 0, 0), 10.0f, FVector(-10, 0, 0),
			FVector(10, 0, 0)},
		{TEXT("no direction at all takes the moved pose"), -1.0f, FVector(0, 0, 0), 10.0f, FVector::ZeroVector,
			FVector(0, 0, 0)},
	};
	for (const FCase& Case : Cases)
	{
		TArray<FBounzelPhysicsModifyBone> Bones;
		// The real anchor, at the origin in all cases.
		int32 Parent = AddBone(Bones, INDEX_NONE, FVector::ZeroVector, 0.0f);
		if (Case.DummyAlpha >= 0.0f)
		{
			const int32 Dummy = AddBone(Bones, Parent, FVector::ZeroVector, 0.0f);
			Bones[Dummy].bDummy = true;
			Bones[Dummy].bInterBoneDummy = true;
			Bones[Dummy].InterBoneRealParentIndex = Parent;
			Bones[Dummy].InterBoneAlpha = Case.DummyAlpha;
			// Far from the line, so that only the real parent can give the expected result.
			Bones[Dummy].PoseLocation = FVector(0, 0, 50);
			Parent = Dummy;
		}
		// The target's record is added last, which is why the checks can read it through
		// Bones.Last().
		FBounzelPhysicsSyncTarget Target(AddBone(Bones, Parent, Case.Pose, Case.BoneLength));
		Target.Apply(Bones, Case.Translation);
		TestTrue(FString::Printf(TEXT("%s: %s"), Case.What, *Bones.Last().PoseLocation.ToString()),
			IsNear(Bones.Last().PoseLocation, Case.Expected, 1e-4));
		TestTrue(FString::Printf(TEXT("%s: translation received"), Case.What),
			IsNear(Target.TranslationBySyncBone, Case.Translation, 0.0));
	}

	// Targets that are not simulated or not in the chain are left alone.
	TArray<FBounzelPhysicsModifyBone> Bones;
	AddBone(Bones, INDEX_NONE, FVector(1, 2, 3), 0.0f);
	Bones[0].bSkipSimulate = true;
	// Record 0 exists, so it is the bSkipSimulate flag that has to stop this one; the
	// default-constructed target below has no record to move.
	FBounzelPhysicsSyncTarget Skipped(0);
	Skipped.Apply(Bones, FVector(0, 0, 5));
	FBounzelPhysicsSyncTarget Unresolved;
	Unresolved.Apply(Bones, FVector(0, 0, 5));
	TestTrue(TEXT("skipped and unresolved targets leave the pose"),
		IsNear(Bones[0].PoseLocation, FVector(1, 2, 3), 0.0));
	TestTrue(TEXT("skipped target records nothing"), IsNear(Skipped.TranslationBySyncBone, FVector::ZeroVector, 0.0));
	return true;
}

// Needs no node or world: the factor follows from the four settings and the distance alone.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsSyncBoneAttenuationTest, "BounzelPhysics.SyncBone.DistanceAttenuation",
	BounzelPhysics::Checks::Flags)

bool FBounzelPhysicsSyncBoneAttenuationTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		bool bEnable;
		float Inner;
		float Outer;
		float MaxRate;
		float Distance;
		float ExpectedFactor;
	};
	// The factor is 1 up to the inner radius, falls linearly to 1 - MaxRate at the outer one and
	// stays there. At distance 6 between 2 and 10 it is halfway, so 1 - 0.5 * 0.5 = 0.75.
	const FCase Cases[] = {
		{false, 0.0f, 1.0f, 1.0f, 50.0f, 1.0f},
		{true, 2.0f, 10.0f, 0.5f, 2.0f, 1.0f},
		{true, 2.0f, 10.0f, 0.5f, 6.0f, 0.75f},
		{true, 2.0f, 10.0f, 0.5f, 10.0f, 0.5f},
		{true, 2.0f, 10.0f, 0.5f, 40.0f, 0.5f},
		{true, 0.0f, 5.0f, 1.0f, 7.0f, 0.0f},
		// An outer radius inside the inner one acts as equal to it: the attenuation jumps at the inner radius.
		{true, 5.0f, 2.0f, 0.8f, 5.0f, 1.0f},
		{true, 5.0f, 2.0f, 0.8f, 5.01f, 0.2f},
	};
	for (const FCase& Case : Cases)
	{
		FBounzelPhysicsSyncBone SyncBone;
		SyncBone.bEnableDistanceAttenuation = Case.bEnable;
		SyncBone.AttenuationInnerRadius = Case.Inner;
		SyncBone.AttenuationOuterRadius = Case.Outer;
		SyncBone.MaxAttenuationRate = Case.MaxRate;
		TestEqual(FString::Printf(TEXT("factor at %.2f (inner %.1f, outer %.1f, rate %.1f, %s)"), Case.Distance,
					  Case.Inner, Case.Outer, Case.MaxRate, Case.bEnable ? TEXT("on") : TEXT("off")),
			SyncBone.GetAttenuationFactor(Case.Distance), Case.ExpectedFactor, 1e-6f);
	}
	return true;
}

// Collects child targets on hand-built records, first without and then with lengths, to check the
// rates and the curve values taken from them.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsSyncBoneLengthRatesTest,
	"BounzelPhysics.SyncBone.LengthRatesAndCurveScales", BounzelPhysics::Checks::Flags)

bool FBounzelPhysicsSyncBoneLengthRatesTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::SyncBoneTest;
	FAnimNode_BounzelPhysics Node;
	// Four records in a row, 10 apart. Index - 1 is INDEX_NONE for the first, which makes it the
	// root.
	for (int32 Index = 0; Index < 4; ++Index)
	{
		AddBone(Node.ModifyBones, Index - 1, FVector(10.0 * Index, 0, 0), Index > 0 ? 10.0f : 0.0f);
	}
	FBounzelPhysicsSyncTargetRoot Root;
	// Set by hand, because this node is not started and nothing else resolves the bone. Records 2
	// and 3 are its descendants.
	Root.ModifyBoneIndex = 1;

	// A chain of no length gives every child target the rate 0.
	FBounzelPhysicsTestAccessor::CollectSyncBoneChildTargets(Node, Root);
	TestEqual(TEXT("no length: child targets"), Root.ChildTargets.Num(), 2);
	for (const FBounzelPhysicsSyncTarget& Child : Root.ChildTargets)
	{
		TestEqual(TEXT("no length: rate"), Child.LengthRateFromSyncTargetRoot, 0.0f);
	}

	for (FBounzelPhysicsModifyBone& Bone : Node.ModifyBones)
	{
		// Rates count from the target root at 10 to the end at 30: record 2 gets (20 - 10) / (30 -
		// 10) = 0.5 and record 3 gets 1.
		Bone.LengthFromRoot = 10.0f * Bone.Index;
	}
	SetCurve(Root.ScaleCurveByBoneLengthRate, {{0.0f, 1.0f}, {1.0f, 0.0f}});
	FBounzelPhysicsTestAccessor::CollectSyncBoneChildTargets(Node, Root);
	// Still two after a second collection on the same root, so the list is rebuilt and not
	// appended to.
	if (TestEqual(TEXT("child targets, parents first"), Root.ChildTargets.Num(), 2))
	{
		TestEqual(TEXT("first child"), Root.ChildTargets[0].ModifyBoneIndex, 2);
		TestEqual(TEXT("first child rate"), Root.ChildTargets[0].LengthRateFromSyncTargetRoot, 0.5f);
		TestEqual(TEXT("first child scale"), Root.ChildTargets[0].ScaleByLengthRateCurve, 0.5f);
		TestEqual(TEXT("last child rate"), Root.ChildTargets[1].LengthRateFromSyncTargetRoot, 1.0f);
		TestEqual(TEXT("last child scale"), Root.ChildTargets[1].ScaleByLengthRateCurve, 0.0f);
	}
	// The root has rate 0, where the curve is 1, so it takes the whole move.
	TestEqual(TEXT("root scale"), Root.ScaleByLengthRateCurve, 1.0f);
	return true;
}

// Draws one target that has a record and one that has none, then inspects the recorded primitives.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsSyncBoneDebugDrawTest, "BounzelPhysics.SyncBone.DebugDraw",
	BounzelPhysics::Checks::Flags)

bool FBounzelPhysicsSyncBoneDebugDrawTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::SyncBoneTest;
	FAnimNode_BounzelPhysics Node;
	AddBone(Node.ModifyBones, INDEX_NONE, FVector(1, 2, 3), 0.0f);
	AddBone(Node.ModifyBones, 0, FVector(1, 2, 13), 10.0f);
	FBounzelPhysicsSyncTarget Target(1);
	Target.TranslationBySyncBone = FVector(0, 0, 5);
	FPrimitiveDrawInterface PDI;
	Target.DebugDraw(&PDI, &Node);
	// Index 7 lies outside the two records, so this call must add nothing; the counts of one below
	// depend on it.
	FBounzelPhysicsSyncTarget(7).DebugDraw(&PDI, &Node);

	const TArray<FRecordedPrimitive> Spheres = FRecordedDrawing::Get(PDI, ERecordedPrimitiveKind::Sphere);
	const TArray<FRecordedPrimitive> Arrows = FRecordedDrawing::Get(PDI, ERecordedPrimitiveKind::DirectionalArrow);
	// Both counts are checked before element 0 of either array is read.
	if (TestEqual(TEXT("one sphere, for the target in the chain"), Spheres.Num(), 1)
		&& TestEqual(TEXT("one arrow"), Arrows.Num(), 1))
	{
		TestTrue(TEXT("sphere at the simulated position"),
			BounzelPhysics::Checks::IsNear(Spheres[0].Start, FVector(1, 2, 13), 1e-9));
		TestTrue(TEXT("unit sphere"), BounzelPhysics::Checks::IsNear(Spheres[0].Extent, FVector::OneVector, 0.0));
		// The arrow spans the received translation: (1, 2, 13) plus (0, 0, 5) is (1, 2, 18).
		TestTrue(TEXT("arrow along the translation"),
			BounzelPhysics::Checks::IsNear(Arrows[0].End, FVector(1, 2, 18), 1e-9));
		TestTrue(TEXT("green arrow"), Arrows[0].Color == FColor::Green);
		TestEqual(TEXT("arrow head"), Arrows[0].Size, 2.0f);
	}
	return true;
}

#endif
