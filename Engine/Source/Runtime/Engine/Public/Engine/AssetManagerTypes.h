// How primary assets are cooked and chunked.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "AssetManagerTypes.generated.h"

UENUM()
enum class EPrimaryAssetCookRule : uint8
{
	/** Nothing is known about the asset: cooked when referenced. */
	Unknown,
	/** Never cooked. */
	NeverCook,
	/** Cooked in development builds only. */
	DevelopmentCook,
	DevelopmentAlwaysProductionNeverCook,
	/** Always cooked. */
	AlwaysCook,
};

USTRUCT()
struct ENGINE_API FPrimaryAssetRules
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = "Rules")
	int32 Priority = -1;

	UPROPERTY(EditAnywhere, Category = "Rules")
	int32 ChunkId = -1;

	UPROPERTY(EditAnywhere, Category = "Rules")
	bool bApplyRecursively = true;

	UPROPERTY(EditAnywhere, Category = "Rules")
	EPrimaryAssetCookRule CookRule = EPrimaryAssetCookRule::Unknown;
};
