/*
 * Converts between calendar dates and a tick count that starts at 0001-01-01. The constructor
 * turns a validated date into days and adds the time of day, while GetDate and the getters built
 * on it go back from ticks to year, month and day. Both directions count years from March, which
 * puts the leap day at the end of the year.
 */
#include "Misc/DateTime.h"
#include "HAL/ClockSource.h"

namespace
{
	// Days from 0001-01-01 to the given date of the proleptic Gregorian calendar.
	int64 DaysFromCivil(int32 Year, int32 Month, int32 Day)
	{
		// January and February belong to the previous March-based year. Years start at 1, so Y is
		// not negative and the truncating divisions round down as needed.
		const int64 Y = Year - (Month <= 2 ? 1 : 0);
		const int64 Era = Y / 400;
		const int64 YearOfEra = Y - Era * 400;
		// Counts days from 1 March, with March as month 0. April is month 1: (153 + 2) / 5 = 31
		// days precede it.
		const int64 DayOfYear = (153 * (Month + (Month > 2 ? -3 : 9)) + 2) / 5 + Day - 1;
		const int64 DayOfEra = YearOfEra * 365 + YearOfEra / 4 - YearOfEra / 100 + DayOfYear;
		// Era arithmetic counts from 0000-03-01; 0001-01-01 is day 306 of it.
		return Era * 146097 + DayOfEra - 306;
	}

	void CivilFromDays(int64 Days, int32& OutYear, int32& OutMonth, int32& OutDay)
	{
		const int64 Z = Days + 306;
		const int64 Era = Z / 146097;
		const int64 DayOfEra = Z - Era * 146097;
		// The corrections remove leap days before dividing by 365. Day 1460 of an era gives 1459 /
		// 365 = 3, so it stays in year 3 as its day 365, which is 29 February.
		const int64 YearOfEra = (DayOfEra - DayOfEra / 1460 + DayOfEra / 36524 - DayOfEra / 146096) / 365;
		const int64 DayOfYear = DayOfEra - (365 * YearOfEra + YearOfEra / 4 - YearOfEra / 100);
		const int64 MonthIndex = (5 * DayOfYear + 2) / 153;
		OutDay = static_cast<int32>(DayOfYear - (153 * MonthIndex + 2) / 5 + 1);
		OutMonth = static_cast<int32>(MonthIndex < 10 ? MonthIndex + 3 : MonthIndex - 9);
		OutYear = static_cast<int32>(YearOfEra + Era * 400 + (OutMonth <= 2 ? 1 : 0));
	}
}

// A date outside Validate's ranges trips the check, so code handling outside input must call
// Validate first.
FDateTime::FDateTime(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond)
{
	checkf(Validate(Year, Month, Day, Hour, Minute, Second, Millisecond),
		TEXT("Invalid date %04d-%02d-%02d %02d:%02d:%02d.%03d"), Year, Month, Day, Hour, Minute, Second, Millisecond);
	Ticks = DaysFromCivil(Year, Month, Day) * ETimespan::TicksPerDay + Hour * ETimespan::TicksPerHour
		+ Minute * ETimespan::TicksPerMinute + Second * ETimespan::TicksPerSecond
		+ Millisecond * ETimespan::TicksPerMillisecond;
}

FDateTime FDateTime::Now()
{
	return FDateTime(UE::Core::Private::ReadLocalTicks());
}

FDateTime FDateTime::UtcNow()
{
	return FDateTime(UE::Core::Private::ReadUtcTicks());
}

int32 FDateTime::DaysInMonth(int32 Year, int32 Month)
{
	static constexpr int32 Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
	check(Month >= 1 && Month <= 12);
	return Month == 2 && IsLeapYear(Year) ? 29 : Days[Month - 1];
}

// The month range is tested before DaysInMonth runs, because that function checks its month
// argument.
bool FDateTime::Validate(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond)
{
	return Year >= 1 && Year <= 9999 && Month >= 1 && Month <= 12 && Day >= 1 && Day <= DaysInMonth(Year, Month)
		&& Hour >= 0 && Hour <= 23 && Minute >= 0 && Minute <= 59 && Second >= 0 && Second <= 59 && Millisecond >= 0
		&& Millisecond <= 999;
}

void FDateTime::GetDate(int32& OutYear, int32& OutMonth, int32& OutDay) const
{
	CivilFromDays(Ticks / ETimespan::TicksPerDay, OutYear, OutMonth, OutDay);
}

int32 FDateTime::GetYear() const
{
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	return Year;
}

int32 FDateTime::GetMonth() const
{
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	return Month;
}

int32 FDateTime::GetDay() const
{
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	return Day;
}

int32 FDateTime::GetDayOfYear() const
{
	// The added 1 makes 1 January day 1, so 1 February is 31 + 1 = 32.
	return static_cast<int32>(Ticks / ETimespan::TicksPerDay - DaysFromCivil(GetYear(), 1, 1)) + 1;
}

int32 FDateTime::GetHour12() const
{
	// Midnight and noon both give 0 here and are shown as 12; hour 13 becomes 1.
	const int32 Hour = GetHour() % 12;
	return Hour == 0 ? 12 : Hour;
}
