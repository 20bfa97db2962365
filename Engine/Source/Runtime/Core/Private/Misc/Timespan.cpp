/*
 * Builds durations from separate units or a scaled floating-point value and prints them through
 * percent specifiers. A duration is one signed tick count; ToString splits its magnitude into
 * components and leaves the sign to "%-".
 */
#include "Misc/Timespan.h"
#include "Misc/PercentFormat.h"

#include <cmath>

// Components may exceed their usual range: 25 hours become one day and one hour. Nanoseconds below
// a full tick are dropped.
FTimespan::FTimespan(int32 Days, int32 Hours, int32 Minutes, int32 Seconds, int32 FractionNano)
	: Ticks(Days * ETimespan::TicksPerDay + Hours * ETimespan::TicksPerHour + Minutes * ETimespan::TicksPerMinute
		  + Seconds * ETimespan::TicksPerSecond + FractionNano / ETimespan::NanosecondsPerTick)
{
}

FTimespan FTimespan::FromUnits(double Value, int64 TicksPerUnit)
{
	// Rounds to the nearest tick with halves going up: 2.5 becomes 3 and -2.5 becomes -2.
	const double Scaled = std::floor(Value * static_cast<double>(TicksPerUnit) + 0.5);
	// The bounds lie just inside the int64 range, so the cast below cannot overflow. The negated
	// comparison also catches NaN, which yields MaxValue.
	if (!(Scaled < 9.2e18))
	{
		return MaxValue();
	}
	if (!(Scaled > -9.2e18))
	{
		return MinValue();
	}
	return FTimespan(static_cast<int64>(Scaled));
}

FString FTimespan::ToString() const
{
	return ToString(GetDays() == 0 ? TEXT("%-%h:%m:%s.%f") : TEXT("%-%d.%h:%m:%s.%f"));
}

FString FTimespan::ToString(const TCHAR* Format) const
{
	// Components of the duration; MinValue has no positive counterpart, so work on unsigned ticks.
	const uint64 Magnitude = Ticks < 0 ? 0 - static_cast<uint64>(Ticks) : static_cast<uint64>(Ticks);
	const uint64 Days = Magnitude / ETimespan::TicksPerDay;
	// Each unit wraps at the next larger one, while days do not: 90 minutes give 1 hour and 90 %
	// 60 = 30 minutes.
	const uint64 Hours = Magnitude / ETimespan::TicksPerHour % 24;
	const uint64 Minutes = Magnitude / ETimespan::TicksPerMinute % 60;
	const uint64 Seconds = Magnitude / ETimespan::TicksPerSecond % 60;
	const uint64 Fraction = Magnitude % ETimespan::TicksPerSecond;

	return UE::Core::Private::ExpandPercentFormat(Format, [&](TCHAR Specifier, FString& Out)
	{
		switch (Specifier)
		{
		case TEXT('d'):
			Out += FString::Printf(TEXT("%llu"), Days);
			return true;
		case TEXT('D'):
			Out += FString::Printf(TEXT("%08llu"), Days);
			return true;
		case TEXT('h'):
			Out += FString::Printf(TEXT("%02llu"), Hours);
			return true;
		case TEXT('m'):
			Out += FString::Printf(TEXT("%02llu"), Minutes);
			return true;
		case TEXT('s'):
			Out += FString::Printf(TEXT("%02llu"), Seconds);
			return true;
		case TEXT('f'):
			// Cut off, not rounded, so 1.9999 seconds show 999 milliseconds and never carry into
			// the seconds.
			Out += FString::Printf(TEXT("%03llu"), Fraction / ETimespan::TicksPerMillisecond);
			return true;
		case TEXT('u'):
			Out += FString::Printf(TEXT("%06llu"), Fraction / ETimespan::TicksPerMicrosecond);
			return true;
		case TEXT('n'):
			Out += FString::Printf(TEXT("%09llu"), Fraction * ETimespan::NanosecondsPerTick);
			return true;
		case TEXT('-'):
			if (Ticks < 0)
			{
				Out.AppendChar(TEXT('-'));
			}
			// Returns true for positive durations too; false would make ExpandPercentFormat write
			// the "-" itself.
			return true;
		default:
			return false;
		}
	});
}
