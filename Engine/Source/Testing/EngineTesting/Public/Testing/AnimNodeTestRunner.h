#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimInstanceProxy.h"
#include "Animation/AnimNodeBase.h"
#include "BonePose.h"
#include "Delegates/Delegate.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/EngineTypes.h"
#include "Async/Future.h"
#include "Templates/UniquePtr.h"

class UAnimInstance;
class USkeletalMeshComponent;
class UWorld;

/** Where the runner updates and evaluates its nodes. */
enum class EAnimNodeTestThreading : uint8
{
	// On the calling (game) thread, one node after the other.
	GameThread,
	// One task per node on the worker pool, all at once; the game thread waits for them.
	WorkerThreads,
	// As WorkerThreads, but the game thread goes on with the frame (the world's tickable objects tick while the nodes
	// evaluate) and waits for the tasks at the end of the frame, as the engine's parallel evaluation may overlap it.
	WorkerThreadsOverlappingFrameEnd,
};

/**
 * Stand-in only: drives anim-graph nodes on skeletal mesh components frame by frame, as the engine's animation
 * update does, so that a node can be tested in a world without an anim blueprint.
 *
 *     UWorld* World = UWorld::CreateWorld(EWorldType::Game, false);
 *     ASkeletalMeshActor* Actor = World->SpawnActor<ASkeletalMeshActor>();
 *     Actor->GetSkeletalMeshComponent()->SetSkeletalMesh(FTestSkeletalMeshBuilder().AddBone(...).Build());
 *     FAnimNode_MyControl Node;                          // lives as long as the runner
 *     FAnimNodeTestRunner Runner(World);
 *     const int32 Index = Runner.AddNode(Actor->GetSkeletalMeshComponent(), Node);
 *     Runner.Initialize();
 *     Runner.RunFrames(60, 1.f / 60.f);                  // or EAnimNodeTestThreading::WorkerThreads
 *     Runner.GetEvaluatedPose(Index).GetComponentSpaceTransform(FCompactPoseBoneIndex(2));
 *
 * Each node runs on its component's anim instance (a plain UAnimInstance is created when the component has none;
 * nodes may also live inside the anim instance). A skeletal control's ComponentPose input is linked to the runner's
 * input pose of that component: the reference pose, unless the test sets local bone transforms.
 *
 * A frame (Tick): the engine loop ticks (the clock moves, GFrameCounter grows, game-thread tasks run), the world ticks
 * (time, actors and components); after the actors, on the game thread, each anim instance captures its component
 * (transform, level of detail: a changed level caches bones again), pending dynamics resets reach their nodes and nodes
 * that ask for it pre-update; then every node updates and evaluates in component space (on this thread or on worker
 * threads); back on the game thread each component takes its evaluated pose (so bone and socket queries and attached
 * children follow) and the proxies' debug drawings go to the world; finally the world's tickable objects tick.
 */
class ENGINETESTING_API FAnimNodeTestRunner
{
public:
	explicit FAnimNodeTestRunner(UWorld* InWorld);
	~FAnimNodeTestRunner();
	UE_NONCOPYABLE(FAnimNodeTestRunner);

	// Drives Node on Component; returns the node's index in the runner.
	template <typename TNode>
	int32 AddNode(USkeletalMeshComponent* Component, TNode& Node)
	{
		FPoseLinkBase* InputLink = nullptr;
		if constexpr (requires { Node.ComponentPose; })
		{
			InputLink = &Node.ComponentPose;
		}
		return AddNodeInternal(Component, Node, InputLink);
	}

	// Game thread: OnInitializeAnimInstance (for nodes that ask), then Initialize_AnyThread and CacheBones_AnyThread.
	void Initialize();
	void Tick(float DeltaSeconds, EAnimNodeTestThreading Threading = EAnimNodeTestThreading::GameThread);
	void RunFrames(int32 NumFrames, float DeltaSeconds,
		EAnimNodeTestThreading Threading = EAnimNodeTestThreading::GameThread);

	// The input (animated) local transform of a bone for the following frames.
	void SetInputBoneTransform(int32 NodeIndex, FName BoneName, const FTransform& LocalTransform);
	// ResetDynamics(TeleportType) reaches the node before its next update.
	void RequestResetDynamics(int32 NodeIndex, ETeleportType TeleportType);

	int32 Num() const { return Entries.Num(); }
	USkeletalMeshComponent* GetComponent(int32 NodeIndex) const;
	UAnimInstance* GetAnimInstance(int32 NodeIndex) const;
	FAnimInstanceProxy& GetProxy(int32 NodeIndex) const;
	// The pose of the last evaluation (component-space transforms computed on demand).
	FCSPose<FCompactPose>& GetEvaluatedPose(int32 NodeIndex) const;
	int32 GetNumFrames() const { return NumFrames; }

private:
	struct FEntry;

	int32 AddNodeInternal(USkeletalMeshComponent* Component, FAnimNode_Base& Node, FPoseLinkBase* InputLink);
	void OnWorldPostActorTick(UWorld* TickedWorld, ELevelTick TickType, float DeltaSeconds);
	void PrepareOnGameThread(FEntry& Entry, float DeltaSeconds);
	static void UpdateAndEvaluate(FEntry& Entry, float DeltaSeconds);
	void FinishOnGameThread(FEntry& Entry);
	void FinishAllOnGameThread();

	UWorld* World;
	TArray<TUniquePtr<FEntry>> Entries;
	FDelegateHandle PostActorTickHandle;
	TArray<TFuture<void>> OverlappingTasks;
	EAnimNodeTestThreading CurrentThreading = EAnimNodeTestThreading::GameThread;
	bool bInFrame = false;
	int32 NumFrames = 0;
};
