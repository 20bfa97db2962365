// Objects the undo history is tested on.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/UnrealType.h"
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

/** Leaves the undo notification to UObject: it hears of an undo as of an edit. */
UCLASS()
class UTransactionTestEditedObject : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY()
	int32 Value = 0;

	int32 EditCalls = 0;
	bool bLastEditNamedAProperty = false;

#if WITH_EDITOR
	void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) override
	{
		++EditCalls;
		bLastEditNamedAProperty = PropertyChangedEvent.Property != nullptr;
	}
#endif
};
