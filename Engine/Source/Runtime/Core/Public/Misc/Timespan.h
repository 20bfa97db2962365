/*
 * Represents a duration as one signed 64-bit tick count, which every constructor, factory,
 * operator and comparison reads or produces. The ETimespan constants convert between ticks and
 * larger units. Two families of getters read the count back: the component getters split it into
 * parts by integer division, while the GetTotal ones express the whole span in one unit as a
 * double. Addition and subtraction are exact integer work within the 64-bit range, whereas scaling
 * goes through double.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Templates/TypeHash.h"

namespace ETimespan
{
	inline constexpr int64 NanosecondsPerTick = 100;
	inline constexpr int64 TicksPerMicrosecond = 10;
	inline constexpr int64 TicksPerMillisecond = 10000;
	inline constexpr int64 TicksPerSecond = 10000000;
	inline constexpr int64 TicksPerMinute = 600000000;
	inline constexpr int64 TicksPerHour = 36000000000;
	inline constexpr int64 TicksPerDay = 864000000000;
	inline constexpr int64 TicksPerWeek = 6048000000000;
	// A plain 365-day year; leap days are not counted.
	inline constexpr int64 TicksPerYear = 365 * TicksPerDay;
	inline constexpr int64 MaxTicks = INT64_MAX;
	inline constexpr int64 MinTicks = INT64_MIN;
}

// A length of time in ticks of 100 nanoseconds; may be negative.
struct CORE_API FTimespan
{
public:
	constexpr FTimespan() = default;
	// Explicit, so a bare integer can't silently become a span of ticks.
	constexpr explicit FTimespan(int64 InTicks) : Ticks(InTicks) {}
	// With three arguments the first is hours, but with four it is days: (1, 2, 3) is 1 h 2 min 3
	// s, while (1, 2, 3, 4) is 1 day 2 h 3 min 4 s.
	FTimespan(int32 Hours, int32 Minutes, int32 Seconds) : FTimespan(0, Hours, Minutes, Seconds, 0) {}
	FTimespan(int32 Days, int32 Hours, int32 Minutes, int32 Seconds) : FTimespan(Days, Hours, Minutes, Seconds, 0) {}
	FTimespan(int32 Days, int32 Hours, int32 Minutes, int32 Seconds, int32 FractionNano);

	static FTimespan FromDays(double Days) { return FromUnits(Days, ETimespan::TicksPerDay); }
	static FTimespan FromHours(double Hours) { return FromUnits(Hours, ETimespan::TicksPerHour); }
	static FTimespan FromMinutes(double Minutes) { return FromUnits(Minutes, ETimespan::TicksPerMinute); }
	static FTimespan FromSeconds(double Seconds) { return FromUnits(Seconds, ETimespan::TicksPerSecond); }
	static FTimespan FromMilliseconds(double Milliseconds)
	{
		return FromUnits(Milliseconds, ETimespan::TicksPerMillisecond);
	}
	static FTimespan FromMicroseconds(double Microseconds)
	{
		return FromUnits(Microseconds, ETimespan::TicksPerMicrosecond);
	}
	static constexpr FTimespan Zero() { return FTimespan(0); }
	static constexpr FTimespan MinValue() { return FTimespan(ETimespan::MinTicks); }
	// The largest span is 10,675,199 whole days, a little over 29,000 years, so the day count of
	// any span fits an int32.
	static constexpr FTimespan MaxValue() { return FTimespan(ETimespan::MaxTicks); }

	constexpr int64 GetTicks() const { return Ticks; }
	constexpr bool IsZero() const { return Ticks == 0; }
	FTimespan GetDuration() const { return FTimespan(Ticks >= 0 ? Ticks : -Ticks); }

	// Components of the span; each carries the span's sign.
	int32 GetDays() const { return static_cast<int32>(Ticks / ETimespan::TicksPerDay); }
	// Divides down to whole hours, then drops those that make full days. For 90,061 seconds that
	// is 25 % 24 = 1 hour, beside 1 day, 1 minute and 1 second. Division and remainder both
	// truncate toward zero, so minus 90 minutes reads as -1 hour and -30 minutes.
	int32 GetHours() const { return static_cast<int32>((Ticks / ETimespan::TicksPerHour) % 24); }
	int32 GetMinutes() const { return static_cast<int32>((Ticks / ETimespan::TicksPerMinute) % 60); }
	int32 GetSeconds() const { return static_cast<int32>((Ticks / ETimespan::TicksPerSecond) % 60); }
	int32 GetFractionMilli() const
	{
		// The milli, micro and nano getters each express the entire sub-second part in their own
		// unit, not successive digit groups. 12,345,678 ticks leave 2,345,678 after the full
		// second: 234 milliseconds, 234,567 microseconds or 234,567,800 nanoseconds. They must not
		// be added together.
		return static_cast<int32>((Ticks % ETimespan::TicksPerSecond) / ETimespan::TicksPerMillisecond);
	}
	int32 GetFractionMicro() const
	{
		return static_cast<int32>((Ticks % ETimespan::TicksPerSecond) / ETimespan::TicksPerMicrosecond);
	}
	int32 GetFractionNano() const
	{
		// At most 9,999,999 ticks remain, so the product peaks at 999,999,900 and fits an int32.
		return static_cast<int32>((Ticks % ETimespan::TicksPerSecond) * ETimespan::NanosecondsPerTick);
	}
	int32 GetFractionTicks() const { return static_cast<int32>(Ticks % ETimespan::TicksPerSecond); }

	// A double holds integers exactly up to 2^53, about 28.5 years in ticks; longer spans may lose
	// their last ticks in the GetTotal getters.
	double GetTotalDays() const { return static_cast<double>(Ticks) / ETimespan::TicksPerDay; }
	double GetTotalHours() const { return static_cast<double>(Ticks) / ETimespan::TicksPerHour; }
	double GetTotalMinutes() const { return static_cast<double>(Ticks) / ETimespan::TicksPerMinute; }
	double GetTotalSeconds() const { return static_cast<double>(Ticks) / ETimespan::TicksPerSecond; }
	double GetTotalMilliseconds() const { return static_cast<double>(Ticks) / ETimespan::TicksPerMillisecond; }
	double GetTotalMicroseconds() const { return static_cast<double>(Ticks) / ETimespan::TicksPerMicrosecond; }

	// "[-][d.]hh:mm:ss.fff": the days only when there are any.
	FString ToString() const;
	/**
	 * Formats with %d (days), %D (days, 8 digits), %h, %m, %s (2 digits), %f (milliseconds), %u (microseconds),
	 * %n (nanoseconds), %% and %- (a "-" when negative). Components are of the duration; the sign is only shown by %-.
	 */
	FString ToString(const TCHAR* Format) const;

	constexpr FTimespan operator+(const FTimespan& Other) const { return FTimespan(Ticks + Other.Ticks); }
	constexpr FTimespan operator-(const FTimespan& Other) const { return FTimespan(Ticks - Other.Ticks); }
	constexpr FTimespan operator-() const { return FTimespan(-Ticks); }
	FTimespan operator*(double Scalar) const
	{
		// The cast drops any fraction of a tick toward zero: 3 ticks times 0.5 gives 1, and -3
		// ticks gives -1. Very long spans can also be rounded by the trip through double.
		return FTimespan(static_cast<int64>(static_cast<double>(Ticks) * Scalar));
	}
	FTimespan operator/(double Scalar) const
	{
		return FTimespan(static_cast<int64>(static_cast<double>(Ticks) / Scalar));
	}
	// The remainder takes the sign of the left span: 25 s % 10 s is 5 s, and -25 s % 10 s is -5 s.
	// Other must not be zero.
	constexpr FTimespan operator%(const FTimespan& Other) const { return FTimespan(Ticks % Other.Ticks); }
	FTimespan& operator+=(const FTimespan& Other)
	{
		Ticks += Other.Ticks;
		return *this;
	}
	FTimespan& operator-=(const FTimespan& Other)
	{
		Ticks -= Other.Ticks;
		return *this;
	}
	FTimespan& operator*=(double Scalar) { return *this = *this * Scalar; }
	FTimespan& operator/=(double Scalar) { return *this = *this / Scalar; }
	friend FTimespan operator*(double Scalar, const FTimespan& Timespan) { return Timespan * Scalar; }

	bool operator==(const FTimespan& Other) const { return Ticks == Other.Ticks; }
	bool operator!=(const FTimespan& Other) const { return Ticks != Other.Ticks; }
	bool operator>(const FTimespan& Other) const { return Ticks > Other.Ticks; }
	bool operator>=(const FTimespan& Other) const { return Ticks >= Other.Ticks; }
	bool operator<(const FTimespan& Other) const { return Ticks < Other.Ticks; }
	bool operator<=(const FTimespan& Other) const { return Ticks <= Other.Ticks; }
	// Hashes the same field that operator== compares, so equal spans get equal hashes.
	friend uint32 GetTypeHash(const FTimespan& Timespan) { return GetTypeHash(Timespan.Ticks); }

private:
	static FTimespan FromUnits(double Value, int64 TicksPerUnit);

	// The sole state; a default-constructed span equals Zero().
	int64 Ticks = 0;
};

inline FString LexToString(const FTimespan& Timespan)
{
	return Timespan.ToString();
}
