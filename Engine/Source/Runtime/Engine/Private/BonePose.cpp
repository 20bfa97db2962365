/*
 * Holds the transforms of a container's compact bones, sized by SetBoneContainer and filled by the
 * reset and copy methods.
 */
#include "BonePose.h"

void FCompactPose::SetBoneContainer(const FBoneContainer* InBoneContainer)
{
	BoneContainer = InBoneContainer;
	Bones.SetNum(InBoneContainer ? InBoneContainer->GetCompactPoseNumBones() : 0);
}

void FCompactPose::ResetToRefPose()
{
	if (BoneContainer)
	{
		Bones = BoneContainer->GetRefPoseCompactArray();
	}
}

void FCompactPose::ResetToAdditiveIdentity()
{
	for (FTransform& Bone : Bones)
	{
		Bone.SetIdentity();
		// Additive poses hold scale as an offset, so zero, not one, is the value that changes
		// nothing.
		Bone.SetScale3D(FVector::ZeroVector);
	}
}

void FCompactPose::NormalizeRotations()
{
	for (FTransform& Bone : Bones)
	{
		Bone.NormalizeRotation();
	}
}

void FCompactPose::CopyBonesFrom(const FCompactPose& SrcPose)
{
	Bones = SrcPose.Bones;
	BoneContainer = SrcPose.BoneContainer;
}

void FCompactPose::Empty()
{
	Bones.Empty();
	BoneContainer = nullptr;
}
