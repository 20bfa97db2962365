// Text forms of FDateTime: the engine's format specifiers, ISO 8601 and HTTP dates.
#include "Misc/DateTime.h"
#include "Misc/PercentFormat.h"

namespace
{
	// Monday comes first because the array is indexed directly with the value of GetDayOfWeek.
	const TCHAR* const DayNames[] = {TEXT("Monday"), TEXT("Tuesday"), TEXT("Wednesday"), TEXT("Thursday"),
		TEXT("Friday"), TEXT("Saturday"), TEXT("Sunday")};
	const TCHAR* const MonthNames[] = {TEXT("January"), TEXT("February"), TEXT("March"), TEXT("April"), TEXT("May"),
		TEXT("June"), TEXT("July"), TEXT("August"), TEXT("September"), TEXT("October"), TEXT("November"),
		TEXT("December")};

	FString Abbreviation(const TCHAR* Name)
	{
		return FString(Name).Left(3);
	}

	// Reads exactly Count digits.
	bool ReadDigits(const TCHAR*& Cursor, int32 Count, int32& OutValue)
	{
		// The cursor and OutValue change only on success. The terminating zero is not a digit, so
		// short text ends the loop before anything past its end is read.
		int32 Value = 0;
		for (int32 Index = 0; Index < Count; ++Index)
		{
			if (!FChar::IsDigit(Cursor[Index]))
			{
				return false;
			}
			Value = Value * 10 + (Cursor[Index] - TEXT('0'));
		}
		Cursor += Count;
		OutValue = Value;
		return true;
	}

	// Reads one to MaxCount digits.
	bool ReadNumber(const TCHAR*& Cursor, int32 MaxCount, int32& OutValue)
	{
		// Counts the digits first, so that ReadDigits gets an exact length; no digit at all is a
		// failure.
		int32 Count = 0;
		while (Count < MaxCount && FChar::IsDigit(Cursor[Count]))
		{
			++Count;
		}
		return Count > 0 && ReadDigits(Cursor, Count, OutValue);
	}

	// Moves on only after a match, so a failed call can serve as a test for an optional character.
	bool ReadChar(const TCHAR*& Cursor, TCHAR Expected)
	{
		if (*Cursor != Expected)
		{
			return false;
		}
		++Cursor;
		return true;
	}

	// A month given by its English name or the name's first three letters, without case.
	bool ReadMonthName(const TCHAR*& Cursor, int32& OutMonth)
	{
		for (int32 Index = 0; Index < 12; ++Index)
		{
			// Exactly three letters are compared and consumed, which is enough because no two
			// English month names share their first three.
			if (FCString::Strnicmp(Cursor, MonthNames[Index], 3) == 0)
			{
				Cursor += 3;
				OutMonth = Index + 1;
				return true;
			}
		}
		return false;
	}

	// The name is only skipped; nothing compares it with the weekday of the parsed date.
	bool ReadDayName(const TCHAR*& Cursor)
	{
		for (const TCHAR* Name : DayNames)
		{
			const int32 Length = FCString::Strlen(Name);
			// The full name is tried before the short one, otherwise "Sunday" would match as "Sun"
			// and leave "day" unread.
			if (FCString::Strnicmp(Cursor, Name, Length) == 0)
			{
				Cursor += Length;
				return true;
			}
			if (FCString::Strnicmp(Cursor, Name, 3) == 0)
			{
				Cursor += 3;
				return true;
			}
		}
		return false;
	}

	void SkipSpaces(const TCHAR*& Cursor)
	{
		while (*Cursor == TEXT(' '))
		{
			++Cursor;
		}
	}

	// Checks the digit layout only; an hour such as 99 passes here and is turned down later by
	// Validate. On failure, some outputs may already be set.
	bool ReadTimeOfDay(const TCHAR*& Cursor, int32& OutHour, int32& OutMinute, int32& OutSecond)
	{
		return ReadDigits(Cursor, 2, OutHour) && ReadChar(Cursor, TEXT(':')) && ReadDigits(Cursor, 2, OutMinute)
			&& ReadChar(Cursor, TEXT(':')) && ReadDigits(Cursor, 2, OutSecond);
	}

	bool MakeDateTime(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond,
		FDateTime& OutDateTime)
	{
		// Tested here because the constructor asserts on bad values, while text from outside
		// should merely fail to parse.
		if (!FDateTime::Validate(Year, Month, Day, Hour, Minute, Second, Millisecond))
		{
			return false;
		}
		OutDateTime = FDateTime(Year, Month, Day, Hour, Minute, Second, Millisecond);
		return true;
	}

	// RFC 1123: "Sun, 06 Nov 1994 08:49:37 GMT".
	bool ParseRfc1123(const TCHAR* Cursor, FDateTime& OutDateTime)
	{
		// Cursor is passed by value, so a failed attempt does not disturb the next format's
		// attempt in ParseHttpDate.
		int32 Day = 0, Month = 0, Year = 0, Hour = 0, Minute = 0, Second = 0;
		const bool bParsed = ReadDayName(Cursor) && ReadChar(Cursor, TEXT(',')) && ReadChar(Cursor, TEXT(' '))
			&& ReadNumber(Cursor, 2, Day) && ReadChar(Cursor, TEXT(' ')) && ReadMonthName(Cursor, Month)
			&& ReadChar(Cursor, TEXT(' ')) && ReadDigits(Cursor, 4, Year) && ReadChar(Cursor, TEXT(' '))
			&& ReadTimeOfDay(Cursor, Hour, Minute, Second) && ReadChar(Cursor, TEXT(' '));
		// The comparison runs to the end of the text, so trailing characters or another zone name
		// cause a failure.
		return bParsed && FCString::Strcmp(Cursor, TEXT("GMT")) == 0
			&& MakeDateTime(Year, Month, Day, Hour, Minute, Second, 0, OutDateTime);
	}

	// RFC 850: "Sunday, 06-Nov-94 08:49:37 GMT"; two-digit years below 50 are taken as 20xx.
	bool ParseRfc850(const TCHAR* Cursor, FDateTime& OutDateTime)
	{
		int32 Day = 0, Month = 0, Year = 0, Hour = 0, Minute = 0, Second = 0;
		const bool bParsed = ReadDayName(Cursor) && ReadChar(Cursor, TEXT(',')) && ReadChar(Cursor, TEXT(' '))
			&& ReadDigits(Cursor, 2, Day) && ReadChar(Cursor, TEXT('-')) && ReadMonthName(Cursor, Month)
			&& ReadChar(Cursor, TEXT('-')) && ReadDigits(Cursor, 2, Year) && ReadChar(Cursor, TEXT(' '))
			&& ReadTimeOfDay(Cursor, Hour, Minute, Second) && ReadChar(Cursor, TEXT(' '));
		// 94 becomes 1994, 49 becomes 2049 and 50 becomes 1950. After a failed parse the sum is
		// meaningless, but bParsed stops it from being used.
		Year += Year < 50 ? 2000 : 1900;
		return bParsed && FCString::Strcmp(Cursor, TEXT("GMT")) == 0
			&& MakeDateTime(Year, Month, Day, Hour, Minute, Second, 0, OutDateTime);
	}

	// asctime: "Sun Nov  6 08:49:37 1994".
	bool ParseAsctime(const TCHAR* Cursor, FDateTime& OutDateTime)
	{
		int32 Day = 0, Month = 0, Year = 0, Hour = 0, Minute = 0, Second = 0;
		bool bParsed = ReadDayName(Cursor) && ReadChar(Cursor, TEXT(' ')) && ReadMonthName(Cursor, Month)
			&& ReadChar(Cursor, TEXT(' '));
		// A one-digit day is padded with a second space, as in "Nov  6". ReadChar took the first
		// space and this takes the rest; after an earlier failure bParsed stays false whatever is
		// skipped.
		SkipSpaces(Cursor);
		bParsed = bParsed && ReadNumber(Cursor, 2, Day) && ReadChar(Cursor, TEXT(' '))
			&& ReadTimeOfDay(Cursor, Hour, Minute, Second) && ReadChar(Cursor, TEXT(' '))
			&& ReadDigits(Cursor, 4, Year);
		return bParsed && *Cursor == 0 && MakeDateTime(Year, Month, Day, Hour, Minute, Second, 0, OutDateTime);
	}
}

// Parse reads this layout back, but milliseconds are not written and so are lost.
FString FDateTime::ToString() const
{
	return ToString(TEXT("%Y.%m.%d-%H.%M.%S"));
}

// Splits the date once, then lets ExpandPercentFormat call the lambda for the specifiers. The
// lambda appends the text for one specifier and returns false for a letter it does not know.
FString FDateTime::ToString(const TCHAR* Format) const
{
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	const int32 DayOfWeek = static_cast<int32>(GetDayOfWeek());

	return UE::Core::Private::ExpandPercentFormat(Format, [&](TCHAR Specifier, FString& Out)
	{
		switch (Specifier)
		{
		case TEXT('a'):
			Out += Abbreviation(DayNames[DayOfWeek]);
			return true;
		case TEXT('A'):
			Out += DayNames[DayOfWeek];
			return true;
		case TEXT('w'):
			// Renumbers the week to start with Sunday as 0: Sunday is index 6, and (6 + 1) % 7 =
			// 0, while Monday becomes 1.
			Out += FString::Printf(TEXT("%d"), (DayOfWeek + 1) % 7);
			return true;
		case TEXT('y'):
			Out += FString::Printf(TEXT("%02d"), Year % 100);
			return true;
		case TEXT('Y'):
			Out += FString::Printf(TEXT("%04d"), Year);
			return true;
		case TEXT('b'):
			Out += Abbreviation(MonthNames[Month - 1]);
			return true;
		case TEXT('B'):
			Out += MonthNames[Month - 1];
			return true;
		case TEXT('m'):
			Out += FString::Printf(TEXT("%02d"), Month);
			return true;
		case TEXT('d'):
			Out += FString::Printf(TEXT("%02d"), Day);
			return true;
		case TEXT('e'):
			Out += FString::Printf(TEXT("%d"), Day);
			return true;
		case TEXT('l'):
			Out += FString::Printf(TEXT("%d"), GetHour12());
			return true;
		case TEXT('I'):
			Out += FString::Printf(TEXT("%02d"), GetHour12());
			return true;
		case TEXT('H'):
			Out += FString::Printf(TEXT("%02d"), GetHour());
			return true;
		case TEXT('M'):
			Out += FString::Printf(TEXT("%02d"), GetMinute());
			return true;
		case TEXT('S'):
			Out += FString::Printf(TEXT("%02d"), GetSecond());
			return true;
		// Lower-case s means milliseconds here, padded to three digits, unlike the strftime
		// extension that prints seconds since the epoch.
		case TEXT('s'):
			Out += FString::Printf(TEXT("%03d"), GetMillisecond());
			return true;
		case TEXT('j'):
			Out += FString::Printf(TEXT("%03d"), GetDayOfYear());
			return true;
		case TEXT('p'):
			Out += IsMorning() ? TEXT("AM") : TEXT("PM");
			return true;
		case TEXT('P'):
			Out += IsMorning() ? TEXT("am") : TEXT("pm");
			return true;
		default:
			return false;
		}
	});
}

// The Z is literal text and nothing is converted, so the value must already be in UTC. Ticks below
// a millisecond are dropped.
FString FDateTime::ToIso8601() const
{
	return ToString(TEXT("%Y-%m-%dT%H:%M:%S.%sZ"));
}

// GMT is likewise literal, so a local time would be labelled wrongly.
FString FDateTime::ToHttpDate() const
{
	return ToString(TEXT("%a, %d %b %Y %H:%M:%S GMT"));
}

// Reads "Year.Month.Day", optionally followed by "-Hour.Minute.Second" and then ":Millisecond".
// Parts may have fewer digits than ToString writes, and OutDateTime is set only on success.
bool FDateTime::Parse(const FString& DateTimeString, FDateTime& OutDateTime)
{
	const TCHAR* Cursor = *DateTimeString;
	int32 Year, Month, Day;
	if (!ReadNumber(Cursor, 4, Year) || !ReadChar(Cursor, TEXT('.')) || !ReadNumber(Cursor, 2, Month)
		|| !ReadChar(Cursor, TEXT('.')) || !ReadNumber(Cursor, 2, Day))
	{
		return false;
	}
	int32 Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
	if (*Cursor != 0)
	{
		const bool bTime = ReadChar(Cursor, TEXT('-')) && ReadNumber(Cursor, 2, Hour) && ReadChar(Cursor, TEXT('.'))
			&& ReadNumber(Cursor, 2, Minute) && ReadChar(Cursor, TEXT('.')) && ReadNumber(Cursor, 2, Second);
		// The digits after the colon are a plain count of milliseconds, not a fraction, so ":5"
		// means 5 ms. Once a time has begun, all three of its parts are required, and leftover
		// text fails.
		if (!bTime || (ReadChar(Cursor, TEXT(':')) && !ReadNumber(Cursor, 3, Millisecond)) || *Cursor != 0)
		{
			return false;
		}
	}
	return MakeDateTime(Year, Month, Day, Hour, Minute, Second, Millisecond, OutDateTime);
}

// Accepts a date alone or a date with a time, and converts the result to UTC by subtracting the
// offset. Unlike Parse, it requires full digit counts, so "2024-1-5" fails.
bool FDateTime::ParseIso8601(const TCHAR* DateTimeString, FDateTime& OutDateTime)
{
	if (DateTimeString == nullptr)
	{
		return false;
	}
	const TCHAR* Cursor = DateTimeString;
	int32 Year, Month, Day;
	if (!ReadDigits(Cursor, 4, Year) || !ReadChar(Cursor, TEXT('-')) || !ReadDigits(Cursor, 2, Month)
		|| !ReadChar(Cursor, TEXT('-')) || !ReadDigits(Cursor, 2, Day))
	{
		return false;
	}
	int32 Hour = 0, Minute = 0, Second = 0;
	int64 FractionTicks = 0;
	int64 OffsetMinutes = 0;
	if (ReadChar(Cursor, TEXT('T')))
	{
		if (!ReadDigits(Cursor, 2, Hour) || !ReadChar(Cursor, TEXT(':')) || !ReadDigits(Cursor, 2, Minute))
		{
			return false;
		}
		// Seconds are optional, but a colon commits the text to having them.
		if (ReadChar(Cursor, TEXT(':')) && !ReadDigits(Cursor, 2, Second))
		{
			return false;
		}
		if (ReadChar(Cursor, TEXT('.')))
		{
			// Any number of fraction digits; those beyond a tick are dropped.
			int64 Scale = ETimespan::TicksPerSecond;
			if (!FChar::IsDigit(*Cursor))
			{
				return false;
			}
			for (; FChar::IsDigit(*Cursor); ++Cursor)
			{
				// With 10,000,000 ticks per second, ".25" adds 2 * 1,000,000 and 5 * 100,000,
				// giving 2,500,000 ticks. From the eighth digit on Scale is 0, so longer fractions
				// add nothing and cannot overflow.
				Scale /= 10;
				FractionTicks += (*Cursor - TEXT('0')) * Scale;
			}
		}
		if (*Cursor == TEXT('+') || *Cursor == TEXT('-'))
		{
			const int64 Sign = *Cursor == TEXT('-') ? -1 : 1;
			++Cursor;
			int32 OffsetHours = 0, OffsetRestMinutes = 0;
			if (!ReadDigits(Cursor, 2, OffsetHours))
			{
				return false;
			}
			// "+HH:MM", "+HHMM" or "+HH".
			const bool bHasMinutes = ReadChar(Cursor, TEXT(':')) || FChar::IsDigit(*Cursor);
			// The sign character has been passed, so the digits are read as positive and Sign
			// later covers hours and minutes together: "-05:30" becomes -330.
			if ((bHasMinutes && !ReadDigits(Cursor, 2, OffsetRestMinutes)) || OffsetHours > 23
				|| OffsetRestMinutes > 59)
			{
				return false;
			}
			OffsetMinutes = Sign * (OffsetHours * 60 + OffsetRestMinutes);
		}
		else
		{
			// The result is ignored because the Z is optional; a time without any zone is taken as
			// UTC.
			ReadChar(Cursor, TEXT('Z'));
		}
	}
	FDateTime Local;
	if (*Cursor != 0 || !MakeDateTime(Year, Month, Day, Hour, Minute, Second, 0, Local))
	{
		return false;
	}
	// Local time is ahead of UTC by the offset, so it is subtracted: 08:49 at +02:00 becomes 06:49
	// UTC.
	const FDateTime Utc = Local + FTimespan(FractionTicks - OffsetMinutes * ETimespan::TicksPerMinute);
	// The offset can push a valid local date out of range: 0001-01-01T00:00+01:00 falls an hour
	// before the minimum.
	if (Utc < MinValue() || Utc > MaxValue())
	{
		return false;
	}
	OutDateTime = Utc;
	return true;
}

// Tries the three layouts in turn, each from the start of the text. Only a successful attempt
// writes OutDateTime.
bool FDateTime::ParseHttpDate(const FString& HttpDate, FDateTime& OutDateTime)
{
	return ParseRfc1123(*HttpDate, OutDateTime) || ParseRfc850(*HttpDate, OutDateTime)
		|| ParseAsctime(*HttpDate, OutDateTime);
}
