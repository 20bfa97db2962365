// Sync bones: animated bones outside the chain whose movement pushes chosen simulated bones along.
#pragma once

#include "CoreMinimal.h"
#include "Animation/BoneReference.h"
#include "BoneContainer.h"
#include "BounzelPhysicsTypes.h"
#include "Curves/CurveFloat.h"
#include "BounzelPhysicsSyncBone.generated.h"

class FPrimitiveDrawInterface;
struct FAnimNode_BounzelPhysics;
struct FRichCurve;

/** 同期ボーンの移動の軸ごとのフィルタ。
 Per-axis filter of a sync bone's movement. */
UENUM(BlueprintType)
enum class ESyncBoneDirection : uint8
{
	/** 正負どちらも通す。
	 Keeps the component. */
	Both,
	/** 正の成分だけ通す。
	 Keeps a positive component. */
	Positive,
	/** 負の成分だけ通す。
	 Keeps a negative component. */
	Negative,
	/** 成分を通さない。
	 Drops the component. */
	None,
};

/** 同期ボーンの動きを受け取るシミュレーションボーン。
 A simulated bone that receives a sync bone's movement. */
USTRUCT(BlueprintType)
struct BOUNZELPHYSICS_API FBounzelPhysicsSyncTarget
{
	GENERATED_BODY()

#if WITH_EDITORONLY_DATA
	/** プレビューボーンを表示するか。
	 Whether the preview bone is shown. */
	UPROPERTY(meta = (EditCondition = "false", EditConditionHides))
	bool IsShowPreviewBone = true;

	/** 表示用の対象ボーン。
	 The target's bone, for display. */
	UPROPERTY(VisibleAnywhere, Category = "SyncTarget",
		meta = (EditCondition = "IsShowPreviewBone", EditConditionHides))
	FBoneReference PreviewBone;

	/** 前回の評価でこの対象が受けた移動。
	 Translation this target received in the last evaluation. */
	UPROPERTY(VisibleAnywhere, Category = "SyncTarget")
	FVector TranslationBySyncBone = FVector::ZeroVector;
#endif

	/** この対象に適用される移動の割合。
	 Share of the movement applied to this target. */
	UPROPERTY(VisibleAnywhere, Category = "SyncTarget")
	float ScaleByLengthRateCurve = 1.0f;

	/** ルート（0）からルートの最も遠い子孫（1）までの位置。
	 Where the target lies between its root (0) and the root's farthest descendant (1). */
	UPROPERTY(VisibleAnywhere, Category = "SyncTarget")
	float LengthRateFromSyncTargetRoot = 0.0f;

	/** ModifyBones での位置。未解決なら -1。
	 Index of the target in ModifyBones; -1 when unresolved. */
	UPROPERTY()
	int32 ModifyBoneIndex = INDEX_NONE;

	FBounzelPhysicsSyncTarget() = default;
	explicit FBounzelPhysicsSyncTarget(int32 InModifyBoneIndex) : ModifyBoneIndex(InModifyBoneIndex) {}
	FBounzelPhysicsSyncTarget(const FBounzelPhysicsSyncTarget&) = default;
	FBounzelPhysicsSyncTarget(FBounzelPhysicsSyncTarget&&) = default;
	FBounzelPhysicsSyncTarget& operator=(const FBounzelPhysicsSyncTarget&) = default;
	FBounzelPhysicsSyncTarget& operator=(FBounzelPhysicsSyncTarget&&) = default;
	virtual ~FBounzelPhysicsSyncTarget() = default;

	virtual bool IsValid(const FBoneContainer& BoneContainer) const { return ModifyBoneIndex >= 0; }

	bool operator==(const FBounzelPhysicsSyncTarget& Other) const { return ModifyBoneIndex == Other.ModifyBoneIndex; }

	// Adds Translation, scaled by this target's share, to the target's pose and keeps the target at its length from its
	// parent (from the real parent when the parent is an inter-bone dummy).
	void Apply(TArray<FBounzelPhysicsModifyBone>& ModifyBones, const FVector& Translation);

	// Samples Curve at this target's length rate; a null curve changes nothing.
	void UpdateScaleByLengthRate(const FRichCurve* Curve);

	// The target's simulated position and the translation it received.
	void DebugDraw(FPrimitiveDrawInterface* PDI, const FAnimNode_BounzelPhysics* Node) const;
};

/** 利用者が指定した対象。子孫を子ターゲットとして含められる。
 A target named by the user; may include its descendants in the chain as child targets. */
USTRUCT(BlueprintType)
struct BOUNZELPHYSICS_API FBounzelPhysicsSyncTargetRoot : public FBounzelPhysicsSyncTarget
{
	GENERATED_BODY()

	/** 対象のボーン。
	 The target bone. */
	UPROPERTY(EditAnywhere, Category = "SyncTarget")
	FBoneReference Bone;

	/** チェーン内の子孫もすべて対象にする。
	 Also target all descendants of the bone in the simulated chain. */
	UPROPERTY(EditAnywhere, Category = "SyncTarget")
	bool bIncludeChildBones = true;

	/** 長さの割合による移動の倍率。
	 Scale of the movement by the length rate. */
	UPROPERTY(EditAnywhere, Category = "SyncBone", meta = (XAxisName = "LengthRate", YAxisName = "Scale"))
	FRuntimeFloatCurve ScaleCurveByBoneLengthRate;

	/** 集めた子孫。
	 The collected descendants. */
	UPROPERTY(VisibleAnywhere, Category = "SyncTarget",
		meta = (DisplayName = "ChildTargets(Preview)", TitleProperty = "PreviewBone"))
	TArray<FBounzelPhysicsSyncTarget> ChildTargets;

	FBounzelPhysicsSyncTargetRoot()
	{
#if WITH_EDITORONLY_DATA
		IsShowPreviewBone = false;
#endif
	}

	virtual bool IsValid(const FBoneContainer& BoneContainer) const override
	{
		return Bone.IsValidToEvaluate(BoneContainer);
	}
};

/** シミュレーションボーンを押す、チェーン外のアニメーションボーン。
 An animated bone outside the chain whose movement is passed to simulated bones. */
USTRUCT(BlueprintType)
struct BOUNZELPHYSICS_API FBounzelPhysicsSyncBone
{
	GENERATED_BODY()

	/** 動きの元になるアニメーションボーン。
	 The animated source bone. */
	UPROPERTY(EditAnywhere, Category = "SyncBone")
	FBoneReference Bone;

	/** 対象とその設定。
	 The targets and their settings. */
	UPROPERTY(EditAnywhere, Category = "SyncBone", meta = (TitleProperty = "Bone"))
	TArray<FBounzelPhysicsSyncTargetRoot> TargetRoots;

	/** 移動の軸ごとの倍率。
	 Per-axis scale of the movement. */
	UPROPERTY(EditAnywhere, Category = "SyncBone", meta = (ClampMin = "0", ClampMax = "1"))
	FVector GlobalScale = FVector::OneVector;

	/** 移動の長さによる倍率。
	 Scale of the movement by its length. */
	UPROPERTY(EditAnywhere, Category = "SyncBone", meta = (XAxisName = "Distance", YAxisName = "Scale"))
	FRuntimeFloatCurve ScaleCurveByDeltaDistance;

	/** X 成分のフィルタ。
	 Filter of the X component. */
	UPROPERTY(EditAnywhere, Category = "SyncBone")
	ESyncBoneDirection ApplyDirectionX = ESyncBoneDirection::Both;

	/** Y 成分のフィルタ。
	 Filter of the Y component. */
	UPROPERTY(EditAnywhere, Category = "SyncBone")
	ESyncBoneDirection ApplyDirectionY = ESyncBoneDirection::Both;

	/** Z 成分のフィルタ。
	 Filter of the Z component. */
	UPROPERTY(EditAnywhere, Category = "SyncBone")
	ESyncBoneDirection ApplyDirectionZ = ESyncBoneDirection::Both;

	/** 参照ポーズでのボーンのコンポーネント空間の位置（初期化で記録）。
	 The bone's component-space location in the reference pose, recorded at initialisation. */
	UPROPERTY()
	FVector InitialPoseLocation = FVector::ZeroVector;

	/** 距離による減衰を有効にする。
	 Switches the distance attenuation on. */
	UPROPERTY(EditAnywhere, Category = "SyncBone|Distance Attenuation", meta = (InlineEditConditionToggle))
	bool bEnableDistanceAttenuation = false;

	/** この距離までは減衰しない（cm）。
	 No attenuation within this distance (cm). */
	UPROPERTY(EditAnywhere, Category = "SyncBone|Distance Attenuation",
		meta = (EditCondition = "bEnableDistanceAttenuation", ClampMin = "0", Units = "cm"))
	float AttenuationInnerRadius = 0.0f;

	/** この距離から完全に減衰する（cm）。
	 Full attenuation from this distance on (cm). */
	UPROPERTY(EditAnywhere, Category = "SyncBone|Distance Attenuation",
		meta = (EditCondition = "bEnableDistanceAttenuation", ClampMin = "0", Units = "cm"))
	float AttenuationOuterRadius = 0.0f;

	/** 外側の半径で到達する減衰（1 で移動が消える）。
	 Attenuation reached at the outer radius; 1 removes the movement entirely. */
	UPROPERTY(EditAnywhere, Category = "SyncBone|Distance Attenuation",
		meta = (EditCondition = "bEnableDistanceAttenuation", ClampMin = "0", ClampMax = "1"))
	float MaxAttenuationRate = 1.0f;

#if WITH_EDITORONLY_DATA
	/** 参照ポーズからの前回の移動。
	 Last movement of the bone from its reference pose. */
	UPROPERTY()
	FVector DeltaDistance = FVector::ZeroVector;

	/** 距離カーブと GlobalScale を適用した移動（方向フィルタの前）。
	 That movement after the distance curve and GlobalScale, before the direction filter. */
	UPROPERTY()
	FVector ScaledDeltaDistance = FVector::ZeroVector;
#endif

	// Share of the movement left for a target at Distance from the sync bone: 1 without attenuation.
	float GetAttenuationFactor(float Distance) const;
};
