/*
 * Round-trips one fixed GUID through its text formats, checks that malformed text is refused, then
 * covers element access, ordering, hashing and generation. The constant Sample is the shared
 * reference value: its four words differ, so a swapped or misplaced word shows up in text,
 * comparison and hash alike. Text goes through ToUtf8 where it is compared with a literal or
 * printed on failure. The generation test fills per-thread lists first and merges them into one
 * set only after joining.
 */
#include "CoreMinimal.h"
#include "Misc/Guid.h"

#include "CoreTestText.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
	const FGuid Sample(0x01234567, 0x89ABCDEF, 0xFEDCBA98, 0x76543210);
}

TEST(Guid, TextForms)
{
	struct FCase
	{
		EGuidFormats Format;
		const TCHAR* Expected;
	};
	// The letter case, separators and grouping differ, yet each row encodes the same 128 bits.
	// Short packs six bits per character: 21 characters hold 126 bits and the 22nd holds the last
	// two.
	const FCase Cases[] = {
		{EGuidFormats::Digits, TEXT("0123456789ABCDEFFEDCBA9876543210")},
		{EGuidFormats::DigitsLower, TEXT("0123456789abcdeffedcba9876543210")},
		{EGuidFormats::DigitsWithHyphens, TEXT("01234567-89AB-CDEF-FEDC-BA9876543210")},
		{EGuidFormats::DigitsWithHyphensLower, TEXT("01234567-89ab-cdef-fedc-ba9876543210")},
		{EGuidFormats::DigitsWithHyphensInBraces, TEXT("{01234567-89AB-CDEF-FEDC-BA9876543210}")},
		{EGuidFormats::DigitsWithHyphensInParentheses, TEXT("(01234567-89AB-CDEF-FEDC-BA9876543210)")},
		{EGuidFormats::HexValuesInBraces, TEXT("{0x01234567,0x89AB,0xCDEF,{0xFE,0xDC,0xBA,0x98,0x76,0x54,0x32,0x10}}")},
		{EGuidFormats::UniqueObjectGuid, TEXT("01234567-89ABCDEF-FEDCBA98-76543210")},
		{EGuidFormats::Short, TEXT("ASNFZ4mrze_-3LqYdlQyEA")},
		{EGuidFormats::Base36Encoded, TEXT("02FAPL4N1AZS9FHGHWZ46ARYO")},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(ToUtf8(Sample.ToString(Case.Format)), ToUtf8(Case.Expected));
		FGuid Exact;
		EXPECT_TRUE(FGuid::ParseExact(Case.Expected, Case.Format, Exact)) << ToUtf8(Case.Expected);
		EXPECT_EQ(Exact, Sample) << ToUtf8(Case.Expected);
		// ParseExact is told the format, while Parse has to recognise it from the text alone, so
		// both are run on the same string.
		FGuid Any;
		EXPECT_TRUE(FGuid::Parse(Case.Expected, Any)) << ToUtf8(Case.Expected);
		EXPECT_EQ(Any, Sample) << ToUtf8(Case.Expected);
	}
	EXPECT_EQ(Sample.ToString(), Sample.ToString(EGuidFormats::Digits));
	EXPECT_EQ(ToUtf8(FGuid().ToString()), "00000000000000000000000000000000");
	// This is the largest 128-bit value, so it is also the upper limit for 25 base-36 digits that
	// still fit a GUID.
	EXPECT_EQ(ToUtf8(FGuid(~0u, ~0u, ~0u, ~0u).ToString(EGuidFormats::Base36Encoded)), "F5LXX1ZZ5PNORYNQGLHZMSP33");
	EXPECT_EQ(LexToString(Sample), Sample.ToString());
}

TEST(Guid, ParseRefusesMalformedText)
{
	// The cases cover wrong length, a non-hex digit, a wrong separator and mismatched brackets.
	// The base-36 text ending in 34 is one above the 128-bit maximum. The last text ends in B,
	// which sets one of the four spare bits that must be zero, where A would leave them clear.
	const TCHAR* const Invalid[] = {
		TEXT(""),
		TEXT("0123456789ABCDEFFEDCBA987654321"),
		TEXT("0123456789ABCDEFFEDCBA98765432100"),
		TEXT("0123456789ABCDEFFEDCBA987654321G"),
		TEXT("01234567-89AB-CDEF-FEDC_BA9876543210"),
		TEXT("{01234567-89AB-CDEF-FEDC-BA9876543210)"),
		TEXT("F5LXX1ZZ5PNORYNQGLHZMSP34"),
		TEXT("ASNFZ4mrze_-3LqYdlQyEB"),
	};
	for (const TCHAR* Text : Invalid)
	{
		FGuid Parsed(1, 2, 3, 4);
		EXPECT_FALSE(FGuid::Parse(Text, Parsed)) << ToUtf8(Text);
		// The string constructor has no return value, so a failed parse is seen as an invalid
		// GUID.
		EXPECT_FALSE(FGuid(FString(Text)).IsValid()) << ToUtf8(Text);
	}
	FGuid Parsed;
	EXPECT_FALSE(FGuid::ParseExact(TEXT("0123456789ABCDEFFEDCBA9876543210"), EGuidFormats::DigitsWithHyphens, Parsed));
	// Mixed upper and lower case digits are accepted even though the format writes upper case.
	EXPECT_TRUE(FGuid::ParseExact(TEXT("0123456789abcdefFEDCBA9876543210"), EGuidFormats::Digits, Parsed));
	EXPECT_EQ(Parsed, Sample);
}

TEST(Guid, ValidityComparisonAndHash)
{
	FGuid Guid = Sample;
	EXPECT_TRUE(Guid.IsValid());
	EXPECT_EQ(Guid[0], 0x01234567u);
	EXPECT_EQ(Guid[3], 0x76543210u);
	// With the first three words equal, the last one decides the order: 0 is less than 0x76543210.
	Guid[3] = 0;
	EXPECT_NE(Guid, Sample);
	EXPECT_LT(Guid, Sample);
	Guid.Invalidate();
	EXPECT_FALSE(Guid.IsValid());
	EXPECT_EQ(Guid, FGuid());
	EXPECT_EQ(GetTypeHash(Sample), GetTypeHash(FGuid(Sample.A, Sample.B, Sample.C, Sample.D)));
	// Swapping two words keeps the same set of values, so this passes only if the hash depends on
	// word order.
	EXPECT_NE(GetTypeHash(Sample), GetTypeHash(FGuid(Sample.B, Sample.A, Sample.C, Sample.D)));
}

TEST(Guid, NewGuidsAreValidAndDistinctAcrossThreads)
{
	constexpr int32 PerThread = 2000;
	// The outer vector gets its final size before a thread starts, because each thread keeps a
	// reference to its own element and a reallocation would leave it dangling. Separate elements
	// also mean no lock is needed.
	std::vector<std::vector<FGuid>> Results(4);
	std::vector<std::thread> Threads;
	for (std::vector<FGuid>& Result : Results)
	{
		Threads.emplace_back([&Result]()
		{
			for (int32 Index = 0; Index < PerThread; ++Index)
			{
				Result.push_back(FGuid::NewGuid());
			}
		});
	}
	for (std::thread& Thread : Threads)
	{
		Thread.join();
	}
	TSet<FGuid> Seen;
	for (const std::vector<FGuid>& Result : Results)
	{
		for (const FGuid& Guid : Result)
		{
			EXPECT_TRUE(Guid.IsValid());
			Seen.Add(Guid);
		}
	}
	// A set drops duplicates, so the count reaches 8000 only if no two threads, and no two calls
	// in one thread, produced the same GUID.
	EXPECT_EQ(Seen.Num(), 4 * PerThread);
}
