/*
 * Checks FName ordering from both sides: each pair must compare below zero one way and above zero
 * the other, and LexicalLess must agree.
 */
#include "CoreMinimal.h"

#include <gtest/gtest.h>

TEST(FName, CompareOrdersTextWithoutCaseThenTheNumericSuffixAsANumber)
{
	struct FCase
	{
		const TCHAR* Less;
		const TCHAR* Greater;
	};
	const FCase Cases[] = {
		{TEXT("a"), TEXT("B")},
		{TEXT("B"), TEXT("c")},
		{TEXT("NewRow_2"), TEXT("NewRow_10")},
		{TEXT("Row"), TEXT("Row_0")},
		{TEXT("row_3"), TEXT("Row_20")},
		// A suffix with a leading zero is text, as is one beyond an int32.
		{TEXT("Row_1"), TEXT("Row_01")},
		{TEXT("Row_10"), TEXT("Row_9999999999")},
		{TEXT("1-古风亭子"), TEXT("2-古风蓝色亭子")},
	};
	for (const FCase& Case : Cases)
	{
		const FName Less(Case.Less);
		const FName Greater(Case.Greater);
		EXPECT_LT(Less.Compare(Greater), 0);
		EXPECT_GT(Greater.Compare(Less), 0);
		EXPECT_TRUE(Less.LexicalLess(Greater));
	}
	// Names that differ only in letter case give exactly zero, so case is not used as a tie-break.
	EXPECT_EQ(FName(TEXT("Row_2")).Compare(FName(TEXT("ROW_2"))), 0);
}
