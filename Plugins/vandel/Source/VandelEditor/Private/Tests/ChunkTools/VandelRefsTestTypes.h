// A DataTable row for the chunk tools' tests that holds every kind of reference the reference walk tells apart.
#pragma once

#include "CoreMinimal.h"
#include "Engine/DataTable.h"
#include "Templates/SubclassOf.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/SoftObjectPtr.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "VandelRefsTestTypes.generated.h"

USTRUCT()
struct FVandelRefsTestInner
{
	GENERATED_BODY()

	UPROPERTY()
	TSoftObjectPtr<UObject> Soft;

	UPROPERTY()
	TArray<TObjectPtr<UObject>> Hards;
};

/** Its fields are walked after those of the row that derives from it. */
USTRUCT()
struct FVandelRefsTestBase : public FTableRowBase
{
	GENERATED_BODY()

	UPROPERTY()
	TObjectPtr<UObject> BaseHard = nullptr;
};

USTRUCT()
struct FVandelRefsTestRow : public FVandelRefsTestBase
{
	GENERATED_BODY()

	UPROPERTY()
	TSoftObjectPtr<UObject> Soft;

	UPROPERTY()
	TObjectPtr<UObject> Hard = nullptr;

	UPROPERTY()
	TSubclassOf<UObject> Class;

	UPROPERTY()
	TSoftClassPtr<UObject> SoftClass;

	UPROPERTY()
	TWeakObjectPtr<UObject> Weak;

	UPROPERTY()
	FSoftObjectPath Path;

	UPROPERTY()
	FSoftClassPath ClassPath;

	UPROPERTY()
	TArray<FVandelRefsTestInner> Inners;

	UPROPERTY()
	TMap<FName, FVandelRefsTestInner> InnerByName;

	UPROPERTY()
	TMap<TObjectPtr<UObject>, int32> CountByObject;

	UPROPERTY()
	TSet<TObjectPtr<UObject>> ObjectSet;

	UPROPERTY()
	TObjectPtr<UObject> Fixed[3] = {};

	UPROPERTY()
	TObjectPtr<UObject> Old_DEPRECATED = nullptr;
};
