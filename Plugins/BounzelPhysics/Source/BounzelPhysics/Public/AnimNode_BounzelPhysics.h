// The bone-physics skeletal-control node: chains of bones that swing and settle under inertia, gravity and forces.
#pragma once

#include "CoreMinimal.h"
#include "Animation/BoneReference.h"
#include "BoneContainer.h"
#include "BoneControllers/AnimNode_SkeletalControlBase.h"
#include "BounzelPhysicsBoneConstraintTypes.h"
#include "BounzelPhysicsCollisionLimits.h"
#include "BounzelPhysicsSharedCollisionTypes.h"
#include "BounzelPhysicsSyncBone.h"
#include "BounzelPhysicsTolerances.h"
#include "BounzelPhysicsTypes.h"
#include "Curves/CurveFloat.h"
#include "Engine/EngineTypes.h"
#include "Engine/HitResult.h"
#include "GameplayTagContainer.h"
#include "PhysicsEngine/BodyInstance.h"
#include "StructUtils/InstancedStruct.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#include "AnimNode_BounzelPhysics.generated.h"

class AActor;
class UBounzelPhysicsBoneConstraintsDataAsset;
class UBounzelPhysicsLimitsDataAsset;
class UBounzelPhysicsSharedCollisionSubsystem;
class UBounzelPhysics_CustomExternalForce;
class FSceneInterface;
class UPhysicsAsset;
class USkeletalMeshComponent;
struct FBounzelPhysicsTestAccessor;

/** ボーンのチェーンを慣性、重力、風、外力で揺らし、コリジョンとコンストレイントで形を保つ。
 Makes chains of bones swing and settle under inertia, gravity, wind and external forces, with collision and constraints. */
USTRUCT(BlueprintType)
struct BOUNZELPHYSICS_API FAnimNode_BounzelPhysics : public FAnimNode_SkeletalControlBase
{
	GENERATED_BODY()

	friend struct FBounzelPhysicsTestAccessor;

	/** A sphere limit as one step's collision reads it. */
	struct FStepSphere
	{
		explicit FStepSphere(const FSphericalLimit& Limit);
		FVector Center;
		float Radius;
		bool bOuter;
	};

	/** A capsule limit as one step's collision reads it: the ends of its axis, found again only when the limit's place,
	 rotation or size changed. */
	struct FStepCapsule
	{
		explicit FStepCapsule(const FCapsuleLimit& Limit);
		FVector SegmentStart;
		FVector SegmentEnd;
		FVector Segment;
		double SegmentLengthSquared;
		float Radius;
		float Length;
		// Read only for a bone on the axis, and to tell whether the limit changed.
		FQuat Rotation;
		FVector Location;
	};

	/** The box around a step sphere's centre or a step capsule's axis, widened by its radius and the margins of the
	 test: a bone clear of it by more than its own radius does not touch the limit. Kept in the order of the limits. */
	struct FStepLimitBox
	{
		FVector Center;
		// Infinite for a limit no bone is clear of: an inner sphere, which acts on bones far from it, or a limit without
		// a finite place.
		FVector HalfSize;
	};

	/** The pair of transforms between component space and one simulation space. */
	struct FSimulationSpaceCache
	{
		FTransform ComponentSpace2SimSpace = FTransform::Identity;
		FTransform SimSpace2ComponentSpace = FTransform::Identity;
	};

	/** このボーン以下をシミュレーションする（ルート自身はアニメーションのまま）。
	 The bone whose subtree is simulated; the root itself stays animated. */
	UPROPERTY(EditAnywhere, Category = "Bones")
	FBoneReference RootBone;

	/** チェーンから外すボーン（その子孫も外れる）。
	 Bones removed from the chain together with everything below them. */
	UPROPERTY(EditAnywhere, Category = "Bones")
	TArray<FBoneReference> ExcludeBones;

	/** 追加のルートボーン。それぞれ独自の除外リストを持てる。
	 Further roots, each with its own optional exclude list. */
	UPROPERTY(EditAnywhere, Category = "Bones", meta = (TitleProperty = "RootBone"))
	TArray<FBounzelPhysicsRootBoneSetting> AdditionalRootBones;

	/** 0 より大きいとき、チェーンの末端ごとにこの長さの先端ダミーボーンを追加する。
	 When above 0, a tip dummy bone of this length is added after every chain end. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Bones", meta = (PinHiddenByDefault, ClampMin = "0"))
	float DummyBoneLength = 0.0f;

	/** 隣り合うシミュレーションボーンの間に挿入するダミーの最小数。0 で無効。
	 Minimum number of inter-bone dummies inserted between adjacent simulated bones; 0 disables. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Bones|Bone Subdivision",
		meta = (PinHiddenByDefault, ClampMin = "0", ClampMax = "10"))
	int32 BoneSubdivisionCount = 0;

	/** ボーン間ダミーは速度積分をせず、補間位置からコリジョンとコンストレイントにだけ参加する。
	 Inter-bone dummies skip velocity integration and take part in collision and constraints from their interpolated positions. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Bones|Bone Subdivision",
		meta = (PinHiddenByDefault, EditCondition = "BoneSubdivisionCount > 0"))
	bool bBoneSubdivisionCollisionOnly = true;

	/** コリジョン球が区間を覆うようにダミーを追加する（区間あたり最大 50）。
	 Adds dummies so that the collision spheres cover each segment (up to 50 per segment). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Bones|Bone Subdivision",
		meta = (PinHiddenByDefault, EditCondition = "BoneSubdivisionCount > 0"))
	bool bBoneSubdivisionDensifyByRadius = false;

	/** ボーンコンストレイントごとのコリジョン代理（ブリッジ）ダミーの数。0 で無効。
	 Number of collision-proxy (bridge) dummies along each bone constraint; 0 disables. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Bones|Bone Subdivision",
		meta = (PinHiddenByDefault, ClampMin = "0", ClampMax = "10"))
	int32 BoneConstraintSubdivisionCount = 0;

	/** ブリッジダミーのコリジョンによる移動を両端のボーンへ伝える強さ。
	 Strength with which a bridge dummy's collision displacement is passed to its end bones. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Bones|Bone Subdivision",
		meta = (PinHiddenByDefault, ClampMin = "0.0", ClampMax = "2.0", UIMin = "0.0", UIMax = "2.0",
			EditCondition = "BoneConstraintSubdivisionCount > 0"))
	float BoneConstraintSubdivisionFeedbackScale = 1.0f;

	/** ボーンの前方向。先端ダミーの配置に使う。
	 Forward direction of a bone; places tip dummies. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Bones", meta = (PinHiddenByDefault))
	EBoneForwardAxis BoneForwardAxis = EBoneForwardAxis::X_Positive;

	/** ノード全体の物理パラメータ。各ボーンはカーブで調整したコピーを受け取る。
	 The node-wide physics parameters; each bone receives a copy scaled by the curves. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Physics Settings",
		meta = (PinHiddenByDefault, DisplayPriority = "0"))
	FBounzelPhysicsSettings PhysicsSettings;

	/** 位置をシミュレーションする空間。
	 Space in which positions are simulated. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Physics Settings", meta = (PinHiddenByDefault))
	EBounzelPhysicsSimulationSpace SimulationSpace = EBounzelPhysicsSimulationSpace::ComponentSpace;

	/** BaseBoneSpace の基準ボーン。
	 Reference bone of BaseBoneSpace. */
	UPROPERTY(EditAnywhere, Category = "Physics Settings",
		meta = (PinHiddenByDefault, EditCondition = "SimulationSpace == EBounzelPhysicsSimulationSpace::BaseBoneSpace",
			EditConditionHides))
	FBoneReference SimulationBaseBone;

	/** 物理を調整したフレームレート。固定ステップの長さは 1/TargetFramerate。
	 Frame rate the physics is tuned for; the fixed substep length is 1/TargetFramerate. */
	UPROPERTY(EditAnywhere, Category = "Physics Settings", meta = (ClampMin = "1", UIMin = "1"))
	int32 TargetFramerate = 60;

	/** 結果を表示する前に実行する空のシミュレーションステップの数。
	 Number of idle simulation steps run before the result is shown. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Physics Settings",
		meta = (PinHiddenByDefault, ClampMin = "0", EditCondition = "bNeedWarmUp"))
	int32 WarmUpFrames = 0;

	/** ダイナミクスのリセットで新たなウォームアップを要求する。
	 A dynamics reset requests a new warm-up. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Physics Settings",
		meta = (PinHiddenByDefault, EditCondition = "bNeedWarmUp"))
	bool bUseWarmUpWhenResetDynamics = true;

	/** ウォームアップが保留中。実行後に解除される。
	 A warm-up is pending; cleared after it ran. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Physics Settings",
		meta = (PinHiddenByDefault, InlineEditConditionToggle))
	bool bNeedWarmUp = false;

	/** 1 回の評価でのコンポーネントの移動がこの長さを超えるとテレポートとみなす。0 以下で無効。
	 Component movement in one evaluation above this length counts as a teleport; 0 or less disables. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Physics Settings", meta = (PinHiddenByDefault))
	float TeleportDistanceThreshold = 300.0f;

	/** 1 回の評価でのコンポーネントの回転がこの角度（度）を超えるとテレポートとみなす。0 以下で無効。
	 Component rotation in one evaluation above this many degrees counts as a teleport; 0 or less disables. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Physics Settings", meta = (PinHiddenByDefault))
	float TeleportRotationThreshold = 10.0f;

	/** すべてのボーンを選んだ軸に垂直な平面上に保つ。
	 Keeps every bone on the plane normal to the chosen axis. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Physics Settings", meta = (PinHiddenByDefault))
	EPlanarConstraint PlanarConstraint = EPlanarConstraint::None;

	/** シミュレーションに渡す前のコンポーネント移動の軸ごとの倍率。
	 Per-axis scale applied to the component movement before it reaches the simulation. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Physics Settings", meta = (PinHiddenByDefault))
	FVector SkelCompMoveScale = FVector::OneVector;

	/** 評価ごとに各ボーンの設定を導き直す。false なら一度だけ。
	 Re-derive every bone's settings each evaluation; when false they are derived once. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, AdvancedDisplay, Category = "Physics Settings",
		meta = (PinHiddenByDefault))
	bool bUpdatePhysicsSettingsInGame = true;

	/** 現在のボーンコンテナにないシミュレーションボーンを単位ポーズにする。
	 A simulated bone missing from the current bone container gets an identity pose. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, AdvancedDisplay, Category = "Physics Settings",
		meta = (PinHiddenByDefault))
	bool ResetBoneTransformWhenBoneNotFound = false;

	/** ルートからの長さの割合による Damping の倍率。
	 Multiplier of Damping over the bone's length rate from the root. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, AdvancedDisplay, Category = "Physics Settings|Curves",
		meta = (PinHiddenByDefault, DisplayName = "Damping Rate by Bone Length Rate"))
	FRuntimeFloatCurve DampingCurveData;

	/** ルートからの長さの割合による Stiffness の倍率。
	 Multiplier of Stiffness over the bone's length rate from the root. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, AdvancedDisplay, Category = "Physics Settings|Curves",
		meta = (PinHiddenByDefault, DisplayName = "Stiffness Rate by Bone Length Rate"))
	FRuntimeFloatCurve StiffnessCurveData;

	/** ルートからの長さの割合による WorldDampingLocation の倍率。
	 Multiplier of WorldDampingLocation over the bone's length rate from the root. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, AdvancedDisplay, Category = "Physics Settings|Curves",
		meta = (PinHiddenByDefault, DisplayName = "World Damping Location Rate by Bone Length Rate"))
	FRuntimeFloatCurve WorldDampingLocationCurveData;

	/** ルートからの長さの割合による WorldDampingRotation の倍率。
	 Multiplier of WorldDampingRotation over the bone's length rate from the root. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, AdvancedDisplay, Category = "Physics Settings|Curves",
		meta = (PinHiddenByDefault, DisplayName = "World Damping Rotation Rate by Bone Length Rate"))
	FRuntimeFloatCurve WorldDampingRotationCurveData;

	/** ルートからの長さの割合による Radius の倍率。ダミーの密度にも使う。
	 Multiplier of Radius over the bone's length rate from the root; also drives the dummy density. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, AdvancedDisplay, Category = "Physics Settings|Curves",
		meta = (PinHiddenByDefault, DisplayName = "Radius Rate by Bone Length Rate"))
	FRuntimeFloatCurve RadiusCurveData;

	/** ルートからの長さの割合による LimitAngle の倍率。
	 Multiplier of LimitAngle over the bone's length rate from the root. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, AdvancedDisplay, Category = "Physics Settings|Curves",
		meta = (PinHiddenByDefault, DisplayName = "LimitAngle Rate by Bone Length Rate"))
	FRuntimeFloatCurve LimitAngleCurveData;

	/** ノードの球コリジョン。
	 Sphere colliders of the node. */
	UPROPERTY(EditAnywhere, Category = "Limits")
	TArray<FSphericalLimit> SphericalLimits;

	/** ノードのカプセルコリジョン。
	 Capsule colliders of the node. */
	UPROPERTY(EditAnywhere, Category = "Limits")
	TArray<FCapsuleLimit> CapsuleLimits;

	/** ノードのボックスコリジョン。
	 Box colliders of the node. */
	UPROPERTY(EditAnywhere, Category = "Limits")
	TArray<FBoxLimit> BoxLimits;

	/** ノードの平面コリジョン。
	 Plane colliders of the node. */
	UPROPERTY(EditAnywhere, Category = "Limits")
	TArray<FPlanarLimit> PlanarLimits;

	/** 再利用できるコリジョンのセット。
	 Reusable collider set. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Limits", meta = (PinHiddenByDefault))
	TObjectPtr<UBounzelPhysicsLimitsDataAsset> LimitsDataAsset = nullptr;

	/** ボディをコリジョンとして使うフィジックスアセット。
	 Physics asset whose bodies become colliders. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Limits", meta = (PinHiddenByDefault))
	TObjectPtr<UPhysicsAsset> PhysicsAssetForLimits = nullptr;

	/** データアセットとフィジックスアセットから取った球コリジョン（保存されない）。
	 Sphere colliders taken from the data asset and the physics asset; rebuilt, never saved. */
	UPROPERTY(VisibleAnywhere, Transient, AdvancedDisplay, Category = "Limits")
	TArray<FSphericalLimit> SphericalLimitsData;

	/** データアセットとフィジックスアセットから取ったカプセルコリジョン（保存されない）。
	 Capsule colliders taken from the data asset and the physics asset; rebuilt, never saved. */
	UPROPERTY(VisibleAnywhere, Transient, AdvancedDisplay, Category = "Limits")
	TArray<FCapsuleLimit> CapsuleLimitsData;

	/** データアセットとフィジックスアセットから取ったボックスコリジョン（保存されない）。
	 Box colliders taken from the data asset and the physics asset; rebuilt, never saved. */
	UPROPERTY(VisibleAnywhere, Transient, AdvancedDisplay, Category = "Limits")
	TArray<FBoxLimit> BoxLimitsData;

	/** データアセットから取った平面コリジョン（保存されない）。
	 Plane colliders taken from the data asset; rebuilt, never saved. */
	UPROPERTY(VisibleAnywhere, Transient, AdvancedDisplay, Category = "Limits")
	TArray<FPlanarLimit> PlanarLimitsData;

	/** 同じアタッチされたアクターファミリーの他のノードへ、このノードのコリジョンを公開する。
	 Publish this node's colliders to the other nodes of the same attached actor family. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Limits|Shared Collision", meta = (PinHiddenByDefault))
	bool bSharedCollisionSource = false;

	/** ファミリー内で公開されたコリジョンと衝突する。
	 Collide with the colliders published in the family. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Limits|Shared Collision",
		meta = (PinHiddenByDefault, EditCondition = "!bSharedCollisionSource"))
	bool bUseSharedCollision = false;

	/** 公開側と利用側が共有するグループ。空のタグで共有は無効。
	 Group that source and users share; an empty tag disables sharing. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Limits|Shared Collision",
		meta = (PinHiddenByDefault, EditCondition = "bSharedCollisionSource || bUseSharedCollision"))
	FGameplayTag SharedCollisionGroupTag;

	/** 個別に上書きしないコンストレイントの硬さのプリセット。
	 Stiffness preset of constraints that do not override it. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Limits|Bone Constraint", meta = (PinHiddenByDefault))
	EXPBDComplianceType BoneConstraintGlobalComplianceType = EXPBDComplianceType::Leather;

	/** コリジョンの前に行うコンストレイントの反復回数。
	 Constraint passes before collision. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Limits|Bone Constraint", meta = (PinHiddenByDefault))
	int32 BoneConstraintIterationCountBeforeCollision = 1;

	/** コリジョンの後に行うコンストレイントの反復回数。
	 Constraint passes after collision. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Limits|Bone Constraint", meta = (PinHiddenByDefault))
	int32 BoneConstraintIterationCountAfterCollision = 1;

	/** コンストレイントされたチェーン末端の先端ダミーもコンストレイントに加える。
	 Constrained chain ends bring their tip dummies into the constraint set. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Limits|Bone Constraint", meta = (PinHiddenByDefault))
	bool bAutoAddChildDummyBoneConstraint = true;

	/** ソルバーが距離を保つボーンの組。
	 Bone pairs whose distance the solver maintains. */
	UPROPERTY(EditAnywhere, Category = "Limits|Bone Constraint", meta = (TitleProperty = "{Bone1} - {Bone2}"))
	TArray<FModifyBoneConstraint> BoneConstraints;

	/** 再利用できるコンストレイントのセット。
	 Reusable constraint set. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Limits|Bone Constraint", meta = (PinHiddenByDefault))
	TObjectPtr<UBounzelPhysicsBoneConstraintsDataAsset> BoneConstraintsDataAsset = nullptr;

	/** データアセットから生成したコンストレイント（保存されない）。
	 Constraints generated from the data asset; never saved. */
	UPROPERTY(VisibleAnywhere, Transient, AdvancedDisplay, Category = "Limits|Bone Constraint",
		meta = (TitleProperty = "{Bone1} - {Bone2}"))
	TArray<FModifyBoneConstraint> BoneConstraintsData;

	/** 実行時に使うコンストレイントの和集合と、生成されたダミーのコンストレイント。
	 Run-time union of the constraints plus generated dummy constraints. */
	UPROPERTY(Transient)
	TArray<FModifyBoneConstraint> MergedBoneConstraints;

	/** 動きをシミュレーションボーンへ渡すアニメーションボーン。
	 Animated bones whose movement is passed to simulated bones. */
	UPROPERTY(EditAnywhere, Category = "Force|Sync Bone", meta = (TitleProperty = "{Bone}"))
	TArray<FBounzelPhysicsSyncBone> SyncBones;

	/** チェーンの重力加速度。
	 Gravity acceleration of the chain. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Force", meta = (PinHiddenByDefault))
	FVector Gravity = FVector::ZeroVector;

	/** true で位置に 0.5·g·dt² を加え、false で速度に g·dt を加える。
	 True adds 0.5·g·dt² to the position; false adds g·dt to the velocity. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Force", meta = (PinHiddenByDefault))
	bool bUseLegacyGravity = false;

	/** Gravity にプロジェクト既定の重力 Z の絶対値を掛ける。
	 Multiply Gravity by the absolute project default gravity Z. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Force", meta = (PinHiddenByDefault))
	bool bUseDefaultGravityZProjectSetting = false;

	/** Gravity はワールド空間で与えられる（false ならコンポーネント空間）。
	 Gravity is given in world space (else component space). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Force", meta = (PinHiddenByDefault))
	bool bUseWorldSpaceGravity = true;

	/** シーンの指向性の風源から風を受ける。
	 Take wind from the scene's directional wind sources. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Force", meta = (PinHiddenByDefault))
	bool bEnableWind = false;

	/** 風の倍率。
	 Scale of the wind. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Force",
		meta = (PinHiddenByDefault, EditCondition = "bEnableWind"))
	float WindScale = 1.0f;

	/** 風向きのランダムな揺らぎの角度。
	 Angle of the random wind-direction noise. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Force",
		meta = (PinHiddenByDefault, EditCondition = "bEnableWind", ClampMin = "0", Units = "Degrees"))
	float WindDirectionNoiseAngle = 0.0f;

	/** 一定の外力。
	 Constant external force. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Force|External Force", meta = (PinHiddenByDefault))
	FVector SimpleExternalForce = FVector::ZeroVector;

	/** SimpleExternalForce はワールド空間で与えられる。
	 SimpleExternalForce is given in world space. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Force|External Force", meta = (PinHiddenByDefault))
	bool bUseWorldSpaceSimpleExternalForce = true;

	/** 外力のリスト。各要素は FBounzelPhysics_ExternalForce の派生型を持つ。
	 External forces; each element holds a subtype of FBounzelPhysics_ExternalForce. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Force|External Force",
		meta = (BaseStruct = "/Script/BounzelPhysics.BounzelPhysics_ExternalForce", ExcludeBaseStruct))
	TArray<FInstancedStruct> ExternalForces;

	/** Blueprint で実装した外力（実験的）。
	 External forces implemented in Blueprints (experimental). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Instanced, Category = "Force|External Force",
		meta = (DisplayName = "CustomExternalForces(EXPERIMENTAL)"))
	TArray<TObjectPtr<UBounzelPhysics_CustomExternalForce>> CustomExternalForces;

	/** ボーンをレベルのコリジョンに対してスイープする。
	 Sweep bones against the level's collision. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Limits|World Collision", meta = (PinHiddenByDefault))
	bool bAllowWorldCollision = false;

	/** コンポーネントの代わりに CollisionChannelSettings のコリジョン設定を使う。
	 Use the collision settings of CollisionChannelSettings instead of the component's. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Limits|World Collision",
		meta = (PinHiddenByDefault, InlineEditConditionToggle))
	bool bOverrideCollisionParams = false;

	/** コンポーネントの代わりに使うオブジェクトタイプと応答。
	 Object type and responses used instead of the component's. */
	UPROPERTY(EditAnywhere, Category = "Limits|World Collision",
		meta = (PinHiddenByDefault, DisplayName = "Override SkelComp Collision Params",
			EditCondition = "bOverrideCollisionParams"))
	FBodyInstance CollisionChannelSettings;

	/** 自身のコンポーネントのボディを無視する。
	 Ignore the own component's bodies. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Limits|World Collision",
		meta = (PinHiddenByDefault, EditCondition = "bAllowWorldCollision"))
	bool bIgnoreSelfComponent = true;

	/** 無視する自身のボディ（ボーン指定）。
	 Own bodies to ignore, by bone. */
	UPROPERTY(EditAnywhere, Category = "Limits|World Collision", meta = (EditCondition = "!bIgnoreSelfComponent"))
	TArray<FBoneReference> IgnoreBones;

	/** 無視する自身のボディ（ボーン名の接頭辞指定）。
	 Own bodies to ignore, by bone-name prefix. */
	UPROPERTY(EditAnywhere, Category = "Limits|World Collision", meta = (EditCondition = "!bIgnoreSelfComponent"))
	TArray<FName> IgnoreBoneNamePrefix;

	/** 外力、通知、ライブラリがノードを選ぶためのタグ。
	 Tag by which external forces, notifies and the library select nodes. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tag")
	FGameplayTag BounzelPhysicsTag;

	/** 実行時に構築されるシミュレーションチェーン。
	 The simulated chain, rebuilt at run time. */
	UPROPERTY(Transient, BlueprintReadOnly, Category = "Bones")
	TArray<FBounzelPhysicsModifyBone> ModifyBones;

	/** 前回の更新のデルタ時間。
	 Delta time of the last update. */
	UPROPERTY(BlueprintReadOnly, Category = "BounzelPhysics")
	float DeltaTime = 0.0f;

	FAnimNode_BounzelPhysics();
	FAnimNode_BounzelPhysics(const FAnimNode_BounzelPhysics& Other);
	FAnimNode_BounzelPhysics(FAnimNode_BounzelPhysics&& Other) noexcept;
	FAnimNode_BounzelPhysics& operator=(const FAnimNode_BounzelPhysics& Other);
	FAnimNode_BounzelPhysics& operator=(FAnimNode_BounzelPhysics&& Other) noexcept;

	// FAnimNode_Base interface
	virtual void Initialize_AnyThread(const FAnimationInitializeContext& Context) override;
	virtual void CacheBones_AnyThread(const FAnimationCacheBonesContext& Context) override;
	virtual void GatherDebugData(FNodeDebugData& DebugData) override;
	virtual bool NeedsDynamicReset() const override { return true; }
	virtual void ResetDynamics(ETeleportType InTeleportType) override;
	virtual bool NeedsOnInitializeAnimInstance() const override { return true; }
	virtual ~FAnimNode_BounzelPhysics() override;
	virtual void OnInitializeAnimInstance(const FAnimInstanceProxy* InProxy,
		const UAnimInstance* InAnimInstance) override;
	// Shared collision: the family root is climbed to on the game thread, before the evaluation that resolves with it.
	virtual bool HasPreUpdate() const override { return true; }
	virtual void PreUpdate(const UAnimInstance* InAnimInstance) override;

	// FAnimNode_SkeletalControlBase interface
	virtual void UpdateInternal(const FAnimationUpdateContext& Context) override;
	virtual void EvaluateSkeletalControl_AnyThread(FComponentSpacePoseContext& Output,
		TArray<FBoneTransform>& OutBoneTransforms) override;
	virtual bool IsValidToEvaluate(const USkeleton* Skeleton, const FBoneContainer& RequiredBones) override;

	void RequestModifyBonesReinit() { bModifyBonesReinitRequested = true; }
	void RequestSharedCollisionReinit() { bSharedCollisionReinitRequested = true; }
	bool IsSharedCollisionReinitRequested() const { return bSharedCollisionReinitRequested; }
	// Evaluated within the last 0.1 seconds.
	bool IsRecentlyEvaluated() const;
	FTransform GetBaseBoneSpace2ComponentSpace() const;
	float GetDeltaTimeOld() const { return DeltaTimeOld; }
	int32 GetEffectiveTargetFramerate() const { return FMath::Max(TargetFramerate, 1); }
	// The time of one step: the fixed substep while substeps run, the frame's delta otherwise.
	float GetStepDeltaTime() const { return bInSubstep ? SubstepDeltaTime : DeltaTime; }
	const FVector& GetSkelCompMoveVector() const { return SkelCompMoveVector; }
	const FQuat& GetSkelCompMoveRotation() const { return SkelCompMoveRotation; }

	// Verlet step: the animated pose transform in simulation space that forces acting on Bone use (a dummy uses its real
	// parent's); identity when that bone is outside the current level of detail.
	FTransform ResolveExternalForceBoneTransform(FComponentSpacePoseContext& Output,
		const FBounzelPhysicsModifyBone& Bone, const FBounzelPhysicsModifyBone& ParentBone) const;

	// Position of the real bone of that name in ModifyBones; INDEX_NONE for None (dummies carry no name) and unknown names.
	int32 FindModifyBoneIndex(const FName& BoneName) const;

	// Simulation spaces
	void ConvertSimulationSpace(FComponentSpacePoseContext& Output, EBounzelPhysicsSimulationSpace From,
		EBounzelPhysicsSimulationSpace To);
	FVector ConvertSimulationSpaceLocation(FComponentSpacePoseContext& Output, EBounzelPhysicsSimulationSpace From,
		EBounzelPhysicsSimulationSpace To, const FVector& In) const;
	FVector ConvertSimulationSpaceVector(FComponentSpacePoseContext& Output, EBounzelPhysicsSimulationSpace From,
		EBounzelPhysicsSimulationSpace To, const FVector& In) const;
	FQuat ConvertSimulationSpaceRotation(FComponentSpacePoseContext& Output, EBounzelPhysicsSimulationSpace From,
		EBounzelPhysicsSimulationSpace To, const FQuat& In) const;
	FTransform ConvertSimulationSpaceTransform(FComponentSpacePoseContext& Output, EBounzelPhysicsSimulationSpace From,
		EBounzelPhysicsSimulationSpace To, const FTransform& In) const;
	FTransform GetBoneTransformInSimSpace(FComponentSpacePoseContext& Output,
		const FCompactPoseBoneIndex& BoneIndex) const;

	static FString FormatLogContext(const FName& AnimBPName, const FName& ComponentName, const FName& ActorName,
		const FName& RootBoneName);

	// Keeps one transform per compact bone (the first, so the first root's block wins where roots overlap), drops
	// bones outside the pose, and sorts by compact index without reordering equal entries.
	static void FinalizeBoneTransforms(TArray<FBoneTransform>& InOutBoneTransforms);

	// Collision: each push-out moves only the bone's Location out of the enabled limits, in array order.
	void AdjustBySphereCollision(FBounzelPhysicsModifyBone& Bone, const TArray<FSphericalLimit>& Limits) const;
	void AdjustByCapsuleCollision(FBounzelPhysicsModifyBone& Bone, const TArray<FCapsuleLimit>& Limits) const;
	void AdjustByBoxCollision(FBounzelPhysicsModifyBone& Bone, const TArray<FBoxLimit>& Limits) const;
	void AdjustByPlanerCollision(FBounzelPhysicsModifyBone& Bone, const TArray<FPlanarLimit>& Limits) const;
	// Sweeps the bone's sphere from PrevLocation to Location through the world and stops it at the first hit it takes.
	void AdjustByWorldCollision(FComponentSpacePoseContext& Output, FBounzelPhysicsModifyBone& Bone,
		const USkeletalMeshComponent* SkelComp);

protected:
	// FAnimNode_SkeletalControlBase interface
	virtual void InitializeBoneReferences(const FBoneContainer& RequiredBones) override;

	FVector GetBoneForwardVector(const FQuat& Rotation) const;

	// Bone chain
	void InitModifyBones(FComponentSpacePoseContext& Output, const FBoneContainer& RequiredBones);
	int32 AddModifyBone(TArray<FBounzelPhysicsModifyBone>& Bones, FComponentSpacePoseContext& Output,
		const FBoneContainer& RequiredBones, const FReferenceSkeleton& RefSkeleton, int32 BoneIndex,
		const TArray<FBoneReference>& Excludes);
	int32 CollectChildBones(const FReferenceSkeleton& RefSkeleton, int32 ParentBoneIndex,
		TArray<int32>& OutChildren) const;
	int32 InsertInterBoneDummyBones(TArray<FBounzelPhysicsModifyBone>& Bones, FComponentSpacePoseContext& Output,
		const FBoneContainer& RequiredBones, const FReferenceSkeleton& RefSkeleton, int32 ParentIndex,
		int32 ChildBoneIndex, TArray<int32>& OutInserted) const;
	int32 InsertInterBoneDummyBonesCore(TArray<FBounzelPhysicsModifyBone>& Bones, int32 ParentIndex,
		const FVector& ChildLocation, const FQuat& ChildRotation, const FVector& ChildScale, float Length,
		TArray<int32>& OutInserted) const;
	int32 CalcInterBoneDummyCoverageCount(float SegmentLength, float Radius) const;
	void FinalizeInterBoneDummyBones(TArray<FBounzelPhysicsModifyBone>& Bones, const TArray<int32>& Inserted,
		int32 RealChildIndex) const;
	void RollbackInterBoneDummyBones(TArray<FBounzelPhysicsModifyBone>& Bones, int32 RealParentIndex,
		const TArray<int32>& Inserted) const;
	void CalcBoneLength(FBounzelPhysicsModifyBone& Bone, TArray<FBounzelPhysicsModifyBone>& Bones,
		const TArray<FTransform>& RefBonePose, float& InOutMaxLength);
	void UpdateModifyBonesPoseTransform(FComponentSpacePoseContext& Output, const FBoneContainer& RequiredBones);
	void UpdateInterBoneDummyPose(FBounzelPhysicsModifyBone& Bone, const FBoneContainer& RequiredBones);
	void UpdateTipDummyPose(FBounzelPhysicsModifyBone& Bone);
	void UpdateSkelCompMove(FComponentSpacePoseContext& Output, const FTransform& ComponentTransform);

	// Filled by the Verlet step, the limits, the constraints, the sync bones, shared collision and debug drawing
	void UpdatePhysicsSettingsOfModifyBones();
	void SimulateModifyBones(FComponentSpacePoseContext& Output, const FTransform& ComponentTransform);
	void WarmUp(FComponentSpacePoseContext& Output, const FBoneContainer& BoneContainer,
		FTransform& ComponentTransform);
	void ApplySimulateResult(FComponentSpacePoseContext& Output, const FBoneContainer& BoneContainer,
		TArray<FBoneTransform>& OutBoneTransforms);
	void UpdateSphericalLimits(TArray<FSphericalLimit>& Limits, FComponentSpacePoseContext& Output,
		const FBoneContainer& BoneContainer, const FTransform& ComponentTransform) const;
	void UpdateCapsuleLimits(TArray<FCapsuleLimit>& Limits, FComponentSpacePoseContext& Output,
		const FBoneContainer& BoneContainer, const FTransform& ComponentTransform) const;
	void UpdateBoxLimits(TArray<FBoxLimit>& Limits, FComponentSpacePoseContext& Output,
		const FBoneContainer& BoneContainer, const FTransform& ComponentTransform) const;
	void UpdatePlanerLimits(TArray<FPlanarLimit>& Limits, FComponentSpacePoseContext& Output,
		const FBoneContainer& BoneContainer, const FTransform& ComponentTransform) const;
	void ApplyLimitsDataAsset(const FBoneContainer& BoneContainer);
	void ApplyPhysicsAsset(const FBoneContainer& BoneContainer);
	// Some limits taken from the limits data asset or the physics asset are held.
	bool HasLimitsFromAssets() const;
	void ApplyBoneConstraintDataAsset(const FBoneContainer& BoneContainer);
	void InitBoneConstraints();
	// Sync bones
	void InitSyncBones(FComponentSpacePoseContext& Context);
	void InitSyncBone(FComponentSpacePoseContext& Context, const FBoneContainer& BoneContainer,
		FBounzelPhysicsSyncBone& SyncBone);
	void CollectSyncBoneChildTargets(FBounzelPhysicsSyncTargetRoot& Root);
	// Inter-bone dummies and subdivided tip dummies follow their real bones, so they are never targets of their own.
	bool IsExcludedFromSyncBoneChildTarget(const FBounzelPhysicsModifyBone& Bone) const;
	void ApplySyncBones(FComponentSpacePoseContext& Context, const FBoneContainer& BoneContainer);
	void UpdateSubdivisionDummyPoseAfterSyncBones(const FBoneContainer& BoneContainer);
	void InitializeSharedCollision();
	void UpdateSharedCollisionLimits(FComponentSpacePoseContext& Output);
	void WriteSharedCollisionToSubsystem(FComponentSpacePoseContext& Output);
	void AnimDrawDebug(FComponentSpacePoseContext& Output);

	// What the terms of every bone's step read from the node, taken once: the same for all bones of a step while no
	// force runs between them.
	struct FVerletStepTerms
	{
		// Widened once here rather than for every bone: the vector products widen them all the same.
		double InvDeltaTimeOld;
		double StepTime;
		bool bLegacyGravity;
		// Added to the velocity, or with legacy gravity to the position.
		FVector GravityStep;
		// Gravity is added to the velocity and has no -0 component: a zero acceleration added before it changes no bit.
		bool bGravityHidesZeroAccel;
		bool bSimpleExternalForce;
		FVector SimpleExternalForceStep;
		bool bFollowWorldMove;
		bool bTurned;
		// The component's move, held here so that no store to a bone makes it be read again.
		FVector MoveVector;
		FQuat MoveRotation;
		// The node's wind switch; the wind also needs a scene.
		bool bWind;
		bool bBaseBoneSpace;
	};
	FVerletStepTerms GetVerletStepTerms() const;
	// What a bone's step reads of its settings, widened as the vector products widen them.
	struct FStepShares
	{
		// 1 - Damping, 1 - WorldDampingLocation, 1 - WorldDampingRotation, and 0 times the last.
		double Drag;
		double MoveShare;
		double TurnShare;
		double TurnZero;
	};
	static FStepShares GetStepShares(const FBounzelPhysicsSettings& Settings);
	// A record's step shares and stiffness pull at an exponent, and the bits of the settings they were taken from: the
	// damping, stiffness and world dampings, which lead the settings.
	struct FStepSettings
	{
		uint64 SettingsWords[2];
		FStepShares Shares;
		double Pull;
	};
	// The terms of a step with none of its rarer parts (wind, simple force, a turn, legacy gravity, the base bone's
	// space), as constants: a loop given them tests none of these per bone.
	static bool IsPlainStep(const FVerletStepTerms& Terms, const FSceneInterface* Scene);
	static FVerletStepTerms MakePlainStepTerms(const FVerletStepTerms& Terms);
	// Verlet step: one step of the whole chain, one bone's integration, and the terms of that integration. The last
	// fixed substep of an evaluation records the write-backs (bRecordWriteBacks).
	void SimulateOnce(FComponentSpacePoseContext& Output, const FTransform& ComponentTransform,
		const FSceneInterface* Scene, const USkeletalMeshComponent* SkelComp, bool bRecordWriteBacks);
	void Simulate(FBounzelPhysicsModifyBone& Bone, const FSceneInterface* Scene, const FTransform& ComponentTransform,
		float Exponent, const USkeletalMeshComponent* SkelComp, FComponentSpacePoseContext& Output);
	// Every bone of the step that is integrated, in array order.
	void SimulateBones(const FSceneInterface* Scene, float Exponent, const USkeletalMeshComponent* SkelComp,
		FComponentSpacePoseContext& Output);
	// One bone's step while the node may have forces, which are looked for.
	void Simulate(FBounzelPhysicsModifyBone& Bone, const FVerletStepTerms& Terms, const FSceneInterface* Scene,
		float Exponent, const USkeletalMeshComponent* SkelComp, FComponentSpacePoseContext& Output);
	// Every bone of a step without forces.
	void SimulateBonesWithoutForces(const FVerletStepTerms& Terms, const FSceneInterface* Scene, float Exponent,
		const USkeletalMeshComponent* SkelComp, FComponentSpacePoseContext& Output);
	// SimulateBonesWithoutForces with the terms of a plain step (IsPlainStep).
	void SimulatePlainStep(const FVerletStepTerms& Terms, const FSceneInterface* Scene, float Exponent,
		const USkeletalMeshComponent* SkelComp, FComponentSpacePoseContext& Output);
	// One bone's step without forces, its settings read from Entry, its entry of StepSettings taken for Exponent
	// (TakeStepSettings), and pulled towards the pose from where its parent stands.
	void StepWithoutForces(FBounzelPhysicsModifyBone& Bone, FStepSettings& Entry, const FVerletStepTerms& Terms,
		const FSceneInterface* Scene, float Exponent, const FVector& ParentLocation, const FVector& ParentPoseLocation,
		FComponentSpacePoseContext& Output);
	// The velocity of a bone's step, with the wind when the terms and the scene have it.
	FVector GetStepVelocity(FBounzelPhysicsModifyBone& Bone, const FVerletStepTerms& Terms,
		const FSceneInterface* Scene, double Drag, FComponentSpacePoseContext& Output) const;
	// After the velocity: integration, world-move follow, forces and the stiffness pull.
	void FinishVerletStep(FBounzelPhysicsModifyBone& Bone, const FVector& Velocity, const FVerletStepTerms& Terms,
		float Exponent, const USkeletalMeshComponent* SkelComp, FComponentSpacePoseContext& Output);
	// Integration and world-move follow.
	void MoveByVerletStep(FBounzelPhysicsModifyBone& Bone, const FVector& Velocity, const FVerletStepTerms& Terms,
		const FStepShares& Shares, FComponentSpacePoseContext& Output);
	void ApplyWorldMoveFollowBaseBone(FBounzelPhysicsModifyBone& Bone, FComponentSpacePoseContext& Output);
	// The custom and instanced forces' Apply on one bone, after its integration.
	void ApplyExternalForces(FBounzelPhysicsModifyBone& Bone, const FBounzelPhysicsModifyBone& Parent,
		const USkeletalMeshComponent* SkelComp, FComponentSpacePoseContext& Output);
	FVector ComputeVerletStepVelocity(FBounzelPhysicsModifyBone& Bone, const FVector& Accel) const;
	void IntegrateVerletStepPosition(FBounzelPhysicsModifyBone& Bone, const FVector& Velocity) const;
	void ApplySimpleExternalForce(FBounzelPhysicsModifyBone& Bone) const;
	void ApplyWorldMoveFollowNonBaseBone(FBounzelPhysicsModifyBone& Bone) const;
	void ApplyStiffnessPull(FBounzelPhysicsModifyBone& Bone, const FBounzelPhysicsModifyBone& ParentBone,
		float Exponent) const;
	FVector ComputeVerletStepVelocity(FBounzelPhysicsModifyBone& Bone, const FVector& Accel,
		const FVerletStepTerms& Terms, double Drag) const;
	// The velocity of a step without wind: its acceleration is zero.
	FVector ComputeVerletStepVelocity(FBounzelPhysicsModifyBone& Bone, const FVerletStepTerms& Terms,
		double Drag) const;
	// The damped velocity the bone keeps from its last step.
	static FVector GetVerletDrift(const FBounzelPhysicsModifyBone& Bone, const FVerletStepTerms& Terms, double Drag);
	// The bone's location becomes its previous one.
	static void KeepLocationAsPrevious(FBounzelPhysicsModifyBone& Bone);
	static void ApplyVerletStepPosition(FBounzelPhysicsModifyBone& Bone, const FVector& Velocity,
		const FVerletStepTerms& Terms);
	static void ApplyWorldMoveFollowNonBaseBone(FBounzelPhysicsModifyBone& Bone, const FVerletStepTerms& Terms,
		const FStepShares& Shares);
	// The fraction of the way back to the pose a bone goes in one step of Exponent target frames.
	float GetStiffnessPull(const FBounzelPhysicsModifyBone& Bone, float Exponent) const;
	static float ComputeStiffnessPull(float Stiffness, float Exponent);
	// Moves the bone the fraction Pull of the way to where its pose puts it from its parent.
	static void PullTowardsPose(FBounzelPhysicsModifyBone& Bone, const FBounzelPhysicsModifyBone& ParentBone,
		double Pull);
	static void PullTowardsPose(FBounzelPhysicsModifyBone& Bone, const FVector& ParentLocation,
		const FVector& ParentPoseLocation, double Pull);
	FVector GetWindVelocity(FComponentSpacePoseContext& Output, const FSceneInterface* Scene,
		const FBounzelPhysicsModifyBone& Bone) const;
	// Angle and planar limits: each moves only Bone's Location, on the direction from its parent.
	void AdjustByAngleLimit(FBounzelPhysicsModifyBone& Bone, const FBounzelPhysicsModifyBone& Parent) const;
	void AdjustByPlanarConstraint(FBounzelPhysicsModifyBone& Bone, const FBounzelPhysicsModifyBone& Parent) const;
	// The bone's pose rotation at this point of the frame: between fixed substeps, blended from the last frame's.
	FQuat GetStepPoseRotation(const FBounzelPhysicsModifyBone& Bone) const;
	// Bone constraints: one XPBD pass over MergedBoneConstraints.
	void AdjustByBoneConstraints();
	void AnimDrawDebugBox(FComponentSpacePoseContext& Output, const FVector& Location, const FQuat& Rotation,
		const FVector& Extent, const FColor& Color, float Thickness) const;

private:
	bool ShouldReinitModifyBones() const;
	FString GetLogContext() const;
	void ResetSharedCollision();
	// The held entry or slot was removed by the registry's cleanup.
	bool IsSharedCollisionDetached() const;
	void UpdateSharedCollisionFamilyRoot();
	void ResolveSharedCollision(FComponentSpacePoseContext& Output);
	void SetColliderStats() const;
	void SetChainBuildStats() const;
	void CarryChainWithComponent(FComponentSpacePoseContext& Output);
	void AdvancePrevComponentTransform(const FTransform& ComponentTransform);

	// Verlet step helpers
	// Whether the substeps blended the records' pose rotations.
	bool StepFixedSubsteps(FComponentSpacePoseContext& Output, const FTransform& ComponentTransform,
		const FSceneInterface* Scene, const USkeletalMeshComponent* SkelComp);
	void PlaceInterBoneDummies();
	void PlaceBridgeDummies();
	void PostApplyExternalForces(FComponentSpacePoseContext& Output);
	// Custom external forces: Raise calls one event's native implementation on this node, or, for a Blueprint override,
	// the event itself (bOverridden) on a copy that is taken back in place.
	void RaiseCustomExternalForceEvent(const UBounzelPhysics_CustomExternalForce& CustomForce, FName EventName,
		TFunctionRef<void(FAnimNode_BounzelPhysics& Target, bool bOverridden)> Raise);
	void TakeChangesFromEventCopy(FAnimNode_BounzelPhysics&& Copy);
	void RunBoneConstraintPasses(int32 Iterations);
	void AdjustByCollision(FComponentSpacePoseContext& Output, const USkeletalMeshComponent* SkelComp);
	// The enabled spheres and capsules of this step, the node's own first, then the shared ones when bUseShared.
	void PrepareStepCollision(bool bUseShared);
	// The node's own (or the shared) step spheres, then capsules, in their order.
	void AdjustByStepSpheresAndCapsules(FBounzelPhysicsModifyBone& Bone, bool bShared) const;
	void ApplyBridgeFeedback();
	void AdjustByLimitsAndLength(bool bRecordWriteBacks);
	void InsertBridgeDummiesForConstraints();

	FSimulationSpaceCache BuildSimulationSpaceCache(FComponentSpacePoseContext& Output,
		EBounzelPhysicsSimulationSpace Space) const;
	// The evaluation's caches of world space and of the simulation space, from the pose and component at hand.
	void UpdateSimulationSpaceCaches(FComponentSpacePoseContext& Output);
	// The cache the evaluation holds for Space or, for a space it holds none of, one built into Built.
	const FSimulationSpaceCache& GetSimulationSpaceCacheFor(FComponentSpacePoseContext& Output,
		EBounzelPhysicsSimulationSpace Space, TOptional<FSimulationSpaceCache>& Built) const;
	void ConvertSimulationSpaceCached(const FSimulationSpaceCache& FromCache, const FSimulationSpaceCache& ToCache,
		EBounzelPhysicsSimulationSpace From, EBounzelPhysicsSimulationSpace To);
	FVector ConvertSimulationSpaceLocationCached(const FSimulationSpaceCache& FromCache,
		const FSimulationSpaceCache& ToCache, const FVector& In) const;
	FVector ConvertSimulationSpaceVectorCached(const FSimulationSpaceCache& FromCache,
		const FSimulationSpaceCache& ToCache, const FVector& In) const;
	FQuat ConvertSimulationSpaceRotationCached(const FSimulationSpaceCache& FromCache,
		const FSimulationSpaceCache& ToCache, const FQuat& In) const;
	FTransform ConvertSimulationSpaceTransformCached(const FSimulationSpaceCache& FromCache,
		const FSimulationSpaceCache& ToCache, const FTransform& In) const;

	// The bones' settings were derived for this chain from the node's present settings and curves.
	bool AreBoneSettingsCurrent() const;

	bool bPhysicsSettingsInitialized = false;
	// What the bones' settings were last derived from.
	bool bBoneSettingsDerived = false;
	FBounzelPhysicsSettings DerivedFromSettings;
	static constexpr int32 NumSettingsCurves = 6;
	FRichCurve DerivedFromCurves[NumSettingsCurves];

	// Per record of the chain, at the exponent they were taken for.
	mutable TArray<FStepSettings> StepSettings;
	// The bits of the exponent StepSettings were taken for.
	mutable uint32 StepSettingsExponentBits = 0;
	static FStepSettings MakeStepSettings(const FBounzelPhysicsSettings& Settings, float Exponent);
	// StepSettings hold one entry per record, each taken from its record's settings, for Exponent: all are taken anew
	// when the records or the exponent differ from those they were taken for.
	void TakeStepSettings(float Exponent) const;
	// A record's entry of StepSettings taken for Exponent, taken anew from Settings, the record's, when they differ in a
	// bit from those it was taken from.
	static const FStepSettings& GetStepSettings(FStepSettings& Entry, const FBounzelPhysicsSettings& Settings,
		float Exponent);
	// Per record of the chain: the length of the pose's segment from the parent and the offset it was taken from. A NaN
	// offset equals none: an entry not yet taken holds one.
	struct FPoseSegmentLength
	{
		FVector Offset = FVector(std::numeric_limits<double>::quiet_NaN());
		// The float length, held widened for the product with the direction.
		double Length = 0.0;
	};
	TArray<FPoseSegmentLength> PoseSegmentLengths;
	// The pose refresh took the frame's pose and flagged the records for the step, in its own walk over them, and took
	// the project's substepping: nothing between it and the evaluation's step could change them. Cleared by the step
	// that would have taken them.
	bool bFramePoseTakenWithPose = false;
	// bUseFixedSubsteppingCached and MaxSubstepsCached from the project settings.
	void TakeProjectSubstepping();
	// The fixed substeps of a frame: FrameTime with the carried time, capped at MaxSubsteps, and what the step takes
	// from them. Single precision throughout, so that the floor lands where the float schedule puts it.
	struct FSubstepSchedule
	{
		float FixedDt = 0.0f;
		float Budget = 0.0f;
		int32 Steps = 0;
		// The time carried over to the next frame.
		float Carried = 0.0f;
		// The share of the component's move that the substeps take, and one substep's share of it.
		float MoveAlpha = 0.0f;
		float MoveFraction = 0.0f;
		// The pose alpha of the first substep, NaN without substeps.
		float FirstAlpha = 0.0f;
	};
	// The schedule worked out last, for its Budget and for this frame rate and cap; a frame rate of 0 is none.
	struct FSubstepScheduleTaken
	{
		FSubstepSchedule Schedule;
		int32 Framerate = 0;
		int32 MaxSubsteps = 0;
	};
	mutable FSubstepScheduleTaken SubstepScheduleTaken;
	// The schedule for the carried time and FrameTime, worked out again only when its inputs differ in a bit from
	// those of the one taken.
	const FSubstepSchedule& GetSubstepSchedule(float FrameTime, int32 MaxSubsteps) const;
	void TakeSubstepSchedule(int32 Framerate, int32 MaxSubsteps, float Budget) const;
	// The alpha the first fixed substep of this frame's step blends the pose with, or NaN when it takes no substeps, by
	// the project's substepping as last taken.
	float GetFirstSubstepAlpha() const;
	// The pose refresh blended every record's pose location for the first fixed substep at this alpha, as it took the
	// frame's pose; NaN when it did not. The step blends the first substep again only at another alpha.
	float FirstSubstepAlphaTakenWithPose = std::numeric_limits<float>::quiet_NaN();
	// The refresh's walk over the chain's leading records that are bones in the pose, simulated in component space:
	// it takes their pose and frame's pose, flags them for the step and blends them for a first substep at Alpha.
	// Returns how many records it took.
	int32 TakePoseForFirstSubstep(FComponentSpacePoseContext& Output, const FBoneContainer& RequiredBones, float Alpha);
	// The refresh's walk over the records from First on, one kind at a time, after TakePoseForFirstSubstep took the
	// records before First; bTake as UpdateModifyBonesPoseTransform tells it. A call of its own: a chain taken whole by
	// TakePoseForFirstSubstep does not pay for its registers.
	void UpdateModifyBonesPoseFrom(FComponentSpacePoseContext& Output, const FBoneContainer& RequiredBones, int32 First,
		bool bTake);
	// The frame's pose as the step takes it from the record's pose, and for a chain without a last frame's pose
	// (bFirstPose) that one too.
	static void TakeFramePose(FBounzelPhysicsModifyBone& Bone, const FVector& Location, const FQuat& Rotation,
		bool bFirstPose)
	{
		Bone.FramePoseLocation = Location;
		Bone.FramePoseRotation = Rotation;
		if (bFirstPose)
		{
			Bone.PrevPoseLocation = Location;
			Bone.PrevPoseRotation = Rotation;
		}
	}
	// The step leaves the record where it is.
	static bool IsLeftByStep(const FBounzelPhysicsModifyBone& Bone)
	{
		return !(Bone.bBridgeDummy || ((Bone.BoneRef.BoneIndex != INDEX_NONE || Bone.bDummy) && Bone.ParentIndex >= 0));
	}
	// Per record of the chain: what the write-back does with it and, for a swung bone, its parent's new rotation.
	enum class EWriteBack : uint8
	{
		// The parent keeps its rotation (it has several children or no bone); the record takes its simulated place.
		PlaceOnly,
		// The bone did not swing: it keeps its whole pose.
		KeepPose,
		// The parent turns to the bone's new direction and the record takes its simulated place.
		Swing
	};
	struct FWriteBack
	{
		FQuat ParentRotation = FQuat::Identity;
		EWriteBack Kind = EWriteBack::PlaceOnly;
	};
	// The write-back of a record with a parent, from the pose the output starts from.
	FWriteBack GetWriteBack(const FBounzelPhysicsModifyBone& Bone, const FBounzelPhysicsModifyBone& Parent,
		const FVector& BonePoseLocation, const FVector& ParentPoseLocation, const FQuat& ParentPoseRotation) const;
	// Worked out by the last fixed substep of an evaluation, while its length pass walks the chain: the write-back's
	// arithmetic then runs beside that pass's chain of dependent square roots instead of after it.
	TArray<FWriteBack> WriteBacks;
	// WriteBacks hold the chain as it stands: nothing has moved a bone since they were worked out.
	bool bWriteBacksCurrent = false;
	// The last fixed substep's length pass gave the records their frame's pose back as it walked them.
	bool bFramePoseRestored = false;
	FTransform PrevComponentTransform = FTransform::Identity;
	FVector SkelCompMoveVector = FVector::ZeroVector;
	FQuat SkelCompMoveRotation = FQuat::Identity;
	ETeleportType TeleportType = ETeleportType::None;
	FVector GravityInSimSpace = FVector::ZeroVector;
	FVector SimpleExternalForceInSimSpace = FVector::ZeroVector;
	EBounzelPhysicsSimulationSpace PrevSimulationSpace = EBounzelPhysicsSimulationSpace::ComponentSpace;
	FTransform PrevBaseBoneSpace2ComponentSpace = FTransform::Identity;
	FName LogContextAnimBPName;
	FName LogContextComponentName;
	FName LogContextActorName;
	bool bBaseBoneWarningLogged = false;

	TWeakObjectPtr<UBounzelPhysicsSharedCollisionSubsystem> SharedCollisionSubsystem;
	TWeakObjectPtr<AActor> SharedCollisionOwnerActor;
	TWeakObjectPtr<AActor> SharedCollisionFamilyRoot;
	TSharedPtr<FBounzelPhysicsSharedCollisionEntry, ESPMode::ThreadSafe> SharedCollisionEntry;
	TSharedPtr<FBounzelPhysicsSharedCollisionSourceSlot, ESPMode::ThreadSafe> SharedCollisionSlot;
	bool bSharedCollisionInitialized = false;
	bool bSharedCollisionReinitRequested = false;
	int32 SharedCollisionInitRetryCount = 0;
	bool bSharedCollisionInitThrottled = false;
	TArray<FSphericalLimit> SharedSphericalLimits;
	TArray<FCapsuleLimit> SharedCapsuleLimits;
	TArray<FBoxLimit> SharedBoxLimits;
	TArray<FPlanarLimit> SharedPlanarLimits;
	FBounzelPhysicsSharedCollisionData SharedCollisionMergedData;
	FBounzelPhysicsSharedCollisionData SharedCollisionPublishData;

	mutable uint64 WindRandomFrame = 0;
	mutable FQuat WindDirectionNoise = FQuat::Identity;
	mutable float WindRandomScale = 1.0f;
	TArray<FString> IgnoreBoneNamePrefixStrings;
	TArray<FName> CachedIgnoreBoneNamePrefix;
	TArray<FHitResult> WorldCollisionHits;
	TArray<FStepSphere> StepSpheres;
	TArray<FStepCapsule> StepCapsules;
	int32 NumOwnStepSpheres = 0;
	int32 NumOwnStepCapsules = 0;
	// The boxes of the step spheres and capsules, one for each, in their order.
	TArray<FStepLimitBox> StepSphereBoxes;
	TArray<FStepLimitBox> StepCapsuleBoxes;
	// The node's own step spheres, then capsules, for every simulated bone.
	void AdjustBonesByOwnStepSpheresAndCapsules();
	// Limit placement: the transform from component space into the simulation space (the identity in component space),
	// and each driving bone's own space by compact pose index, shared by the limits on the bone.
	FTransform GetComponentToSimulation(FComponentSpacePoseContext& Output) const;
	mutable TArray<FCollisionLimitBoneSpace> DrivingBoneSpaces;
	TArray<FVector> BridgeFeedbackDeltas;
	// The chain has inter-bone or bridge dummies, which the step places apart from the Verlet step.
	bool bAnyPlacedDummy = true;
	TArray<float> BridgeFeedbackWeights;

	float DeltaTimeOld = 0.0f;
	float SubstepAccumulator = 0.0f;
	float FrameDeltaTime = 0.0f;
	bool bUseFixedSubsteppingCached = false;
	int32 MaxSubstepsCached = 4;
	bool bInSubstep = false;
	float SubstepDeltaTime = 0.0f;
	// Where the present substep stands between the last frame's pose and this one's, and whether the records' pose
	// rotations were blended to it.
	float StepPoseAlpha = 1.0f;
	bool bStepPoseRotationsBlended = true;
	bool bHasPrevPose = false;
	float SubstepMoveAlpha = 1.0f;
	bool bIsEditorWorld = false;
	double LastEvaluatedTime = 0.0;
	bool bModifyBonesReinitRequested = false;
	int32 CachedBoneSubdivisionCount = 0;
	int32 CachedBoneConstraintSubdivisionCount = 0;
	bool bCachedBoneSubdivisionDensifyByRadius = false;
	float CachedRadius = 0.0f;
	float CachedDummyBoneLength = 0.0f;

	FSimulationSpaceCache SimulationSpaceCache;
	bool bSimulationSpaceCacheValid = false;
	FSimulationSpaceCache WorldSpaceCache;
	bool bWorldSpaceCacheValid = false;

	// What an evaluation works out again only when what it is worked out from changes in a bit.
	// SimulationSpaceCache was built by UpdateSimulationSpaceCaches for SimulationSpaceCacheSpace and not written since.
	bool bSimulationSpaceCacheKept = false;
	EBounzelPhysicsSimulationSpace SimulationSpaceCacheSpace = EBounzelPhysicsSimulationSpace::ComponentSpace;
	// Changes with WorldSpaceCache or SimulationSpaceCache.
	uint64 SimulationSpaceCachesVersion = 0;
	// The gravity in the simulation space and what it was converted from.
	struct FGravityConversion
	{
		FVector Gravity = FVector::ZeroVector;
		EBounzelPhysicsSimulationSpace From = EBounzelPhysicsSimulationSpace::ComponentSpace;
		EBounzelPhysicsSimulationSpace To = EBounzelPhysicsSimulationSpace::ComponentSpace;
		uint64 CachesVersion = 0;
		FVector InSimSpace = FVector::ZeroVector;
		bool bTaken = false;
	};
	FGravityConversion GravityConversion;
	// The component's move and the transforms and scale it was taken from.
	struct FSkelCompMoveTaken
	{
		FTransform ComponentTransform = FTransform::Identity;
		FTransform PrevComponentTransform = FTransform::Identity;
		FVector MoveScale = FVector::OneVector;
		FVector MoveVector = FVector::ZeroVector;
		FQuat MoveRotation = FQuat::Identity;
		bool bTaken = false;
	};
	FSkelCompMoveTaken SkelCompMoveTaken;
	// Takes the component's move from ComponentTransform and PrevComponentTransform into SkelCompMoveTaken.
	void TakeSkelCompMove(const FTransform& ComponentTransform);
	// A fixed substep's share of the component's turn and the turn and share it was taken from.
	struct FSubstepTurnTaken
	{
		FQuat MoveRotation = FQuat::Identity;
		float MoveFraction = 0.0f;
		FQuat SubstepRotation = FQuat::Identity;
		bool bTaken = false;
	};
	FSubstepTurnTaken SubstepTurnTaken;
	// Takes a substep's share MoveFraction of the turn MoveRotation into SubstepTurnTaken.
	void TakeSubstepTurn(const FQuat& MoveRotation, float MoveFraction);
	// The step spheres and capsules of a chain that has any, and their boxes.
	void GatherStepSpheresAndCapsules(bool bUseShared);
	// Empties the step spheres and capsules and their boxes.
	void ClearStepCollision();
	// Whether the chain has limits of any kind to push its bones out of.
	bool HasStepCollisionLimits(bool bUseShared) const;
	// The debug drawing of the chain and its limits, once it is asked for.
	void DrawDebugChain(FComponentSpacePoseContext& Output);
	// The collision of a step with limits of some kind: spheres and capsules gathered, then every kind pushed out of.
	void PushOutOfLimits(FComponentSpacePoseContext& Output, const USkeletalMeshComponent* SkelComp, bool bUseShared);
};

// Inline: a chain without limits clears them at every step, and they are mostly empty already, which is left as it is.
FORCEINLINE void FAnimNode_BounzelPhysics::ClearStepCollision()
{
	if ((StepSpheres.Num() | StepCapsules.Num() | StepSphereBoxes.Num() | StepCapsuleBoxes.Num()) != 0)
	{
		StepSpheres.Reset();
		StepCapsules.Reset();
		StepSphereBoxes.Reset();
		StepCapsuleBoxes.Reset();
	}
	NumOwnStepSpheres = NumOwnStepCapsules = 0;
}

// The terms of a bone's Verlet step, inline: every bone of every step takes them.

FORCEINLINE FAnimNode_BounzelPhysics::FVerletStepTerms FAnimNode_BounzelPhysics::GetVerletStepTerms() const
{
	FVerletStepTerms Terms;
	Terms.InvDeltaTimeOld = 1.0f / FMath::Max(DeltaTimeOld, BounzelPhysics::MinStepTime);
	const float Dt = GetStepDeltaTime();
	Terms.StepTime = Dt;
	Terms.bLegacyGravity = bUseLegacyGravity;
	Terms.GravityStep = bUseLegacyGravity ? GravityInSimSpace * (0.5f * Dt * Dt) : GravityInSimSpace * Dt;
	// x + 0 differs from x only for x = -0, giving +0: the gravity added next gives the same for both unless it is -0.
	// -0 is the one value with the sign bit alone: a test of the bits, all three taken together.
	const auto IsNegativeZero = [](double Value) { return std::bit_cast<uint64>(Value) == uint64(1) << 63; };
	Terms.bGravityHidesZeroAccel = !bUseLegacyGravity
		&& !(IsNegativeZero(Terms.GravityStep.X) | IsNegativeZero(Terms.GravityStep.Y)
			| IsNegativeZero(Terms.GravityStep.Z));
	Terms.bSimpleExternalForce = !SimpleExternalForceInSimSpace.IsNearlyZero(BounzelPhysics::NearlyZero);
	Terms.SimpleExternalForceStep =
		Terms.bSimpleExternalForce ? SimpleExternalForceInSimSpace * Dt : FVector::ZeroVector;
	Terms.bFollowWorldMove =
		SimulationSpace != EBounzelPhysicsSimulationSpace::WorldSpace && TeleportType != ETeleportType::TeleportPhysics;
	// Without a turn the rotated offset is exactly zero for any finite position: the rotation is not worked out.
	Terms.bTurned = SkelCompMoveRotation != FQuat::Identity;
	Terms.MoveVector = SkelCompMoveVector;
	Terms.MoveRotation = SkelCompMoveRotation;
	Terms.bWind = bEnableWind;
	Terms.bBaseBoneSpace = SimulationSpace == EBounzelPhysicsSimulationSpace::BaseBoneSpace;
	return Terms;
}

FORCEINLINE bool FAnimNode_BounzelPhysics::IsPlainStep(const FVerletStepTerms& Terms, const FSceneInterface* Scene)
{
	return !(Terms.bWind && Scene) && !Terms.bBaseBoneSpace && !Terms.bLegacyGravity && Terms.bGravityHidesZeroAccel
		&& !Terms.bSimpleExternalForce && Terms.bFollowWorldMove && !Terms.bTurned;
}

FORCEINLINE FAnimNode_BounzelPhysics::FVerletStepTerms FAnimNode_BounzelPhysics::MakePlainStepTerms(
	const FVerletStepTerms& Terms)
{
	FVerletStepTerms Plain = Terms;
	Plain.bWind = false;
	Plain.bBaseBoneSpace = false;
	Plain.bLegacyGravity = false;
	Plain.bGravityHidesZeroAccel = true;
	Plain.bSimpleExternalForce = false;
	Plain.bFollowWorldMove = true;
	Plain.bTurned = false;
	return Plain;
}

FORCEINLINE FAnimNode_BounzelPhysics::FStepShares FAnimNode_BounzelPhysics::GetStepShares(
	const FBounzelPhysicsSettings& Settings)
{
	FStepShares Shares;
	Shares.Drag = 1.0f - Settings.Damping;
	Shares.MoveShare = 1.0f - Settings.WorldDampingLocation;
	Shares.TurnShare = 1.0f - Settings.WorldDampingRotation;
	Shares.TurnZero = 0.0 * Shares.TurnShare;
	return Shares;
}

FORCEINLINE FVector FAnimNode_BounzelPhysics::GetVerletDrift(const FBounzelPhysicsModifyBone& Bone,
	const FVerletStepTerms& Terms, double Drag)
{
	return (Bone.Location - Bone.PrevLocation) * Terms.InvDeltaTimeOld * Drag;
}

FORCEINLINE void FAnimNode_BounzelPhysics::KeepLocationAsPrevious(FBounzelPhysicsModifyBone& Bone)
{
	// Component by component: a whole-vector copy is a copy of bytes, after which the step's loop reads again from
	// memory what it held in registers.
	Bone.PrevLocation.X = Bone.Location.X;
	Bone.PrevLocation.Y = Bone.Location.Y;
	Bone.PrevLocation.Z = Bone.Location.Z;
}

FORCEINLINE FVector FAnimNode_BounzelPhysics::ComputeVerletStepVelocity(FBounzelPhysicsModifyBone& Bone,
	const FVector& Accel, const FVerletStepTerms& Terms, double Drag) const
{
	FVector Velocity = GetVerletDrift(Bone, Terms, Drag) + Accel;
	KeepLocationAsPrevious(Bone);
	if (Terms.bLegacyGravity)
	{
		Bone.Location += Terms.GravityStep;
		return Velocity;
	}
	Velocity += Terms.GravityStep;
	return Velocity;
}

FORCEINLINE FVector FAnimNode_BounzelPhysics::ComputeVerletStepVelocity(FBounzelPhysicsModifyBone& Bone,
	const FVerletStepTerms& Terms, double Drag) const
{
	if (!Terms.bGravityHidesZeroAccel)
	{
		return ComputeVerletStepVelocity(Bone, FVector::ZeroVector, Terms, Drag);
	}
	const FVector Drift = GetVerletDrift(Bone, Terms, Drag);
	KeepLocationAsPrevious(Bone);
	return Drift + Terms.GravityStep;
}

FORCEINLINE FVector FAnimNode_BounzelPhysics::ComputeVerletStepVelocity(FBounzelPhysicsModifyBone& Bone,
	const FVector& Accel) const
{
	return ComputeVerletStepVelocity(Bone, Accel, GetVerletStepTerms(), GetStepShares(Bone.PhysicsSettings).Drag);
}

// The integration and the simple external force.
FORCEINLINE void FAnimNode_BounzelPhysics::ApplyVerletStepPosition(FBounzelPhysicsModifyBone& Bone,
	const FVector& Velocity, const FVerletStepTerms& Terms)
{
	Bone.Location += Velocity * Terms.StepTime;
	if (Terms.bSimpleExternalForce)
	{
		Bone.Location += Terms.SimpleExternalForceStep;
	}
}

FORCEINLINE void FAnimNode_BounzelPhysics::IntegrateVerletStepPosition(FBounzelPhysicsModifyBone& Bone,
	const FVector& Velocity) const
{
	Bone.Location += Velocity * GetStepDeltaTime();
}

FORCEINLINE void FAnimNode_BounzelPhysics::ApplySimpleExternalForce(FBounzelPhysicsModifyBone& Bone) const
{
	if (SimpleExternalForceInSimSpace.IsNearlyZero(BounzelPhysics::NearlyZero))
	{
		return;
	}
	Bone.Location += SimpleExternalForceInSimSpace * GetStepDeltaTime();
}

FORCEINLINE void FAnimNode_BounzelPhysics::ApplyWorldMoveFollowNonBaseBone(FBounzelPhysicsModifyBone& Bone,
	const FVerletStepTerms& Terms, const FStepShares& Shares)
{
	if (!Terms.bFollowWorldMove)
	{
		return;
	}
	Bone.Location += Terms.MoveVector * Shares.MoveShare;
	if (!Terms.bTurned)
	{
		// The zero offset's product, taken once for the three components.
		Bone.Location += FVector(Shares.TurnZero);
		return;
	}
	const FVector Turn = Terms.MoveRotation.RotateVector(Bone.PrevLocation) - Bone.PrevLocation;
	Bone.Location += Turn * Shares.TurnShare;
}

FORCEINLINE void FAnimNode_BounzelPhysics::ApplyWorldMoveFollowNonBaseBone(FBounzelPhysicsModifyBone& Bone) const
{
	ApplyWorldMoveFollowNonBaseBone(Bone, GetVerletStepTerms(), GetStepShares(Bone.PhysicsSettings));
}

FORCEINLINE void FAnimNode_BounzelPhysics::PullTowardsPose(FBounzelPhysicsModifyBone& Bone,
	const FBounzelPhysicsModifyBone& ParentBone, double Pull)
{
	PullTowardsPose(Bone, ParentBone.Location, ParentBone.PoseLocation, Pull);
}

FORCEINLINE void FAnimNode_BounzelPhysics::PullTowardsPose(FBounzelPhysicsModifyBone& Bone,
	const FVector& ParentLocation, const FVector& ParentPoseLocation, double Pull)
{
	const FVector Target = ParentLocation + (Bone.PoseLocation - ParentPoseLocation);
	Bone.Location += (Target - Bone.Location) * Pull;
}

FORCEINLINE void FAnimNode_BounzelPhysics::ApplyStiffnessPull(FBounzelPhysicsModifyBone& Bone,
	const FBounzelPhysicsModifyBone& ParentBone, float Exponent) const
{
	PullTowardsPose(Bone, ParentBone, GetStiffnessPull(Bone, Exponent));
}

FORCEINLINE float FAnimNode_BounzelPhysics::ComputeStiffnessPull(float Stiffness, float Exponent)
{
	// Raised to the number of target frames the step spans, so that the pull per second is the same at any step time.
	return 1.0f - FMath::Pow(1.0f - Stiffness, Exponent);
}

FORCEINLINE FAnimNode_BounzelPhysics::FStepSettings FAnimNode_BounzelPhysics::
	MakeStepSettings(const FBounzelPhysicsSettings& Settings, float Exponent)
{
	static_assert(offsetof(FBounzelPhysicsSettings, Damping) == 0
		&& offsetof(FBounzelPhysicsSettings, Stiffness) == sizeof(float)
		&& offsetof(FBounzelPhysicsSettings, WorldDampingLocation) == 2 * sizeof(float)
		&& offsetof(FBounzelPhysicsSettings, WorldDampingRotation) == 3 * sizeof(float));
	FStepSettings Entry;
	std::memcpy(Entry.SettingsWords, &Settings, sizeof(Entry.SettingsWords));
	Entry.Shares = GetStepShares(Settings);
	Entry.Pull = ComputeStiffnessPull(Settings.Stiffness, Exponent);
	return Entry;
}

FORCEINLINE void FAnimNode_BounzelPhysics::TakeStepSettings(float Exponent) const
{
	// By its bits: a NaN exponent keeps the entries it gave, as any other.
	const uint32 Bits = std::bit_cast<uint32>(Exponent);
	if (Bits == StepSettingsExponentBits && StepSettings.Num() == ModifyBones.Num())
	{
		return;
	}
	StepSettings.Reset(ModifyBones.Num());
	for (const FBounzelPhysicsModifyBone& Bone : ModifyBones)
	{
		StepSettings.Add(MakeStepSettings(Bone.PhysicsSettings, Exponent));
	}
	StepSettingsExponentBits = Bits;
}

FORCEINLINE const FAnimNode_BounzelPhysics::FStepSettings& FAnimNode_BounzelPhysics::GetStepSettings(FStepSettings&
																										 Entry,
	const FBounzelPhysicsSettings& Settings, float Exponent)
{
	// The power is the dearest term of a bone's step and the settings rarely change: a record of the chain keeps it.
	uint64 Words[2];
	std::memcpy(Words, &Settings, sizeof(Words));
	if (((Words[0] ^ Entry.SettingsWords[0]) | (Words[1] ^ Entry.SettingsWords[1])) != 0)
	{
		Entry = MakeStepSettings(Settings, Exponent);
	}
	return Entry;
}

FORCEINLINE float FAnimNode_BounzelPhysics::GetStiffnessPull(const FBounzelPhysicsModifyBone& Bone,
	float Exponent) const
{
	if (!ModifyBones.IsValidIndex(Bone.Index) || ModifyBones.GetData() + Bone.Index != &Bone)
	{
		return ComputeStiffnessPull(Bone.PhysicsSettings.Stiffness, Exponent);
	}
	TakeStepSettings(Exponent);
	return static_cast<float>(GetStepSettings(StepSettings[Bone.Index], Bone.PhysicsSettings, Exponent).Pull);
}
