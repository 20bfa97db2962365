// A reusable set of bone constraints.
#pragma once

#include "CoreMinimal.h"
#include "Animation/BoneReference.h"
#include "BounzelPhysicsBoneConstraintTypes.h"
#include "Engine/DataAsset.h"
#include "Interfaces/Interface_BoneReferenceSkeletonProvider.h"
#include "UObject/SoftObjectPtr.h"
#include "BounzelPhysicsBoneConstraintsDataAsset.generated.h"

class USkeleton;

/** データアセットに保存するボーンの組。
 A pair of bones as the data asset stores it. */
USTRUCT(BlueprintType)
struct BOUNZELPHYSICS_API FModifyBoneConstraintData
{
	GENERATED_BODY()

	// The first bone of data saved while pairs held only names.
	UPROPERTY()
	FName BoneName1;

	// The second bone of data saved while pairs held only names.
	UPROPERTY()
	FName BoneName2;

	/** 一つ目のボーン。
	 First bone. */
	UPROPERTY(EditAnywhere, Category = "BounzelPhysics")
	FBoneReference BoneReference1;

	/** 二つ目のボーン。
	 Second bone. */
	UPROPERTY(EditAnywhere, Category = "BounzelPhysics")
	FBoneReference BoneReference2;

	/** ノード全体のプリセットの代わりに ComplianceType を使う。
	 Use ComplianceType instead of the node's global preset. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "BounzelPhysics", meta = (InlineEditConditionToggle))
	bool bOverrideCompliance = false;

	/** この組の硬さのプリセット。
	 Stiffness preset of this pair. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "BounzelPhysics",
		meta = (EditCondition = "bOverrideCompliance"))
	EXPBDComplianceType ComplianceType = EXPBDComplianceType::Leather;

	/** この組に沿ってブリッジダミーを作らない。
	 No bridge dummies along this pair. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "BounzelPhysics")
	bool bExcludeFromSubdivision = false;

	// Takes the bones and settings of a node's constraint; the names of the old layout are left alone.
	void Update(const FModifyBoneConstraint& Constraint);
};

/** 二つのボーンを選ぶ正規表現の組。
 The pair of regular expressions that pick the first and the second bone of each pair. */
USTRUCT(BlueprintType)
struct BOUNZELPHYSICS_API FRegexPatternBoneSet
{
	GENERATED_BODY()

	/** 一つ目のボーンの正規表現。
	 Pattern of the first bones. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Helper")
	FString RegexPatternBone1;

	/** 二つ目のボーンの正規表現。
	 Pattern of the second bones. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Helper")
	FString RegexPatternBone2;
};

/** 再利用できるボーンコンストレイントのセット。
 A reusable set of bone constraints. */
UCLASS(BlueprintType, Blueprintable)
class BOUNZELPHYSICS_API UBounzelPhysicsBoneConstraintsDataAsset : public UDataAsset,
																   public IBoneReferenceSkeletonProvider
{
	GENERATED_BODY()

public:
	/** 距離を保つボーンの組。
	 The bone pairs. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Bone Constraint (Experimental)",
		meta = (TitleProperty = "{BoneReference1} - {BoneReference2}"))
	TArray<FModifyBoneConstraintData> BoneConstraintsData;

#if WITH_EDITORONLY_DATA
	/** ApplyRegex で使う正規表現の組。
	 Pattern pairs for ApplyRegex. */
	UPROPERTY(EditAnywhere, Category = "Helper")
	TArray<FRegexPatternBoneSet> RegexPatternList;

	/** ボーン選択とプレビューに使うスケルトン。
	 Skeleton for the bone pickers and the preview list. */
	UPROPERTY(EditAnywhere, Category = "Skeleton")
	TSoftObjectPtr<USkeleton> PreviewSkeleton;

	/** プレビュースケルトンのボーン。
	 The preview skeleton's bones. */
	UPROPERTY(EditAnywhere, Category = "Skeleton", meta = (EditCondition = "false"))
	TArray<FBoneReference> PreviewBoneList;

	// The preview bones as text, each name followed by ", ": what the patterns of ApplyRegex search.
	UPROPERTY()
	FString PreviewBoneListString;
#endif

	// The run-time constraints of the list, bones not yet resolved.
	TArray<FModifyBoneConstraint> GenerateBoneConstraints() const;

#if WITH_EDITOR
	/** 正規表現の k 番目の一致同士を組にして追加する。
	 Appends a pair for the k-th matches of the two patterns of each entry of RegexPatternList. */
	UFUNCTION(BlueprintCallable, CallInEditor, Category = "Helper")
	void ApplyRegex();
#endif

#if WITH_EDITORONLY_DATA
	// Rebuilds the preview bone list and string from the preview skeleton.
	void UpdatePreviewBoneList();
#endif

	USkeleton* GetSkeleton(bool& bInvalidSkeletonIsError, const IPropertyHandle* PropertyHandle) override;

	void Serialize(FArchive& Ar) override;
	void Serialize(FStructuredArchive::FRecord Record) override;
	void PostLoad() override;
#if WITH_EDITOR
	void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) override;
#endif
};
