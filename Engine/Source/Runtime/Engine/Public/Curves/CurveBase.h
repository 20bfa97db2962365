#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "CurveBase.generated.h"

/** The base of curve assets. */
UCLASS(Abstract, BlueprintType)
class ENGINE_API UCurveBase : public UObject
{
	GENERATED_BODY()

public:
	// The time range covered by the keys of all the asset's curves.
	virtual void GetTimeRange(float& MinTime, float& MaxTime) const;
};
