// Records of the bone-physics node: its enumerations, the per-bone parameters, extra roots and the simulated bones.
#pragma once

#include "CoreMinimal.h"
#include "Animation/BoneReference.h"
#include "BounzelPhysicsTypes.generated.h"

/** ボーンの前方を指すローカル軸。
 Local axis that points along a bone. */
UENUM()
enum class EBoneForwardAxis : uint8
{
	X_Positive,
	X_Negative,
	Y_Positive,
	Y_Negative,
	Z_Positive,
	Z_Negative,
};

/** 物理シミュレーションを行う座標空間。
 Space in which the chain is simulated. */
UENUM(BlueprintType)
enum class EBounzelPhysicsSimulationSpace : uint8
{
	/** Simulate in component space */
	ComponentSpace,
	/** Simulate in world space. This fixes the issues of root bones moving suddenly */
	WorldSpace,
	/** Simulate in another bone space */
	BaseBoneSpace,
};

/** すべてのボーンを指定軸に垂直な平面上に拘束する。
 Keeps every bone on the plane normal to the chosen axis. */
UENUM(meta = (ScriptName = "BZ_PlanarConstraint"))
enum class EPlanarConstraint : uint8
{
	/** No planar constraint */
	None,
	/** Constrain to the X axis */
	X,
	/** Constrain to the Y axis */
	Y,
	/** Constrain to the Z axis */
	Z,
};

/** ボーンごとの物理パラメータ。
 Physics parameters of one bone. */
USTRUCT(BlueprintType)
struct BOUNZELPHYSICS_API FBounzelPhysicsSettings
{
	GENERATED_BODY()

	/** 速度の減衰。小さいほど加速度が動きに反映される。
	 Velocity damping; the smaller, the more acceleration reaches the motion. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "BounzelPhysics", meta = (ClampMin = "0"))
	float Damping = 0.1f;

	/** アニメーションの形状へ戻す強さ。大きいほど入力ポーズを保つ。
	 Pull back towards the animated shape; the larger, the more the input pose is held. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "BounzelPhysics", meta = (ClampMin = "0"))
	float Stiffness = 0.05f;

	/** コンポーネントのワールド移動の抑制。0 で移動をすべて受け、1 でコンポーネントに追従する。
	 Suppression of the component's world movement: 0 passes it fully, 1 follows the component. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "BounzelPhysics", meta = (ClampMin = "0"))
	float WorldDampingLocation = 0.8f;

	/** コンポーネントのワールド回転の抑制。0 で回転をすべて受け、1 でコンポーネントに追従する。
	 Suppression of the component's world rotation: 0 passes it fully, 1 follows the component. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "BounzelPhysics", meta = (ClampMin = "0"))
	float WorldDampingRotation = 0.8f;

	/** ボーンのコリジョン球の半径。
	 Radius of the bone's collision sphere. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "BounzelPhysics",
		meta = (ClampMin = "0", DisplayName = "Collision Radius"))
	float Radius = 3.0f;

	/** アニメーションの向きからの最大角度（度）。0 で無効。
	 Maximum deviation in degrees from the animated direction; 0 disables. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "BounzelPhysics", meta = (ClampMin = "0"))
	float LimitAngle = 0.0f;
};

/** 追加のルートボーンと、その除外ボーンの設定。
 A further root bone with its own optional exclude list. */
USTRUCT(BlueprintType)
struct BOUNZELPHYSICS_API FBounzelPhysicsRootBoneSetting
{
	GENERATED_BODY()

	/** このボーン以下をシミュレーションする。
	 The bone whose subtree is simulated. */
	UPROPERTY(EditAnywhere, Category = "Bones")
	FBoneReference RootBone;

	/** ノードの ExcludeBones の代わりに使う除外ボーン。
	 Bones excluded instead of the node's ExcludeBones. */
	UPROPERTY(EditAnywhere, Category = "Bones", meta = (EditCondition = "bUseOverrideExcludeBones"))
	TArray<FBoneReference> OverrideExcludeBones;

	/** OverrideExcludeBones を使う。
	 Use OverrideExcludeBones. */
	UPROPERTY(EditAnywhere, Category = "Bones", meta = (InlineEditConditionToggle))
	bool bUseOverrideExcludeBones = false;
};

/** シミュレーションされる一本のボーン。スケルトンのボーン、または生成されたダミーボーン。
 One simulated bone: a skeleton bone or a generated dummy. */
USTRUCT(BlueprintType)
struct BOUNZELPHYSICS_API FBounzelPhysicsModifyBone
{
	GENERATED_BODY()

	/** スケルトンのボーン。ダミーは名前を持たない。
	 The skeleton bone; dummies carry no name. */
	UPROPERTY()
	FBoneReference BoneRef;

	/** ModifyBones 内での位置。
	 Position of the record in ModifyBones. */
	UPROPERTY(BlueprintReadOnly, Category = "BounzelPhysics|ModifyBone")
	int32 Index = INDEX_NONE;

	/** 親の ModifyBones 内での位置。ルートとブリッジダミーは -1。
	 Position of the parent in ModifyBones; -1 for roots and bridge dummies. */
	UPROPERTY(BlueprintReadOnly, Category = "BounzelPhysics|ModifyBone")
	int32 ParentIndex = INDEX_NONE;

	/** 直接の子の位置。
	 Positions of the direct children. */
	UPROPERTY(BlueprintReadOnly, Category = "BounzelPhysics|ModifyBone")
	TArray<int32> ChildIndices;

	/** このボーンの物理パラメータ。
	 This bone's physics parameters. */
	UPROPERTY(BlueprintReadOnly, Category = "BounzelPhysics|ModifyBone")
	FBounzelPhysicsSettings PhysicsSettings;

	/** シミュレーション空間での位置。
	 Simulated position in the simulation space. */
	UPROPERTY(BlueprintReadWrite, Category = "BounzelPhysics|ModifyBone")
	FVector Location = FVector::ZeroVector;

	/** 前回のステップ前の位置。
	 Position before the last step. */
	UPROPERTY(BlueprintReadOnly, Category = "BounzelPhysics|ModifyBone")
	FVector PrevLocation = FVector::ZeroVector;

	/** シミュレーションされたボーンの回転。
	 Simulated rotation of the bone. */
	UPROPERTY(BlueprintReadOnly, Category = "BounzelPhysics|ModifyBone")
	FQuat PrevRotation = FQuat::Identity;

	/** シミュレーション空間でのアニメーション（入力）の位置。
	 Animated (input) position in the simulation space. */
	UPROPERTY(BlueprintReadOnly, Category = "BounzelPhysics|ModifyBone")
	FVector PoseLocation = FVector::ZeroVector;

	/** アニメーションの回転。
	 Animated rotation. */
	UPROPERTY(BlueprintReadOnly, Category = "BounzelPhysics|ModifyBone")
	FQuat PoseRotation = FQuat::Identity;

	// Pose of the previous evaluation: where the substep interpolation starts.
	FVector PrevPoseLocation = FVector::ZeroVector;
	FQuat PrevPoseRotation = FQuat::Identity;
	// This evaluation's pose, kept while substeps overwrite the pose fields.
	FVector FramePoseLocation = FVector::ZeroVector;
	FQuat FramePoseRotation = FQuat::Identity;

	/** アニメーションのスケール。
	 Animated scale. */
	UPROPERTY(BlueprintReadOnly, Category = "BounzelPhysics|ModifyBone")
	FVector PoseScale = FVector::OneVector;

	/** 親からの区間の長さ。
	 Length of the segment from the parent. */
	UPROPERTY(BlueprintReadOnly, Category = "BounzelPhysics|ModifyBone")
	float BoneLength = 0.0f;

	/** ルートからの経路に沿った長さの合計。
	 Sum of the bone lengths along the path from the root. */
	UPROPERTY(BlueprintReadOnly, Category = "BounzelPhysics|ModifyBone")
	float LengthFromRoot = 0.0f;

	/** ルートから同じツリーの最も遠いボーンまでの割合（0..1）。
	 LengthFromRoot over the longest one of the same root's tree (0..1). */
	UPROPERTY(BlueprintReadOnly, Category = "BounzelPhysics|ModifyBone")
	float LengthRateFromRoot = 0.0f;

	/** 生成されたボーン（先端、ボーン間、ブリッジのダミー）。
	 Generated bone (tip, inter-bone or bridge dummy). */
	UPROPERTY(BlueprintReadOnly, Category = "BounzelPhysics|ModifyBone")
	bool bDummy = false;

	/** チェーンの二本のボーンの間に挿入されたダミー。
	 Inserted between two bones of the chain. */
	UPROPERTY(BlueprintReadOnly, Category = "BounzelPhysics|ModifyBone")
	bool bInterBoneDummy = false;

	/** ボーン間ダミーが補間する先の実ボーン。ブリッジダミーでは二つ目の端。
	 The real child an inter-bone dummy interpolates towards; the second end of a bridge dummy. */
	UPROPERTY()
	int32 InterBoneRealChildIndex = INDEX_NONE;

	/** ボーン間ダミーが補間する元の実ボーン。ブリッジダミーでは一つ目の端。
	 The real parent an inter-bone dummy interpolates from; the first end of a bridge dummy. */
	UPROPERTY()
	int32 InterBoneRealParentIndex = INDEX_NONE;

	/** 実の親（0）と実の子（1）の間の補間位置。
	 Interpolation position between real parent (0) and real child (1). */
	UPROPERTY()
	float InterBoneAlpha = 0.0f;

	/** ボーンコンストレイントに沿ったコリジョン用の代理ボーン。
	 Collision proxy along a bone constraint, outside the parent-child hierarchy. */
	UPROPERTY(BlueprintReadOnly, Category = "BounzelPhysics|ModifyBone")
	bool bBridgeDummy = false;

	/** このステップでは積分しない。
	 Not integrated this step. */
	UPROPERTY(BlueprintReadOnly, Category = "BounzelPhysics|ModifyBone")
	bool bSkipSimulate = false;

	bool HasParent() const { return ParentIndex >= 0; }
};
