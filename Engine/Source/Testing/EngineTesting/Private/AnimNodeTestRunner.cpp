/*
 * Runs anim nodes frame by frame without an anim blueprint. Initialize readies the nodes added so
 * far; each Tick then ticks the world, whose post-actor delegate calls back into
 * OnWorldPostActorTick. There the entries are prepared, evaluated on this thread or in pool tasks,
 * and their poses handed to the components. Overlapping tasks are left in a member instead, and
 * Tick waits for them and finishes once the world has ticked. Nodes, components and the world are
 * held as plain pointers, so they have to outlive their use here.
 */
#include "Testing/AnimNodeTestRunner.h"
#include "Testing/StandInSkeletalMeshComponent.h"

#include "Animation/AnimInstance.h"
#include "Animation/AnimInstanceProxy.h"
#include "Async/Async.h"
#include "Components/SkeletalMeshComponent.h"
#include "Engine/SkeletalMesh.h"
#include "Engine/World.h"
#include "Misc/StandInEngineLoop.h"

namespace
{
	/** The input pose of one component: local transforms per mesh bone, the reference pose unless a test sets them. */
	struct FInputPoseNode : public FAnimNode_Base
	{
		// Indexed by mesh bone and not by compact bone, so the entries stay valid when the level
		// of detail changes.
		TArray<FTransform> LocalTransforms;

		virtual void Evaluate_AnyThread(FPoseContext& Output) override
		{
			// Every bone gets a valid transform first, so bones without an entry in
			// LocalTransforms stay in the reference pose.
			Output.ResetToRefPose();
			const FBoneContainer& Bones = Output.Pose.GetBoneContainer();
			for (const FCompactPoseBoneIndex BoneIndex : Output.Pose.ForEachBoneIndex())
			{
				// Compact indices leave out bones that the current level drops. With mesh bones 0
				// to 3 and bone 2 dropped, compact index 2 is mesh index 3.
				const int32 MeshIndex = Bones.MakeMeshPoseIndex(BoneIndex).GetInt();
				if (LocalTransforms.IsValidIndex(MeshIndex))
				{
					Output.Pose[BoneIndex] = LocalTransforms[MeshIndex];
				}
			}
		}
	};
}

// Entries are held by unique pointer because the node's input link and the worker tasks keep
// addresses into them, which must not move when the array grows.
struct FAnimNodeTestRunner::FEntry
{
	USkeletalMeshComponent* Component = nullptr;
	UAnimInstance* AnimInstance = nullptr;
	FAnimNode_Base* Node = nullptr;
	FInputPoseNode Input;
	TOptional<ETeleportType> PendingReset;
	// Null until the first evaluation, then kept between frames so that the pose can still be
	// read.
	TUniquePtr<FComponentSpacePoseContext> Output;
};

FAnimNodeTestRunner::FAnimNodeTestRunner(UWorld* InWorld) : World(InWorld)
{
	// A raw binding does not keep the runner alive, so the destructor has to remove it.
	PostActorTickHandle =
		FWorldDelegates::OnWorldPostActorTick.AddRaw(this, &FAnimNodeTestRunner::OnWorldPostActorTick);
}

FAnimNodeTestRunner::~FAnimNodeTestRunner()
{
	FWorldDelegates::OnWorldPostActorTick.Remove(PostActorTickHandle);
}

int32 FAnimNodeTestRunner::AddNodeInternal(USkeletalMeshComponent* Component, FAnimNode_Base& Node,
	FPoseLinkBase* InputLink)
{
	check(Component);
	if (!Component->GetAnimInstance())
	{
		Component->SetAnimInstanceClass(UAnimInstance::StaticClass());
	}
	TUniquePtr<FEntry> Entry = MakeUnique<FEntry>();
	Entry->Component = Component;
	// Read once, after an instance has surely been asked for; the component has to keep this
	// instance while the runner drives it.
	Entry->AnimInstance = Component->GetAnimInstance();
	Entry->Node = &Node;
	// The reference pose is copied now, so the mesh has to be set on the component before its node
	// is added.
	Entry->Input.LocalTransforms = Component->GetSkinnedAsset()
		? Component->GetSkinnedAsset()->GetRefSkeleton().GetRefBonePose()
		: TArray<FTransform>();
	if (InputLink)
	{
		InputLink->SetLinkNode(&Entry->Input);
	}
	return Entries.Add(MoveTemp(Entry));
}

void FAnimNodeTestRunner::Initialize()
{
	for (const TUniquePtr<FEntry>& Entry : Entries)
	{
		Entry->AnimInstance->InitializeAnimation();
		FAnimInstanceProxy& Proxy = Entry->AnimInstance->GetProxyOnGameThread<FAnimInstanceProxy>();
		if (Entry->Node->NeedsOnInitializeAnimInstance())
		{
			Entry->Node->OnInitializeAnimInstance(&Proxy, Entry->AnimInstance);
		}
		Entry->Node->Initialize_AnyThread(FAnimationInitializeContext(&Proxy));
		Entry->Node->CacheBones_AnyThread(FAnimationCacheBonesContext(&Proxy));
		// Bones were cached just above, so the flag is cleared to spare the first frame a second
		// pass.
		Proxy.ClearBoneCachesInvalidated();
	}
}

void FAnimNodeTestRunner::Tick(float DeltaSeconds, EAnimNodeTestThreading Threading)
{
	check(IsInGameThread());
	// The delegate has no parameter for the threading mode, so it travels through this member.
	CurrentThreading = Threading;
	FStandInEngineLoop::Tick(DeltaSeconds);
	// Marks the world tick as the runner's own; a world ticked by other code leaves the nodes
	// alone.
	bInFrame = true;
	World->Tick(LEVELTICK_All, DeltaSeconds);
	bInFrame = false;
	if (!OverlappingTasks.IsEmpty())
	{
		// All tasks are waited for before any entry is finished, since finishing reads the output
		// that the tasks write.
		for (TFuture<void>& Task : OverlappingTasks)
		{
			Task.Wait();
		}
		OverlappingTasks.Reset();
		FinishAllOnGameThread();
	}
	++NumFrames;
}

void FAnimNodeTestRunner::RunFrames(int32 InNumFrames, float DeltaSeconds, EAnimNodeTestThreading Threading)
{
	for (int32 Frame = 0; Frame < InNumFrames; ++Frame)
	{
		Tick(DeltaSeconds, Threading);
	}
}

void FAnimNodeTestRunner::OnWorldPostActorTick(UWorld* TickedWorld, ELevelTick TickType, float DeltaSeconds)
{
	// The delegate fires for every world.
	if (TickedWorld != World || !bInFrame)
	{
		return;
	}
	// All entries are prepared before the first task starts, so no node is evaluating while
	// game-thread state is being captured.
	for (const TUniquePtr<FEntry>& Entry : Entries)
	{
		PrepareOnGameThread(*Entry, DeltaSeconds);
	}
	if (CurrentThreading == EAnimNodeTestThreading::GameThread)
	{
		for (const TUniquePtr<FEntry>& Entry : Entries)
		{
			UpdateAndEvaluate(*Entry, DeltaSeconds);
		}
	}
	else
	{
		TArray<TFuture<void>> Tasks;
		for (const TUniquePtr<FEntry>& Entry : Entries)
		{
			// The task captures the entry's address and the time step but not the runner.
			FEntry* RawEntry = Entry.Get();
			Tasks.Add(Async(EAsyncExecution::ThreadPool,
				[RawEntry, DeltaSeconds]() { UpdateAndEvaluate(*RawEntry, DeltaSeconds); }));
		}
		if (CurrentThreading == EAnimNodeTestThreading::WorkerThreadsOverlappingFrameEnd)
		{
			OverlappingTasks = MoveTemp(Tasks);
			// Leaves before the finishing step, which Tick does later for these tasks.
			return;
		}
		for (TFuture<void>& Task : Tasks)
		{
			Task.Wait();
		}
	}
	FinishAllOnGameThread();
}

void FAnimNodeTestRunner::FinishAllOnGameThread()
{
	for (const TUniquePtr<FEntry>& Entry : Entries)
	{
		FinishOnGameThread(*Entry);
	}
}

void FAnimNodeTestRunner::PrepareOnGameThread(FEntry& Entry, float DeltaSeconds)
{
	Entry.AnimInstance->UpdateAnimation(DeltaSeconds, false);
	FAnimInstanceProxy& Proxy = Entry.AnimInstance->GetProxyOnGameThread<FAnimInstanceProxy>();
	// Checked after UpdateAnimation, which may have found a new level of detail and invalidated
	// the caches.
	if (Proxy.BoneCachesNeedUpdate())
	{
		Entry.Node->CacheBones_AnyThread(FAnimationCacheBonesContext(&Proxy));
		Proxy.ClearBoneCachesInvalidated();
	}
	if (Entry.PendingReset.IsSet())
	{
		Entry.Node->ResetDynamics(Entry.PendingReset.GetValue());
		// Cleared so that one request resets the node once.
		Entry.PendingReset.Reset();
	}
	if (Entry.Node->HasPreUpdate())
	{
		Entry.Node->PreUpdate(Entry.AnimInstance);
	}
}

void FAnimNodeTestRunner::UpdateAndEvaluate(FEntry& Entry, float DeltaSeconds)
{
	FAnimInstanceProxy& Proxy = Entry.AnimInstance->GetProxyOnAnyThread<FAnimInstanceProxy>();
	Entry.Node->Update_AnyThread(FAnimationUpdateContext(&Proxy, DeltaSeconds));
	Entry.Output = MakeUnique<FComponentSpacePoseContext>(&Proxy);
	Entry.Node->EvaluateComponentSpace_AnyThread(*Entry.Output);
}

void FAnimNodeTestRunner::FinishOnGameThread(FEntry& Entry)
{
	FStandInSkeletalMeshComponent::ApplyEvaluatedPose(*Entry.Component, Entry.Output->Pose.GetPose());
	// Drawings queued during evaluation need the world, so they wait until the work is back on the
	// game thread.
	Entry.AnimInstance->GetProxyOnGameThread<FAnimInstanceProxy>()
		.FlushQueuedDebugDrawItems(Entry.Component->GetOwner(), World);
}

void FAnimNodeTestRunner::SetInputBoneTransform(int32 NodeIndex, FName BoneName, const FTransform& LocalTransform)
{
	FEntry& Entry = *Entries[NodeIndex];
	// An unknown bone gives INDEX_NONE, which fails the test below: the ensure reports it and the
	// input pose stays as it was.
	const int32 BoneIndex = Entry.Component->GetBoneIndex(BoneName);
	if (ensureMsgf(Entry.Input.LocalTransforms.IsValidIndex(BoneIndex), TEXT("%s is not a bone of the component"),
			*BoneName.ToString()))
	{
		Entry.Input.LocalTransforms[BoneIndex] = LocalTransform;
	}
}

void FAnimNodeTestRunner::RequestResetDynamics(int32 NodeIndex, ETeleportType TeleportType)
{
	// A second request before the next frame replaces the first.
	Entries[NodeIndex]->PendingReset = TeleportType;
}

USkeletalMeshComponent* FAnimNodeTestRunner::GetComponent(int32 NodeIndex) const
{
	return Entries[NodeIndex]->Component;
}

UAnimInstance* FAnimNodeTestRunner::GetAnimInstance(int32 NodeIndex) const
{
	return Entries[NodeIndex]->AnimInstance;
}

FAnimInstanceProxy& FAnimNodeTestRunner::GetProxy(int32 NodeIndex) const
{
	return Entries[NodeIndex]->AnimInstance->GetProxyOnGameThread<FAnimInstanceProxy>();
}

FCSPose<FCompactPose>& FAnimNodeTestRunner::GetEvaluatedPose(int32 NodeIndex) const
{
	// There is no pose before the first frame has run.
	check(Entries[NodeIndex]->Output);
	return Entries[NodeIndex]->Output->Pose;
}
