// Gameplay tags: hierarchical matching, containers and saving by name.
#include "BlueprintGameplayTagLibrary.h"
#include "GameplayTagContainer.h"
#include "GameplayTagsManager.h"
#include "NativeGameplayTags.h"
#include "Serialization/MemoryReader.h"
#include "Serialization/MemoryWriter.h"

#include <gtest/gtest.h>

// Constructed during static initialisation, so its name is registered before a test body runs.
UE_DEFINE_GAMEPLAY_TAG_STATIC(TAG_Force_Wind, "Force.Wind.Gust")

TEST(GameplayTags, TagsMatchThemselvesAndTheirParents)
{
	const FGameplayTag Gust = FGameplayTag::RequestGameplayTag(TEXT("Force.Wind.Gust"));
	const FGameplayTag Wind = FGameplayTag::RequestGameplayTag(TEXT("Force.Wind"));
	const FGameplayTag WindSock = FGameplayTag::RequestGameplayTag(TEXT("Force.WindSock"));
	EXPECT_TRUE(Gust.IsValid());
	EXPECT_FALSE(FGameplayTag().IsValid());
	EXPECT_TRUE(Gust.MatchesTag(Wind));
	// Matching goes from child to parent only.
	EXPECT_FALSE(Wind.MatchesTag(Gust));
	// The names share their leading text, but "WindSock" is a different part from "Wind", so this
	// covers the dot check.
	EXPECT_FALSE(WindSock.MatchesTag(Wind));
	EXPECT_TRUE(Gust.MatchesTagExact(Gust));
	EXPECT_FALSE(Gust.MatchesTagExact(Wind));
	EXPECT_EQ(Gust.RequestDirectParent(), Wind);
	// The levels are "Force", "Force.Wind", "Force.Wind.Gust" against "Force", "Force.WindSock";
	// only the first is equal.
	EXPECT_EQ(Gust.MatchesTagDepth(WindSock), 1);
	EXPECT_EQ(FGameplayTag(TAG_Force_Wind), Gust);
	// Passing false silences the warning; the malformed name gives an empty tag either way.
	EXPECT_FALSE(FGameplayTag::RequestGameplayTag(TEXT("Bad..Tag"), false).IsValid());
}

TEST(GameplayTags, TagsMatchContainersWithParentsOrExactly)
{
	FGameplayTagContainer Filter;
	Filter.AddTag(FGameplayTag::RequestGameplayTag(TEXT("A")));
	const FGameplayTag ChildTag = FGameplayTag::RequestGameplayTag(TEXT("A.B"));
	struct FCase
	{
		FGameplayTag Tag;
		// A pointer, so that several cases share one container; Filter and Empty must outlive the
		// table.
		const FGameplayTagContainer* Container;
		bool bExact;
		bool bExpected;
	};
	const FGameplayTagContainer Empty;
	// In order: a child matches through its parent, the same pair fails when exact, an identical
	// tag passes when exact, and an empty tag and an empty container match nothing.
	const FCase Cases[] = {
		{ChildTag, &Filter, false, true},
		{ChildTag, &Filter, true, false},
		{FGameplayTag::RequestGameplayTag(TEXT("A")), &Filter, true, true},
		{FGameplayTag(), &Filter, false, false},
		{ChildTag, &Empty, false, false},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(UBlueprintGameplayTagLibrary::MatchesAnyTags(Case.Tag, *Case.Container, Case.bExact), Case.bExpected)
			<< TCHAR_TO_UTF8(*Case.Tag.ToString());
	}
	FGameplayTagContainer Held(ChildTag);
	EXPECT_TRUE(Held.HasTag(FGameplayTag::RequestGameplayTag(TEXT("A"))));
	EXPECT_FALSE(Held.HasTagExact(FGameplayTag::RequestGameplayTag(TEXT("A"))));
	// ChildTag is already held, so this second add must leave the count at one.
	Held.AddTag(ChildTag);
	EXPECT_EQ(Held.Num(), 1);
}

TEST(GameplayTags, ContainersSaveTheirTagsByName)
{
	FGameplayTagContainer Source;
	Source.AddTag(FGameplayTag::RequestGameplayTag(TEXT("Save.One")));
	Source.AddTag(FGameplayTag::RequestGameplayTag(TEXT("Save.Two")));
	TArray<uint8> Bytes;
	FMemoryWriter Writer(Bytes);
	// Goes through the reflected struct, so the round trip covers the properties of both the
	// container and its tags. Passing no defaults means there is nothing to compare against and
	// leave out.
	FGameplayTagContainer::StaticStruct()->SerializeItem(Writer, &Source, nullptr);
	FGameplayTagContainer Loaded;
	FMemoryReader Reader(Bytes);
	FGameplayTagContainer::StaticStruct()->SerializeItem(Reader, &Loaded, nullptr);
	EXPECT_EQ(Loaded, Source);
	// Equality ignores order, so this line is what checks that the order survived loading.
	EXPECT_EQ(Loaded.ToStringSimple(), TEXT("Save.One, Save.Two"));
}
