// Sync bones: animated bones outside the chain whose movement pushes chosen simulated bones along.
#pragma once

#include "CoreMinimal.h"
#include "BoneContainer.h"
#include "BounzelPhysicsSyncBone.generated.h"

/** 同期ボーンの動きを受け取るシミュレーションボーン。
 A simulated bone named to receive a sync bone's movement. */
USTRUCT(BlueprintType)
struct BOUNZELPHYSICS_API FBounzelPhysicsSyncTargetRoot
{
	GENERATED_BODY()

	/** 対象のボーン。
	 The target bone. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "SyncTarget")
	FBoneReference Bone;
};

/** シミュレーションボーンを押す、チェーン外のアニメーションボーン。
 An animated bone outside the chain whose movement is passed to simulated bones. */
USTRUCT(BlueprintType)
struct BOUNZELPHYSICS_API FBounzelPhysicsSyncBone
{
	GENERATED_BODY()

	/** 動きの元になるアニメーションボーン。
	 The animated source bone. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "SyncBone")
	FBoneReference Bone;

	/** 対象とその設定。
	 The targets and their settings. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "SyncBone", meta = (TitleProperty = "Bone"))
	TArray<FBounzelPhysicsSyncTargetRoot> TargetRoots;
};
