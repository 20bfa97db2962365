#pragma once

#include "Policies/JsonPrintPolicy.h"

/** One member or element per line, a tab per level, CR LF line ends, a space after each colon. */
template <class CharType = TCHAR>
struct TPrettyJsonPrintPolicy : public TJsonPrintPolicy<CharType>
{
	static void WriteLineTerminator(FString& Stream) { Stream.Append(LINE_TERMINATOR); }

	static void WriteTabs(FString& Stream, int32 Count)
	{
		for (int32 Index = 0; Index < Count; ++Index)
		{
			Stream.AppendChar(CharType('\t'));
		}
	}

	static void WriteSpace(FString& Stream) { Stream.AppendChar(CharType(' ')); }
};
