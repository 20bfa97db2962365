// Project settings of the bone-physics node, shown as "Bounzel Physics" under "Plugins".
#pragma once

#include "CoreMinimal.h"
#include "Engine/DeveloperSettings.h"
#include "BounzelPhysicsDeveloperSettings.generated.h"

UCLASS(Config = Engine, DefaultConfig, meta = (DisplayName = "Bounzel Physics"))
class BOUNZELPHYSICS_API UBounzelPhysicsDeveloperSettings : public UDeveloperSettings
{
	GENERATED_BODY()

public:
	UBounzelPhysicsDeveloperSettings();
	explicit UBounzelPhysicsDeveloperSettings(const FObjectInitializer& ObjectInitializer);

	virtual FName GetCategoryName() const override;

	/** フレームレートに依存しない固定ステップ（1/TargetFramerate）でシミュレーションする。低フレームレートでは負荷が増える。
	 Run the whole simulation in fixed steps of 1/TargetFramerate, independent of the frame rate; the cost rises at low frame rates. */
	UPROPERTY(Config, EditAnywhere, Category = "Simulation", meta = (DisplayName = "Use Fixed Substepping"))
	bool bUseFixedSubstepping = true;

	/** 1 回の評価で行う固定ステップの最大数。超えた時間は捨てる。
	 Largest number of fixed steps per evaluation; time beyond it is dropped. */
	UPROPERTY(Config, EditAnywhere, Category = "Simulation",
		meta = (DisplayName = "Max Substeps", ClampMin = "1", ClampMax = "16", UIMin = "1",
			EditCondition = "bUseFixedSubstepping"))
	int32 MaxSubsteps = 4;

#if WITH_EDITORONLY_DATA
	/** チェーンの構築で生成されたボーン間ダミーがこの数を超えたら警告する。0 で無効。
	 Warn when a chain build generates more inter-bone dummies; 0 disables. */
	UPROPERTY(Config, EditAnywhere, Category = "Performance Warnings",
		meta = (DisplayName = "Inter-Bone Dummy Warning Threshold", ClampMin = "0", UIMin = "0", UIMax = "1000"))
	int32 InterBoneDummyWarningThreshold = 100;

	/** チェーンの構築で生成されたブリッジダミーがこの数を超えたら警告する。0 で無効。
	 Warn when a chain build generates more bridge dummies; 0 disables. */
	UPROPERTY(Config, EditAnywhere, Category = "Performance Warnings",
		meta = (DisplayName = "Bridge Dummy Warning Threshold", ClampMin = "0", UIMin = "0", UIMax = "1000"))
	int32 BridgeDummyWarningThreshold = 200;
#endif
};
