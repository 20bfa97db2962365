/*
 * Cuts a Windows parameter string into arguments in one pass from left to right, tracking whether
 * an argument is open and whether the position is inside quotes.
 */
#include "WindowsCommandLine.h"

namespace UE::Process::Private
{
	namespace
	{
		bool IsBlank(TCHAR Char)
		{
			return Char == TEXT(' ') || Char == TEXT('\t');
		}
	}

	TArray<FString> SplitWindowsCommandLine(const FString& CommandLine)
	{
		TArray<FString> Arguments;
		FString Current;
		// Kept apart from Current being empty, so that a bare "" yields an empty argument instead
		// of none.
		bool bHaveArgument = false;
		bool bInQuotes = false;
		const int32 Length = CommandLine.Len();
		int32 Index = 0;
		while (Index < Length)
		{
			const TCHAR Char = CommandLine[Index];
			if (!bInQuotes && IsBlank(Char))
			{
				if (bHaveArgument)
				{
					Arguments.Add(MoveTemp(Current));
					Current.Reset();
					bHaveArgument = false;
				}
				++Index;
				continue;
			}
			bHaveArgument = true;
			if (Char == TEXT('\\'))
			{
				int32 NumBackslashes = 0;
				while (Index < Length && CommandLine[Index] == TEXT('\\'))
				{
					++NumBackslashes;
					++Index;
				}
				const bool bBeforeQuote = Index < Length && CommandLine[Index] == TEXT('"');
				// Three backslashes before a quote give one backslash and a literal quote; two
				// give one backslash and leave the quote for the next round, where it toggles
				// grouping.
				Current += FString::ChrN(bBeforeQuote ? NumBackslashes / 2 : NumBackslashes, TEXT('\\'));
				if (bBeforeQuote && NumBackslashes % 2 == 1)
				{
					Current.AppendChar(TEXT('"'));
					++Index;
				}
				continue;
			}
			if (Char == TEXT('"'))
			{
				// The quoted part stays open after a doubled quote: "a""b" gives a"b as one
				// argument.
				if (bInQuotes && Index + 1 < Length && CommandLine[Index + 1] == TEXT('"'))
				{
					Current.AppendChar(TEXT('"'));
					Index += 2;
					continue;
				}
				bInQuotes = !bInQuotes;
				++Index;
				continue;
			}
			Current.AppendChar(Char);
			++Index;
		}
		// The end of the input closes the last argument, even inside an open quote.
		if (bHaveArgument)
		{
			Arguments.Add(MoveTemp(Current));
		}
		return Arguments;
	}
}
