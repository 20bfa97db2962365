/*
 * Offers tag and container queries to Blueprint graphs as stateless functions that forward to
 * FGameplayTag or FGameplayTagContainer, with bExactMatch choosing between parent-aware and exact
 * comparison.
 */
#include "BlueprintGameplayTagLibrary.h"

bool UBlueprintGameplayTagLibrary::MatchesTag(FGameplayTag TagOne, FGameplayTag TagTwo, bool bExactMatch)
{
	// "A.B" against "A" is true only with bExactMatch false; "A" against "A.B" is false either
	// way.
	return bExactMatch ? TagOne.MatchesTagExact(TagTwo) : TagOne.MatchesTag(TagTwo);
}

bool UBlueprintGameplayTagLibrary::MatchesAnyTags(FGameplayTag TagOne, const FGameplayTagContainer& OtherContainer,
	bool bExactMatch)
{
	return bExactMatch ? TagOne.MatchesAnyExact(OtherContainer) : TagOne.MatchesAny(OtherContainer);
}

bool UBlueprintGameplayTagLibrary::HasTag(const FGameplayTagContainer& TagContainer, FGameplayTag Tag, bool bExactMatch)
{
	return bExactMatch ? TagContainer.HasTagExact(Tag) : TagContainer.HasTag(Tag);
}

bool UBlueprintGameplayTagLibrary::IsGameplayTagValid(FGameplayTag GameplayTag)
{
	return GameplayTag.IsValid();
}

FName UBlueprintGameplayTagLibrary::GetTagName(const FGameplayTag& GameplayTag)
{
	return GameplayTag.GetTagName();
}

FGameplayTag UBlueprintGameplayTagLibrary::MakeLiteralGameplayTag(FGameplayTag Value)
{
	return Value;
}
