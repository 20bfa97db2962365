/*
 * Reads and writes property values as text. ReadTextValue and AppendTextValue are the paired entry
 * points: PPF_Delimited selects tokens and quoting, otherwise unquoted text is taken whole.
 * Readers return the position after what they consumed, or null on failure, so callers can chain
 * them.
 */
#include "UObject/PropertyText.h"

#include "UObject/ObjectMacros.h"

namespace UE::CoreUObject::Private
{
	const TCHAR* SkipWhitespace(const TCHAR* Buffer)
	{
		while (
			Buffer && (*Buffer == TEXT(' ') || *Buffer == TEXT('\t') || *Buffer == TEXT('\r') || *Buffer == TEXT('\n')))
		{
			++Buffer;
		}
		return Buffer;
	}

	const TCHAR* ReadQuoted(const TCHAR* Buffer, FString& Out)
	{
		Out.Empty();
		if (!Buffer || *Buffer != TEXT('"'))
		{
			return nullptr;
		}
		++Buffer;
		while (*Buffer && *Buffer != TEXT('"'))
		{
			TCHAR C = *Buffer++;
			if (C == TEXT('\\') && *Buffer)
			{
				C = *Buffer++;
				// An escaped character other than n or t stands for itself, which covers the quote
				// and the backslash.
				C = C == TEXT('n') ? TEXT('\n') : C == TEXT('t') ? TEXT('\t') : C;
			}
			Out.AppendChar(C);
		}
		return *Buffer == TEXT('"') ? Buffer + 1 : nullptr;
	}

	const TCHAR* ReadToken(const TCHAR* Buffer, FString& Out)
	{
		Buffer = SkipWhitespace(Buffer);
		if (!Buffer)
		{
			return nullptr;
		}
		if (*Buffer == TEXT('"'))
		{
			return ReadQuoted(Buffer, Out);
		}
		Out.Empty();
		int32 Depth = 0;
		bool bInQuotes = false;
		while (*Buffer)
		{
			const TCHAR C = *Buffer;
			// Tested before Depth changes: in (A=1),B the ')' comes at depth 1 and is kept, and
			// the comma at depth 0 ends the token.
			if (!bInQuotes && Depth == 0 && (C == TEXT(',') || C == TEXT(')')))
			{
				break;
			}
			bInQuotes = C == TEXT('\'') ? !bInQuotes : bInQuotes;
			Depth += !bInQuotes && C == TEXT('(') ? 1 : !bInQuotes && C == TEXT(')') ? -1 : 0;
			Out.AppendChar(C);
			++Buffer;
		}
		Out.TrimEndInline();
		return Buffer;
	}

	FString Quote(const FString& Text)
	{
		FString Result = TEXT("\"");
		for (TCHAR C : Text)
		{
			if (C == TEXT('"') || C == TEXT('\\'))
			{
				Result.AppendChar(TEXT('\\'));
				Result.AppendChar(C);
			}
			else if (C == TEXT('\n'))
			{
				Result += TEXT("\\n");
			}
			else
			{
				Result.AppendChar(C);
			}
		}
		return Result + TEXT("\"");
	}

	const TCHAR* ReadTextValue(const TCHAR* Buffer, int32 PortFlags, FString& Out)
	{
		if (!(PortFlags & PPF_Delimited) && *Buffer != TEXT('"'))
		{
			// Takes everything to the terminator, commas included, so the returned position is the
			// end of the buffer.
			Out = Buffer;
			return Buffer + Out.Len();
		}
		return ReadToken(Buffer, Out);
	}

	void AppendTextValue(FString& ValueStr, const FString& Value, int32 PortFlags)
	{
		ValueStr += (PortFlags & PPF_Delimited) ? Quote(Value) : Value;
	}
}
