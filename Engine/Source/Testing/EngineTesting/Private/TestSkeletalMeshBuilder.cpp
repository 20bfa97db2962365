/*
 * Collects bones, sockets and removals as plain records, which Build turns into a new mesh with
 * its own skeleton. Build changes none of the records, so one builder can make several meshes. A
 * parent has to be added before its children, because Build looks it up among the bones already
 * placed.
 */
#include "Testing/TestSkeletalMeshBuilder.h"

#include "Animation/Skeleton.h"
#include "Engine/SkeletalMesh.h"
#include "Engine/SkeletalMeshSocket.h"

FTestSkeletalMeshBuilder& FTestSkeletalMeshBuilder::AddBone(FName Name, FName Parent,
	const FTransform& LocalReferenceTransform)
{
	Bones.Add({Name, Parent, LocalReferenceTransform});
	return *this;
}

FTestSkeletalMeshBuilder& FTestSkeletalMeshBuilder::AddChain(const FString& Prefix, FName Parent, int32 Count,
	const FVector& Offset)
{
	FName Previous = Parent;
	for (int32 Index = 1; Index <= Count; ++Index)
	{
		// Numbering starts at 1: prefix "tail" with count 3 gives tail_01, tail_02 and tail_03,
		// each a child of the one before. A count of 0 adds nothing.
		const FName Name(*FString::Printf(TEXT("%s_%02d"), *Prefix, Index));
		AddBone(Name, Previous, FTransform(Offset));
		Previous = Name;
	}
	return *this;
}

FTestSkeletalMeshBuilder& FTestSkeletalMeshBuilder::AddSocket(FName SocketName, FName BoneName,
	const FTransform& RelativeTransform)
{
	Sockets.Add({SocketName, BoneName, RelativeTransform});
	return *this;
}

FTestSkeletalMeshBuilder& FTestSkeletalMeshBuilder::RemoveBonesAtLOD(int32 LODIndex, const TArray<FName>& InBones)
{
	if (LODRemovals.Num() <= LODIndex)
	{
		// Removals for level 2 on a new builder make three lists, the first two empty.
		LODRemovals.SetNum(LODIndex + 1);
	}
	LODRemovals[LODIndex].Append(InBones);
	return *this;
}

FTestSkeletalMeshBuilder& FTestSkeletalMeshBuilder::SetPhysicsAsset(UPhysicsAsset* InPhysicsAsset)
{
	PhysicsAsset = InPhysicsAsset;
	return *this;
}

USkeletalMesh* FTestSkeletalMeshBuilder::Build() const
{
	USkeletalMesh* Mesh = NewObject<USkeletalMesh>();
	USkeleton* Skeleton = NewObject<USkeleton>();
	{
		// The modifier rebuilds the reference skeleton when it is destroyed, so this block has to
		// close before the bones are merged into the skeleton below.
		FReferenceSkeletonModifier Modifier(Mesh->GetRefSkeleton(), Skeleton);
		for (const FBone& Bone : Bones)
		{
			const int32 ParentIndex = Bone.Parent.IsNone() ? INDEX_NONE : Modifier.FindBoneIndex(Bone.Parent);
			Modifier.Add(FMeshBoneInfo(Bone.Name, Bone.Name.ToString(), ParentIndex), Bone.Transform);
		}
	}
	Skeleton->MergeAllBonesToBoneTree(Mesh);
	Mesh->SetSkeleton(Skeleton);
	Mesh->SetPhysicsAsset(PhysicsAsset);
	for (const FSocket& Socket : Sockets)
	{
		USkeletalMeshSocket* MeshSocket = NewObject<USkeletalMeshSocket>(Mesh);
		MeshSocket->SocketName = Socket.Name;
		MeshSocket->BoneName = Socket.Bone;
		MeshSocket->RelativeLocation = Socket.Transform.GetLocation();
		MeshSocket->RelativeRotation = Socket.Transform.Rotator();
		MeshSocket->RelativeScale = Socket.Transform.GetScale3D();
		Mesh->AddSocket(MeshSocket);
	}
	// Level 0 keeps every bone unless told otherwise.
	for (int32 LODIndex = 0; LODIndex < FMath::Max(LODRemovals.Num(), 1); ++LODIndex)
	{
		FSkeletalMeshLODInfo& Info = Mesh->AddLODInfo();
		// Without removals the loop still runs once, and level 0 has no list to read.
		if (!LODRemovals.IsValidIndex(LODIndex))
		{
			continue;
		}
		for (const FName& Bone : LODRemovals[LODIndex])
		{
			// Each level names its own removals; nothing is carried over from the level before.
			Info.BonesToRemove.Add(FBoneReference(Bone));
		}
	}
	return Mesh;
}
