#pragma once

#include "CoreMinimal.h"
#include "BoneIndices.h"
#include "ReferenceSkeleton.h"
#include "UObject/Object.h"

class USkeletalMesh;
class USkeleton;

/**
 * The bones one evaluation needs (the required bones of the current LOD), in index order and closed under parents,
 * and the mapping between mesh, skeleton and compact indices. Compact indices follow the required bones, so a parent's
 * compact index is always lower than its children's. A default-constructed container is empty and not valid, and all
 * its look-ups answer "none".
 */
class ENGINE_API FBoneContainer
{
public:
	FBoneContainer();
	// InAsset is a USkeletalMesh (its reference skeleton and skeleton) or a USkeleton.
	FBoneContainer(const TArray<FBoneIndexType>& InRequiredBoneIndexArray, UObject& InAsset);
	// Stand-in only: a container over a reference skeleton that no asset owns; the caller keeps it alive.
	FBoneContainer(const FReferenceSkeleton& InRefSkeleton, const TArray<FBoneIndexType>& InRequiredBoneIndexArray);

	void InitializeTo(const TArray<FBoneIndexType>& InRequiredBoneIndexArray, UObject& InAsset);

	bool IsValid() const { return bIsValid; }
	UObject* GetAsset() const { return Asset; }
	USkeletalMesh* GetSkeletalMeshAsset() const { return SkeletalMesh; }
	// May be null (a mesh without a skeleton, or a container built from a reference skeleton alone).
	USkeleton* GetSkeletonAsset() const { return Skeleton; }
	const FReferenceSkeleton& GetReferenceSkeleton() const { return *RefSkeleton; }

	const TArray<FBoneIndexType>& GetBoneIndicesArray() const { return BoneIndicesArray; }
	int32 GetNumBones() const { return RefSkeleton->GetNum(); }
	int32 GetCompactPoseNumBones() const { return BoneIndicesArray.Num(); }
	// Whether the mesh bone is required.
	bool Contains(FBoneIndexType NewIndex) const;
	// Increases every time the container is initialised, so that users can tell that cached indices are stale.
	uint16 GetSerialNumber() const { return SerialNumber; }

	// Mesh index of the bone; INDEX_NONE for None and unknown names.
	int32 GetPoseBoneIndexForBoneName(const FName& BoneName) const { return RefSkeleton->FindBoneIndex(BoneName); }
	int32 GetParentBoneIndex(const int32 BoneIndex) const;
	FCompactPoseBoneIndex GetParentBoneIndex(const FCompactPoseBoneIndex& BoneIndex) const;
	int32 GetDepthBetweenBones(const int32 BoneIndex, const int32 ParentBoneIndex) const;
	bool BoneIsChildOf(const int32 BoneIndex, const int32 ParentBoneIndex) const;
	bool BoneIsChildOf(const FCompactPoseBoneIndex& BoneIndex, const FCompactPoseBoneIndex& ParentBoneIndex) const;

	// INDEX_NONE when the bone is not required.
	FCompactPoseBoneIndex MakeCompactPoseIndex(const FMeshPoseBoneIndex& MeshIndex) const;
	FMeshPoseBoneIndex MakeMeshPoseIndex(const FCompactPoseBoneIndex& CompactIndex) const;
	FSkeletonPoseBoneIndex GetSkeletonPoseIndexFromMeshPoseIndex(const FMeshPoseBoneIndex& MeshIndex) const;
	FSkeletonPoseBoneIndex GetSkeletonPoseIndexFromCompactPoseIndex(const FCompactPoseBoneIndex& CompactIndex) const;
	FCompactPoseBoneIndex GetCompactPoseIndexFromSkeletonIndex(const int32 SkeletonIndex) const;
	FCompactPoseBoneIndex GetCompactPoseIndexFromSkeletonPoseIndex(const FSkeletonPoseBoneIndex& SkeletonIndex) const;
	int32 GetSkeletonIndex(const FCompactPoseBoneIndex& CompactIndex) const
	{
		return GetSkeletonPoseIndexFromCompactPoseIndex(CompactIndex).GetInt();
	}

	// Local reference transform of a required bone.
	const FTransform& GetRefPoseTransform(const FCompactPoseBoneIndex& BoneIndex) const;
	// Local reference transforms of all mesh bones.
	const TArray<FTransform>& GetRefPoseArray() const { return RefSkeleton->GetRefBonePose(); }
	const TArray<FTransform>& GetRefPoseCompactArray() const { return CompactRefPose; }

private:
	void Initialize(const TArray<FBoneIndexType>& InRequiredBoneIndexArray);

	// The assets outlive every evaluation that uses the container; the owning component re-initialises it when they change.
	UObject* Asset = nullptr;
	USkeletalMesh* SkeletalMesh = nullptr;
	USkeleton* Skeleton = nullptr;
	const FReferenceSkeleton* RefSkeleton;
	TArray<FBoneIndexType> BoneIndicesArray;
	// Per mesh bone: its compact index, or INDEX_NONE.
	TArray<int32> MeshToCompact;
	// Per compact bone: the compact index of its parent.
	TArray<FCompactPoseBoneIndex> CompactParents;
	TArray<FTransform> CompactRefPose;
	// Per mesh bone: the index of the same-named bone in the skeleton asset (and back).
	TArray<int32> MeshToSkeleton;
	TArray<int32> SkeletonToMesh;
	uint16 SerialNumber = 0;
	bool bIsValid = false;
};
