// A header the tool must refuse: the property on line 16 shows Blueprints a struct of another module that they cannot use.
#pragma once

#include "CoreMinimal.h"
#include "HiddenStruct.h"
#include "HiddenStructProperty.generated.h"

UCLASS()
class UHiddenStructHolder : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere)
	FHiddenStruct Editable;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FHiddenStruct Exposed;
};
