#pragma once

#include "CoreMinimal.h"

class UPhysicsAsset;
class USkeletalMesh;

/**
 * Stand-in only: builds a skeletal mesh (with a skeleton of the same bones) for tests, the way an import would:
 *
 *     USkeletalMesh* Mesh = FTestSkeletalMeshBuilder()
 *         .AddBone(TEXT("root"), NAME_None, FTransform::Identity)
 *         .AddBone(TEXT("hair_01"), TEXT("root"), FTransform(FVector(0.0, 0.0, 10.0)))
 *         .AddSocket(TEXT("tip"), TEXT("hair_01"), FTransform(FVector(0.0, 0.0, 5.0)))
 *         .RemoveBonesAtLOD(1, {TEXT("hair_01")})
 *         .Build();
 */
class ENGINETESTING_API FTestSkeletalMeshBuilder
{
public:
	// Bones are added parents first; the first bone is the root (Parent None).
	FTestSkeletalMeshBuilder& AddBone(FName Name, FName Parent, const FTransform& LocalReferenceTransform);
	// A chain of Count bones named Prefix_01, Prefix_02, ... under Parent, each Offset from the previous.
	FTestSkeletalMeshBuilder& AddChain(const FString& Prefix, FName Parent, int32 Count, const FVector& Offset);
	FTestSkeletalMeshBuilder& AddSocket(FName SocketName, FName BoneName, const FTransform& RelativeTransform);
	// Level LODIndex (and the levels after it) drops these bones and their children.
	FTestSkeletalMeshBuilder& RemoveBonesAtLOD(int32 LODIndex, const TArray<FName>& Bones);
	FTestSkeletalMeshBuilder& SetPhysicsAsset(UPhysicsAsset* InPhysicsAsset);

	// A new mesh in the transient package, with a new skeleton.
	USkeletalMesh* Build() const;

private:
	struct FBone
	{
		FName Name;
		FName Parent;
		FTransform Transform;
	};
	struct FSocket
	{
		FName Name;
		FName Bone;
		FTransform Transform;
	};

	TArray<FBone> Bones;
	TArray<FSocket> Sockets;
	TArray<TArray<FName>> LODRemovals;
	UPhysicsAsset* PhysicsAsset = nullptr;
};
