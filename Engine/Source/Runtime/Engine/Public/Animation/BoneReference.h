#pragma once

#include "CoreMinimal.h"
#include "BoneContainer.h"
#include "UObject/ObjectMacros.h"
#include "BoneReference.generated.h"

class USkeleton;

/** A bone named in a node's settings, resolved against the bones of an evaluation. Only the name is saved. */
USTRUCT()
struct ENGINE_API FBoneReference
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = BoneReference)
	FName BoneName;

	// Mesh index of the bone once initialised; INDEX_NONE when the name is not a bone.
	int32 BoneIndex = INDEX_NONE;

	// Compact index of the bone at initialisation; INDEX_NONE when the bone is not required.
	FCompactPoseBoneIndex CachedCompactPoseIndex;

	FBoneReference() = default;
	FBoneReference(const FName& InBoneName) : BoneName(InBoneName) {}

	bool operator==(const FBoneReference& Other) const { return BoneName == Other.BoneName; }
	bool operator!=(const FBoneReference& Other) const { return !(*this == Other); }

	// Resolves the name against the container; true when the name is a bone of its reference skeleton.
	bool Initialize(const FBoneContainer& RequiredBones);
	// Resolves the name against the skeleton asset's reference skeleton (no compact index).
	bool Initialize(const USkeleton* Skeleton);
	void InvalidateCachedBoneIndex()
	{
		BoneIndex = INDEX_NONE;
		CachedCompactPoseIndex = FCompactPoseBoneIndex(INDEX_NONE);
	}

	bool HasValidSetup() const { return BoneIndex != INDEX_NONE; }
	// Initialised, and the bone is among the container's required bones.
	bool IsValidToEvaluate(const FBoneContainer& RequiredBones) const;
	bool IsValidToEvaluate() const { return CachedCompactPoseIndex.IsValid(); }

	// The index cached by Initialize; the container is not consulted.
	FCompactPoseBoneIndex GetCompactPoseIndex(const FBoneContainer& RequiredBones) const
	{
		return CachedCompactPoseIndex;
	}
	FMeshPoseBoneIndex GetMeshPoseIndex(const FBoneContainer& RequiredBones) const
	{
		return FMeshPoseBoneIndex(BoneIndex);
	}
};
