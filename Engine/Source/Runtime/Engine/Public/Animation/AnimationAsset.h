#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "AnimationAsset.generated.h"

class USkeleton;

/** The base of animation assets: something played on a skeleton. */
UCLASS(Abstract, BlueprintType)
class ENGINE_API UAnimationAsset : public UObject
{
	GENERATED_BODY()

public:
	USkeleton* GetSkeleton() const { return Skeleton; }
	void SetSkeleton(USkeleton* NewSkeleton) { Skeleton = NewSkeleton; }

private:
	UPROPERTY(AssetRegistrySearchable, Category = Animation, VisibleAnywhere)
	TObjectPtr<USkeleton> Skeleton = nullptr;
};
