// The base of the external forces that push the simulated bones of a node.
#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNodeBase.h"
#include "BounzelPhysics_ExternalForce.generated.h"

/** 外力の基底。
 Base of the external forces. */
USTRUCT(BlueprintType)
struct BOUNZELPHYSICS_API FBounzelPhysics_ExternalForce
{
	GENERATED_BODY()

	virtual ~FBounzelPhysics_ExternalForce() = default;

	virtual void Initialize(const FAnimationInitializeContext& Context) {}
};
