/*
 * Pins down how FRegexPattern and FRegexMatcher behave over literal strings. A pattern is compiled
 * once and handed to a matcher with the text, and FindNext then steps from match to match.
 * Positions and capture groups are read only after a FindNext call, because they describe the
 * current match.
 */
#include "CoreMinimal.h"
#include "Internationalization/Regex.h"

#include "CoreTestText.h"

#include <gtest/gtest.h>

TEST(Regex, SearchesWithCaptureGroups)
{
	const FRegexPattern Pattern(TEXT("Cooked packages (\\d+).*Total (\\d+)"));
	FRegexMatcher Matcher(Pattern, TEXT("LogCook: Display: Cooked packages 12 Packages Remain 0 Total 40"));
	ASSERT_TRUE(Matcher.FindNext());
	EXPECT_EQ(Matcher.GetMatchBeginning(), 18);
	// The greedy .* backs up only as far as the last "Total ", so the match runs to the end of the
	// 63-character text; the end position is exclusive.
	EXPECT_EQ(Matcher.GetMatchEnding(), 63);
	EXPECT_EQ(ToUtf8(Matcher.GetCaptureGroup(1)), "12");
	EXPECT_EQ(Matcher.GetCaptureGroupBeginning(1), 34);
	EXPECT_EQ(Matcher.GetCaptureGroupEnding(1), 36);
	EXPECT_EQ(ToUtf8(Matcher.GetCaptureGroup(2)), "40");
	// The pattern has two groups, so asking for group 3 yields INDEX_NONE and an empty string.
	EXPECT_EQ(Matcher.GetCaptureGroupBeginning(3), INDEX_NONE);
	EXPECT_EQ(ToUtf8(Matcher.GetCaptureGroup(3)), "");
	EXPECT_FALSE(Matcher.FindNext());
}

TEST(Regex, CaseFlagAndSuccessiveMatches)
{
	const FString Bones = TEXT("spine_01,Hair_L_01,hair_R_02,HAIR_C");
	struct FCase
	{
		ERegexPatternFlags Flags;
		TArray<FString> Expected;
	};
	const FCase Cases[] = {
		{ERegexPatternFlags::None, {TEXT("hair_R_02")}},
		{ERegexPatternFlags::CaseInsensitive, {TEXT("Hair_L_01"), TEXT("hair_R_02"), TEXT("HAIR_C")}},
	};
	for (const FCase& Case : Cases)
	{
		FRegexMatcher Matcher(FRegexPattern(TEXT("hair_[^,]*"), Case.Flags), Bones);
		TArray<FString> Found;
		while (Matcher.FindNext())
		{
			Found.Add(Matcher.GetCaptureGroup(0));
		}
		EXPECT_EQ(Found, Case.Expected);
	}
}

TEST(Regex, EmptyMatchesAdvanceAndUnpairedGroupsAreEmpty)
{
	FRegexMatcher Empty(FRegexPattern(TEXT("x*")), TEXT("ab"));
	TArray<int32> Positions;
	// The limit of 10 ends the loop if an empty match ever fails to move the matcher forward. Over
	// "ab", x* matches emptily before a, before b and at the end.
	while (Empty.FindNext() && Positions.Num() < 10)
	{
		Positions.Add(Empty.GetMatchBeginning());
	}
	EXPECT_EQ(Positions, (TArray<int32>{0, 1, 2}));

	FRegexMatcher Optional(FRegexPattern(TEXT("(a)|(b)")), TEXT("b"));
	ASSERT_TRUE(Optional.FindNext());
	EXPECT_EQ(Optional.GetCaptureGroupBeginning(1), INDEX_NONE);
	EXPECT_EQ(ToUtf8(Optional.GetCaptureGroup(2)), "b");
}

TEST(Regex, IcuSyntaxAndUtf16Positions)
{
	FRegexMatcher Lookbehind(FRegexPattern(TEXT("(?<=id=)\\p{L}+")), TEXT("name=x id=粗超度 end"));
	ASSERT_TRUE(Lookbehind.FindNext());
	EXPECT_EQ(ToUtf8(Lookbehind.GetCaptureGroup(0)), "粗超度");
	// The lookbehind text is not part of the match: "name=x " takes 7 units and "id=" 3, so the
	// match starts at 10. Positions count UTF-16 units, one per character here.
	EXPECT_EQ(Lookbehind.GetMatchBeginning(), 10);
	EXPECT_EQ(Lookbehind.GetMatchEnding(), 13);
}

TEST(Regex, LimitsRestrictTheSearch)
{
	FRegexMatcher Matcher(FRegexPattern(TEXT("\\d")), TEXT("1a2b3c4"));
	// The end limit is exclusive: indices 2 to 4 hold "2b3", so the digits at 0 and 6 stay out of
	// reach.
	Matcher.SetLimits(2, 5);
	EXPECT_EQ(Matcher.GetBeginLimit(), 2);
	EXPECT_EQ(Matcher.GetEndLimit(), 5);
	TArray<FString> Found;
	while (Matcher.FindNext())
	{
		Found.Add(Matcher.GetCaptureGroup(0));
	}
	EXPECT_EQ(Found, (TArray<FString>{TEXT("2"), TEXT("3")}));
}

TEST(Regex, InvalidPatternNeverMatches)
{
	const FRegexPattern Pattern(TEXT("(unclosed"));
	EXPECT_FALSE(Pattern.IsValid());
	// The text equals the pattern, which shows that an invalid pattern is not tried as literal
	// text either.
	FRegexMatcher Matcher(Pattern, TEXT("(unclosed"));
	EXPECT_FALSE(Matcher.FindNext());
	EXPECT_EQ(Matcher.GetMatchBeginning(), INDEX_NONE);
	EXPECT_EQ(ToUtf8(Matcher.GetCaptureGroup(0)), "");
}
