/*
 * Checks the distance constraints between simulated bones, from a single solver call up to a whole
 * node running in a test world. Most tests build ModifyBones by hand, call the solver, setup or
 * feedback step through FAccess, and compare the positions and indexes left in the node with
 * worked values. Setup has to run before merged constraints or bridge dummies are read; the solver
 * test is the exception, as MakePair fills the merged list itself. The last test lets the node
 * build its own chains and compares a free run with a constrained one.
 */
#include "AnimNode_BounzelPhysics.h"
#include "Tests/BounzelPhysicsTestHarness.h"
#include "BounzelPhysicsTestWorld.h"
#include "Misc/AutomationTest.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace BounzelPhysics::ConstraintTest
{
	constexpr EAutomationTestFlags Flags = EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;
	using FAccess = FBounzelPhysicsTestAccessor;

	// Tests fill this with positional braces, so the field order matters: the fourth value marks
	// an inter-bone dummy, the fifth a tip dummy. A tip therefore needs an explicit false before
	// its true.
	struct FBoneSpec
	{
		FName Name;
		FVector Location;
		// INDEX_NONE makes a root, for which AddBone links no parent. Otherwise this must be the
		// index of a bone added earlier, since the parent's record is looked up at once.
		int32 ParentIndex = INDEX_NONE;
		bool bInterBoneDummy = false;
		bool bTipDummy = false;
	};

	// Appends a bone linked below its parent; dummies carry no name.
	int32 AddBone(FAnimNode_BounzelPhysics& Node, const FBoneSpec& Spec)
	{
		// The reference stays valid to the end of the function because nothing after this line
		// grows ModifyBones; the parent's ChildIndices is a separate array.
		FBounzelPhysicsModifyBone& Bone = Node.ModifyBones.AddDefaulted_GetRef();
		Bone.Index = Node.ModifyBones.Num() - 1;
		Bone.BoneRef.BoneName = Spec.Name;
		// The three positions start equal, so the bone begins with no displacement between its
		// previous and current place.
		Bone.Location = Bone.PrevLocation = Bone.PoseLocation = Spec.Location;
		Bone.ParentIndex = Spec.ParentIndex;
		// A tip dummy sets bDummy alone, an inter-bone dummy sets both flags; that difference
		// separates the two kinds.
		Bone.bDummy = Spec.bInterBoneDummy || Spec.bTipDummy;
		Bone.bInterBoneDummy = Spec.bInterBoneDummy;
		if (Spec.ParentIndex >= 0)
		{
			Node.ModifyBones[Spec.ParentIndex].ChildIndices.Add(Bone.Index);
		}
		return Bone.Index;
	}

	// A real bone, Dummies inter-bone dummies one apart below it along Z, then a real end bone with a tip dummy.
	void AddSubdividedChain(FAnimNode_BounzelPhysics& Node, const TCHAR* Prefix, double X, int32 Dummies)
	{
		// Parent carries the last added index along, so the records form one line. In an empty
		// node with three dummies the first bone gets 0, the dummies 1 to 3, the end bone 4 and
		// its tip 5.
		int32 Parent = AddBone(Node, {FName(FString(Prefix) + TEXT("1")), FVector(X, 0.0, 0.0)});
		for (int32 Dummy = 1; Dummy <= Dummies; ++Dummy)
		{
			Parent = AddBone(Node, {NAME_None, FVector(X, 0.0, -Dummy), Parent, true});
		}
		// Parent is the last dummy here, or the first bone when Dummies is 0. The end lies at a
		// fixed Z of -10, so the dummies stay above it while there are fewer than ten.
		const int32 End = AddBone(Node, {FName(FString(Prefix) + TEXT("2")), FVector(X, 0.0, -10.0), Parent});
		AddBone(Node, {NAME_None, FVector(X, 0.0, -15.0), End, false, true});
	}

	// Sets the names alone; the indexes and the rest length are filled in when InitBoneConstraints
	// resolves them against ModifyBones.
	FModifyBoneConstraint MakeNamedConstraint(FName Bone1, FName Bone2)
	{
		FModifyBoneConstraint Constraint;
		Constraint.Bone1.BoneName = Bone1;
		Constraint.Bone2.BoneName = Bone2;
		return Constraint;
	}

	// Two bones Distance apart along X with one constraint between them of the given rest length.
	FAnimNode_BounzelPhysics MakePair(double Distance, float Length, EXPBDComplianceType Global)
	{
		FAnimNode_BounzelPhysics Node;
		AddBone(Node, {TEXT("a"), FVector::ZeroVector});
		AddBone(Node, {TEXT("b"), FVector(Distance, 0.0, 0.0)});
		Node.BoneConstraintGlobalComplianceType = Global;
		// Writing to the merged list directly skips the name lookup and the measuring of the rest
		// length. Length can thus differ from the bones' distance, which gives the solver an error
		// to correct.
		FModifyBoneConstraint& Constraint = Node.MergedBoneConstraints.AddDefaulted_GetRef();
		Constraint.ModifyBoneIndex1 = 0;
		Constraint.ModifyBoneIndex2 = 1;
		Constraint.Length = Length;
		return Node;
	}

	// Relies on the pair being at indexes 0 and 1, as MakePair adds them.
	float GetPairDistance(const FAnimNode_BounzelPhysics& Node)
	{
		return static_cast<float>(FVector::Distance(Node.ModifyBones[0].Location, Node.ModifyBones[1].Location));
	}
}

// Runs AdjustByBoneConstraints on a fresh pair per case, so neither an accumulated Lambda nor a
// moved bone carries over from one row to the next.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsConstraintSolverTest, "BounzelPhysics.Constraint.SolverPass",
	BounzelPhysics::ConstraintTest::Flags)

bool FBounzelPhysicsConstraintSolverTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::ConstraintTest;
	// One pass: dLambda = (dist - Length - a~ * Lambda) / (a~ + 2) with a~ = compliance / dt^2, applied to both ends.
	struct FCase
	{
		const TCHAR* What;
		double Distance;
		EXPBDComplianceType Global;
		// Own takes effect when this is true. The two Rubber rows show both sides: 10.0018 with
		// the override, 11.525424 from the global Fat without it.
		bool bOverride;
		EXPBDComplianceType Own;
		float FrameTime;
		// Zero leaves substepping off, and FrameTime is then the step time.
		float Substep;
		int32 Passes;
		float Expected;
	};
	constexpr EXPBDComplianceType Leather = EXPBDComplianceType::Leather;
	constexpr EXPBDComplianceType Fat = EXPBDComplianceType::Fat;
	constexpr EXPBDComplianceType Rubber = EXPBDComplianceType::Rubber;
	// The step time enters squared: Fat's compliance of 1e-4 gives a~ = 1e-4 * 3600 = 0.36 at 1/60
	// but 1e-4 * 900 = 0.09 at 1/30, so one pass with the longer step pulls the pair closer to its
	// rest length.
	const FCase Cases[] = {
		{TEXT("at its rest length"), 10.0, Leather, false, Leather, 1.0f / 60.0f, 0.0f, 1, 10.0f},
		// a~ = 1.44e-7: each end moves almost 1.
		{TEXT("Concrete stretched to 12"), 12.0, EXPBDComplianceType::Concrete, false, Leather, 1.0f / 60.0f, 0.0f, 1,
			10.0f},
		// a~ = 0.36: 20 - 2 * 10 / 2.36.
		{TEXT("Fat at 1/60"), 20.0, Fat, false, Leather, 1.0f / 60.0f, 0.0f, 1, 11.525424f},
		// a~ = 0.09: 20 - 2 * 10 / 2.09.
		{TEXT("Fat at 1/30"), 20.0, Fat, false, Leather, 1.0f / 30.0f, 0.0f, 1, 10.430622f},
		{TEXT("a 1/60 substep of a 1/30 frame uses the substep"), 20.0, Fat, false, Leather, 1.0f / 30.0f, 1.0f / 60.0f,
			1, 11.525424f},
		// dt 1e-4 gives a~ = 1e4: 20 - 2 * 10 / 10002.
		{TEXT("a step time of 0 counts as 1e-4"), 20.0, Fat, false, Leather, 0.0f, 0.0f, 1, 19.998000f},
		// Rubber: a~ = 3.6e-4, 20 - 2 * 10 / 2.00036.
		{TEXT("an override uses its own preset"), 20.0, Fat, true, Rubber, 1.0f / 60.0f, 0.0f, 1, 10.001800f},
		{TEXT("without the override the global preset holds"), 20.0, Fat, false, Rubber, 1.0f / 60.0f, 0.0f, 1,
			11.525424f},
		// The accumulated Lambda holds the compliant distance: a second pass of the group adds nothing.
		{TEXT("a second pass of the group"), 20.0, Fat, false, Leather, 1.0f / 60.0f, 0.0f, 2, 11.525424f},
	};
	for (const FCase& Case : Cases)
	{
		FAnimNode_BounzelPhysics Node = MakePair(Case.Distance, 10.0f, Case.Global);
		Node.MergedBoneConstraints[0].bOverrideCompliance = Case.bOverride;
		Node.MergedBoneConstraints[0].ComplianceType = Case.Own;
		Node.DeltaTime = Case.FrameTime;
		FAccess::SetSubstep(Node, Case.Substep > 0.0f, Case.Substep);
		// Lambda survives from pass to pass. For Fat at 1/60 the first pass leaves Lambda at
		// 4.237288 and an error of 1.525424; the second computes 1.525424 - 0.36 * 4.237288 = 0
		// and moves nothing.
		for (int32 Pass = 0; Pass < Case.Passes; ++Pass)
		{
			FAccess::AdjustByBoneConstraints(Node);
		}
		TestEqual(Case.What, GetPairDistance(Node), Case.Expected, 1e-4f);
		// The correction is split evenly, so a moves right by as much as b moves left. For Fat at
		// 1/60, a ends at 4.237288 and b at 15.762712, and 20 - 15.762712 gives the first number
		// again.
		TestEqual(FString::Printf(TEXT("%s: both ends move alike"), Case.What), Node.ModifyBones[0].Location.X,
			Case.Distance - Node.ModifyBones[1].Location.X, 1e-4);
	}

	// Rest lengths of zero or less and coinciding bones are skipped.
	for (const float Length : {0.0f, -1.0f})
	{
		// The bones start 20 apart, so a length of 0 or -1 that was applied after all would show
		// as a pull towards each other.
		FAnimNode_BounzelPhysics Node = MakePair(20.0, Length, Fat);
		Node.DeltaTime = 1.0f / 60.0f;
		FAccess::AdjustByBoneConstraints(Node);
		TestEqual(TEXT("no rest length"), GetPairDistance(Node), 20.0f);
	}
	// At distance 0 there is no direction to push along, and normalising the difference would
	// divide by zero. The pair is expected to stay at the origin although the rest length asks for
	// 10.
	FAnimNode_BounzelPhysics Coinciding = MakePair(0.0, 10.0f, Fat);
	Coinciding.DeltaTime = 1.0f / 60.0f;
	FAccess::AdjustByBoneConstraints(Coinciding);
	TestTrue(TEXT("coinciding bones stay finite"),
		!Coinciding.ModifyBones[0].Location.ContainsNaN() && Coinciding.ModifyBones[0].Location.IsZero());
	return true;
}

// InitBoneConstraints turns the named constraint into an indexed one and adds links between
// dummies that belong to the two bones. The chains hold three and two dummies, which shows where
// the pairing stops: the third dummy of chain a stays without a partner.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsConstraintMergeTest,
	"BounzelPhysics.Constraint.MergedListAndDummyConstraints", BounzelPhysics::ConstraintTest::Flags)

bool FBounzelPhysicsConstraintMergeTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::ConstraintTest;
	struct FCase
	{
		const TCHAR* What;
		FName Bone1;
		FName Bone2;
		bool bAutoAdd;
		// Pairs of ModifyBones indexes of the automatic constraints.
		TArray<TPair<int32, int32>> Automatic;
	};
	// Chain a: a1 (0), three dummies (1-3), a2 (4), tip (5). Chain b: b1 (6), two dummies (7, 8), b2 (9), tip (10).
	const FCase Cases[] = {
		{TEXT("middle bones pair their dummies up to the shorter chain"), TEXT("a1"), TEXT("b1"), true,
			{{1, 7}, {2, 8}}},
		{TEXT("end bones pair their tip dummies"), TEXT("a2"), TEXT("b2"), true, {{5, 10}}},
		{TEXT("no automatic constraints when switched off"), TEXT("a1"), TEXT("b1"), false, {}},
		{TEXT("a bone without a name matches no dummy"), NAME_None, TEXT("b1"), true, {}},
	};
	for (const FCase& Case : Cases)
	{
		FAnimNode_BounzelPhysics Node;
		// Chain a goes first into an empty node, which fixes the indexes the table relies on;
		// swapping the two calls would shift them.
		AddSubdividedChain(Node, TEXT("a"), 0.0, 3);
		AddSubdividedChain(Node, TEXT("b"), 6.0, 2);
		Node.bAutoAddChildDummyBoneConstraint = Case.bAutoAdd;
		Node.BoneConstraints.Add(MakeNamedConstraint(Case.Bone1, Case.Bone2));
		FAccess::InitBoneConstraints(Node);

		// The configured constraint comes first and the automatic ones follow it, hence the Num()
		// - 1 and Auto + 1 below.
		const FModifyBoneConstraint& Own = Node.MergedBoneConstraints[0];
		// A nameless end must stay unresolved even though the dummies carry NAME_None too; a plain
		// name comparison would match the first of them. The index is then INDEX_NONE and the
		// length -1, a value the solver skips.
		const bool bResolved = !Case.Bone1.IsNone();
		TestEqual(FString::Printf(TEXT("%s: first bone"), Case.What), Own.ModifyBoneIndex1,
			bResolved ? Node.FindModifyBoneIndex(Case.Bone1) : INDEX_NONE);
		// The two ends share their Z, 0 for a1 and b1 or -10 for a2 and b2, so the measured length
		// is the chains' offset of 6 along X.
		TestEqual(FString::Printf(TEXT("%s: rest length"), Case.What), Own.Length, bResolved ? 6.0f : -1.0f);
		// The mismatch is already reported at this point; going on could index past the end of the
		// shorter list.
		if (!TestEqual(FString::Printf(TEXT("%s: automatic constraints"), Case.What),
				Node.MergedBoneConstraints.Num() - 1, Case.Automatic.Num()))
		{
			continue;
		}
		for (int32 Auto = 0; Auto < Case.Automatic.Num(); ++Auto)
		{
			const FModifyBoneConstraint& Constraint = Node.MergedBoneConstraints[Auto + 1];
			TestEqual(FString::Printf(TEXT("%s: pair %d"), Case.What, Auto), Constraint.ModifyBoneIndex1,
				Case.Automatic[Auto].Key);
			TestEqual(FString::Printf(TEXT("%s: pair %d"), Case.What, Auto), Constraint.ModifyBoneIndex2,
				Case.Automatic[Auto].Value);
			TestTrue(FString::Printf(TEXT("%s: marked as the node's"), Case.What),
				Constraint.bIsDummy && !Constraint.bOverrideCompliance);
			// Paired dummies share a Z as well, so this comes to 6: records 1 and 7, for example,
			// both lie at -1.
			const float Expected =
				static_cast<float>(FVector::Distance(Node.ModifyBones[Constraint.ModifyBoneIndex1].Location,
					Node.ModifyBones[Constraint.ModifyBoneIndex2].Location));
			TestEqual(FString::Printf(TEXT("%s: rest length of the dummies"), Case.What), Constraint.Length, Expected);
		}
	}
	return true;
}

// Bridges are dummies placed along a constraint whose end spheres leave a gap. At 20 apart, three
// of them cut the constraint into four segments of 5; at 6 apart the radii of 3 and 3 already
// touch and none is added.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsConstraintBridgeTest, "BounzelPhysics.Constraint.BridgeDummies",
	BounzelPhysics::ConstraintTest::Flags)

bool FBounzelPhysicsConstraintBridgeTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::ConstraintTest;
	struct FCase
	{
		const TCHAR* What;
		double Distance;
		bool bExclude;
		int32 Bridges;
	};
	// Radius 3 on both ends: the spheres meet up to a distance of 6.
	const FCase Cases[] = {{TEXT("20 apart"), 20.0, false, 3}, {TEXT("6 apart"), 6.0, false, 0},
		{TEXT("excluded"), 20.0, true, 0}};
	for (const FCase& Case : Cases)
	{
		FAnimNode_BounzelPhysics Node;
		Node.BoneConstraintSubdivisionCount = 3;
		AddBone(Node, {TEXT("a"), FVector::ZeroVector});
		AddBone(Node, {TEXT("b"), FVector(Case.Distance, 0.0, 0.0)});
		FModifyBoneConstraint Constraint = MakeNamedConstraint(TEXT("a"), TEXT("b"));
		Constraint.bExcludeFromSubdivision = Case.bExclude;
		Node.BoneConstraints.Add(Constraint);
		FAccess::InitBoneConstraints(Node);

		// Two real bones were added, so the records beyond them are bridges and the first bridge
		// has index 2.
		if (!TestEqual(Case.What, Node.ModifyBones.Num() - 2, Case.Bridges))
		{
			continue;
		}
		for (int32 Bridge = 0; Bridge < Case.Bridges; ++Bridge)
		{
			const FBounzelPhysicsModifyBone& Bone = Node.ModifyBones[Bridge + 2];
			TestEqual(TEXT("spaced along the constraint"), Bone.Location, FVector(5.0 * (Bridge + 1), 0.0, 0.0), 1e-6);
			TestTrue(TEXT("a collision proxy outside the hierarchy"),
				Bone.bBridgeDummy && Bone.bDummy && Bone.ParentIndex == INDEX_NONE);
			TestEqual(TEXT("its first end"), Bone.InterBoneRealParentIndex, 0);
			TestEqual(TEXT("its second end"), Bone.InterBoneRealChildIndex, 1);
			// The alpha counts segments, of which there is one more than there are bridges: 0.25,
			// 0.5 and 0.75 match the places 5, 10 and 15 along X.
			TestEqual(TEXT("its place between them"), Bone.InterBoneAlpha, 0.25f * (Bridge + 1));
			TestEqual(TEXT("radius of its ends"), Bone.PhysicsSettings.Radius, 3.0f);
			TestEqual(TEXT("length of a bridge segment"), Bone.BoneLength, 5.0f);
			TestEqual(TEXT("its own index"), Bone.Index, Bridge + 2);
		}
	}
	return true;
}

// A bridge's displacement is handed back to the two real ends, weighted by nearness and multiplied
// by the scale. With the first bridge raised by 4, a rises by 4 * 3/4 = 3 and b by 4 * 1/4 = 1;
// scale 2 turns that into 6 and 2.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsConstraintBridgeFeedbackTest,
	"BounzelPhysics.Constraint.BridgeFeedback", BounzelPhysics::ConstraintTest::Flags)

bool FBounzelPhysicsConstraintBridgeFeedbackTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::ConstraintTest;
	// Bridges at a quarter, half and three quarters between a (0) and b (20); the first is pushed 4 up. Its end a takes
	// 3/4 of the push at weight 3/4 (divided by at least 1), b 1/4 at weight 1/4.
	for (const float Scale : {1.0f, 2.0f})
	{
		FAnimNode_BounzelPhysics Node;
		Node.BoneConstraintSubdivisionCount = 3;
		Node.BoneConstraintSubdivisionFeedbackScale = Scale;
		AddBone(Node, {TEXT("a"), FVector::ZeroVector});
		AddBone(Node, {TEXT("b"), FVector(20.0, 0.0, 0.0)});
		Node.BoneConstraints.Add(MakeNamedConstraint(TEXT("a"), TEXT("b")));
		FAccess::InitBoneConstraints(Node);
		// Index 2 is the first bridge, behind the two real bones. It is pushed after setup,
		// because setup creates it and gives it the place from which the push is measured.
		Node.ModifyBones[2].Location.Z += 4.0;
		FAccess::ApplyBridgeFeedback(Node);
		TestEqual(FString::Printf(TEXT("scale %.0f: the near end"), Scale), Node.ModifyBones[0].Location.Z, 3.0 * Scale,
			1e-6);
		TestEqual(FString::Printf(TEXT("scale %.0f: the far end"), Scale), Node.ModifyBones[1].Location.Z, 1.0 * Scale,
			1e-6);

		// The next step starts from nothing: a bridge back in place feeds nothing back.
		Node.ModifyBones[2].Location = Node.ModifyBones[2].PoseLocation;
		// The near end keeps the 3 * Scale from the first call. Sums left over from that call
		// would raise it a second time.
		FAccess::ApplyBridgeFeedback(Node);
		TestEqual(FString::Printf(TEXT("scale %.0f: nothing more"), Scale), Node.ModifyBones[0].Location.Z, 3.0 * Scale,
			1e-6);
	}
	return true;
}

// Runs the same scene free and then constrained, and compares how far the distance between the two
// bones strays from its value in the pose. Stiffness is 0, so no pull towards the pose can mask
// what the constraint does.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsConstraintNodeTest,
	"BounzelPhysics.Constraint.HoldInTheNodesEvaluation", BounzelPhysics::ConstraintTest::Flags)

bool FBounzelPhysicsConstraintNodeTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::ConstraintTest;
	// Both chains from the root (hair along X, skirt along Y) swing under gravity along -Y, the skirt through the root;
	// a stiff constraint between hair_02 and skirt_02 keeps them near their distance in the pose.
	const double RestLength = FVector::Distance(FVector(20.0, 0.0, 0.0), FVector(0.0, 20.0, 0.0));
	// Index 0 holds the free run, index 1 the constrained one. Both are measured against 20 *
	// sqrt(2), about 28.28.
	double Drift[2] = {};
	for (const bool bConstrained : {false, true})
	{
		// World and node are created anew in each run, so the second does not start from the first
		// one's swing.
		FBounzelPhysicsTestWorld TestWorld;
		FAnimNode_BounzelPhysics Node;
		Node.RootBone.BoneName = TEXT("root");
		Node.Gravity = FVector(0.0, -980.0, 0.0);
		Node.bUseWorldSpaceGravity = false;
		Node.PhysicsSettings.Stiffness = 0.0f;
		Node.BoneConstraintSubdivisionCount = 2;
		Node.BoneConstraintGlobalComplianceType = EXPBDComplianceType::Concrete;
		if (bConstrained)
		{
			Node.BoneConstraints.Add(MakeNamedConstraint(TEXT("hair_02"), TEXT("skirt_02")));
		}
		// Settings and constraints must be in place before this call, since the rest length and
		// the bridges are made when the node builds its bones.
		TestWorld.StartNode(Node);
		TestWorld.Runner->RunFrames(60, 1.0f / 60.0f);

		const FBounzelPhysicsModifyBone* Hair = FBounzelPhysicsTestWorld::FindRecord(Node, TEXT("hair_02"));
		const FBounzelPhysicsModifyBone* Skirt = FBounzelPhysicsTestWorld::FindRecord(Node, TEXT("skirt_02"));
		Drift[bConstrained ? 1 : 0] = FMath::Abs(FVector::Distance(Hair->Location, Skirt->Location) - RestLength);
		if (!bConstrained)
		{
			continue;
		}
		TestEqual(TEXT("the rest length is the distance at the build"), Node.MergedBoneConstraints[0].Length,
			static_cast<float>(RestLength), 1e-4f);
		// Two bridges along it, placed between the two bones in each step before the step's corrections move the ends.
		const FBounzelPhysicsModifyBone& Bridge = Node.ModifyBones.Last();
		// Last() yields a bridge because bridges are appended behind the chains' own bones.
		TestTrue(TEXT("bridges were added"), Bridge.bBridgeDummy);
		TestEqual(TEXT("a bridge stays near the constraint"), Bridge.Location,
			FMath::Lerp(Hair->Location, Skirt->Location, static_cast<double>(Bridge.InterBoneAlpha)), 1.0);
	}
	AddInfo(FString::Printf(TEXT("distance drift: free %.3f, constrained %.3f"), Drift[0], Drift[1]));
	TestTrue(TEXT("the chains drift apart without the constraint"), Drift[0] > 5.0);
	// The bound follows the free run instead of being fixed: a free drift of 8 would demand less
	// than 2 here.
	TestTrue(TEXT("the constraint keeps them near their distance"), Drift[1] < Drift[0] * 0.25);
	return true;
}

#endif
