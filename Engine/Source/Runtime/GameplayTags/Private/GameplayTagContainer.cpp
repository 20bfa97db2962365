/*
 * Implements matching between hierarchical tags and the set operations of their containers.
 * MatchesTag compares dotted names as text, while requests and parent lookups go through
 * UGameplayTagsManager. The container queries build on each other: HasTag asks MatchesTag of its
 * entries, and HasAny and HasAll ask HasTag. AddTag keeps out empty and duplicate tags, and
 * AppendTags and Filter add through it.
 */
#include "GameplayTagContainer.h"

#include "GameplayTagsManager.h"

const FGameplayTag FGameplayTag::EmptyTag;
const FGameplayTagContainer FGameplayTagContainer::EmptyContainer;

FGameplayTag FGameplayTag::RequestGameplayTag(const FName& TagName, bool ErrorIfNotFound)
{
	return UGameplayTagsManager::Get().RequestGameplayTag(TagName, ErrorIfNotFound);
}

bool FGameplayTag::MatchesTag(const FGameplayTag& TagToCheck) const
{
	if (!IsValid() || !TagToCheck.IsValid())
	{
		return false;
	}
	const FString Mine = ToString();
	const FString Other = TagToCheck.ToString();
	// A shared prefix counts only if a dot follows it: "Force.WindSock" starts with "Force.Wind",
	// but its character at index 10 is 'S', so it does not match. The length test must come first
	// to keep that index in range.
	return Mine.Equals(Other, ESearchCase::IgnoreCase)
		|| (Mine.StartsWith(Other, ESearchCase::IgnoreCase) && Mine.Len() > Other.Len()
			&& Mine[Other.Len()] == TEXT('.'));
}

bool FGameplayTag::MatchesAny(const FGameplayTagContainer& ContainerToCheck) const
{
	for (const FGameplayTag& Tag : ContainerToCheck)
	{
		if (MatchesTag(Tag))
		{
			return true;
		}
	}
	return false;
}

bool FGameplayTag::MatchesAnyExact(const FGameplayTagContainer& ContainerToCheck) const
{
	return ContainerToCheck.HasTagExact(*this);
}

int32 FGameplayTag::MatchesTagDepth(const FGameplayTag& TagToCheck) const
{
	TArray<FString> Mine;
	TArray<FString> Other;
	int32 Depth = 0;
	for (FGameplayTag A = *this; A.IsValid(); A = A.RequestDirectParent())
	{
		// Inserting at the front turns the walk from child to parent into a list that starts at
		// the root: "A.B.C" gives "A", "A.B", "A.B.C".
		Mine.Insert(A.ToString(), 0);
	}
	for (FGameplayTag B = TagToCheck; B.IsValid(); B = B.RequestDirectParent())
	{
		Other.Insert(B.ToString(), 0);
	}
	while (Depth < Mine.Num() && Depth < Other.Num() && Mine[Depth] == Other[Depth])
	{
		++Depth;
	}
	return Depth;
}

FGameplayTag FGameplayTag::RequestDirectParent() const
{
	return UGameplayTagsManager::Get().RequestGameplayTagDirectParent(*this);
}

FGameplayTagContainer FGameplayTag::GetGameplayTagParents() const
{
	FGameplayTagContainer Parents = UGameplayTagsManager::Get().RequestGameplayTagParents(*this);
	// The tag itself comes first, then its parents from the nearest outwards: "A.B.C", "A.B", "A".
	// An empty tag gives an empty container, since AddTag drops it.
	FGameplayTagContainer Result(*this);
	Result.AppendTags(Parents);
	return Result;
}

void FGameplayTagContainer::AddTag(const FGameplayTag& TagToAdd)
{
	if (TagToAdd.IsValid() && !GameplayTags.Contains(TagToAdd))
	{
		GameplayTags.Add(TagToAdd);
	}
}

void FGameplayTagContainer::AppendTags(const FGameplayTagContainer& Other)
{
	for (const FGameplayTag& Tag : Other)
	{
		AddTag(Tag);
	}
}

bool FGameplayTagContainer::RemoveTag(const FGameplayTag& TagToRemove, bool bDeferParentTags)
{
	// Removes every equal entry, which matters when AddTagFast has stored duplicates, and keeps
	// the order of the rest.
	return GameplayTags.Remove(TagToRemove) > 0;
}

bool FGameplayTagContainer::HasTag(const FGameplayTag& TagToCheck) const
{
	return GameplayTags.ContainsByPredicate(
		[&TagToCheck](const FGameplayTag& Tag) { return Tag.MatchesTag(TagToCheck); });
}

bool FGameplayTagContainer::HasTagExact(const FGameplayTag& TagToCheck) const
{
	// The validity test keeps an empty tag from being found even if AddTagFast has stored one.
	return TagToCheck.IsValid() && GameplayTags.Contains(TagToCheck);
}

bool FGameplayTagContainer::HasAny(const FGameplayTagContainer& ContainerToCheck) const
{
	// The tags of the argument are the ones looked up, so {"A.B"} has any of {"A"}, but {"A"} has
	// none of {"A.B"}. An empty argument gives false.
	return ContainerToCheck.GameplayTags.ContainsByPredicate([this](const FGameplayTag& Tag) { return HasTag(Tag); });
}

bool FGameplayTagContainer::HasAnyExact(const FGameplayTagContainer& ContainerToCheck) const
{
	return ContainerToCheck.GameplayTags.ContainsByPredicate(
		[this](const FGameplayTag& Tag) { return HasTagExact(Tag); });
}

bool FGameplayTagContainer::HasAll(const FGameplayTagContainer& ContainerToCheck) const
{
	// Looks for a tag that is missing, so an empty argument gives true, even on an empty
	// container.
	return !ContainerToCheck.GameplayTags.ContainsByPredicate([this](const FGameplayTag& Tag) { return !HasTag(Tag); });
}

bool FGameplayTagContainer::HasAllExact(const FGameplayTagContainer& ContainerToCheck) const
{
	return !ContainerToCheck.GameplayTags.ContainsByPredicate(
		[this](const FGameplayTag& Tag) { return !HasTagExact(Tag); });
}

FGameplayTagContainer FGameplayTagContainer::Filter(const FGameplayTagContainer& OtherContainer) const
{
	FGameplayTagContainer Result;
	for (const FGameplayTag& Tag : GameplayTags)
	{
		// Each tag is kept for itself or for a parent: {"A.B", "C"} filtered by {"A"} leaves
		// {"A.B"}.
		if (Tag.MatchesAny(OtherContainer))
		{
			Result.AddTag(Tag);
		}
	}
	return Result;
}

FString FGameplayTagContainer::ToString() const
{
	// Two tags "A" and "B" give (GameplayTags=((TagName="A"),(TagName="B"))).
	FString Result = TEXT("(GameplayTags=(");
	for (int32 Index = 0; Index < GameplayTags.Num(); ++Index)
	{
		Result +=
			(Index ? TEXT(",") : TEXT("")) + FString::Printf(TEXT("(TagName=\"%s\")"), *GameplayTags[Index].ToString());
	}
	return Result + TEXT("))");
}

FString FGameplayTagContainer::ToStringSimple(bool bQuoted) const
{
	FString Result;
	for (int32 Index = 0; Index < GameplayTags.Num(); ++Index)
	{
		const FString Tag = GameplayTags[Index].ToString();
		Result += (Index ? TEXT(", ") : TEXT("")) + (bQuoted ? TEXT("\"") + Tag + TEXT("\"") : Tag);
	}
	return Result;
}

bool FGameplayTagContainer::operator==(const FGameplayTagContainer& Other) const
{
	// Order does not matter. Checking containment in one direction is enough only because the
	// counts agree and neither side holds duplicates, which AddTag ensures.
	return Num() == Other.Num() && HasAllExact(Other);
}
