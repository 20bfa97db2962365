/*
 * Maps bones between three index spaces: the mesh's bones, the compact set of required bones and
 * the skeleton's bones. Initialize builds the lookup tables, and the conversion methods only read
 * them, giving INDEX_NONE for an index out of range. Conversions between compact and skeleton
 * indices pass through the mesh index. The container points at a reference skeleton that it does
 * not copy, so that skeleton must outlive it. FBoneReference resolves a bone name against a
 * container or a skeleton and caches the index.
 */
#include "BoneContainer.h"

#include "Animation/BoneReference.h"
#include "Animation/Skeleton.h"
#include "Engine/SkeletalMesh.h"

namespace
{
	// What a container without a skeleton reads.
	const FReferenceSkeleton GEmptyReferenceSkeleton;
}

FBoneContainer::FBoneContainer() : RefSkeleton(&GEmptyReferenceSkeleton)
{
}

FBoneContainer::FBoneContainer(const TArray<FBoneIndexType>& InRequiredBoneIndexArray, UObject& InAsset)
	: FBoneContainer()
{
	InitializeTo(InRequiredBoneIndexArray, InAsset);
}

FBoneContainer::FBoneContainer(const FReferenceSkeleton& InRefSkeleton,
	const TArray<FBoneIndexType>& InRequiredBoneIndexArray)
	: RefSkeleton(&InRefSkeleton)
{
	Initialize(InRequiredBoneIndexArray);
}

void FBoneContainer::InitializeTo(const TArray<FBoneIndexType>& InRequiredBoneIndexArray, UObject& InAsset)
{
	Asset = &InAsset;
	SkeletalMesh = Cast<USkeletalMesh>(&InAsset);
	// The asset may be a mesh or a skeleton. A mesh supplies its own reference skeleton even if it
	// has no USkeleton, and any other asset falls back to the empty one.
	Skeleton = SkeletalMesh ? SkeletalMesh->GetSkeleton() : Cast<USkeleton>(&InAsset);
	RefSkeleton = SkeletalMesh ? &SkeletalMesh->GetRefSkeleton()
		: Skeleton             ? &Skeleton->GetReferenceSkeleton()
							   : &GEmptyReferenceSkeleton;
	Initialize(InRequiredBoneIndexArray);
}

void FBoneContainer::Initialize(const TArray<FBoneIndexType>& InRequiredBoneIndexArray)
{
	// Changes on every rebuild, so data derived from an earlier state can be recognised by
	// comparing numbers.
	++SerialNumber;
	const int32 NumMeshBones = RefSkeleton->GetNum();

	// Required bones are kept closed under parents, whatever the caller passed.
	TArray<bool> bRequired;
	bRequired.Init(false, NumMeshBones);
	for (const FBoneIndexType MeshIndex : InRequiredBoneIndexArray)
	{
		// The climb stops at a bone already marked, because its ancestors were marked along with
		// it. Indices past the last bone are ignored. With parents {-1, 0, 1, 1, 0} and bone 3
		// required, this marks 3, 1 and 0.
		for (int32 Bone = MeshIndex; Bone != INDEX_NONE && Bone < NumMeshBones && !bRequired[Bone];
			Bone = RefSkeleton->GetParentIndex(Bone))
		{
			bRequired[Bone] = true;
		}
	}

	BoneIndicesArray.Reset();
	MeshToCompact.Init(INDEX_NONE, NumMeshBones);
	// Walking in mesh order drops duplicates and keeps compact bones in the same order as mesh
	// bones. Bones 0, 1 and 3 give BoneIndicesArray {0, 1, 3} and MeshToCompact {0, 1, -1, 2, -1}.
	for (int32 MeshIndex = 0; MeshIndex < NumMeshBones; ++MeshIndex)
	{
		if (bRequired[MeshIndex])
		{
			MeshToCompact[MeshIndex] = BoneIndicesArray.Add(static_cast<FBoneIndexType>(MeshIndex));
		}
	}

	CompactParents.Reset();
	CompactRefPose.Reset();
	for (const FBoneIndexType MeshIndex : BoneIndicesArray)
	{
		const int32 MeshParent = RefSkeleton->GetParentIndex(MeshIndex);
		// A required bone's parent was marked above, so it has a compact index too. In the
		// example, compact bone 2 is mesh bone 3, whose mesh parent 1 is compact bone 1.
		CompactParents.Add(FCompactPoseBoneIndex(MeshParent == INDEX_NONE ? INDEX_NONE : MeshToCompact[MeshParent]));
		CompactRefPose.Add(RefSkeleton->GetRefBonePose()[MeshIndex]);
	}

	// Without a skeleton the mesh's own bones stand in for it, so the name lookup below still has
	// something to search.
	const FReferenceSkeleton* SkeletonRef = Skeleton ? &Skeleton->GetReferenceSkeleton() : RefSkeleton;
	MeshToSkeleton.Init(INDEX_NONE, NumMeshBones);
	SkeletonToMesh.Init(INDEX_NONE, SkeletonRef->GetNum());
	for (int32 MeshIndex = 0; MeshIndex < NumMeshBones; ++MeshIndex)
	{
		// Bones are matched by name because the mesh and the skeleton may order them differently.
		// A mesh bone that the skeleton lacks keeps INDEX_NONE.
		const int32 SkeletonIndex = SkeletonRef->FindBoneIndex(RefSkeleton->GetBoneName(MeshIndex));
		MeshToSkeleton[MeshIndex] = SkeletonIndex;
		if (SkeletonIndex != INDEX_NONE)
		{
			SkeletonToMesh[SkeletonIndex] = MeshIndex;
		}
	}

	bIsValid = NumMeshBones > 0 && BoneIndicesArray.Num() > 0;
}

bool FBoneContainer::Contains(FBoneIndexType NewIndex) const
{
	return MeshToCompact.IsValidIndex(NewIndex) && MeshToCompact[NewIndex] != INDEX_NONE;
}

int32 FBoneContainer::GetParentBoneIndex(const int32 BoneIndex) const
{
	return RefSkeleton->IsValidIndex(BoneIndex) ? RefSkeleton->GetParentIndex(BoneIndex) : INDEX_NONE;
}

FCompactPoseBoneIndex FBoneContainer::GetParentBoneIndex(const FCompactPoseBoneIndex& BoneIndex) const
{
	return CompactParents.IsValidIndex(BoneIndex.GetInt()) ? CompactParents[BoneIndex.GetInt()]
														   : FCompactPoseBoneIndex(INDEX_NONE);
}

int32 FBoneContainer::GetDepthBetweenBones(const int32 BoneIndex, const int32 ParentBoneIndex) const
{
	return RefSkeleton->GetDepthBetweenBones(BoneIndex, ParentBoneIndex);
}

bool FBoneContainer::BoneIsChildOf(const int32 BoneIndex, const int32 ParentBoneIndex) const
{
	return RefSkeleton->BoneIsChildOf(BoneIndex, ParentBoneIndex);
}

bool FBoneContainer::BoneIsChildOf(const FCompactPoseBoneIndex& BoneIndex,
	const FCompactPoseBoneIndex& ParentBoneIndex) const
{
	// The hierarchy test works on mesh indices, so both compact indices are converted first.
	return BoneIsChildOf(MakeMeshPoseIndex(BoneIndex).GetInt(), MakeMeshPoseIndex(ParentBoneIndex).GetInt());
}

FCompactPoseBoneIndex FBoneContainer::MakeCompactPoseIndex(const FMeshPoseBoneIndex& MeshIndex) const
{
	return FCompactPoseBoneIndex(
		MeshToCompact.IsValidIndex(MeshIndex.GetInt()) ? MeshToCompact[MeshIndex.GetInt()] : INDEX_NONE);
}

FMeshPoseBoneIndex FBoneContainer::MakeMeshPoseIndex(const FCompactPoseBoneIndex& CompactIndex) const
{
	return FMeshPoseBoneIndex(
		BoneIndicesArray.IsValidIndex(CompactIndex.GetInt()) ? BoneIndicesArray[CompactIndex.GetInt()] : INDEX_NONE);
}

FSkeletonPoseBoneIndex FBoneContainer::GetSkeletonPoseIndexFromMeshPoseIndex(const FMeshPoseBoneIndex& MeshIndex) const
{
	return FSkeletonPoseBoneIndex(
		MeshToSkeleton.IsValidIndex(MeshIndex.GetInt()) ? MeshToSkeleton[MeshIndex.GetInt()] : INDEX_NONE);
}

FSkeletonPoseBoneIndex FBoneContainer::GetSkeletonPoseIndexFromCompactPoseIndex(
	const FCompactPoseBoneIndex& CompactIndex) const
{
	return GetSkeletonPoseIndexFromMeshPoseIndex(MakeMeshPoseIndex(CompactIndex));
}

FCompactPoseBoneIndex FBoneContainer::GetCompactPoseIndexFromSkeletonIndex(const int32 SkeletonIndex) const
{
	const int32 MeshIndex = SkeletonToMesh.IsValidIndex(SkeletonIndex) ? SkeletonToMesh[SkeletonIndex] : INDEX_NONE;
	// A failed lookup needs no branch of its own: INDEX_NONE is not a valid array index, so it
	// comes out as INDEX_NONE again.
	return MakeCompactPoseIndex(FMeshPoseBoneIndex(MeshIndex));
}

FCompactPoseBoneIndex FBoneContainer::GetCompactPoseIndexFromSkeletonPoseIndex(
	const FSkeletonPoseBoneIndex& SkeletonIndex) const
{
	return GetCompactPoseIndexFromSkeletonIndex(SkeletonIndex.GetInt());
}

const FTransform& FBoneContainer::GetRefPoseTransform(const FCompactPoseBoneIndex& BoneIndex) const
{
	// There is no range check here, unlike in the conversions, so the caller must pass a valid
	// compact index. The reference lasts only until the container is initialized again.
	return CompactRefPose[BoneIndex.GetInt()];
}

bool FBoneReference::Initialize(const FBoneContainer& RequiredBones)
{
	BoneIndex = RequiredBones.GetPoseBoneIndexForBoneName(BoneName);
	CachedCompactPoseIndex = RequiredBones.MakeCompactPoseIndex(FMeshPoseBoneIndex(BoneIndex));
	// A bone that exists but is not required still returns true, with a compact index of
	// INDEX_NONE; IsValidToEvaluate tells the two cases apart.
	return BoneIndex != INDEX_NONE;
}

bool FBoneReference::Initialize(const USkeleton* Skeleton)
{
	BoneIndex = Skeleton ? Skeleton->GetReferenceSkeleton().FindBoneIndex(BoneName) : INDEX_NONE;
	// A skeleton alone defines no compact pose, so an index cached from an earlier container is
	// cleared.
	CachedCompactPoseIndex = FCompactPoseBoneIndex(INDEX_NONE);
	return BoneIndex != INDEX_NONE;
}

bool FBoneReference::IsValidToEvaluate(const FBoneContainer& RequiredBones) const
{
	// INDEX_NONE is ruled out before the cast to the bone index type, which is meant for real
	// indices only.
	return BoneIndex != INDEX_NONE && RequiredBones.Contains(static_cast<FBoneIndexType>(BoneIndex));
}
