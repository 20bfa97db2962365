#pragma once

// Not part of the engine: what tests do to a skeletal mesh component that the engine does itself (linked and
// post-process instances from the mesh's classes, the evaluated pose written back).

#include "Async/Async.h"
#include "Components/SkeletalMeshComponent.h"

struct FStandInSkeletalMeshComponent
{
	static void SetPostProcessInstance(USkeletalMeshComponent& Component, UAnimInstance* Instance)
	{
		Component.PostProcessAnimInstance = Instance;
	}

	// Runs Evaluate on a thread of its own as the component's parallel evaluation, in flight until the game thread
	// completes it (HandleExistingParallelEvaluationTask).
	static void StartParallelEvaluation(USkeletalMeshComponent& Component, TUniqueFunction<void()> Evaluate)
	{
		Component.ParallelEvaluationTask = Async(EAsyncExecution::Thread, MoveTemp(Evaluate));
	}

	static void AddLinkedAnimInstance(USkeletalMeshComponent& Component, UAnimInstance* Instance)
	{
		Component.LinkedInstances.Add(Instance);
	}

	static void ApplyEvaluatedPose(USkeletalMeshComponent& Component, const FCompactPose& Pose)
	{
		Component.ApplyEvaluatedPose(Pose);
	}

	// After a test edits the local transforms.
	static void RefreshComponentSpaceFromBoneSpace(USkeletalMeshComponent& Component)
	{
		Component.RefreshComponentSpaceFromBoneSpace();
	}
};
