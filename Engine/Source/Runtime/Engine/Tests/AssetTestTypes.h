// Row structs and save games for the DataTable, label and save-slot tests.
#pragma once

#include "CoreMinimal.h"
#include "Engine/DataTable.h"
#include "GameFramework/SaveGame.h"
#include "UObject/SoftObjectPtr.h"
#include "AssetTestTypes.generated.h"

// Supplies the row and save data that tests write and read back. Several defaults are not zero, so
// a value that fell back to its default can be told from cleared memory. A config row holds an
// array of trios, which hold maps, so containers nest inside structs. The two save game classes
// share Locations and Title but name their index differently, and the flag exists in the second
// alone.
UENUM()
enum class ETestRowKind : uint8
{
	Body,
	// The values leave gaps: Face is 4 and Iris 6, not their positions 1 and 2.
	Face = 4,
	Iris = 6,
};

USTRUCT()
struct FTestRowTrio
{
	GENERATED_BODY()

	UPROPERTY()
	TMap<FName, float> Parameters = {{TEXT("two color"), 1.0f}};

	UPROPERTY()
	TMap<FName, FLinearColor> Colors;
};

USTRUCT()
struct FTestConfigRow : public FTableRowBase
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = "Config")
	FName Name;

	UPROPERTY(EditAnywhere, Category = "Config")
	ETestRowKind Kind = ETestRowKind::Face;

	UPROPERTY(EditAnywhere, Category = "Config")
	TSoftObjectPtr<UObject> Level;

	UPROPERTY(EditAnywhere, Category = "Config")
	TArray<FTestRowTrio> Trios;

	UPROPERTY(EditAnywhere, Category = "Config")
	FTransform Offset;
};

UCLASS()
class UTestSaveGame : public USaveGame
{
	GENERATED_BODY()

public:
	UPROPERTY(SaveGame)
	int32 LastIndex = -1;

	UPROPERTY(SaveGame)
	TMap<int32, FTestRowTrio> Decals;

	UPROPERTY(SaveGame)
	TArray<FVector> Locations;

	UPROPERTY(SaveGame)
	FString Title = TEXT("untitled");
};

// The same class as it looks after a release renamed one property and added another.
UCLASS()
class UTestSaveGameV2 : public USaveGame
{
	GENERATED_BODY()

public:
	UPROPERTY(SaveGame)
	int32 LastDecalIndex = -1;

	UPROPERTY(SaveGame)
	TArray<FVector> Locations;

	UPROPERTY(SaveGame)
	FString Title = TEXT("untitled");

	UPROPERTY(SaveGame)
	bool bNewFlag = true;
};
