// An external force written as a Blueprint.
#pragma once

#include "CoreMinimal.h"
#include "AnimNode_BounzelPhysics.h"
#include "UObject/Object.h"
#include "BounzelPhysics_CustomExternalForce.generated.h"

class USkeletalMeshComponent;

/** Blueprint で実装する外力。
 An external force implemented in a Blueprint. */
UCLASS(Abstract, Blueprintable, BlueprintType, EditInlineNew, CollapseCategories)
class BOUNZELPHYSICS_API UBounzelPhysics_CustomExternalForce : public UObject
{
	GENERATED_BODY()

public:
	/** 評価ごとに一度、ステップの前に呼ばれる。アニメーションのワーカースレッドで実行されるため、ゲームスレッド専用の処理（アクターやコンポーネントの生成・破棄、トレース、オブジェクトの寿命）は行わず、事前にキャッシュした値だけを読むこと。
	 Raised once per evaluation, before any step. Runs on an animation worker thread: do not use game-thread-only
	 facilities (spawning or destroying actors and components, traces, object lifetime); read only values cached beforehand. */
	UFUNCTION(BlueprintNativeEvent, Category = "BounzelPhysics|CustomExternalForce")
	void PreApply(UPARAM(ref) FAnimNode_BounzelPhysics& Node, const USkeletalMeshComponent* SkelComp);
	virtual void PreApply_Implementation(FAnimNode_BounzelPhysics& Node, const USkeletalMeshComponent* SkelComp) {}

	/** 有効な間、シミュレーションするボーンとステップごとに呼ばれる。Node.ModifyBones[ModifyBoneIndex].Location を変えるとボーンが動く。アニメーションのワーカースレッドで実行されるため、ゲームスレッド専用の処理（アクターやコンポーネントの生成・破棄、トレース、オブジェクトの寿命）は行わず、事前にキャッシュした値だけを読むこと。
	 Raised per simulated bone and step while enabled; changing Node.ModifyBones[ModifyBoneIndex].Location moves the bone.
	 Runs on an animation worker thread: do not use game-thread-only facilities (spawning or destroying actors and
	 components, traces, object lifetime); read only values cached beforehand. */
	UFUNCTION(BlueprintNativeEvent, Category = "BounzelPhysics|CustomExternalForce")
	void Apply(UPARAM(ref) FAnimNode_BounzelPhysics& Node, int32 ModifyBoneIndex,
		const USkeletalMeshComponent* SkelComp, const FTransform& BoneTransform);
	virtual void Apply_Implementation(FAnimNode_BounzelPhysics& Node, int32 ModifyBoneIndex,
		const USkeletalMeshComponent* SkelComp, const FTransform& BoneTransform)
	{
	}

	/** デバッグのコンソール変数が有効で bDrawDebug が設定されているとき true。
	 True while the debug console variable is on and bDrawDebug is set. */
	UFUNCTION(BlueprintCallable, Category = "BounzelPhysics|CustomExternalForce")
	virtual bool IsDebugEnabled() const;

	/** 有効なときだけ Apply が呼ばれる（PreApply は常に呼ばれる）。
	 Apply is raised only while set (PreApply is raised regardless). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "BounzelPhysics|CustomExternalForce",
		meta = (DisplayPriority = "1"))
	bool bIsEnabled = true;

	/** IsDebugEnabled が読むデバッグの切り替え。
	 Debug switch read by IsDebugEnabled. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "BounzelPhysics|CustomExternalForce",
		meta = (DisplayPriority = "1"))
	bool bDrawDebug = false;
};
