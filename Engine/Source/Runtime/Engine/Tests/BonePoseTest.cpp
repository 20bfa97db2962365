// Reference skeletons, bone containers, bone references and component-space poses.
#include "AnimationRuntime.h"
#include "Animation/BoneReference.h"
#include "BoneContainer.h"
#include "BonePose.h"
#include "ReferenceSkeleton.h"

#include <gtest/gtest.h>

namespace
{
	// root -> spine -> head, and root -> tail; every bone one unit along X from its parent (tail along Y).
	FReferenceSkeleton MakeSkeleton()
	{
		FReferenceSkeleton Skeleton;
		FReferenceSkeletonModifier Modifier(Skeleton, nullptr);
		// Parents go in before their children, since a bone names its parent by index: root is 0,
		// spine 1, head 2 and tail 3. The tests below use these numbers directly.
		Modifier.Add(FMeshBoneInfo(TEXT("root"), TEXT("root"), INDEX_NONE), FTransform::Identity);
		Modifier.Add(FMeshBoneInfo(TEXT("spine"), TEXT("spine"), 0), FTransform(FVector(1.0, 0.0, 0.0)));
		Modifier.Add(FMeshBoneInfo(TEXT("head"), TEXT("head"), 1), FTransform(FVector(1.0, 0.0, 0.0)));
		Modifier.Add(FMeshBoneInfo(TEXT("tail"), TEXT("tail"), 0), FTransform(FVector(0.0, 1.0, 0.0)));
		return Skeleton;
	}

	const TArray<FBoneIndexType> AllBones = {0, 1, 2, 3};

	// Compares the location alone, so a wrong rotation shows up only through the bones placed
	// below it. The tolerance absorbs rounding from the 90 degree turns.
	void ExpectLocation(const FTransform& Transform, const FVector& Expected)
	{
		EXPECT_TRUE(Transform.GetLocation().Equals(Expected, 1e-9))
			<< TCHAR_TO_UTF8(*Transform.GetLocation().ToString());
	}
}

TEST(ReferenceSkeletonTest, FindsBonesWithoutCaseAndRefusesBadBones)
{
	FReferenceSkeleton Skeleton = MakeSkeleton();
	EXPECT_EQ(Skeleton.FindBoneIndex(TEXT("HEAD")), 2);
	EXPECT_EQ(Skeleton.FindBoneIndex(NAME_None), INDEX_NONE);
	EXPECT_EQ(Skeleton.FindBoneIndex(TEXT("missing")), INDEX_NONE);
	TArray<int32> Children;
	EXPECT_EQ(Skeleton.GetDirectChildBones(0, Children), 2);
	// The head is a grandchild of the root, so it is not listed here, yet BoneIsChildOf accepts it
	// below because that check follows the whole chain of parents.
	EXPECT_EQ(Children, (TArray<int32>{1, 3}));
	EXPECT_TRUE(Skeleton.BoneIsChildOf(2, 0));
	EXPECT_FALSE(Skeleton.BoneIsChildOf(3, 1));

	const SIZE_T EnsuresBefore = FDebug::GetNumEnsureFailures();
	FReferenceSkeletonModifier Modifier(Skeleton, nullptr);
	// Three bones that must be refused: "Spine" equals "spine" once case is ignored, parent 9 does
	// not exist among four bones, and a root is already there. Each adds one ensure failure and
	// leaves the skeleton at four bones.
	Modifier.Add(FMeshBoneInfo(TEXT("Spine"), TEXT("Spine"), 0), FTransform::Identity);
	Modifier.Add(FMeshBoneInfo(TEXT("orphan"), TEXT("orphan"), 9), FTransform::Identity);
	Modifier.Add(FMeshBoneInfo(TEXT("second_root"), TEXT("second_root"), INDEX_NONE), FTransform::Identity);
	EXPECT_EQ(Skeleton.GetNum(), 4);
	EXPECT_EQ(FDebug::GetNumEnsureFailures(), EnsuresBefore + 3);
}

TEST(BoneContainerTest, CompactIndicesFollowTheRequiredBonesAndKeepParents)
{
	const FReferenceSkeleton Skeleton = MakeSkeleton();
	// Asking for the head alone brings its parents along.
	const FBoneContainer Container(Skeleton, TArray<FBoneIndexType>{2});
	ASSERT_TRUE(Container.IsValid());
	EXPECT_EQ(Container.GetBoneIndicesArray(), (TArray<FBoneIndexType>{0, 1, 2}));
	EXPECT_EQ(Container.MakeCompactPoseIndex(FMeshPoseBoneIndex(2)).GetInt(), 2);
	// The tail is in the skeleton but was not required, so it has no compact index.
	EXPECT_EQ(Container.MakeCompactPoseIndex(FMeshPoseBoneIndex(3)).GetInt(), INDEX_NONE);
	EXPECT_EQ(Container.GetParentBoneIndex(FCompactPoseBoneIndex(2)).GetInt(), 1);
	EXPECT_TRUE(Container.Contains(1));
	EXPECT_FALSE(Container.Contains(3));

	// A default container has no skeleton behind it, yet its queries must still answer with empty
	// or INDEX_NONE results.
	const FBoneContainer Empty;
	EXPECT_FALSE(Empty.IsValid());
	EXPECT_EQ(Empty.GetReferenceSkeleton().GetNum(), 0);
	EXPECT_EQ(Empty.GetCompactPoseNumBones(), 0);
	EXPECT_EQ(Empty.GetPoseBoneIndexForBoneName(TEXT("root")), INDEX_NONE);
	EXPECT_EQ(Empty.MakeCompactPoseIndex(FMeshPoseBoneIndex(0)).GetInt(), INDEX_NONE);
	EXPECT_EQ(Empty.GetSkeletonAsset(), nullptr);
}

TEST(BoneReferenceTest, CachesItsCompactIndexAndChecksTheContainerOnlyForEvaluation)
{
	const FReferenceSkeleton Skeleton = MakeSkeleton();
	const FBoneContainer WithoutTail(Skeleton, TArray<FBoneIndexType>{2});
	const FBoneContainer Empty;

	FBoneReference Head(TEXT("head"));
	EXPECT_TRUE(Head.Initialize(WithoutTail));
	EXPECT_EQ(Head.BoneIndex, 2);
	EXPECT_TRUE(Head.IsValidToEvaluate(WithoutTail));
	// The reference was initialized against another container; the empty one does not hold bone 2,
	// so evaluation is refused.
	EXPECT_FALSE(Head.IsValidToEvaluate(Empty));
	// The cached index is returned as is, whatever container is passed.
	EXPECT_EQ(Head.GetCompactPoseIndex(Empty).GetInt(), 2);

	FBoneReference Tail(TEXT("tail"));
	// Initialize succeeds because the skeleton knows the tail, as bone 3. The container leaves
	// that bone out, so the compact index stays INDEX_NONE; a caller must ask IsValidToEvaluate as
	// well before using the reference.
	EXPECT_TRUE(Tail.Initialize(WithoutTail));
	EXPECT_EQ(Tail.BoneIndex, 3);
	EXPECT_EQ(Tail.CachedCompactPoseIndex.GetInt(), INDEX_NONE);
	EXPECT_FALSE(Tail.IsValidToEvaluate(WithoutTail));

	FBoneReference Nothing(NAME_None);
	EXPECT_FALSE(Nothing.Initialize(WithoutTail));
	EXPECT_FALSE(Nothing.IsValidToEvaluate(WithoutTail));
}

TEST(ComponentSpacePoseTest, ComputesComponentSpaceOnDemandAndFollowsAChangedParent)
{
	const FReferenceSkeleton Skeleton = MakeSkeleton();
	const FBoneContainer Container(Skeleton, AllBones);
	FCSPose<FCompactPose> Pose;
	Pose.InitPose(&Container);
	const FCompactPoseBoneIndex Root(0), Spine(1), Head(2), Tail(3);

	// A flag of 0 means the component-space transform has not been computed yet; after InitPose
	// that holds even for the root.
	EXPECT_EQ(Pose.GetComponentSpaceFlags(), (TArray<uint8>{0, 0, 0, 0}));
	ExpectLocation(Pose.GetComponentSpaceTransform(Head), FVector(2.0, 0.0, 0.0));
	// Asking for the head computed its ancestors, not its cousin.
	EXPECT_EQ(Pose.GetComponentSpaceFlags(), (TArray<uint8>{1, 1, 1, 0}));

	// The spine turns 90 degrees about Z and moves up: the head, not set itself, follows it.
	const FTransform NewSpine(FRotator(0.0, 90.0, 0.0), FVector(1.0, 0.0, 5.0));
	Pose.SetComponentSpaceTransform(Spine, NewSpine);
	// Setting the spine clears the flag of the head computed above, so the next read works it out
	// again from the new parent.
	EXPECT_EQ(Pose.GetComponentSpaceFlags()[Head.GetInt()], 0);
	// The head's local (1, 0, 0) turned 90 degrees about Z is (0, 1, 0); added to the spine's (1,
	// 0, 5) it gives (1, 1, 5). The tail hangs from the root and does not move.
	ExpectLocation(Pose.GetComponentSpaceTransform(Head), FVector(1.0, 1.0, 5.0));
	ExpectLocation(Pose.GetComponentSpaceTransform(Tail), FVector(0.0, 1.0, 0.0));
	// The local transforms stay the truth: the spine's new local transform is relative to the root.
	ExpectLocation(Pose.GetLocalSpaceTransform(Spine), FVector(1.0, 0.0, 5.0));
	ExpectLocation(Pose.GetLocalSpaceTransform(Head), FVector(1.0, 0.0, 0.0));

	// Setting a parent and then a child (sorted) keeps both as given.
	const FTransform NewRoot(FVector(0.0, 0.0, 10.0));
	const FTransform NewHead(FVector(3.0, 3.0, 3.0));
	// The root must come before the head: the head's given place is then stored relative to
	// parents that have already moved.
	Pose.SafeSetCSBoneTransforms({FBoneTransform(Root, NewRoot), FBoneTransform(Head, NewHead)});
	ExpectLocation(Pose.GetComponentSpaceTransform(Head), FVector(3.0, 3.0, 3.0));
	// The spine was not listed, so it keeps its local (1, 0, 5) and rides on the root, now at
	// height 10: 5 + 10 = 15. The tail rises from 0 to 10 the same way.
	ExpectLocation(Pose.GetComponentSpaceTransform(Spine), FVector(1.0, 0.0, 15.0));
	ExpectLocation(Pose.GetComponentSpaceTransform(Tail), FVector(0.0, 1.0, 10.0));

	FCompactPose Local;
	FCSPose<FCompactPose>::ConvertComponentPosesToLocalPoses(Pose, Local);
	// The converted head is relative to the spine, which is still turned: (3, 3, 3) less (1, 0,
	// 15) is (2, 3, -12), and undoing the 90 degrees gives (3, -2, -12).
	ExpectLocation(Local[Head], NewHead.GetRelativeTransform(Pose.GetComponentSpaceTransform(Spine)).GetLocation());
}

TEST(ComponentSpacePoseTest, LocalBlendMovesEachListedBoneByAlphaFromThePoseBefore)
{
	const FReferenceSkeleton Skeleton = MakeSkeleton();
	const FBoneContainer Container(Skeleton, AllBones);
	const FCompactPoseBoneIndex Spine(1), Head(2);
	const TArray<FBoneTransform> Targets = {FBoneTransform(Spine, FTransform(FVector(1.0, 0.0, 4.0))),
		FBoneTransform(Head, FTransform(FVector(2.0, 0.0, 8.0)))};

	struct FCase
	{
		float Alpha;
		FVector Spine;
		FVector Head;
	};
	// At alpha 0.25 the spine rises a quarter of 4, to 1, and the head a quarter of 8, to 2. Had
	// the head started from where the moved spine carries it, at height 1, it would end at 1 +
	// 0.25 * 7 = 2.75.
	for (const FCase& Case : {FCase{1.f, FVector(1.0, 0.0, 4.0), FVector(2.0, 0.0, 8.0)},
			 FCase{0.25f, FVector(1.0, 0.0, 1.0), FVector(2.0, 0.0, 2.0)}})
	{
		// A new pose for each case makes the blend start from the reference pose and not from the
		// result of the case before.
		FCSPose<FCompactPose> Pose;
		Pose.InitPose(&Container);
		Pose.LocalBlendCSBoneTransforms(Targets, Case.Alpha);
		ExpectLocation(Pose.GetComponentSpaceTransform(Spine), Case.Spine);
		ExpectLocation(Pose.GetComponentSpaceTransform(Head), Case.Head);
	}
}

TEST(AnimationRuntimeTest, ConvertsBetweenComponentAndBoneSpaces)
{
	const FReferenceSkeleton Skeleton = MakeSkeleton();
	ExpectLocation(FAnimationRuntime::GetComponentSpaceTransformRefPose(Skeleton, 2), FVector(2.0, 0.0, 0.0));
	// An index outside the skeleton, negative or too large, yields the identity.
	EXPECT_TRUE(
		FAnimationRuntime::GetComponentSpaceTransformRefPose(Skeleton, INDEX_NONE).Equals(FTransform::Identity));
	EXPECT_TRUE(FAnimationRuntime::GetComponentSpaceTransformRefPose(Skeleton, 42).Equals(FTransform::Identity));

	const FBoneContainer Container(Skeleton, AllBones);
	FCSPose<FCompactPose> Pose;
	Pose.InitPose(&Container);
	// Turning the spine makes its own space differ from its parent's; without the turn the cases
	// below could not tell a missing rotation.
	Pose.SetComponentSpaceTransform(FCompactPoseBoneIndex(1),
		FTransform(FRotator(0.0, 90.0, 0.0), FVector(1.0, 0.0, 0.0)));
	const FTransform ComponentToWorld(FVector(100.0, 0.0, 0.0));

	struct FCase
	{
		EBoneControlSpace Space;
		FVector Expected;
	};
	const FTransform Offset(FVector(0.0, 2.0, 0.0));
	// The offset (0, 2, 0) is read in each space. In the spine's own space the turn makes it (-2,
	// 0, 0), and adding (1, 0, 0) gives (-1, 0, 0). The parent is the identity root, so nothing
	// changes there. World space takes off the component's 100 along X.
	for (const FCase& Case :
		{FCase{BCS_BoneSpace, FVector(-1.0, 0.0, 0.0)}, FCase{BCS_ParentBoneSpace, FVector(0.0, 2.0, 0.0)},
			FCase{BCS_ComponentSpace, FVector(0.0, 2.0, 0.0)}, FCase{BCS_WorldSpace, FVector(-100.0, 2.0, 0.0)}})
	{
		FTransform InBoneSpace = Offset;
		FAnimationRuntime::ConvertBoneSpaceTransformToCS(ComponentToWorld, Pose, InBoneSpace, FCompactPoseBoneIndex(1),
			Case.Space);
		ExpectLocation(InBoneSpace, Case.Expected);
		// The same variable is converted back in place, so the second check proves the two
		// functions undo each other.
		FAnimationRuntime::ConvertCSTransformToBoneSpace(ComponentToWorld, Pose, InBoneSpace, FCompactPoseBoneIndex(1),
			Case.Space);
		ExpectLocation(InBoneSpace, Offset.GetLocation());
	}
}
