// Hierarchical tags ("A.B.C") and containers of them.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "GameplayTagContainer.generated.h"

// FGameplayTag's methods name the container before it is defined below; the container needs the
// complete tag type for its array.
struct FGameplayTagContainer;

/** A dotted name; "A.B" matches "A" (its parent) as well as itself. The empty tag is not valid. */
USTRUCT(BlueprintType)
struct GAMEPLAYTAGS_API FGameplayTag
{
	GENERATED_BODY()

	FGameplayTag() = default;
	// Wraps the name without checking its spelling or registering it; RequestGameplayTag does
	// both.
	explicit FGameplayTag(FName InTagName) : TagName(InTagName) {}

	static FGameplayTag RequestGameplayTag(const FName& TagName, bool ErrorIfNotFound = true);
	static const FGameplayTag EmptyTag;

	bool IsValid() const { return !TagName.IsNone(); }
	const FName& GetTagName() const { return TagName; }
	FString ToString() const { return TagName.ToString(); }

	// This tag or one of its parents is Other.
	bool MatchesTag(const FGameplayTag& TagToCheck) const;
	// Two empty tags do not match here, although operator== calls them equal.
	bool MatchesTagExact(const FGameplayTag& TagToCheck) const { return IsValid() && TagName == TagToCheck.TagName; }
	bool MatchesAny(const FGameplayTagContainer& ContainerToCheck) const;
	// Parents are not considered: "A.B" does not match {"A"}.
	bool MatchesAnyExact(const FGameplayTagContainer& ContainerToCheck) const;
	// The number of leading parts the two tags share.
	int32 MatchesTagDepth(const FGameplayTag& TagToCheck) const;
	FGameplayTag RequestDirectParent() const;
	// Unlike the manager's RequestGameplayTagParents, the result includes this tag itself.
	FGameplayTagContainer GetGameplayTagParents() const;

	bool operator==(const FGameplayTag& Other) const { return TagName == Other.TagName; }
	bool operator!=(const FGameplayTag& Other) const { return TagName != Other.TagName; }
	// Orders by the text of the names, so sorted output does not depend on the order in which the
	// names were created.
	bool operator<(const FGameplayTag& Other) const { return TagName.LexicalLess(Other.TagName); }
	// Hashes the same field that operator== compares, as keys of TMap and TSet require.
	friend uint32 GetTypeHash(const FGameplayTag& Tag) { return GetTypeHash(Tag.TagName); }

protected:
	// The reflected property is what struct serialization sees; a field without UPROPERTY would
	// not be saved.
	UPROPERTY(VisibleAnywhere, Category = "GameplayTags")
	FName TagName;
};

/** A set of tags in the order added. */
USTRUCT(BlueprintType)
struct GAMEPLAYTAGS_API FGameplayTagContainer
{
	GENERATED_BODY()

	FGameplayTagContainer() = default;
	// An empty tag yields an empty container, not one with an invalid entry.
	explicit FGameplayTagContainer(const FGameplayTag& Tag) { AddTag(Tag); }
	static const FGameplayTagContainer EmptyContainer;

	template <typename... TagTypes>
	static FGameplayTagContainer CreateFromArray(const TArray<FGameplayTag>& SourceTags)
	{
		FGameplayTagContainer Container;
		for (const FGameplayTag& Tag : SourceTags)
		{
			// Going through AddTag drops empty and repeated tags, so the result can be smaller
			// than SourceTags: "A", "B", "A" gives two tags.
			Container.AddTag(Tag);
		}
		return Container;
	}

	void AddTag(const FGameplayTag& TagToAdd);
	// Skips the checks of AddTag. The caller must know that the tag is valid and not yet present,
	// because operator== relies on entries being unique.
	void AddTagFast(const FGameplayTag& TagToAdd) { GameplayTags.Add(TagToAdd); }
	void AppendTags(const FGameplayTagContainer& Other);
	bool RemoveTag(const FGameplayTag& TagToRemove, bool bDeferParentTags = false);
	void Reset(int32 Slack = 0) { GameplayTags.Reset(); }

	// A tag of the container is TagToCheck or one of its children ({"A.B"}.HasTag("A") is true).
	bool HasTag(const FGameplayTag& TagToCheck) const;
	bool HasTagExact(const FGameplayTag& TagToCheck) const;
	bool HasAny(const FGameplayTagContainer& ContainerToCheck) const;
	bool HasAnyExact(const FGameplayTagContainer& ContainerToCheck) const;
	bool HasAll(const FGameplayTagContainer& ContainerToCheck) const;
	bool HasAllExact(const FGameplayTagContainer& ContainerToCheck) const;
	FGameplayTagContainer Filter(const FGameplayTagContainer& OtherContainer) const;

	int32 Num() const { return GameplayTags.Num(); }
	bool IsEmpty() const { return GameplayTags.IsEmpty(); }
	// Valid means not empty here; the tags themselves are not examined.
	bool IsValid() const { return !GameplayTags.IsEmpty(); }
	bool IsValidIndex(int32 Index) const { return GameplayTags.IsValidIndex(Index); }
	// An index out of range gives the empty tag. First and Last rely on this for an empty
	// container, where Last asks for index -1.
	FGameplayTag GetByIndex(int32 Index) const { return IsValidIndex(Index) ? GameplayTags[Index] : FGameplayTag(); }
	FGameplayTag First() const { return GetByIndex(0); }
	FGameplayTag Last() const { return GetByIndex(Num() - 1); }
	// Replaces the contents of the array rather than appending to them.
	void GetGameplayTagArray(TArray<FGameplayTag>& InOutGameplayTags) const { InOutGameplayTags = GameplayTags; }
	FString ToString() const;
	FString ToStringSimple(bool bQuoted = false) const;

	// Iteration follows the order of adding and is read-only; do not add or remove tags inside a
	// range loop over the same container.
	auto begin() const { return GameplayTags.begin(); }
	auto end() const { return GameplayTags.end(); }
	bool operator==(const FGameplayTagContainer& Other) const;
	bool operator!=(const FGameplayTagContainer& Other) const { return !(*this == Other); }

protected:
	// Lookups scan this array linearly, and its order is what Filter and the text forms preserve.
	UPROPERTY(VisibleAnywhere, Category = "GameplayTags")
	TArray<FGameplayTag> GameplayTags;
};
