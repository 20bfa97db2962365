// A header the tool must refuse: the property on line 12 has no name.
#pragma once

#include "CoreMinimal.h"
#include "BadProperty.generated.h"

USTRUCT()
struct FBadProperty
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere)
	int32;
};
