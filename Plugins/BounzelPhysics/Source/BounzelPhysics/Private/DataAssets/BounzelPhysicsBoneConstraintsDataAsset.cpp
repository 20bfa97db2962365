/*
 * Stores pairs of bones as asset data and turns them into constraints. GenerateBoneConstraints
 * builds constraints from the stored records, and FModifyBoneConstraintData::Update writes a
 * constraint back into a record. Loading upgrades pairs saved as plain names to bone references.
 * In the editor the preview skeleton's bone names are joined into one string, and ApplyRegex
 * matches pairs of patterns against it to append new records.
 */
#include "BounzelPhysicsBoneConstraintsDataAsset.h"

#include "Animation/Skeleton.h"
#include "BounzelPhysicsLog.h"
#include "DataAssets/BounzelPhysicsDataAssetVersions.h"
#include "Internationalization/Regex.h"
#include "UObject/UnrealType.h"

#if WITH_EDITOR
#include "ScopedTransaction.h"
#endif

// The reverse of the copy in GenerateBoneConstraints. Both handle the same five fields; a field
// added to only one of them is lost on the way there and back. The old BoneName1 and BoneName2
// stay as they are.
void FModifyBoneConstraintData::Update(const FModifyBoneConstraint& Constraint)
{
	BoneReference1 = Constraint.Bone1;
	BoneReference2 = Constraint.Bone2;
	bOverrideCompliance = Constraint.bOverrideCompliance;
	ComplianceType = Constraint.ComplianceType;
	bExcludeFromSubdivision = Constraint.bExcludeFromSubdivision;
}

// Gives one constraint per record, in the same order, and an empty array for an empty asset. Bones
// are not checked here, so duplicate or unset pairs come through too.
TArray<FModifyBoneConstraint> UBounzelPhysicsBoneConstraintsDataAsset::GenerateBoneConstraints() const
{
	TArray<FModifyBoneConstraint> Constraints;
	Constraints.Reserve(BoneConstraintsData.Num());
	for (const FModifyBoneConstraintData& Data : BoneConstraintsData)
	{
		FModifyBoneConstraint& Constraint = Constraints.AddDefaulted_GetRef();
		Constraint.Bone1 = Data.BoneReference1;
		Constraint.Bone2 = Data.BoneReference2;
		Constraint.bOverrideCompliance = Data.bOverrideCompliance;
		Constraint.ComplianceType = Data.ComplianceType;
		Constraint.bExcludeFromSubdivision = Data.bExcludeFromSubdivision;
	}
	return Constraints;
}

// bInvalidSkeletonIsError is not written, so the caller's value stands.
USkeleton* UBounzelPhysicsBoneConstraintsDataAsset::GetSkeleton(bool& bInvalidSkeletonIsError,
	const IPropertyHandle* PropertyHandle)
{
#if WITH_EDITORONLY_DATA
	// PreviewSkeleton is a soft reference: this blocks while the skeleton loads, and gives null
	// when none is set.
	return PreviewSkeleton.LoadSynchronous();
#else
	return nullptr;
#endif
}

void UBounzelPhysicsBoneConstraintsDataAsset::Serialize(FArchive& Ar)
{
	Super::Serialize(Ar);
	// Stores the version number with the asset. Without it, newly saved data would look old to
	// PostLoad, which would overwrite the references with ones made from the old names.
	Ar.UsingCustomVersion(FBounzelPhysicsBoneConstraintDataVersion::GUID);
}

void UBounzelPhysicsBoneConstraintsDataAsset::Serialize(FStructuredArchive::FRecord Record)
{
	Super::Serialize(Record);
	// The same registration for structured archives, so that both ways of saving record the
	// version.
	Record.GetUnderlyingArchive().UsingCustomVersion(FBounzelPhysicsBoneConstraintDataVersion::GUID);
}

void UBounzelPhysicsBoneConstraintsDataAsset::PostLoad()
{
	Super::PostLoad();
	// Data saved without this version reads as -1, which is below BoneReferences (0), and is
	// converted; 0 or more returns here.
	if (GetLinkerCustomVersion(FBounzelPhysicsBoneConstraintDataVersion::GUID)
		>= FBounzelPhysicsBoneConstraintDataVersion::BoneReferences)
	{
		return;
	}
	for (FModifyBoneConstraintData& Data : BoneConstraintsData)
	{
		// This sets only the name; the bone index stays unresolved until the reference is
		// initialised against a skeleton's bones.
		Data.BoneReference1 = FBoneReference(Data.BoneName1);
		Data.BoneReference2 = FBoneReference(Data.BoneName2);
	}
#if WITH_EDITORONLY_DATA
	UpdatePreviewBoneList();
#endif
	UE_LOG(LogBounzelPhysics, Log, TEXT("Update : BoneName -> BoneReference (%s)"), *GetName());
}

#if WITH_EDITORONLY_DATA
void UBounzelPhysicsBoneConstraintsDataAsset::UpdatePreviewBoneList()
{
	// Cleared before the skeleton is checked, so that without one both lists end up empty instead
	// of showing the previous skeleton's bones.
	PreviewBoneList.Empty();
	PreviewBoneListString.Empty();
	const USkeleton* const Skeleton = PreviewSkeleton.LoadSynchronous();
	if (!Skeleton)
	{
		return;
	}
	const FReferenceSkeleton& ReferenceSkeleton = Skeleton->GetReferenceSkeleton();
	for (int32 BoneIndex = 0; BoneIndex < ReferenceSkeleton.GetNum(); ++BoneIndex)
	{
		const FName BoneName = ReferenceSkeleton.GetBoneName(BoneIndex);
		PreviewBoneList.Add(FBoneReference(BoneName));
		// Bones root, spine and head give "root, spine, head, ", with the separator also at the
		// end. Patterns run over this whole string, so a loose one such as .* takes in several
		// names at once.
		PreviewBoneListString += BoneName.ToString() + TEXT(", ");
	}
}
#endif

#if WITH_EDITOR
// Appends to the existing pairs without looking for duplicates: a second run with the same
// patterns adds the same pairs again.
void UBounzelPhysicsBoneConstraintsDataAsset::ApplyRegex()
{
	// One undoable step; without an editor (a commandlet) the pairs are added all the same, only not undoable.
	const FScopedTransaction Transaction(NSLOCTEXT("BounzelPhysics", "ApplyRegexTransaction", "ApplyRegex"));
	// Has to come before the first change, because it records the state that undo returns to.
	Modify();
	// Brings the string up to date before the matchers read it.
	UpdatePreviewBoneList();
	for (const FRegexPatternBoneSet& Patterns : RegexPatternList)
	{
		const FRegexPattern Pattern1(Patterns.RegexPatternBone1);
		const FRegexPattern Pattern2(Patterns.RegexPatternBone2);
		FRegexMatcher Matcher1(Pattern1, PreviewBoneListString);
		FRegexMatcher Matcher2(Pattern2, PreviewBoneListString);
		// The k-th match of the first pattern pairs with the k-th of the second; the extra matches of either are dropped.
		while (Matcher1.FindNext() && Matcher2.FindNext())
		{
			FModifyBoneConstraintData& Pair = BoneConstraintsData.AddDefaulted_GetRef();
			// Group 0 is the matched text, so a pattern has to cover the full bone name. For
			// "hair_l_1, hair_r_1, hair_l_2, hair_r_2, " the patterns hair_l_\d and hair_r_\d give
			// the pairs hair_l_1 with hair_r_1 and hair_l_2 with hair_r_2.
			Pair.BoneReference1 = FBoneReference(FName(*Matcher1.GetCaptureGroup(0)));
			Pair.BoneReference2 = FBoneReference(FName(*Matcher2.GetCaptureGroup(0)));
		}
	}
}

void UBounzelPhysicsBoneConstraintsDataAsset::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	Super::PostEditChangeProperty(PropertyChangedEvent);
	if (PropertyChangedEvent.GetMemberPropertyName()
		== GET_MEMBER_NAME_CHECKED(UBounzelPhysicsBoneConstraintsDataAsset, PreviewSkeleton))
	{
		UpdatePreviewBoneList();
	}
}
#endif
