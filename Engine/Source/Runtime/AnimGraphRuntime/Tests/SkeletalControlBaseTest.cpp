// The skeletal control base: bone references on cache bones, evaluation gates and the blend by alpha.
#include "AnimTestWorld.h"
#include "AnimGraphTestTypes.h"
#include "Testing/AnimNodeTestRunner.h"

class SkeletalControlBaseTest : public FAnimTestWorld
{
};

TEST_F(SkeletalControlBaseTest, CachingBonesInitialisesTheBoneReferences)
{
	FAnimNode_TestLift Node;
	Node.Bone.BoneName = TEXT("bone_02");
	FAnimNodeTestRunner Runner(World);
	Runner.AddNode(SpawnMeshActor(MakeChainMesh()), Node);
	Runner.Initialize();
	EXPECT_EQ(Node.NumInitializeBoneReferences, 1);
	EXPECT_EQ(Node.Bone.BoneIndex, 2);
	EXPECT_EQ(Node.Bone.CachedCompactPoseIndex.GetInt(), 2);
}

TEST_F(SkeletalControlBaseTest, BlendsTheOutputByAlphaAndSkipsIrrelevantOrInvalidNodes)
{
	struct FCase
	{
		const TCHAR* Bone;
		float Alpha;
		int32 ExpectedEvaluations;
		double ExpectedLift;
	};
	// One frame of 0.5 s at 10 units/s lifts the bone by 5 at full alpha.
	for (const FCase& Case : {FCase{TEXT("bone_02"), 1.f, 1, 5.0}, FCase{TEXT("bone_02"), 0.5f, 1, 2.5},
			 FCase{TEXT("bone_02"), 3.f, 1, 5.0}, FCase{TEXT("bone_02"), 0.f, 0, 0.0},
			 FCase{TEXT("bone_02"), 0.000001f, 0, 0.0}, FCase{TEXT("missing"), 1.f, 0, 0.0}})
	{
		FAnimNode_TestLift Node;
		Node.Bone.BoneName = Case.Bone;
		Node.Alpha = Case.Alpha;
		USkeletalMeshComponent* Component = SpawnMeshActor(MakeChainMesh());
		FAnimNodeTestRunner Runner(World);
		const int32 Index = Runner.AddNode(Component, Node);
		Runner.Initialize();
		Runner.Tick(0.5f);

		EXPECT_EQ(Node.NumEvaluations, Case.ExpectedEvaluations) << Case.Alpha;
		// The update reaches the node under the same conditions.
		EXPECT_FLOAT_EQ(Node.UpdatedTime, Case.ExpectedEvaluations > 0 ? 0.5f : 0.f) << Case.Alpha;
		FCSPose<FCompactPose>& Pose = Runner.GetEvaluatedPose(Index);
		EXPECT_NEAR(Pose.GetComponentSpaceTransform(FCompactPoseBoneIndex(2)).GetLocation().Z, 20.0 + Case.ExpectedLift,
			1e-6)
			<< Case.Alpha;
		// The bone below follows; the one above does not move.
		EXPECT_NEAR(Pose.GetComponentSpaceTransform(FCompactPoseBoneIndex(3)).GetLocation().Z, 30.0 + Case.ExpectedLift,
			1e-6)
			<< Case.Alpha;
		EXPECT_NEAR(Pose.GetComponentSpaceTransform(FCompactPoseBoneIndex(1)).GetLocation().Z, 10.0, 1e-6)
			<< Case.Alpha;
	}
}

TEST_F(SkeletalControlBaseTest, OutputThatIsNotSortedAndUniqueRaisesAnEnsure)
{
	FAnimNode_TestLift Node;
	Node.Bone.BoneName = TEXT("bone_02");
	Node.bBreakOutputOrder = true;
	FAnimNodeTestRunner Runner(World);
	Runner.AddNode(SpawnMeshActor(MakeChainMesh()), Node);
	Runner.Initialize();
	const SIZE_T EnsuresBefore = FDebug::GetNumEnsureFailures();
	Runner.Tick(0.1f);
	EXPECT_EQ(FDebug::GetNumEnsureFailures(), EnsuresBefore + 1);
}
