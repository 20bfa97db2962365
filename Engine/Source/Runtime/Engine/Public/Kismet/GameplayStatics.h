// Static gameplay functions. Save games: one file per slot under the project's Saved/SaveGames folder.
#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "Templates/SubclassOf.h"
#include "GameplayStatics.generated.h"

class USaveGame;

UCLASS()
class ENGINE_API UGameplayStatics : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	/** A new save game object of the class, in the transient package; null for a class that is not a save game. */
	UFUNCTION(BlueprintCallable, Category = "Game")
	static USaveGame* CreateSaveGameObject(TSubclassOf<USaveGame> SaveGameClass);

	/** Writes the object's properties by name to the slot's file; false when the file could not be written. */
	UFUNCTION(BlueprintCallable, Category = "Game")
	static bool SaveGameToSlot(USaveGame* SaveGameObject, const FString& SlotName, const int32 UserIndex);

	/** A new object of the saved class with the saved properties; null for a missing, foreign or damaged file. */
	UFUNCTION(BlueprintCallable, Category = "Game")
	static USaveGame* LoadGameFromSlot(const FString& SlotName, const int32 UserIndex);

	UFUNCTION(BlueprintCallable, Category = "Game")
	static bool DoesSaveGameExist(const FString& SlotName, const int32 UserIndex);

	UFUNCTION(BlueprintCallable, Category = "Game")
	static bool DeleteGameInSlot(const FString& SlotName, const int32 UserIndex);

	static bool SaveDataToSlot(const TArray<uint8>& InSaveData, const FString& SlotName, const int32 UserIndex);
	static bool LoadDataFromSlot(TArray<uint8>& OutSaveData, const FString& SlotName, const int32 UserIndex);
	static bool SaveGameToMemory(USaveGame* SaveGameObject, TArray<uint8>& OutSaveData);
	static USaveGame* LoadGameFromMemory(const TArray<uint8>& InSaveData);
};
