/*
 * Looks up sockets by name, works out which bones a level of detail keeps, and saves the mesh's
 * reference skeleton. Sockets come from a linear scan of the Sockets array. Bones are identified
 * by their index in RefSkeleton, where parents precede children.
 */
#include "Engine/SkeletalMesh.h"

#include "Animation/Skeleton.h"
#include "Engine/SkeletalMeshSocket.h"

USkeletalMeshSocket* USkeletalMesh::FindSocket(FName InSocketName) const
{
	int32 Index = INDEX_NONE;
	return FindSocketAndIndex(InSocketName, Index);
}

USkeletalMeshSocket* USkeletalMesh::FindSocketAndIndex(FName InSocketName, int32& OutIndex) const
{
	OutIndex = INDEX_NONE;
	if (InSocketName.IsNone())
	{
		return nullptr;
	}
	for (int32 Index = 0; Index < Sockets.Num(); ++Index)
	{
		// Null entries are skipped, and with duplicate names the lowest index wins.
		if (Sockets[Index] && Sockets[Index]->SocketName == InSocketName)
		{
			OutIndex = Index;
			return Sockets[Index];
		}
	}
	return nullptr;
}

void USkeletalMesh::AddSocket(USkeletalMeshSocket* InSocket, bool bAddToSkeleton)
{
	if (InSocket)
	{
		Sockets.Add(InSocket);
	}
}

void USkeletalMesh::GetRequiredBonesForLOD(int32 LODIndex, TArray<FBoneIndexType>& OutRequiredBones) const
{
	const int32 NumBones = RefSkeleton.GetNum();
	TArray<bool> bRemoved;
	bRemoved.Init(false, NumBones);
	// Removal is cumulative: LODIndex 2 also drops the bones listed for levels 0 and 1. An index
	// past the last level applies every level, and a negative one removes nothing.
	for (int32 Level = 0; Level <= LODIndex && Level < LODInfo.Num(); ++Level)
	{
		for (const FBoneReference& Bone : LODInfo[Level].BonesToRemove)
		{
			const int32 BoneIndex = RefSkeleton.FindBoneIndex(Bone.BoneName);
			// Names that RefSkeleton lacks are passed over.
			if (BoneIndex != INDEX_NONE)
			{
				bRemoved[BoneIndex] = true;
			}
		}
	}
	OutRequiredBones.Reset();
	for (int32 BoneIndex = 0; BoneIndex < NumBones; ++BoneIndex)
	{
		const int32 Parent = RefSkeleton.GetParentIndex(BoneIndex);
		// Parents come first, so a removed ancestor has already marked its branch.
		bRemoved[BoneIndex] = bRemoved[BoneIndex] || (Parent != INDEX_NONE && bRemoved[Parent]);
		if (!bRemoved[BoneIndex])
		{
			OutRequiredBones.Add(static_cast<FBoneIndexType>(BoneIndex));
		}
	}
}

void USkeletalMesh::Serialize(FArchive& Ar)
{
	Super::Serialize(Ar);
	Ar << RefSkeleton;
}
