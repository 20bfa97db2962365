// A reusable set of bone constraints.
#pragma once

#include "CoreMinimal.h"
#include "Engine/DataAsset.h"
#include "BounzelPhysicsBoneConstraintsDataAsset.generated.h"

/** 再利用できるボーンコンストレイントのセット。
 A reusable set of bone constraints. */
UCLASS(BlueprintType)
class BOUNZELPHYSICS_API UBounzelPhysicsBoneConstraintsDataAsset : public UDataAsset
{
	GENERATED_BODY()
};
