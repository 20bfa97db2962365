/*
 * Pins down container behaviour that callers can depend on: insertion order in maps and sets,
 * FString keys that ignore case, and arrays whose edits and returned references stay correct as
 * storage moves. Each test builds small local containers, applies a sequence of operations and
 * checks the state after each stage, so the order of statements within a test matters.
 */
#include "CoreMinimal.h"
#include "Testing/StringTesting.h"

#include <gtest/gtest.h>

TEST(TMap, IteratesInInsertionOrderAndIgnoresKeyCase)
{
	TMap<FString, int32> Map;
	Map.Add(TEXT("Zeta"), 1);
	Map.Add(TEXT("alpha"), 2);
	Map.Add(TEXT("Mid"), 3);
	// Matches Zeta despite the case: the value becomes 4, while the first spelling and position
	// remain, so there are still three keys. ToStdString is used below because FString's == would
	// not notice a changed spelling.
	Map.Add(TEXT("ZETA"), 4);
	TArray<FString> Keys;
	Map.GetKeys(Keys);
	ASSERT_EQ(Keys.Num(), 3);
	EXPECT_EQ(ToStdString(Keys[0]), u"Zeta");
	EXPECT_EQ(ToStdString(Keys[1]), u"alpha");
	EXPECT_EQ(Map.FindRef(TEXT("zeta")), 4);
	EXPECT_TRUE(Map.Contains(TEXT("MID")));
	EXPECT_EQ(Map.Remove(TEXT("ALPHA")), 1);
	// Goes to the end even though removing alpha left a gap in the middle. GetKeys then replaces
	// the old contents of Keys instead of appending.
	Map.Add(TEXT("New"), 5);
	Map.GetKeys(Keys);
	EXPECT_EQ(Keys, (TArray<FString>{TEXT("Zeta"), TEXT("Mid"), TEXT("New")}));
}

TEST(TMap, RemoveWhileIteratingAndSort)
{
	TMap<int32, FString> Map;
	for (int32 i = 0; i < 100; ++i)
	{
		Map.Add(i, FString::FromInt(i));
	}
	for (auto It = Map.CreateIterator(); It; ++It)
	{
		if (It.Key() % 2 == 0)
		{
			// Removal through the iterator keeps it usable, so the loop's ++It goes on to the next
			// pair. Keys 0, 2, ... 98 go and 50 odd keys stay.
			It.RemoveCurrent();
		}
	}
	EXPECT_EQ(Map.Num(), 50);
	EXPECT_EQ(Map.Find(2), nullptr);
	ASSERT_NE(Map.Find(3), nullptr);
	Map.KeySort([](int32 A, int32 B) { return A > B; });
	EXPECT_EQ(Map.begin()->Key, 99);
	EXPECT_EQ(Map.FindChecked(99), TEXT("99"));
	// Enough churn to compact the storage; every survivor must still be found.
	for (int32 i = 100; i < 400; ++i)
	{
		Map.Add(i, FString());
		Map.Remove(i);
	}
	EXPECT_EQ(Map.Num(), 50);
	EXPECT_NE(Map.Find(51), nullptr);
}

TEST(TSet, UniqueInOrder)
{
	TSet<FString> Set;
	bool bAlready = false;
	Set.Add(TEXT("b"));
	Set.Add(TEXT("A"));
	// "B" equals "b", so the set keeps two elements and reports the duplicate through the pointer.
	Set.Add(TEXT("B"), &bAlready);
	EXPECT_TRUE(bAlready);
	EXPECT_EQ(Set.Num(), 2);
	EXPECT_EQ(Set.Array(), (TArray<FString>{TEXT("b"), TEXT("A")}));
	const TSet<FString> Other{TEXT("a"), TEXT("c")};
	EXPECT_EQ(Set.Intersect(Other).Num(), 1);
	// Only A matches Other's "a", so b is left.
	EXPECT_EQ(Set.Difference(Other).Array(), TArray<FString>{TEXT("b")});
}

TEST(TArray, EditingOperations)
{
	TArray<int32> Array = {5, 1, 4, 1, 3};
	EXPECT_EQ(Array.Remove(1), 2);
	EXPECT_EQ(Array, (TArray<int32>{5, 4, 3}));
	Array.Insert(9, 1);
	EXPECT_EQ(Array, (TArray<int32>{5, 9, 4, 3}));
	// Fills the hole with the last element instead of shifting: 5,9,4,3 becomes 3,9,4.
	Array.RemoveAtSwap(0);
	EXPECT_EQ(Array, (TArray<int32>{3, 9, 4}));
	Array.Sort();
	EXPECT_EQ(Array, (TArray<int32>{3, 4, 9}));
	// 4 is already present, so nothing is added and its existing index is returned.
	EXPECT_EQ(Array.AddUnique(4), 1);
	EXPECT_EQ(Array.IndexOfByPredicate([](int32 V) { return V > 3; }), 1);
	EXPECT_EQ(Array.Pop(), 9);
	Array.SetNumZeroed(4);
	EXPECT_EQ(Array, (TArray<int32>{3, 4, 0, 0}));
	TArray<int32> Swapped = {0, 1, 2, 3, 4, 5};
	// Removes 1 and 2, then moves the last two elements into their places in order, giving
	// 0,4,5,3.
	Swapped.RemoveAtSwap(1, 2);
	EXPECT_EQ(Swapped, (TArray<int32>{0, 4, 5, 3}));
}

TEST(TArray, AddingAnElementOfItselfWhileGrowing)
{
	TArray<FString> Array;
	Array.Add(TEXT("first"));
	for (int32 i = 0; i < 20; ++i)
	{
		// The argument refers into the array's own storage. When Add has to grow, the element must
		// be copied before the old storage is released.
		Array.Add(Array[0]);
	}
	EXPECT_EQ(Array.Last(), TEXT("first"));
}

TEST(TArrayDeathTest, OutOfBoundsIndexIsFatal)
{
	TArray<int32> Array = {1};
	// The statement runs in a child process, so the fatal check ends that process and not the test
	// run; its message is matched as a pattern.
	EXPECT_DEATH((void)Array[1], "index out of bounds");
}

TEST(ContainersOfBool, KeepAddressableElements)
{
	TArray<bool> Flags;
	Flags.Add(true);
	Flags.Add(false);
	// Needs one real bool per element; a packed layout like that of std::vector<bool> could not
	// hand out this pointer.
	bool* Data = Flags.GetData();
	EXPECT_TRUE(Data[0]);
	EXPECT_FALSE(Data[1]);
}

TEST(TArray, GetRefAddsReturnTheNewElementEvenWhenTheArrayGrows)
{
	TArray<FString> Array;
	// The reference must point into the storage after any growth, or the "!" would be lost. It is
	// used at once because a later add may move the elements.
	Array.Add_GetRef(TEXT("first")) += TEXT("!");
	Array.Emplace_GetRef(TEXT("second"));
	Array.AddDefaulted_GetRef() = TEXT("third");
	EXPECT_EQ(Array, (TArray<FString>{TEXT("first!"), TEXT("second"), TEXT("third")}));
	TArray<int32> Numbers;
	Numbers.AddZeroed_GetRef() = 7;
	EXPECT_EQ(Numbers, TArray<int32>{7});
}

TEST(TTuple, KeysAMapByAllElementsAndHashesThemInOrder)
{
	using FKey = TTuple<FString, int32>;
	// Element hashes are combined from left to right; a tuple of one element hashes exactly like
	// that element.
	EXPECT_EQ(GetTypeHash(FKey(TEXT("a"), 7)), HashCombineFast(GetTypeHash(FString(TEXT("a"))), GetTypeHash(7)));
	EXPECT_EQ(GetTypeHash(TTuple<int32>(7)), GetTypeHash(7));
	EXPECT_EQ(FKey(TEXT("a"), 7).Get<1>(), 7);

	TMap<FKey, int32> Map;
	Map.Add(FKey(TEXT("Skirt"), 1), 10);
	Map.Add(FKey(TEXT("Skirt"), 2), 20);
	// Equal to the first key, as the FString element ignores case in both hash and comparison, so
	// 10 becomes 11 and the count stays 2.
	Map.Add(FKey(TEXT("SKIRT"), 1), 11);
	EXPECT_EQ(Map.Num(), 2);
	EXPECT_EQ(Map.FindRef(FKey(TEXT("skirt"), 1)), 11);
	EXPECT_EQ(Map.Find(FKey(TEXT("Skirt"), 3)), nullptr);
}
