// An asset class with hard and soft references, for the registry tests.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/SoftObjectPtr.h"
#include "AssetRegistryTestTypes.generated.h"

UCLASS()
class UTestRegistryAsset : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY()
	TObjectPtr<UObject> Hard;

	UPROPERTY()
	TArray<TSoftObjectPtr<UObject>> Soft;
};

UCLASS()
class UTestRegistryLabel : public UTestRegistryAsset
{
	GENERATED_BODY()
};
