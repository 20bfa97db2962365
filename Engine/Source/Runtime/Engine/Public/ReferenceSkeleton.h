#pragma once

#include "CoreMinimal.h"

class USkeleton;

/** Name and parent of one bone of a reference skeleton. */
struct FMeshBoneInfo
{
	FName Name;
	int32 ParentIndex = INDEX_NONE;
#if WITH_EDITORONLY_DATA
	FString ExportName;
#endif

	FMeshBoneInfo() = default;
	FMeshBoneInfo(const FName& InName, const FString& InExportName, int32 InParentIndex)
		: Name(InName)
		, ParentIndex(InParentIndex)
#if WITH_EDITORONLY_DATA
		, ExportName(InExportName)
#endif
	{
	}

	bool operator==(const FMeshBoneInfo& Other) const { return Name == Other.Name; }
};

/**
 * The bones of a mesh or skeleton in hierarchy order (a parent always comes before its children) with their local
 * reference-pose transforms. Bone names compare without case, as FName does; None is never a bone.
 */
class ENGINE_API FReferenceSkeleton
{
public:
	int32 GetNum() const { return RefBoneInfo.Num(); }
	int32 GetRawBoneNum() const { return RefBoneInfo.Num(); }
	bool IsValidIndex(int32 BoneIndex) const { return RefBoneInfo.IsValidIndex(BoneIndex); }

	const TArray<FMeshBoneInfo>& GetRefBoneInfo() const { return RefBoneInfo; }
	const TArray<FMeshBoneInfo>& GetRawRefBoneInfo() const { return RefBoneInfo; }
	// Local (parent-relative) reference transforms, one per bone.
	const TArray<FTransform>& GetRefBonePose() const { return RefBonePose; }
	const TArray<FTransform>& GetRawRefBonePose() const { return RefBonePose; }

	FName GetBoneName(int32 BoneIndex) const { return RefBoneInfo[BoneIndex].Name; }
	int32 GetParentIndex(int32 BoneIndex) const { return RefBoneInfo[BoneIndex].ParentIndex; }
	int32 GetRawParentIndex(int32 BoneIndex) const { return GetParentIndex(BoneIndex); }

	// INDEX_NONE for None and for names that are not bones of this skeleton.
	int32 FindBoneIndex(const FName& BoneName) const;
	int32 FindRawBoneIndex(const FName& BoneName) const { return FindBoneIndex(BoneName); }

	// Number of parent steps from BoneIndex up to ParentBoneIndex; INDEX_NONE when ParentBoneIndex is not an ancestor.
	int32 GetDepthBetweenBones(int32 BoneIndex, int32 ParentBoneIndex) const;
	bool BoneIsChildOf(int32 ChildBoneIndex, int32 ParentBoneIndex) const;
	// Fills Children with the bones whose parent is ParentBoneIndex, in index order; returns their count.
	int32 GetDirectChildBones(int32 ParentBoneIndex, TArray<int32>& Children) const;

	void Empty(int32 Size = 0);

	bool operator==(const FReferenceSkeleton& Other) const;

	// Names, parents and reference transforms; a loaded skeleton that breaks the hierarchy rules sets the archive's error.
	friend ENGINE_API FArchive& operator<<(FArchive& Ar, FReferenceSkeleton& RefSkeleton);

private:
	friend class FReferenceSkeletonModifier;

	TArray<FMeshBoneInfo> RefBoneInfo;
	TArray<FTransform> RefBonePose;
	TMap<FName, int32> NameToIndexMap;
};

/** Adds bones to a reference skeleton (the only way to change one). */
class ENGINE_API FReferenceSkeletonModifier
{
public:
	FReferenceSkeletonModifier(FReferenceSkeleton& InRefSkel, const USkeleton* InSkeleton) : RefSkeleton(InRefSkel) {}
	UE_NONCOPYABLE(FReferenceSkeletonModifier);

	/**
	 * Appends a bone. Its name must be new and not None, and its parent must already be in the skeleton; only the first
	 * bone may be a root (parent INDEX_NONE). A bone that breaks a rule is refused with an ensure.
	 */
	void Add(const FMeshBoneInfo& BoneInfo, const FTransform& BonePose);
	void UpdateRefPoseTransform(int32 BoneIndex, const FTransform& BonePose);
	int32 FindBoneIndex(const FName& BoneName) const { return RefSkeleton.FindBoneIndex(BoneName); }
	const FReferenceSkeleton& GetReferenceSkeleton() const { return RefSkeleton; }

private:
	FReferenceSkeleton& RefSkeleton;
};
