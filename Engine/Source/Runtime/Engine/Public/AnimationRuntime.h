#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimTypes.h"
#include "BonePose.h"

/** Pose conversions shared by animation nodes. */
class ENGINE_API FAnimationRuntime
{
public:
	// Reference-pose component-space transform of a bone: its local reference transforms composed up to the root.
	// Identity for an index that is not a bone of the skeleton.
	static FTransform GetComponentSpaceTransformRefPose(const FReferenceSkeleton& RefSkeleton, int32 BoneIndex);

	// Component-space transforms of every bone from their local transforms (one per bone of the reference skeleton).
	static void FillUpComponentSpaceTransforms(const FReferenceSkeleton& RefSkeleton,
		const TArray<FTransform>& BoneSpaceTransforms, TArray<FTransform>& ComponentSpaceTransforms);

	// Component-space transform of a bone from local transforms given for every bone of the reference skeleton.
	static FTransform GetComponentSpaceTransform(const FReferenceSkeleton& RefSkeleton,
		const TArray<FTransform>& BoneSpaceTransforms, int32 BoneIndex);

	/**
	 * Re-expresses a component-space transform in Space: world (through ComponentTransform, the component's world
	 * transform), component (unchanged), parent bone or bone (relative to that bone's component-space transform).
	 */
	static void ConvertCSTransformToBoneSpace(const FTransform& ComponentTransform, FCSPose<FCompactPose>& MeshBases,
		FTransform& InOutCSBoneTM, FCompactPoseBoneIndex BoneIndex, EBoneControlSpace Space);

	// The inverse of ConvertCSTransformToBoneSpace: a transform given in Space becomes a component-space transform.
	static void ConvertBoneSpaceTransformToCS(const FTransform& ComponentTransform, FCSPose<FCompactPose>& MeshBases,
		FTransform& InOutBoneSpaceTM, FCompactPoseBoneIndex BoneIndex, EBoneControlSpace Space);

private:
	// The component-space frame of a bone-relative Space (identity for component space).
	static FTransform GetSpaceFrame(FCSPose<FCompactPose>& MeshBases, FCompactPoseBoneIndex BoneIndex,
		EBoneControlSpace Space);
};
