#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimSequenceBase.h"
#include "AnimSequence.generated.h"

/** A sequence of poses over time (its keys are not kept here). */
UCLASS(BlueprintType)
class ENGINE_API UAnimSequence : public UAnimSequenceBase
{
	GENERATED_BODY()

public:
	void SetPlayLength(float InLength) { SequenceLength = InLength; }
};
