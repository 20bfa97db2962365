/*
 * Checks the clock functions and the date and duration types, FDateTime and FTimespan. The clock
 * tests read the real clock or replace it with FScopedManualClock, which holds time still until
 * FStandInClock::Advance moves it and gives the real clock back when it goes out of scope. The
 * remaining tests work on fixed values, covering calendar parts, Unix time, text in several
 * formats, and arithmetic. Dates and durations count in ticks of 100 nanoseconds, which explains
 * the rounding in the expected values.
 */
#include "CoreMinimal.h"
#include "HAL/PlatformTime.h"
#include "HAL/StandInClock.h"
#include "Misc/DateTime.h"
#include "Misc/Timespan.h"

#include "CoreTestText.h"

#include <gtest/gtest.h>

TEST(Clock, RealSecondsNeverGoBack)
{
	double Previous = FPlatformTime::Seconds();
	for (int32 Index = 0; Index < 10000; ++Index)
	{
		const double Current = FPlatformTime::Seconds();
		// Equal readings are allowed, since two calls may fall within one step of the timer.
		ASSERT_GE(Current, Previous);
		Previous = Current;
	}
}

TEST(Clock, ManualClockMovesSecondsCyclesAndDatesTogether)
{
	// The arguments are the seconds value, the UTC date and the offset of local time. With 9 hours
	// added, local time is already on 29 February while UTC is still on the 28th.
	const FScopedManualClock Clock(100.0, FDateTime(2024, 2, 28, 23, 59, 59), FTimespan(9, 0, 0));
	EXPECT_TRUE(FStandInClock::IsManual());
	EXPECT_EQ(FPlatformTime::Seconds(), 100.0);
	EXPECT_EQ(FDateTime::UtcNow(), FDateTime(2024, 2, 28, 23, 59, 59));
	EXPECT_EQ(FDateTime::Now(), FDateTime(2024, 2, 29, 8, 59, 59));
	const uint64 CyclesBefore = FPlatformTime::Cycles64();

	FStandInClock::Advance(1.5);

	EXPECT_EQ(FPlatformTime::Seconds(), 101.5);
	// Cycle counts are compared as a difference converted to milliseconds, so the test does not
	// depend on the length of a cycle.
	EXPECT_DOUBLE_EQ(FPlatformTime::ToMilliseconds64(FPlatformTime::Cycles64() - CyclesBefore), 1500.0);
	// Advancing 1.5 seconds from 23:59:59 passes midnight into the leap day and leaves 500
	// milliseconds.
	EXPECT_EQ(FDateTime::UtcNow(), FDateTime(2024, 2, 29, 0, 0, 0, 500));
	EXPECT_EQ(ToUtf8(FDateTime::Now().ToString(TEXT("%Y%m%d_%H%M%S"))), "20240229_090000");
}

TEST(Clock, RealClockComesBackAfterTheScope)
{
	{
		const FScopedManualClock Clock(0.0, FDateTime(2000, 1, 1));
		EXPECT_EQ(FDateTime::UtcNow().GetYear(), 2000);
	}
	EXPECT_FALSE(FStandInClock::IsManual());
	EXPECT_GE(FDateTime::UtcNow().GetYear(), 2024);
	// The difference is the local offset from UTC, in either direction. Real offsets reach 14
	// hours, so 15 leaves room for the time between the two reads.
	EXPECT_LE((FDateTime::Now() - FDateTime::UtcNow()).GetDuration(), FTimespan::FromHours(15));
}

TEST(DateTime, CalendarComponents)
{
	const FDateTime Leap(2024, 2, 29, 13, 4, 5, 678);
	int32 Year, Month, Day;
	Leap.GetDate(Year, Month, Day);
	EXPECT_EQ(Year, 2024);
	EXPECT_EQ(Month, 2);
	EXPECT_EQ(Day, 29);
	EXPECT_EQ(Leap.GetHour(), 13);
	EXPECT_EQ(Leap.GetHour12(), 1);
	EXPECT_EQ(Leap.GetMinute(), 4);
	EXPECT_EQ(Leap.GetSecond(), 5);
	EXPECT_EQ(Leap.GetMillisecond(), 678);
	EXPECT_EQ(Leap.GetDayOfWeek(), EDayOfWeek::Thursday);
	// January has 31 days, and 29 more make 60; counting starts at 1.
	EXPECT_EQ(Leap.GetDayOfYear(), 60);
	EXPECT_EQ(Leap.GetDate(), FDateTime(2024, 2, 29));
	// The fifth argument is in nanoseconds, so 678 milliseconds are written as 678000000.
	EXPECT_EQ(Leap.GetTimeOfDay(), FTimespan(0, 13, 4, 5, 678000000));
	EXPECT_EQ(FDateTime(1, 1, 1).GetTicks(), 0);
	EXPECT_EQ(FDateTime(1, 1, 1).GetDayOfWeek(), EDayOfWeek::Monday);
	// A lone argument to FTimespan is a tick count. A millisecond has 10000 ticks, so 9999 more
	// reach the last tick of the year 9999.
	EXPECT_EQ(FDateTime::MaxValue(), FDateTime(9999, 12, 31, 23, 59, 59, 999) + FTimespan(9999));
	// A century year is a leap year only when 400 divides it, so 1900 is not one and 2000 is.
	EXPECT_EQ(FDateTime::DaysInMonth(1900, 2), 28);
	EXPECT_EQ(FDateTime::DaysInMonth(2000, 2), 29);
	EXPECT_FALSE(FDateTime::Validate(2023, 2, 29, 0, 0, 0, 0));
	EXPECT_FALSE(FDateTime::Validate(2023, 13, 1, 0, 0, 0, 0));
	EXPECT_FALSE(FDateTime::Validate(2023, 1, 1, 24, 0, 0, 0));
}

TEST(DateTime, UnixTimeIsUtcAndTruncatesTowardZero)
{
	EXPECT_EQ(FDateTime::FromUnixTimestamp(0), FDateTime(1970, 1, 1));
	EXPECT_EQ(FDateTime::FromUnixTimestamp(1700000000), FDateTime(2023, 11, 14, 22, 13, 20));
	EXPECT_EQ(FDateTime(2023, 11, 14, 22, 13, 20, 999).ToUnixTimestamp(), 1700000000);
	// This is half a second before 1970, and -0.5 truncates to 0 where rounding down would give
	// -1. In the next case -1.5 becomes -1.
	EXPECT_EQ(FDateTime(1969, 12, 31, 23, 59, 59, 500).ToUnixTimestamp(), 0);
	EXPECT_EQ(FDateTime(1969, 12, 31, 23, 59, 58, 500).ToUnixTimestamp(), -1);
}

TEST(DateTime, Formats)
{
	const FDateTime Morning(2025, 3, 7, 9, 5, 4, 32);
	const FDateTime Evening(1999, 12, 31, 23, 59, 58);
	struct FCase
	{
		FDateTime Value;
		const TCHAR* Format;
		const TCHAR* Expected;
	};
	const FCase Cases[] = {
		{Morning, nullptr, TEXT("2025.03.07-09.05.04")},
		{Morning, TEXT("%Y%m%d_%H%M%S"), TEXT("20250307_090504")},
		{Morning, TEXT("%Y/%m/%d %H:%M"), TEXT("2025/03/07 09:05")},
		{Morning, TEXT("%a %A %b %B %e %l %I %p %P %s %j %w %y %%"),
			TEXT("Fri Friday Mar March 7 9 09 AM am 032 066 5 25 %")},
		{Evening, TEXT("%l:%M %P, %A"), TEXT("11:59 pm, Friday")},
		{FDateTime(2025, 3, 9, 0, 30), TEXT("%w %I %p"), TEXT("0 12 AM")},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(ToUtf8(Case.Format ? Case.Value.ToString(Case.Format) : Case.Value.ToString()),
			ToUtf8(Case.Expected));
	}
	EXPECT_EQ(ToUtf8(Morning.ToIso8601()), "2025-03-07T09:05:04.032Z");
	EXPECT_EQ(ToUtf8(FDateTime(1994, 11, 6, 8, 49, 37).ToHttpDate()), "Sun, 06 Nov 1994 08:49:37 GMT");
}

TEST(DateTime, Iso8601RoundTripAndOffsets)
{
	const FDateTime Value(2025, 3, 7, 9, 5, 4, 32);
	FDateTime Parsed;
	ASSERT_TRUE(FDateTime::ParseIso8601(*Value.ToIso8601(), Parsed));
	EXPECT_EQ(Parsed, Value);

	struct FCase
	{
		const TCHAR* Text;
		FDateTime Expected;
	};
	const FCase Valid[] = {
		{TEXT("2025-03-07"), FDateTime(2025, 3, 7)},
		{TEXT("2025-03-07T09:05"), FDateTime(2025, 3, 7, 9, 5)},
		{TEXT("2025-03-07T09:05:04Z"), FDateTime(2025, 3, 7, 9, 5, 4)},
		{TEXT("2025-03-07T09:05:04.5"), FDateTime(2025, 3, 7, 9, 5, 4, 500)},
		{TEXT("2025-03-07T09:05:04+09:00"), FDateTime(2025, 3, 7, 0, 5, 4)},
		{TEXT("2025-03-07T23:30:00-0130"), FDateTime(2025, 3, 8, 1, 0, 0)},
	};
	for (const FCase& Case : Valid)
	{
		EXPECT_TRUE(FDateTime::ParseIso8601(Case.Text, Parsed)) << ToUtf8(Case.Text);
		EXPECT_EQ(Parsed, Case.Expected) << ToUtf8(Case.Text);
	}
	// Rejected are empty text, parts without zero padding, a day or hour out of range, a point
	// without digits, and trailing text.
	for (const TCHAR* Invalid : {TEXT(""), TEXT("2025-3-7"), TEXT("2025-02-30"), TEXT("2025-03-07T25:00"),
			 TEXT("2025-03-07T09:05:04.Z"), TEXT("2025-03-07 junk")})
	{
		EXPECT_FALSE(FDateTime::ParseIso8601(Invalid, Parsed)) << ToUtf8(Invalid);
	}
	EXPECT_FALSE(FDateTime::ParseIso8601(nullptr, Parsed));
}

TEST(DateTime, ParseReadsTheDefaultTextForm)
{
	FDateTime Parsed;
	// The value has no milliseconds because the default text form drops them and the round trip
	// would not be equal.
	const FDateTime Value(2025, 3, 7, 9, 5, 4);
	ASSERT_TRUE(FDateTime::Parse(Value.ToString(), Parsed));
	EXPECT_EQ(Parsed, Value);
	ASSERT_TRUE(FDateTime::Parse(TEXT("2025.03.07-09.05.04:250"), Parsed));
	EXPECT_EQ(Parsed.GetMillisecond(), 250);
	ASSERT_TRUE(FDateTime::Parse(TEXT("2025.03.07"), Parsed));
	EXPECT_EQ(Parsed, FDateTime(2025, 3, 7));
	// A date may stand alone, but once a time begins it needs all three parts, with nothing
	// unexpected after them.
	for (const TCHAR* Invalid :
		{TEXT("2025.02.30-00.00.00"), TEXT("2025-03-07"), TEXT("2025.03.07-09.05"), TEXT("2025.03.07-09.05.04x")})
	{
		EXPECT_FALSE(FDateTime::Parse(Invalid, Parsed)) << ToUtf8(Invalid);
	}
}

TEST(DateTime, HttpDatesInTheirThreeForms)
{
	const FDateTime Expected(1994, 11, 6, 8, 49, 37);
	// These are the preferred form, the older one with a two-digit year, in which 94 means 1994,
	// and the C asctime form, which pads the day with a blank and names no zone.
	for (const TCHAR* Text : {TEXT("Sun, 06 Nov 1994 08:49:37 GMT"), TEXT("Sunday, 06-Nov-94 08:49:37 GMT"),
			 TEXT("Sun Nov  6 08:49:37 1994")})
	{
		FDateTime Parsed;
		EXPECT_TRUE(FDateTime::ParseHttpDate(Text, Parsed)) << ToUtf8(Text);
		EXPECT_EQ(Parsed, Expected) << ToUtf8(Text);
	}
	FDateTime Parsed;
	EXPECT_FALSE(FDateTime::ParseHttpDate(TEXT("Sun, 31 Feb 1994 08:49:37 GMT"), Parsed));
	EXPECT_FALSE(FDateTime::ParseHttpDate(TEXT("Sun, 06 Nov 1994 08:49:37 CET"), Parsed));
	EXPECT_FALSE(FDateTime::ParseHttpDate(TEXT("yesterday"), Parsed));
}

TEST(DateTime, ArithmeticWithTimespans)
{
	const FDateTime Start(2024, 12, 31, 23, 0, 0);
	EXPECT_EQ(Start + FTimespan::FromHours(1.5), FDateTime(2025, 1, 1, 0, 30));
	EXPECT_EQ(FDateTime(2025, 1, 1, 0, 30) - Start, FTimespan(1, 30, 0));
	FDateTime Moving = Start;
	Moving -= FTimespan::FromDays(365);
	// 2024 has 366 days, so going back 365 from 31 December stays within the year.
	EXPECT_EQ(Moving, FDateTime(2024, 1, 1, 23, 0, 0));
	EXPECT_LT(Moving, Start);
}

TEST(Timespan, ConversionsAndText)
{
	EXPECT_EQ(FTimespan::FromSeconds(1.5).GetTicks(), 15000000);
	// 0.00005 milliseconds are 50 nanoseconds, or half a tick, which rounds up to 1.
	EXPECT_EQ(FTimespan::FromMilliseconds(0.00005).GetTicks(), 1);
	EXPECT_DOUBLE_EQ(FTimespan::FromMinutes(90).GetTotalHours(), 1.5);
	EXPECT_DOUBLE_EQ(FTimespan(1, 2, 3, 4).GetTotalSeconds(), 93784.0);
	const FTimespan Span(1, 2, 3, 4, 5006007);
	EXPECT_EQ(Span.GetDays(), 1);
	EXPECT_EQ(Span.GetHours(), 2);
	EXPECT_EQ(Span.GetMinutes(), 3);
	EXPECT_EQ(Span.GetSeconds(), 4);
	EXPECT_EQ(Span.GetFractionMilli(), 5);
	EXPECT_EQ(Span.GetFractionMicro(), 5006);
	// The 5006007 nanoseconds were stored as 50060 whole ticks, so the last 7 are lost.
	EXPECT_EQ(Span.GetFractionNano(), 5006000);
	EXPECT_EQ(ToUtf8(Span.ToString()), "1.02:03:04.005");
	// A negative span prints one sign in front of its magnitude, and the day part is left out when
	// it is zero.
	EXPECT_EQ(ToUtf8((-FTimespan(0, 0, 1, 2, 300000000)).ToString()), "-00:01:02.300");
	EXPECT_EQ(ToUtf8(Span.ToString(TEXT("%D|%u|%n|%%"))), "00000001|005006|005006000|%");
	EXPECT_EQ(FTimespan::FromSeconds(10) * 0.5, FTimespan::FromSeconds(5));
	EXPECT_EQ(FTimespan::FromSeconds(7) % FTimespan::FromSeconds(3), FTimespan::FromSeconds(1));
	// A value too large for the tick count is clamped to the maximum instead of overflowing.
	EXPECT_EQ(FTimespan::FromDays(1e30), FTimespan::MaxValue());
}
