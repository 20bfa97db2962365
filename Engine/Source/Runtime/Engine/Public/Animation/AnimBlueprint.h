// A Blueprint whose class is an animation instance: its graphs pose a skeleton's meshes.
#pragma once

#include "CoreMinimal.h"
#include "Engine/Blueprint.h"
#include "AnimBlueprint.generated.h"

class USkeleton;

UCLASS()
class ENGINE_API UAnimBlueprint : public UBlueprint
{
	GENERATED_BODY()

public:
	/** The skeleton the graphs are made for. */
	UPROPERTY(AssetRegistrySearchable)
	TObjectPtr<USkeleton> TargetSkeleton = nullptr;
};
