#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Misc/Timespan.h"
#include "Templates/TypeHash.h"

enum class EDayOfWeek
{
	Monday = 0,
	Tuesday,
	Wednesday,
	Thursday,
	Friday,
	Saturday,
	Sunday
};

enum class EMonthOfYear
{
	January = 1,
	February,
	March,
	April,
	May,
	June,
	July,
	August,
	September,
	October,
	November,
	December
};

/**
 * A date and time of the proleptic Gregorian calendar, in ticks of 100 nanoseconds since 0001-01-01 00:00:00, from
 * 0001-01-01 to 9999-12-31. The value carries no time zone: Now() is local time, UtcNow() is UTC.
 */
struct CORE_API FDateTime
{
public:
	constexpr FDateTime() = default;
	constexpr explicit FDateTime(int64 InTicks) : Ticks(InTicks) {}
	// The components must form a valid date (Validate); the engine checks this.
	FDateTime(int32 Year, int32 Month, int32 Day, int32 Hour = 0, int32 Minute = 0, int32 Second = 0,
		int32 Millisecond = 0);

	static FDateTime Now();
	static FDateTime UtcNow();
	static FDateTime Today() { return Now().GetDate(); }
	static constexpr FDateTime MinValue() { return FDateTime(0); }
	static constexpr FDateTime MaxValue() { return FDateTime(3652059 * ETimespan::TicksPerDay - 1); }

	static int32 DaysInMonth(int32 Year, int32 Month);
	static int32 DaysInYear(int32 Year) { return IsLeapYear(Year) ? 366 : 365; }
	static bool IsLeapYear(int32 Year) { return (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0; }
	static bool Validate(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond);

	// Unix time is UTC; whole seconds, truncated toward zero.
	static FDateTime FromUnixTimestamp(int64 UnixTime)
	{
		return FDateTime(UnixEpochTicks + UnixTime * ETimespan::TicksPerSecond);
	}
	int64 ToUnixTimestamp() const { return (Ticks - UnixEpochTicks) / ETimespan::TicksPerSecond; }
	double ToUnixTimestampDecimal() const
	{
		return static_cast<double>(Ticks - UnixEpochTicks) / ETimespan::TicksPerSecond;
	}
	static FDateTime FromJulianDay(double JulianDay)
	{
		return FDateTime(static_cast<int64>((JulianDay - 1721425.5) * ETimespan::TicksPerDay));
	}
	double GetJulianDay() const { return 1721425.5 + static_cast<double>(Ticks) / ETimespan::TicksPerDay; }
	double GetModifiedJulianDay() const { return GetJulianDay() - 2400000.5; }

	constexpr int64 GetTicks() const { return Ticks; }
	FDateTime GetDate() const { return FDateTime(Ticks - Ticks % ETimespan::TicksPerDay); }
	void GetDate(int32& OutYear, int32& OutMonth, int32& OutDay) const;
	int32 GetYear() const;
	int32 GetMonth() const;
	EMonthOfYear GetMonthOfYear() const { return static_cast<EMonthOfYear>(GetMonth()); }
	int32 GetDay() const;
	EDayOfWeek GetDayOfWeek() const { return static_cast<EDayOfWeek>((Ticks / ETimespan::TicksPerDay) % 7); }
	int32 GetDayOfYear() const;
	int32 GetHour() const { return static_cast<int32>((Ticks / ETimespan::TicksPerHour) % 24); }
	// 1 to 12.
	int32 GetHour12() const;
	int32 GetMinute() const { return static_cast<int32>((Ticks / ETimespan::TicksPerMinute) % 60); }
	int32 GetSecond() const { return static_cast<int32>((Ticks / ETimespan::TicksPerSecond) % 60); }
	int32 GetMillisecond() const { return static_cast<int32>((Ticks / ETimespan::TicksPerMillisecond) % 1000); }
	FTimespan GetTimeOfDay() const { return FTimespan(Ticks % ETimespan::TicksPerDay); }
	bool IsMorning() const { return GetHour() < 12; }
	bool IsAfternoon() const { return GetHour() >= 12; }

	// "%Y.%m.%d-%H.%M.%S", e.g. "2025.03.07-14.05.09".
	FString ToString() const;
	/**
	 * Formats with %a/%A (weekday), %w (weekday, Sunday = 0), %y/%Y (year), %b/%B (month name), %m (month),
	 * %d (day), %e (day, no padding), %l (12-hour, no padding), %I (12-hour), %H (hour), %M (minute), %S (second),
	 * %s (millisecond), %j (day of the year), %p (AM/PM), %P (am/pm) and %%. Names are English.
	 */
	FString ToString(const TCHAR* Format) const;
	// "YYYY-MM-DDTHH:MM:SS.sssZ"; the value is taken to be UTC.
	FString ToIso8601() const;
	// RFC 1123: "Sun, 06 Nov 1994 08:49:37 GMT"; the value is taken to be UTC.
	FString ToHttpDate() const;

	// "YYYY.MM.DD-HH.MM.SS" with an optional ":mmm", or "YYYY.MM.DD" (what ToString() writes).
	static bool Parse(const FString& DateTimeString, FDateTime& OutDateTime);
	// "YYYY-MM-DD", optionally "THH:MM[:SS[.fraction]]" and "Z" or "+HH[:MM]"/"-HH[:MM]"; the result is UTC.
	static bool ParseIso8601(const TCHAR* DateTimeString, FDateTime& OutDateTime);
	// RFC 1123, RFC 850 and asctime forms; the result is UTC.
	static bool ParseHttpDate(const FString& HttpDate, FDateTime& OutDateTime);

	FDateTime operator+(const FTimespan& Other) const { return FDateTime(Ticks + Other.GetTicks()); }
	FDateTime operator-(const FTimespan& Other) const { return FDateTime(Ticks - Other.GetTicks()); }
	FTimespan operator-(const FDateTime& Other) const { return FTimespan(Ticks - Other.Ticks); }
	FDateTime& operator+=(const FTimespan& Other)
	{
		Ticks += Other.GetTicks();
		return *this;
	}
	FDateTime& operator-=(const FTimespan& Other)
	{
		Ticks -= Other.GetTicks();
		return *this;
	}
	bool operator==(const FDateTime& Other) const { return Ticks == Other.Ticks; }
	bool operator!=(const FDateTime& Other) const { return Ticks != Other.Ticks; }
	bool operator>(const FDateTime& Other) const { return Ticks > Other.Ticks; }
	bool operator>=(const FDateTime& Other) const { return Ticks >= Other.Ticks; }
	bool operator<(const FDateTime& Other) const { return Ticks < Other.Ticks; }
	bool operator<=(const FDateTime& Other) const { return Ticks <= Other.Ticks; }
	friend uint32 GetTypeHash(const FDateTime& DateTime) { return GetTypeHash(DateTime.Ticks); }

private:
	// 1970-01-01 in ticks.
	static constexpr int64 UnixEpochTicks = 621355968000000000;

	int64 Ticks = 0;
};

inline FString LexToString(const FDateTime& DateTime)
{
	return DateTime.ToString();
}
