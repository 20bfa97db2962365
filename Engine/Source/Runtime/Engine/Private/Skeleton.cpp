/*
 * Grows a skeleton's bone tree from a mesh's bones, matching them by name, and can rebuild the
 * tree from empty. Bones already in the tree keep their parent and pose.
 */
#include "Animation/Skeleton.h"

#include "Engine/SkeletalMesh.h"

bool USkeleton::MergeAllBonesToBoneTree(const USkeletalMesh* InSkelMesh)
{
	if (!InSkelMesh)
	{
		return false;
	}
	const FReferenceSkeleton& MeshRefSkeleton = InSkelMesh->GetRefSkeleton();
	FReferenceSkeletonModifier Modifier(ReferenceSkeleton, this);
	for (int32 MeshIndex = 0; MeshIndex < MeshRefSkeleton.GetNum(); ++MeshIndex)
	{
		const FName BoneName = MeshRefSkeleton.GetBoneName(MeshIndex);
		if (ReferenceSkeleton.FindBoneIndex(BoneName) != INDEX_NONE)
		{
			continue;
		}
		const int32 MeshParent = MeshRefSkeleton.GetParentIndex(MeshIndex);
		// Bone indices differ between the two trees, so the parent is translated through its name:
		// parent 1 in the mesh may be 7 here.
		const int32 Parent = MeshParent == INDEX_NONE
			? INDEX_NONE
			: ReferenceSkeleton.FindBoneIndex(MeshRefSkeleton.GetBoneName(MeshParent));
		// Only a mesh root may lack a parent.
		if (MeshParent != INDEX_NONE && Parent == INDEX_NONE)
		{
			return false;
		}
		Modifier.Add(FMeshBoneInfo(BoneName, BoneName.ToString(), Parent), MeshRefSkeleton.GetRefBonePose()[MeshIndex]);
	}
	return true;
}

bool USkeleton::RecreateBoneTree(USkeletalMesh* InSkelMesh)
{
	ReferenceSkeleton.Empty();
	return MergeAllBonesToBoneTree(InSkelMesh);
}

void USkeleton::Serialize(FArchive& Ar)
{
	Super::Serialize(Ar);
	Ar << ReferenceSkeleton;
}
