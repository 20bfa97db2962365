// The skeletal mesh component that animation editors preview their asset on.
#pragma once

#include "CoreMinimal.h"
#include "Components/SkeletalMeshComponent.h"
#include "DebugSkelMeshComponent.generated.h"

UCLASS(transient)
class UNREALED_API UDebugSkelMeshComponent : public USkeletalMeshComponent
{
	GENERATED_BODY()
};
