#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimTypes.h"
#include "BoneContainer.h"
#include "BoneIndices.h"

/** A transform for one bone of a compact pose, as skeletal controls output them (sorted by bone, one per bone). */
struct FBoneTransform
{
	FCompactPoseBoneIndex BoneIndex;
	FTransform Transform;

	FBoneTransform() = default;
	FBoneTransform(FCompactPoseBoneIndex InBoneIndex, const FTransform& InTransform)
		: BoneIndex(InBoneIndex), Transform(InTransform)
	{
	}
};

struct FCompareBoneTransformIndex
{
	bool operator()(const FBoneTransform& A, const FBoneTransform& B) const { return A.BoneIndex < B.BoneIndex; }
};

/** Iterates the compact indices 0 .. N-1 of a pose. */
class FCompactPoseBoneIndexIterator
{
public:
	explicit FCompactPoseBoneIndexIterator(int32 InIndex) : Index(InIndex) {}
	FCompactPoseBoneIndex operator*() const { return FCompactPoseBoneIndex(Index); }
	FCompactPoseBoneIndexIterator& operator++()
	{
		++Index;
		return *this;
	}
	bool operator!=(const FCompactPoseBoneIndexIterator& Other) const { return Index != Other.Index; }

private:
	int32 Index;
};

struct FCompactPoseBoneIndexRange
{
	int32 Num = 0;
	FCompactPoseBoneIndexIterator begin() const { return FCompactPoseBoneIndexIterator(0); }
	FCompactPoseBoneIndexIterator end() const { return FCompactPoseBoneIndexIterator(Num); }
};

/** Local (parent-relative) transforms of the required bones of a bone container, indexed by compact index. */
class ENGINE_API FCompactPose
{
public:
	using BoneIndexType = FCompactPoseBoneIndex;

	// Sizes the pose for the container's required bones; the transforms are left as they were or identity.
	void SetBoneContainer(const FBoneContainer* InBoneContainer);
	const FBoneContainer& GetBoneContainer() const { return *BoneContainer; }
	bool IsValid() const { return BoneContainer != nullptr && BoneContainer->IsValid(); }

	int32 GetNumBones() const { return Bones.Num(); }
	bool IsValidIndex(const FCompactPoseBoneIndex& BoneIndex) const { return Bones.IsValidIndex(BoneIndex.GetInt()); }
	FCompactPoseBoneIndexRange ForEachBoneIndex() const { return FCompactPoseBoneIndexRange{Bones.Num()}; }
	FCompactPoseBoneIndex GetParentBoneIndex(const FCompactPoseBoneIndex& BoneIndex) const
	{
		return BoneContainer->GetParentBoneIndex(BoneIndex);
	}
	const FTransform& GetRefPose(const FCompactPoseBoneIndex& BoneIndex) const
	{
		return BoneContainer->GetRefPoseTransform(BoneIndex);
	}

	FTransform& operator[](const FCompactPoseBoneIndex& BoneIndex) { return Bones[BoneIndex.GetInt()]; }
	const FTransform& operator[](const FCompactPoseBoneIndex& BoneIndex) const { return Bones[BoneIndex.GetInt()]; }
	const TArray<FTransform>& GetBones() const { return Bones; }

	void ResetToRefPose();
	void ResetToAdditiveIdentity();
	void NormalizeRotations();
	void CopyBonesFrom(const FCompactPose& SrcPose);
	void CopyBonesTo(TArray<FTransform>& OutBones) const { OutBones = Bones; }
	void Empty();

private:
	TArray<FTransform> Bones;
	const FBoneContainer* BoneContainer = nullptr;
};

/** A pose kept beyond one evaluation, such as one a node keeps for the editor. */
class FCompactHeapPose : public FCompactPose
{
};

/**
 * A pose whose component-space transforms are computed on demand: asking for a bone's component-space transform
 * computes it from its local transform and its parent's component-space transform, and caches it.
 *
 * The local transforms stay the truth. Setting a bone's component-space transform stores it, derives the bone's new
 * local transform from its parent, and drops the cached component-space transforms of its descendants, so that bones
 * which were not set keep following their modified ancestors.
 */
template <class PoseType>
class FCSPose
{
public:
	using BoneIndexType = typename PoseType::BoneIndexType;

	// The reference pose of the container's required bones.
	void InitPose(const FBoneContainer* InBoneContainer)
	{
		Pose.SetBoneContainer(InBoneContainer);
		Pose.ResetToRefPose();
		ResetCache();
	}
	void InitPose(const PoseType& SrcPose)
	{
		Pose = SrcPose;
		ResetCache();
	}
	void InitPose(PoseType&& SrcPose)
	{
		Pose = MoveTemp(SrcPose);
		ResetCache();
	}

	// The other pose's local transforms and the component-space transforms it has worked out so far.
	template <class OtherPoseType>
	void CopyPose(const FCSPose<OtherPoseType>& CopyFromPose)
	{
		Pose.CopyBonesFrom(CopyFromPose.GetPose());
		ComponentSpaceTransforms = CopyFromPose.ComponentSpaceTransforms;
		ComponentSpaceFlags = CopyFromPose.ComponentSpaceFlags;
	}

	bool IsValid() const { return Pose.IsValid(); }
	// The local transforms.
	const PoseType& GetPose() const { return Pose; }
	// Per bone: 1 while its component-space transform is cached.
	const TArray<uint8>& GetComponentSpaceFlags() const { return ComponentSpaceFlags; }

	FORCEINLINE const FTransform& GetComponentSpaceTransform(BoneIndexType BoneIndex)
	{
		const int32 Index = BoneIndex.GetInt();
		if (!ComponentSpaceFlags[Index])
		{
			CalculateComponentSpaceTransform(BoneIndex);
		}
		// Sized with the flags, whose access checked the index.
		return ComponentSpaceTransforms.GetData()[Index];
	}

	const FTransform& GetLocalSpaceTransform(BoneIndexType BoneIndex) const { return Pose[BoneIndex]; }

	void SetComponentSpaceTransform(BoneIndexType BoneIndex, const FTransform& NewTransform)
	{
		const BoneIndexType ParentIndex = Pose.GetParentBoneIndex(BoneIndex);
		Pose[BoneIndex] = ParentIndex.IsValid()
			? NewTransform.GetRelativeTransform(GetComponentSpaceTransform(ParentIndex))
			: NewTransform;
		InvalidateDescendants(BoneIndex);
		ComponentSpaceTransforms[BoneIndex.GetInt()] = NewTransform;
		ComponentSpaceFlags[BoneIndex.GetInt()] = 1;
	}

	void SetLocalSpaceTransform(BoneIndexType BoneIndex, const FTransform& NewTransform)
	{
		Pose[BoneIndex] = NewTransform;
		ComponentSpaceFlags[BoneIndex.GetInt()] = 0;
		InvalidateDescendants(BoneIndex);
	}

	// Sets the listed component-space transforms; descendants that are not listed follow their ancestors.
	void SafeSetCSBoneTransforms(const TArray<FBoneTransform>& BoneTransforms)
	{
		for (const FBoneTransform& BoneTransform : BoneTransforms)
		{
			SetComponentSpaceTransform(BoneTransform.BoneIndex, BoneTransform.Transform);
		}
	}

	// Moves each listed bone from its current component-space transform toward the listed one by Alpha (0..1).
	void LocalBlendCSBoneTransforms(const TArray<FBoneTransform>& BoneTransforms, float Alpha)
	{
		if (FAnimWeight::IsFullWeight(Alpha))
		{
			SafeSetCSBoneTransforms(BoneTransforms);
			return;
		}
		// The sources are the transforms before any listed bone moves.
		TArray<FBoneTransform> Blended;
		Blended.Reserve(BoneTransforms.Num());
		for (const FBoneTransform& BoneTransform : BoneTransforms)
		{
			FTransform BlendedTransform;
			BlendedTransform.Blend(GetComponentSpaceTransform(BoneTransform.BoneIndex), BoneTransform.Transform, Alpha);
			Blended.Emplace(BoneTransform.BoneIndex, BlendedTransform);
		}
		SafeSetCSBoneTransforms(Blended);
	}

	static void ConvertComponentPosesToLocalPoses(const FCSPose& InPose, PoseType& OutPose) { OutPose = InPose.Pose; }
	static void ConvertComponentPosesToLocalPoses(FCSPose&& InPose, PoseType& OutPose)
	{
		OutPose = MoveTemp(InPose.Pose);
	}

private:
	// Out of line and recursive: the cached case above is the common one, small enough to inline into its callers.
	FORCENOINLINE void CalculateComponentSpaceTransform(BoneIndexType BoneIndex)
	{
		const BoneIndexType ParentIndex = Pose.GetParentBoneIndex(BoneIndex);
		ComponentSpaceTransforms[BoneIndex.GetInt()] =
			ParentIndex.IsValid() ? Pose[BoneIndex] * GetComponentSpaceTransform(ParentIndex) : Pose[BoneIndex];
		ComponentSpaceFlags[BoneIndex.GetInt()] = 1;
	}

	void ResetCache()
	{
		ComponentSpaceTransforms.SetNum(Pose.GetNumBones());
		ComponentSpaceFlags.Init(0, Pose.GetNumBones());
	}

	// Children come after their parents, so one forward pass finds every descendant.
	void InvalidateDescendants(BoneIndexType BoneIndex)
	{
		const int32 First = BoneIndex.GetInt();
		const int32 NumBones = Pose.GetNumBones();
		DescendantScratch.Init(0, NumBones);
		DescendantScratch[First] = 1;
		for (int32 Index = First + 1; Index < NumBones; ++Index)
		{
			const int32 Parent = Pose.GetParentBoneIndex(BoneIndexType(Index)).GetInt();
			if (Parent >= First && DescendantScratch[Parent])
			{
				DescendantScratch[Index] = 1;
				ComponentSpaceFlags[Index] = 0;
			}
		}
	}

	template <class OtherPoseType>
	friend class FCSPose;

	PoseType Pose;
	TArray<FTransform> ComponentSpaceTransforms;
	TArray<uint8> ComponentSpaceFlags;
	TArray<uint8> DescendantScratch;
};
