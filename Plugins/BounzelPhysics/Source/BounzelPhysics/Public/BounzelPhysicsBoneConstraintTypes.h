// Bone constraints: pairs of simulated bones whose distance an XPBD solver keeps near its rest length.
#pragma once

#include "CoreMinimal.h"
#include "Animation/BoneReference.h"
#include "BounzelPhysicsBoneConstraintTypes.generated.h"

/** コンストレイントの硬さのプリセット。
 Stiffness preset of a constraint. */
UENUM(BlueprintType)
enum class EXPBDComplianceType : uint8
{
	Concrete UMETA(DisplayName = "Concrete"),
	Wood UMETA(DisplayName = "Wood"),
	Leather UMETA(DisplayName = "Leather"),
	Tendon UMETA(DisplayName = "Tendon"),
	Rubber UMETA(DisplayName = "Rubber"),
	Muscle UMETA(DisplayName = "Muscle"),
	Fat UMETA(DisplayName = "Fat"),
};

/** 距離を保つボーンの組。
 A pair of bones whose distance the solver maintains. */
USTRUCT()
struct BOUNZELPHYSICS_API FModifyBoneConstraint
{
	GENERATED_BODY()

	/** 一つ目のボーン。
	 First bone. */
	UPROPERTY(EditAnywhere, Category = "BounzelPhysics")
	FBoneReference Bone1;

	/** 二つ目のボーン。
	 Second bone. */
	UPROPERTY(EditAnywhere, Category = "BounzelPhysics")
	FBoneReference Bone2;

	/** ノード全体のプリセットの代わりに ComplianceType を使う。
	 Use ComplianceType instead of the node's global preset. */
	UPROPERTY(EditAnywhere, Category = "BounzelPhysics", meta = (InlineEditConditionToggle))
	bool bOverrideCompliance = false;

	/** このコンストレイントの硬さのプリセット。
	 Stiffness preset of this constraint. */
	UPROPERTY(EditAnywhere, Category = "BounzelPhysics", meta = (EditCondition = "bOverrideCompliance"))
	EXPBDComplianceType ComplianceType = EXPBDComplianceType::Leather;

	/** このコンストレイントに沿ってブリッジダミーを作らない。
	 No bridge dummies along this constraint. */
	UPROPERTY(EditAnywhere, Category = "BounzelPhysics")
	bool bExcludeFromSubdivision = false;

	/** ModifyBones での Bone1 の位置。見つからないときは -1。
	 Index of Bone1 in ModifyBones; -1 when not found. */
	UPROPERTY()
	int32 ModifyBoneIndex1 = INDEX_NONE;

	/** ModifyBones での Bone2 の位置。見つからないときは -1。
	 Index of Bone2 in ModifyBones; -1 when not found. */
	UPROPERTY()
	int32 ModifyBoneIndex2 = INDEX_NONE;

	/** 静止長。
	 Rest length. */
	UPROPERTY()
	float Length = -1.0f;

	/** ノードがダミーボーンの間に追加したコンストレイント。
	 Added by the node between dummy bones. */
	UPROPERTY()
	bool bIsDummy = false;

	/** XPBD の累積乗数。
	 Accumulated XPBD multiplier of the current group of passes. */
	UPROPERTY()
	float Lambda = 0.0f;
};
