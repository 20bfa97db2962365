#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimationAsset.h"
#include "AnimSequenceBase.generated.h"

/** An animation asset that plays over time and carries notifies. */
UCLASS(Abstract, BlueprintType)
class ENGINE_API UAnimSequenceBase : public UAnimationAsset
{
	GENERATED_BODY()

public:
	virtual float GetPlayLength() const { return SequenceLength; }

protected:
	UPROPERTY(Category = Length, AssetRegistrySearchable, VisibleAnywhere)
	float SequenceLength = 0.f;
};
