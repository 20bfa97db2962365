// The known gameplay tags. Any dotted name can be requested; a requested tag and its parents become known.
#pragma once

#include "CoreMinimal.h"
#include "GameplayTagContainer.h"
#include "UObject/Object.h"
#include "GameplayTagsManager.generated.h"

UCLASS()
class GAMEPLAYTAGS_API UGameplayTagsManager : public UObject
{
	GENERATED_BODY()

public:
	static UGameplayTagsManager& Get();

	// The tag of that name; the empty tag for None or a name that is not a dotted tag ("A..B", ".A", "A b").
	FGameplayTag RequestGameplayTag(FName TagName, bool ErrorIfNotFound = true) const;
	FGameplayTag AddNativeGameplayTag(FName TagName, const FString& TagDevComment = FString());
	bool IsValidGameplayTagString(const FString& TagString, FText* OutError = nullptr,
		FString* OutFixedString = nullptr) const;
	// The tag's parents, nearest first, without the tag itself.
	FGameplayTagContainer RequestGameplayTagParents(const FGameplayTag& GameplayTag) const;
	FGameplayTag RequestGameplayTagDirectParent(const FGameplayTag& GameplayTag) const;
	void RequestAllGameplayTags(FGameplayTagContainer& TagContainer, bool OnlyIncludeDictionaryTags) const;
	FString GetTagComment(const FGameplayTag& Tag) const;

private:
	void Register(FName TagName, const FString& Comment) const;

	mutable TMap<FName, FString> KnownTags;
};
