// The per-world registry through which the nodes of one actor family share their colliders.
#pragma once

#include "CoreMinimal.h"
#include "Subsystems/WorldSubsystem.h"
#include "BounzelPhysicsSharedCollisionSubsystem.generated.h"

UCLASS()
class BOUNZELPHYSICS_API UBounzelPhysicsSharedCollisionSubsystem : public UTickableWorldSubsystem
{
	GENERATED_BODY()

public:
	virtual TStatId GetStatId() const override;
};
