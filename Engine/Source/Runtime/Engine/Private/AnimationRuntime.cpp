/*
 * Converts bone transforms between spaces relative to a bone, its parent, the component and the
 * world. Products are written child first, so A * B applies A and then B. The two convert methods
 * are inverses for the same arguments, and outside world space both take their frame from
 * GetSpaceFrame.
 */
#include "AnimationRuntime.h"

FTransform FAnimationRuntime::GetComponentSpaceTransformRefPose(const FReferenceSkeleton& RefSkeleton, int32 BoneIndex)
{
	return GetComponentSpaceTransform(RefSkeleton, RefSkeleton.GetRefBonePose(), BoneIndex);
}

void FAnimationRuntime::FillUpComponentSpaceTransforms(const FReferenceSkeleton& RefSkeleton,
	const TArray<FTransform>& BoneSpaceTransforms, TArray<FTransform>& ComponentSpaceTransforms)
{
	// The output matches the input in length; an entry beyond the skeleton is treated as a root
	// and copied as it is.
	ComponentSpaceTransforms.SetNum(BoneSpaceTransforms.Num());
	for (int32 BoneIndex = 0; BoneIndex < BoneSpaceTransforms.Num(); ++BoneIndex)
	{
		// Parents come first, so their component-space transforms are ready.
		const int32 Parent = RefSkeleton.IsValidIndex(BoneIndex) ? RefSkeleton.GetParentIndex(BoneIndex) : INDEX_NONE;
		ComponentSpaceTransforms[BoneIndex] = Parent == INDEX_NONE
			? BoneSpaceTransforms[BoneIndex]
			: BoneSpaceTransforms[BoneIndex] * ComponentSpaceTransforms[Parent];
	}
}

FTransform FAnimationRuntime::GetComponentSpaceTransform(const FReferenceSkeleton& RefSkeleton,
	const TArray<FTransform>& BoneSpaceTransforms, int32 BoneIndex)
{
	FTransform Result = FTransform::Identity;
	// Climbs from the bone to the root, whose parent index is invalid and ends the loop. If 2 is a
	// child of 1 and 1 of 0, bone 2 gives T2 * T1 * T0; an invalid start gives identity.
	for (int32 Bone = BoneIndex; RefSkeleton.IsValidIndex(Bone) && BoneSpaceTransforms.IsValidIndex(Bone);
		Bone = RefSkeleton.GetParentIndex(Bone))
	{
		Result = Result * BoneSpaceTransforms[Bone];
	}
	return Result;
}

FTransform FAnimationRuntime::GetSpaceFrame(FCSPose<FCompactPose>& MeshBases, FCompactPoseBoneIndex BoneIndex,
	EBoneControlSpace Space)
{
	switch (Space)
	{
	case BCS_ParentBoneSpace:
	{
		const FCompactPoseBoneIndex ParentIndex = MeshBases.GetPose().GetParentBoneIndex(BoneIndex);
		// A root bone has no parent, so its frame is the component's own space.
		return ParentIndex.IsValid() ? MeshBases.GetComponentSpaceTransform(ParentIndex) : FTransform::Identity;
	}
	case BCS_BoneSpace:
		return MeshBases.GetComponentSpaceTransform(BoneIndex);
	// Component space needs no change, and an identity frame makes both conversions leave the
	// transform as it was. World space is handled by the callers before they get here.
	default:
		return FTransform::Identity;
	}
}

void FAnimationRuntime::ConvertCSTransformToBoneSpace(const FTransform& ComponentTransform,
	FCSPose<FCompactPose>& MeshBases, FTransform& InOutCSBoneTM, FCompactPoseBoneIndex BoneIndex,
	EBoneControlSpace Space)
{
	if (Space == BCS_WorldSpace)
	{
		InOutCSBoneTM *= ComponentTransform;
		return;
	}
	// With translations only, a bone at 5 and a frame at 3 give 2; ConvertBoneSpaceTransformToCS
	// adds the 3 back.
	InOutCSBoneTM.SetToRelativeTransform(GetSpaceFrame(MeshBases, BoneIndex, Space));
}

void FAnimationRuntime::ConvertBoneSpaceTransformToCS(const FTransform& ComponentTransform,
	FCSPose<FCompactPose>& MeshBases, FTransform& InOutBoneSpaceTM, FCompactPoseBoneIndex BoneIndex,
	EBoneControlSpace Space)
{
	if (Space == BCS_WorldSpace)
	{
		// Expressing the world transform relative to the component takes the component's placement
		// out again.
		InOutBoneSpaceTM.SetToRelativeTransform(ComponentTransform);
		return;
	}
	InOutBoneSpaceTM *= GetSpaceFrame(MeshBases, BoneIndex, Space);
}
