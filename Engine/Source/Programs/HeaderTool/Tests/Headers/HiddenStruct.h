// Another module's struct that Blueprints cannot use.
#pragma once

#include "CoreMinimal.h"
#include "HiddenStruct.generated.h"

USTRUCT()
struct FHiddenStruct
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere)
	int32 Value = 0;
};
