#include "Components/SkeletalMeshComponent.h"

#include "Animation/AnimInstance.h"
#include "AnimationRuntime.h"
#include "BonePose.h"
#include "Engine/SkeletalMesh.h"

USkeletalMesh* USkeletalMeshComponent::GetSkeletalMeshAsset() const
{
	return Cast<USkeletalMesh>(GetSkinnedAsset());
}

void USkeletalMeshComponent::SetSkeletalMesh(USkeletalMesh* NewMesh, bool bReinitPose)
{
	SetSkinnedAsset(NewMesh, bReinitPose);
}

void USkeletalMeshComponent::SetSkinnedAsset(USkinnedAsset* InSkinnedAsset, bool bReinitPose)
{
	Super::SetSkinnedAsset(InSkinnedAsset, bReinitPose);
	RecalcRequiredBones(GetPredictedLODLevel());
	if (AnimScriptInstance)
	{
		AnimScriptInstance->InitializeAnimation();
	}
}

void USkeletalMeshComponent::OnRegister()
{
	Super::OnRegister();
	InitAnim(false);
}

void USkeletalMeshComponent::SetAnimInstanceClass(UClass* NewClass)
{
	AnimClass = NewClass;
	InitAnim(true);
}

void USkeletalMeshComponent::InitAnim(bool bForceReinit)
{
	if (bForceReinit || !AnimScriptInstance)
	{
		AnimScriptInstance = AnimClass ? NewObject<UAnimInstance>(this, AnimClass.Get()) : nullptr;
	}
	if (AnimScriptInstance)
	{
		AnimScriptInstance->InitializeAnimation();
	}
}

void USkeletalMeshComponent::RecalcRequiredBones(int32 LODIndex)
{
	RequiredBones.Reset();
	if (const USkeletalMesh* Mesh = GetSkeletalMeshAsset())
	{
		Mesh->GetRequiredBonesForLOD(LODIndex, RequiredBones);
	}
}

void USkeletalMeshComponent::AllocateTransformData()
{
	Super::AllocateTransformData();
	BoneSpaceTransforms.Reset();
	if (const USkinnedAsset* Asset = GetSkinnedAsset())
	{
		BoneSpaceTransforms = Asset->GetRefSkeleton().GetRefBonePose();
	}
}

void USkeletalMeshComponent::ApplyEvaluatedPose(const FCompactPose& Pose)
{
	const USkinnedAsset* Asset = GetSkinnedAsset();
	if (!Asset || !Pose.IsValid())
	{
		return;
	}
	BoneSpaceTransforms = Asset->GetRefSkeleton().GetRefBonePose();
	const FBoneContainer& BoneContainer = Pose.GetBoneContainer();
	for (const FCompactPoseBoneIndex BoneIndex : Pose.ForEachBoneIndex())
	{
		const int32 MeshIndex = BoneContainer.MakeMeshPoseIndex(BoneIndex).GetInt();
		if (BoneSpaceTransforms.IsValidIndex(MeshIndex))
		{
			BoneSpaceTransforms[MeshIndex] = Pose[BoneIndex];
		}
	}
	RefreshComponentSpaceFromBoneSpace();
}

void USkeletalMeshComponent::RefreshComponentSpaceFromBoneSpace()
{
	const USkinnedAsset* Asset = GetSkinnedAsset();
	if (!Asset)
	{
		return;
	}
	FAnimationRuntime::FillUpComponentSpaceTransforms(Asset->GetRefSkeleton(), BoneSpaceTransforms, ComponentSpaceTransforms);
	UpdateChildTransforms();
}
