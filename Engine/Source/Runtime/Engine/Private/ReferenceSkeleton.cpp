/*
 * Keeps a bone hierarchy as parallel arrays of bone info and reference pose plus a name-to-index
 * map, and answers queries about it. Bones are added through the modifier, which admits a bone
 * only after its parent, so a parent's index is below its children's and walks up the tree end.
 * The archive operator writes the bones in index order and applies the same rules when it loads
 * them.
 */
#include "ReferenceSkeleton.h"

#include "Serialization/Archive.h"

namespace
{
	void SerializeVector(FArchive& Ar, FVector& Value)
	{
		Ar << Value.X << Value.Y << Value.Z;
	}

	// Works on local copies so that one path serves loading and saving: after a load SetComponents
	// stores the values read, after a save it puts the same ones back. The order of the fields is
	// the stored format.
	void SerializeTransform(FArchive& Ar, FTransform& Value)
	{
		FQuat Rotation = Value.GetRotation();
		FVector Translation = Value.GetTranslation();
		FVector Scale = Value.GetScale3D();
		Ar << Rotation.X << Rotation.Y << Rotation.Z << Rotation.W;
		SerializeVector(Ar, Translation);
		SerializeVector(Ar, Scale);
		Value.SetComponents(Rotation, Translation, Scale);
	}
}

int32 FReferenceSkeleton::FindBoneIndex(const FName& BoneName) const
{
	if (BoneName.IsNone())
	{
		return INDEX_NONE;
	}
	const int32* Found = NameToIndexMap.Find(BoneName);
	return Found ? *Found : INDEX_NONE;
}

// Counts the steps up from the first bone to the second. With bones 0, 1 and 2 in a chain, (2, 0)
// gives 2, (2, 2) gives 0 and (0, 2) runs past the root and gives INDEX_NONE.
int32 FReferenceSkeleton::GetDepthBetweenBones(int32 BoneIndex, int32 ParentBoneIndex) const
{
	int32 Depth = 0;
	for (int32 Current = BoneIndex; IsValidIndex(Current); Current = GetParentIndex(Current), ++Depth)
	{
		if (Current == ParentBoneIndex)
		{
			return Depth;
		}
	}
	return INDEX_NONE;
}

bool FReferenceSkeleton::BoneIsChildOf(int32 ChildBoneIndex, int32 ParentBoneIndex) const
{
	return ChildBoneIndex != ParentBoneIndex && GetDepthBetweenBones(ChildBoneIndex, ParentBoneIndex) > 0;
}

int32 FReferenceSkeleton::GetDirectChildBones(int32 ParentBoneIndex, TArray<int32>& Children) const
{
	Children.Reset();
	// Children always come after their parent.
	for (int32 Index = ParentBoneIndex + 1; Index < GetNum(); ++Index)
	{
		if (GetParentIndex(Index) == ParentBoneIndex)
		{
			Children.Add(Index);
		}
	}
	return Children.Num();
}

void FReferenceSkeleton::Empty(int32 Size)
{
	RefBoneInfo.Empty(Size);
	RefBonePose.Empty(Size);
	NameToIndexMap.Empty();
}

// Compares names and parents by index; the reference poses take no part, so equal skeletons may
// differ in pose.
bool FReferenceSkeleton::operator==(const FReferenceSkeleton& Other) const
{
	if (GetNum() != Other.GetNum())
	{
		return false;
	}
	for (int32 Index = 0; Index < GetNum(); ++Index)
	{
		if (GetBoneName(Index) != Other.GetBoneName(Index) || GetParentIndex(Index) != Other.GetParentIndex(Index))
		{
			return false;
		}
	}
	return true;
}

void FReferenceSkeletonModifier::Add(const FMeshBoneInfo& BoneInfo, const FTransform& BonePose)
{
	// A bone without a parent is accepted only into an empty skeleton, so there is one root and it
	// has index 0.
	const bool bValidParent =
		BoneInfo.ParentIndex == INDEX_NONE ? RefSkeleton.GetNum() == 0 : RefSkeleton.IsValidIndex(BoneInfo.ParentIndex);
	if (!ensureMsgf(!BoneInfo.Name.IsNone() && bValidParent && RefSkeleton.FindBoneIndex(BoneInfo.Name) == INDEX_NONE,
			TEXT("Bone '%s' refused: it needs a new name and a parent already in the skeleton"),
			*BoneInfo.Name.ToString()))
	{
		return;
	}
	// The two arrays and the map must grow together, because the index stored in the map is used
	// for both arrays.
	const int32 Index = RefSkeleton.RefBoneInfo.Add(BoneInfo);
	RefSkeleton.RefBonePose.Add(BonePose);
	RefSkeleton.NameToIndexMap.Add(BoneInfo.Name, Index);
}

void FReferenceSkeletonModifier::UpdateRefPoseTransform(int32 BoneIndex, const FTransform& BonePose)
{
	if (ensure(RefSkeleton.IsValidIndex(BoneIndex)))
	{
		RefSkeleton.RefBonePose[BoneIndex] = BonePose;
	}
}

FArchive& operator<<(FArchive& Ar, FReferenceSkeleton& RefSkeleton)
{
	int32 NumBones = RefSkeleton.GetNum();
	Ar << NumBones;
	if (Ar.IsLoading())
	{
		RefSkeleton.Empty();
		FReferenceSkeletonModifier Modifier(RefSkeleton, nullptr);
		for (int32 Index = 0; Index < NumBones && !Ar.IsError(); ++Index)
		{
			FMeshBoneInfo Info;
			FTransform Pose;
			Ar << Info.Name << Info.ParentIndex;
			SerializeTransform(Ar, Pose);
			// Checked here before Modifier.Add, so that bad data becomes an archive error instead
			// of an ensure. Bone 3, for example, may have parent 0, 1 or 2.
			const bool bValidParent =
				Info.ParentIndex == INDEX_NONE ? Index == 0 : Info.ParentIndex >= 0 && Info.ParentIndex < Index;
			if (Ar.IsError() || Info.Name.IsNone() || !bValidParent
				|| RefSkeleton.FindBoneIndex(Info.Name) != INDEX_NONE)
			{
				Ar.SetError();
				// A damaged bone discards those already read, so a failed load leaves an empty
				// skeleton and not a partial one.
				RefSkeleton.Empty();
				break;
			}
#if WITH_EDITORONLY_DATA
			Info.ExportName = Info.Name.ToString();
#endif
			Modifier.Add(Info, Pose);
		}
		return Ar;
	}
	for (int32 Index = 0; Index < NumBones; ++Index)
	{
		FMeshBoneInfo& Info = RefSkeleton.RefBoneInfo[Index];
		Ar << Info.Name << Info.ParentIndex;
		SerializeTransform(Ar, RefSkeleton.RefBonePose[Index]);
	}
	return Ar;
}
