#pragma once

// Not part of the engine: what tests do to a skeletal mesh component that the engine does itself (linked and
// post-process instances from the mesh's classes, the evaluated pose written back).

#include "Components/SkeletalMeshComponent.h"

struct FStandInSkeletalMeshComponent
{
	static void SetPostProcessInstance(USkeletalMeshComponent& Component, UAnimInstance* Instance)
	{
		Component.PostProcessAnimInstance = Instance;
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
