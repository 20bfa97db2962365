// Objects the undo history is tested on.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "TransactionTestTypes.generated.h"

USTRUCT()
struct FTransactionTestEntry
{
	GENERATED_BODY()

	UPROPERTY()
	FString Label;
	UPROPERTY()
	int32 Weight = 1;
};

UCLASS()
class UTransactionTestObject : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY()
	int32 Value = 0;
	UPROPERTY()
	TArray<FTransactionTestEntry> Entries;
	UPROPERTY(Transient)
	int32 TransientValue = 0;

	int32 UndoCalls = 0;

#if WITH_EDITOR
	void PostEditUndo() override { ++UndoCalls; }
#endif
};
