/*
 * Answers questions about the bones, sockets, LODs and materials of a skinned mesh.
 * ComponentSpaceTransforms holds one transform per bone, relative to the component, and is filled
 * from the reference pose when an asset is set. Bone and socket lookups resolve a name to an
 * index, read that array and pass through ExpressInSpace to reach the space the caller asked for.
 * Without an asset the queries fall back to zero, none or the component's own transform.
 */
#include "Components/SkinnedMeshComponent.h"

#include "AnimationRuntime.h"
#include "Engine/SkeletalMesh.h"
#include "Engine/SkeletalMeshSocket.h"
#include "GameFramework/Actor.h"

void USkinnedMeshComponent::SetSkinnedAsset(USkinnedAsset* InSkinnedAsset, bool bReinitPose)
{
	SkinnedAsset = InSkinnedAsset;
	const int32 NumBones = GetNumBones();
	// With bReinitPose false, a new asset with the same number of bones keeps the current pose. A
	// different number always forces a rebuild, because the array is indexed by bone.
	if (bReinitPose || ComponentSpaceTransforms.Num() != NumBones)
	{
		AllocateTransformData();
	}
	// Attached children may follow a bone or socket that has just moved or gone.
	UpdateChildTransforms();
}

void USkinnedMeshComponent::AllocateTransformData()
{
	// Emptied first, so that clearing the asset leaves no bones behind.
	ComponentSpaceTransforms.Reset();
	if (SkinnedAsset)
	{
		const FReferenceSkeleton& RefSkeleton = SkinnedAsset->GetRefSkeleton();
		FAnimationRuntime::FillUpComponentSpaceTransforms(RefSkeleton, RefSkeleton.GetRefBonePose(),
			ComponentSpaceTransforms);
	}
}

void USkinnedMeshComponent::SetLeaderPoseComponent(USkinnedMeshComponent* NewLeaderBoneComponent, bool bForceUpdate,
	bool bInFollowerShouldTickPose)
{
	// A component cannot lead itself; passing this one clears the leader.
	LeaderPoseComponent = NewLeaderBoneComponent != this ? NewLeaderBoneComponent : nullptr;
}

UPhysicsAsset* USkinnedMeshComponent::GetPhysicsAsset() const
{
	if (PhysicsAssetOverride)
	{
		return PhysicsAssetOverride;
	}
	return SkinnedAsset ? SkinnedAsset->GetPhysicsAsset() : nullptr;
}

int32 USkinnedMeshComponent::GetBoneIndex(FName BoneName) const
{
	return SkinnedAsset ? SkinnedAsset->GetRefSkeleton().FindBoneIndex(BoneName) : INDEX_NONE;
}

FName USkinnedMeshComponent::GetBoneName(int32 BoneIndex) const
{
	return SkinnedAsset && SkinnedAsset->GetRefSkeleton().IsValidIndex(BoneIndex)
		? SkinnedAsset->GetRefSkeleton().GetBoneName(BoneIndex)
		: NAME_None;
}

int32 USkinnedMeshComponent::GetNumBones() const
{
	return SkinnedAsset ? SkinnedAsset->GetRefSkeleton().GetNum() : 0;
}

FName USkinnedMeshComponent::GetParentBone(FName BoneName) const
{
	const int32 BoneIndex = GetBoneIndex(BoneName);
	// The root's parent index is not a valid bone, so GetBoneName turns it into NAME_None.
	return BoneIndex == INDEX_NONE ? NAME_None : GetBoneName(SkinnedAsset->GetRefSkeleton().GetParentIndex(BoneIndex));
}

FTransform USkinnedMeshComponent::GetBoneTransform(int32 BoneIndex) const
{
	return GetBoneTransform(BoneIndex, GetComponentTransform());
}

// An index without a transform gives identity, whereas the overload taking a name falls back to
// the component's transform.
FTransform USkinnedMeshComponent::GetBoneTransform(int32 BoneIndex, const FTransform& LocalToWorld) const
{
	return ComponentSpaceTransforms.IsValidIndex(BoneIndex) ? ComponentSpaceTransforms[BoneIndex] * LocalToWorld
															: FTransform::Identity;
}

FTransform USkinnedMeshComponent::GetBoneTransform(FName InBoneName, ERelativeTransformSpace TransformSpace) const
{
	const int32 BoneIndex = GetBoneIndex(InBoneName);
	return BoneIndex == INDEX_NONE ? GetComponentTransform() : GetBoneFrame(BoneIndex, TransformSpace);
}

FVector USkinnedMeshComponent::GetBoneLocation(FName BoneName, EBoneSpaces::Type Space) const
{
	return GetBoneTransform(BoneName, Space == EBoneSpaces::WorldSpace ? RTS_World : RTS_Component).GetLocation();
}

FQuat USkinnedMeshComponent::GetBoneQuaternion(FName BoneName, EBoneSpaces::Type Space) const
{
	return GetBoneTransform(BoneName, Space == EBoneSpaces::WorldSpace ? RTS_World : RTS_Component).GetRotation();
}

// The result is relative to the parent bone, unlike GetBoneTransform, which includes all bones
// above.
FTransform USkinnedMeshComponent::GetRefPoseTransform(const int32 BoneIndex) const
{
	const FReferenceSkeleton* RefSkeleton = SkinnedAsset ? &SkinnedAsset->GetRefSkeleton() : nullptr;
	return RefSkeleton && RefSkeleton->IsValidIndex(BoneIndex) ? RefSkeleton->GetRefBonePose()[BoneIndex]
															   : FTransform::Identity;
}

// Moves a component-space transform into the requested space. A null parent, as for the root bone,
// makes parent-bone space the same as component space. Actor space goes through the world and,
// without an owner, stays there.
FTransform USkinnedMeshComponent::ExpressInSpace(const FTransform& ComponentSpaceTM,
	const FTransform* ParentComponentSpaceTM, ERelativeTransformSpace TransformSpace) const
{
	switch (TransformSpace)
	{
	case RTS_Component:
		return ComponentSpaceTM;
	case RTS_ParentBoneSpace:
		return ParentComponentSpaceTM ? ComponentSpaceTM.GetRelativeTransform(*ParentComponentSpaceTM)
									  : ComponentSpaceTM;
	case RTS_Actor:
	{
		const FTransform World = ComponentSpaceTM * GetComponentTransform();
		const AActor* Actor = GetOwner();
		return Actor ? World.GetRelativeTransform(Actor->GetActorTransform()) : World;
	}
	default:
		return ComponentSpaceTM * GetComponentTransform();
	}
}

// Expects an asset and an index valid in ComponentSpaceTransforms, since neither is tested here.
FTransform USkinnedMeshComponent::GetBoneFrame(int32 BoneIndex, ERelativeTransformSpace TransformSpace) const
{
	const int32 Parent = SkinnedAsset->GetRefSkeleton().GetParentIndex(BoneIndex);
	const FTransform* ParentComponentSpaceTM =
		ComponentSpaceTransforms.IsValidIndex(Parent) ? &ComponentSpaceTransforms[Parent] : nullptr;
	return ExpressInSpace(ComponentSpaceTransforms[BoneIndex], ParentComponentSpaceTM, TransformSpace);
}

// Tries a socket first, then a bone of that name, then the component itself. A socket whose bone
// has no transform falls through to the bone lookup.
FTransform USkinnedMeshComponent::GetSocketTransform(FName InSocketName, ERelativeTransformSpace TransformSpace) const
{
	if (InSocketName.IsNone() || !SkinnedAsset)
	{
		return Super::GetSocketTransform(InSocketName, TransformSpace);
	}
	if (const USkeletalMeshSocket* Socket = GetSocketByName(InSocketName))
	{
		const int32 BoneIndex = GetBoneIndex(Socket->BoneName);
		if (ComponentSpaceTransforms.IsValidIndex(BoneIndex))
		{
			const FTransform& BoneComponentSpace = ComponentSpaceTransforms[BoneIndex];
			// The socket's offset applies first, then its bone, and that bone counts as the
			// parent. With an unrotated, unscaled bone at Z 50 and an offset of X 10, component
			// space gives (10, 0, 50) and parent-bone space gives (10, 0, 0).
			return ExpressInSpace(Socket->GetSocketLocalTransform() * BoneComponentSpace, &BoneComponentSpace,
				TransformSpace);
		}
	}
	const int32 BoneIndex = GetBoneIndex(InSocketName);
	if (ComponentSpaceTransforms.IsValidIndex(BoneIndex))
	{
		return GetBoneFrame(BoneIndex, TransformSpace);
	}
	return Super::GetSocketTransform(InSocketName, TransformSpace);
}

bool USkinnedMeshComponent::DoesSocketExist(FName InSocketName) const
{
	return GetSocketByName(InSocketName) != nullptr || GetBoneIndex(InSocketName) != INDEX_NONE;
}

// Bones count as sockets, in line with DoesSocketExist, so having a bone is enough.
bool USkinnedMeshComponent::HasAnySockets() const
{
	return GetNumBones() > 0;
}

// Lists mesh sockets before bones; a name used by both appears twice.
TArray<FName> USkinnedMeshComponent::GetAllSocketNames() const
{
	TArray<FName> Names;
	if (USkeletalMesh* Mesh = Cast<USkeletalMesh>(SkinnedAsset))
	{
		for (const USkeletalMeshSocket* Socket : Mesh->GetMeshOnlySocketList())
		{
			if (Socket)
			{
				Names.Add(Socket->SocketName);
			}
		}
	}
	for (int32 BoneIndex = 0; BoneIndex < GetNumBones(); ++BoneIndex)
	{
		Names.Add(GetBoneName(BoneIndex));
	}
	return Names;
}

USkeletalMeshSocket const* USkinnedMeshComponent::GetSocketByName(FName InSocketName) const
{
	return SkinnedAsset ? SkinnedAsset->FindSocket(InSocketName) : nullptr;
}

// The forced value counts from one, with zero meaning nothing is forced, while PredictedLODLevel
// counts from zero. With three LODs, 5 is clamped to 3 and predicts level 2.
void USkinnedMeshComponent::SetForcedLOD(int32 InNewForcedLOD)
{
	const int32 NumLODs = GetNumLODs();
	ForcedLodModel = FMath::Clamp(InNewForcedLOD, 0, NumLODs);
	PredictedLODLevel = ForcedLodModel > 0 ? ForcedLodModel - 1 : 0;
}

int32 USkinnedMeshComponent::GetNumLODs() const
{
	return SkinnedAsset ? SkinnedAsset->GetLODNum() : 0;
}

int32 USkinnedMeshComponent::GetNumMaterials() const
{
	const USkeletalMesh* Mesh = Cast<USkeletalMesh>(SkinnedAsset);
	// The override array can be longer than the mesh's material list, so the larger count wins.
	return FMath::Max(Mesh ? Mesh->GetMaterials().Num() : 0, OverrideMaterials.Num());
}

UMaterialInterface* USkinnedMeshComponent::GetMaterial(int32 MaterialIndex) const
{
	// An override wins; an empty override slot falls through to the mesh's own material.
	if (UMaterialInterface* Override = Super::GetMaterial(MaterialIndex))
	{
		return Override;
	}
	const USkeletalMesh* Mesh = Cast<USkeletalMesh>(SkinnedAsset);
	return Mesh && Mesh->GetMaterials().IsValidIndex(MaterialIndex)
		? Mesh->GetMaterials()[MaterialIndex].MaterialInterface.Get()
		: nullptr;
}
