// Anim nodes driven frame by frame on skeletal mesh components in a world, on the game thread and on workers.
#include "AnimTestWorld.h"
#include "Components/SphereComponent.h"
#include "CoreGlobals.h"
#include "AnimGraphTestTypes.h"
#include "Testing/AnimNodeTestRunner.h"
#include "Tickable.h"

#include <chrono>
#include <future>

class AnimNodeTestRunnerTest : public FAnimTestWorld
{
};

TEST_F(AnimNodeTestRunnerTest, DrivesANodeFrameByFrameAndTheComponentFollows)
{
	USkeletalMeshComponent* Component = SpawnMeshActor(MakeChainMesh(), FVector(100.0, 0.0, 0.0));
	AActor* Attached = World->SpawnActor<AActor>();
	USphereComponent* Sphere = NewObject<USphereComponent>(Attached);
	Attached->SetRootComponent(Sphere);
	Sphere->RegisterComponent();
	Sphere->AttachToComponent(Component, FAttachmentTransformRules::SnapToTargetIncludingScale, TEXT("tip"));

	FAnimNode_TestLift Node;
	Node.Bone.BoneName = TEXT("bone_03");
	FAnimNodeTestRunner Runner(World);
	Runner.AddNode(Component, Node);
	Runner.Initialize();
	const uint64 FramesBefore = GFrameCounter;
	const double TimeBefore = World->GetTimeSeconds();

	Runner.RunFrames(4, 0.25f);

	EXPECT_EQ(GFrameCounter, FramesBefore + 4);
	EXPECT_DOUBLE_EQ(World->GetTimeSeconds(), TimeBefore + 1.0);
	EXPECT_FLOAT_EQ(Node.UpdatedTime, 1.f);
	EXPECT_EQ(Node.NumEvaluations, 4);
	EXPECT_EQ(Node.NumEvaluationsOnGameThread, 4);
	// bone_03 is 30 up in the reference pose and has risen 10 after one second; the socket and the sphere on it follow.
	EXPECT_TRUE(Component->GetBoneLocation(TEXT("bone_03")).Equals(FVector(100.0, 0.0, 40.0)));
	EXPECT_TRUE(Component->GetSocketLocation(TEXT("tip")).Equals(FVector(100.0, 0.0, 45.0)));
	EXPECT_TRUE(Sphere->GetComponentLocation().Equals(FVector(100.0, 0.0, 45.0)));
	EXPECT_TRUE(
		Component->GetBoneTransform(TEXT("bone_03"), RTS_Component).GetLocation().Equals(FVector(0.0, 0.0, 40.0)));
}

TEST_F(AnimNodeTestRunnerTest, TheInputPoseAndTheComponentTransformReachTheNode)
{
	USkeletalMeshComponent* Component = SpawnMeshActor(MakeChainMesh());
	FAnimNode_TestLift Node;
	Node.Bone.BoneName = TEXT("bone_03");
	Node.Speed = 0.f;
	FAnimNodeTestRunner Runner(World);
	const int32 Index = Runner.AddNode(Component, Node);
	Runner.Initialize();
	Runner.SetInputBoneTransform(Index, TEXT("bone_01"), FTransform(FVector(5.0, 0.0, 10.0)));
	Component->SetWorldLocation(FVector(0.0, 50.0, 0.0));
	Runner.Tick(1.f / 60.f);

	EXPECT_TRUE(Runner.GetProxy(Index).GetComponentTransform().GetLocation().Equals(FVector(0.0, 50.0, 0.0)));
	EXPECT_TRUE(Runner.GetEvaluatedPose(Index)
			.GetComponentSpaceTransform(FCompactPoseBoneIndex(3))
			.GetLocation()
			.Equals(FVector(5.0, 0.0, 30.0)));
}

TEST_F(AnimNodeTestRunnerTest, ALevelOfDetailChangeCachesBonesAgain)
{
	USkeletalMeshComponent* Component = SpawnMeshActor(MakeChainMesh());
	FAnimNode_TestLift Node;
	Node.Bone.BoneName = TEXT("bone_03");
	FAnimNodeTestRunner Runner(World);
	const int32 Index = Runner.AddNode(Component, Node);
	Runner.Initialize();
	Runner.Tick(0.1f);
	ASSERT_EQ(Node.NumEvaluations, 1);

	// Level 1 drops bone_03: the reference stays resolved but is no longer evaluable.
	Component->SetForcedLOD(2);
	Runner.Tick(0.1f);
	EXPECT_EQ(Node.NumInitializeBoneReferences, 2);
	EXPECT_EQ(Node.Bone.BoneIndex, 3);
	EXPECT_EQ(Node.Bone.CachedCompactPoseIndex.GetInt(), INDEX_NONE);
	EXPECT_EQ(Node.NumEvaluations, 1);
	EXPECT_EQ(Runner.GetProxy(Index).GetRequiredBones().GetCompactPoseNumBones(), 3);
	// The dropped bone keeps its reference pose under its (unchanged) parent.
	EXPECT_TRUE(Component->GetBoneLocation(TEXT("bone_03")).Equals(FVector(0.0, 0.0, 30.0)));
}

TEST_F(AnimNodeTestRunnerTest, ManyComponentsOnWorkerThreadsGiveTheSameResultsAsOneThread)
{
	constexpr int32 NumComponents = 16;
	constexpr int32 NumFrames = 10;
	USkeletalMesh* Mesh = MakeChainMesh();
	TArray<FAnimNode_TestLift> Nodes;
	Nodes.SetNum(NumComponents * 2);
	FAnimNodeTestRunner GameThreadRunner(World);
	FAnimNodeTestRunner WorkerRunner(World);
	for (int32 Index = 0; Index < NumComponents; ++Index)
	{
		for (FAnimNodeTestRunner* Runner : {&GameThreadRunner, &WorkerRunner})
		{
			FAnimNode_TestLift& Node = Nodes[Runner->Num() + (Runner == &WorkerRunner ? NumComponents : 0)];
			Node.Bone.BoneName = TEXT("bone_02");
			Node.Speed = static_cast<float>(Index);
			Runner->AddNode(SpawnMeshActor(Mesh, FVector(0.0, 100.0 * Index, 0.0)), Node);
		}
	}
	GameThreadRunner.Initialize();
	WorkerRunner.Initialize();
	GameThreadRunner.RunFrames(NumFrames, 0.1f, EAnimNodeTestThreading::GameThread);
	WorkerRunner.RunFrames(NumFrames, 0.1f, EAnimNodeTestThreading::WorkerThreads);

	for (int32 Index = 0; Index < NumComponents; ++Index)
	{
		const FAnimNode_TestLift& WorkerNode = Nodes[NumComponents + Index];
		EXPECT_EQ(WorkerNode.NumEvaluations, NumFrames);
		EXPECT_EQ(WorkerNode.NumEvaluationsOnGameThread, 0);
		const FVector Expected(0.0, 100.0 * Index, 20.0 + Index * 1.0);
		EXPECT_TRUE(GameThreadRunner.GetComponent(Index)->GetBoneLocation(TEXT("bone_02")).Equals(Expected, 1e-4));
		EXPECT_TRUE(WorkerRunner.GetComponent(Index)->GetBoneLocation(TEXT("bone_02")).Equals(Expected, 1e-4));
	}
}

namespace
{
	// Signals the end of the frame from the world's tickable objects.
	class FFrameEndSignal : public FTickableGameObject
	{
	public:
		explicit FFrameEndSignal(UWorld* InWorld) : World(InWorld) {}

		virtual void Tick(float DeltaTime) override
		{
			bSignalled = true;
			Promise.set_value();
		}
		virtual bool IsTickable() const override { return !bSignalled; }
		virtual UWorld* GetTickableGameObjectWorld() const override { return World; }
		virtual TStatId GetStatId() const override { return TStatId(); }

		std::shared_future<void> GetFuture() { return Promise.get_future().share(); }

	private:
		UWorld* World;
		std::promise<void> Promise;
		bool bSignalled = false;
	};

	// Evaluates once the frame's end has been signalled, or after a bound without it.
	struct FAnimNode_TestLiftAtFrameEnd : public FAnimNode_TestLift
	{
		std::shared_future<void> FrameEnd;
		bool bSawFrameEnd = false;

		virtual void EvaluateSkeletalControl_AnyThread(FComponentSpacePoseContext& Output,
			TArray<FBoneTransform>& OutBoneTransforms) override
		{
			bSawFrameEnd = FrameEnd.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
			FAnimNode_TestLift::EvaluateSkeletalControl_AnyThread(Output, OutBoneTransforms);
		}
	};
}

TEST_F(AnimNodeTestRunnerTest, OverlappingWorkersEvaluateWhileTheFrameEndTicksAndFinishBeforeTheFrameReturns)
{
	FAnimNode_TestLiftAtFrameEnd Node;
	Node.Bone.BoneName = TEXT("bone_02");
	FFrameEndSignal Signal(World);
	Node.FrameEnd = Signal.GetFuture();
	FAnimNodeTestRunner Runner(World);
	USkeletalMeshComponent* Component = SpawnMeshActor(MakeChainMesh());
	Runner.AddNode(Component, Node);
	Runner.Initialize();

	Runner.Tick(0.5f, EAnimNodeTestThreading::WorkerThreadsOverlappingFrameEnd);

	EXPECT_TRUE(Node.bSawFrameEnd);
	EXPECT_EQ(Node.NumEvaluations, 1);
	EXPECT_EQ(Node.NumEvaluationsOnGameThread, 0);
	// The component took the evaluated pose before Tick returned: bone_02 is 20 up and has risen 5.
	EXPECT_TRUE(Component->GetBoneLocation(TEXT("bone_02")).Equals(FVector(0.0, 0.0, 25.0)));
}
