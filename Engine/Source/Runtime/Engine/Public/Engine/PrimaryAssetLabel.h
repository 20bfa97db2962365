// A label that gives a set of assets cook and chunk rules.
#pragma once

#include "CoreMinimal.h"
#include "Engine/AssetManagerTypes.h"
#include "Engine/DataAsset.h"
#include "UObject/SoftObjectPtr.h"
#include "PrimaryAssetLabel.generated.h"

USTRUCT()
struct ENGINE_API FCollectionReference
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = "Collection")
	FName CollectionName;
};

UCLASS(BlueprintType)
class ENGINE_API UPrimaryAssetLabel : public UPrimaryDataAsset
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, Category = "Rules")
	FPrimaryAssetRules Rules;

	/** Labels every asset in the label's folder and below. */
	UPROPERTY(EditAnywhere, Category = "PrimaryAssetLabel")
	uint32 bLabelAssetsInMyDirectory : 1;

	/** The label is loaded at run time. */
	UPROPERTY(EditAnywhere, Category = "PrimaryAssetLabel")
	uint32 bIsRuntimeLabel : 1;

	UPROPERTY(EditAnywhere, Category = "PrimaryAssetLabel")
	TArray<TSoftObjectPtr<UObject>> ExplicitAssets;

	UPROPERTY(EditAnywhere, Category = "PrimaryAssetLabel")
	TArray<TSoftClassPtr<UObject>> ExplicitBlueprints;

	UPROPERTY(EditAnywhere, Category = "PrimaryAssetLabel")
	FCollectionReference AssetCollection;

	UPrimaryAssetLabel()
	{
		bLabelAssetsInMyDirectory = false;
		bIsRuntimeLabel = false;
	}

	FPrimaryAssetId GetPrimaryAssetId() const override;
};
