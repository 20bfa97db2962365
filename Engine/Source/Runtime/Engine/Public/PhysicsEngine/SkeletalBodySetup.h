#pragma once

#include "CoreMinimal.h"
#include "PhysicsEngine/BodySetup.h"
#include "SkeletalBodySetup.generated.h"

/** A body of a physics asset. */
UCLASS()
class ENGINE_API USkeletalBodySetup : public UBodySetup
{
	GENERATED_BODY()
};
