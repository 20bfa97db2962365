// A reusable set of collision limits.
#pragma once

#include "CoreMinimal.h"
#include "Engine/DataAsset.h"
#include "BounzelPhysicsLimitsDataAsset.generated.h"

/** 再利用できるコリジョンリミットのセット。
 A reusable set of collision limits. */
UCLASS(BlueprintType)
class BOUNZELPHYSICS_API UBounzelPhysicsLimitsDataAsset : public UDataAsset
{
	GENERATED_BODY()
};
