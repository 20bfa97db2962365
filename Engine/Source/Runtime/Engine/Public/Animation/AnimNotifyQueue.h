#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "AnimNotifyQueue.generated.h"

class UAnimSequenceBase;

/** Which notify event of which asset fired; passed to notify handlers. */
USTRUCT(BlueprintType)
struct ENGINE_API FAnimNotifyEventReference
{
	GENERATED_BODY()

	FAnimNotifyEventReference() = default;
	explicit FAnimNotifyEventReference(const UObject* InNotifySource)
		: NotifySource(const_cast<UObject*>(InNotifySource))
	{
	}

	const UObject* GetSourceObject() const { return NotifySource; }

private:
	UPROPERTY(Transient)
	TObjectPtr<UObject> NotifySource = nullptr;
};
