// The class an animation Blueprint compiles to.
#pragma once

#include "CoreMinimal.h"
#include "Engine/BlueprintGeneratedClass.h"
#include "AnimBlueprintGeneratedClass.generated.h"

class USkeleton;

UCLASS()
class ENGINE_API UAnimBlueprintGeneratedClass : public UBlueprintGeneratedClass
{
	GENERATED_BODY()

public:
	/** The skeleton of the Blueprint the class was compiled from; null when it has none. */
	UPROPERTY()
	TObjectPtr<USkeleton> TargetSkeleton = nullptr;
};
