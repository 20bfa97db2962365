// Gameplay tag functions for Blueprints.
#pragma once

#include "CoreMinimal.h"
#include "GameplayTagContainer.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "BlueprintGameplayTagLibrary.generated.h"

UCLASS(MinimalAPI)
class UBlueprintGameplayTagLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintPure, Category = "GameplayTags")
	static GAMEPLAYTAGS_API bool MatchesTag(FGameplayTag TagOne, FGameplayTag TagTwo, bool bExactMatch);

	/** TagOne matches a tag of OtherContainer (itself, or with bExactMatch false one of its parents); false for an empty container. */
	UFUNCTION(BlueprintPure, Category = "GameplayTags")
	static GAMEPLAYTAGS_API bool MatchesAnyTags(FGameplayTag TagOne, const FGameplayTagContainer& OtherContainer,
		bool bExactMatch);

	UFUNCTION(BlueprintPure, Category = "GameplayTags")
	static GAMEPLAYTAGS_API bool HasTag(const FGameplayTagContainer& TagContainer, FGameplayTag Tag, bool bExactMatch);

	UFUNCTION(BlueprintPure, Category = "GameplayTags")
	static GAMEPLAYTAGS_API bool IsGameplayTagValid(FGameplayTag GameplayTag);

	UFUNCTION(BlueprintPure, Category = "GameplayTags")
	static GAMEPLAYTAGS_API FName GetTagName(const FGameplayTag& GameplayTag);

	UFUNCTION(BlueprintPure, Category = "GameplayTags")
	static GAMEPLAYTAGS_API FGameplayTag MakeLiteralGameplayTag(FGameplayTag Value);
};
