// The handle through which Blueprints and game code address one bone-physics node of an anim instance.
#pragma once

#include "CoreMinimal.h"
#include "AnimNode_BounzelPhysics.h"
#include "Animation/AnimNodeReference.h"
#include "BounzelPhysicsReference.generated.h"

/** BounzelPhysics ノードへのハンドル。アニメーションインスタンスが生きている間だけ使える。
 A handle to a BounzelPhysics node; usable only as long as the anim instance that holds the node. */
USTRUCT(BlueprintType)
struct BOUNZELPHYSICS_API FBounzelPhysicsReference : public FAnimNodeReference
{
	GENERATED_BODY()

	typedef FAnimNode_BounzelPhysics FInternalNodeType;
};
