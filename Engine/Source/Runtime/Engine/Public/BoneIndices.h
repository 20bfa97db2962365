#pragma once

#include "CoreMinimal.h"

// Index of a bone in a reference skeleton, as mesh LOD data stores it.
typedef uint16 FBoneIndexType;

/** A bone index of one index space; the spaces are distinct types so that they cannot be mixed by accident. */
struct FBoneIndexBase
{
	FBoneIndexBase() = default;

	int32 GetInt() const { return BoneIndex; }
	bool IsValid() const { return BoneIndex != INDEX_NONE; }
	bool IsRootBone() const { return BoneIndex == 0; }

protected:
	int32 BoneIndex = INDEX_NONE;
};

template <typename TDerived>
struct TBoneIndexType : public FBoneIndexBase
{
	TBoneIndexType() = default;
	explicit TBoneIndexType(int32 InBoneIndex) { BoneIndex = InBoneIndex; }

	bool operator==(const TDerived& Rhs) const { return BoneIndex == Rhs.BoneIndex; }
	bool operator!=(const TDerived& Rhs) const { return BoneIndex != Rhs.BoneIndex; }
	bool operator<(const TDerived& Rhs) const { return BoneIndex < Rhs.BoneIndex; }
	bool operator>(const TDerived& Rhs) const { return BoneIndex > Rhs.BoneIndex; }
	bool operator<=(const TDerived& Rhs) const { return BoneIndex <= Rhs.BoneIndex; }
	bool operator>=(const TDerived& Rhs) const { return BoneIndex >= Rhs.BoneIndex; }

	TDerived& operator++()
	{
		++BoneIndex;
		return static_cast<TDerived&>(*this);
	}
	TDerived& operator--()
	{
		--BoneIndex;
		return static_cast<TDerived&>(*this);
	}

	friend uint32 GetTypeHash(const TDerived& Index) { return static_cast<uint32>(Index.GetInt()); }
};

// Index into a compact pose: the bones an evaluation needs, parents before children.
struct FCompactPoseBoneIndex : public TBoneIndexType<FCompactPoseBoneIndex>
{
	using TBoneIndexType::TBoneIndexType;
};

// Index into the reference skeleton of the mesh.
struct FMeshPoseBoneIndex : public TBoneIndexType<FMeshPoseBoneIndex>
{
	using TBoneIndexType::TBoneIndexType;
};

// Index into the reference skeleton of the skeleton asset.
struct FSkeletonPoseBoneIndex : public TBoneIndexType<FSkeletonPoseBoneIndex>
{
	using TBoneIndexType::TBoneIndexType;
};
