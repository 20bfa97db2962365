/*
 * Supplies C-style string functions for TCHAR text, plus a few for ANSICHAR. Comparisons and
 * searches walk the characters directly, whereas number parsing first narrows the text to UTF-8
 * and hands it to the C library, mapping the end position back. The parsers and length functions
 * accept null as empty text; the comparisons expect valid pointers.
 */
#include "Misc/CString.h"
#include "Containers/StringConv.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
	std::string Narrow(const TCHAR* String)
	{
		return String ? std::string(FTCHARToUTF8(String).Get()) : std::string();
	}

	template <typename ParseType>
	auto ParseNarrow(const TCHAR* Start, TCHAR** End, ParseType Parse)
	{
		// Text has to outlive Parse, as NarrowEnd points into it. For "12px" NarrowEnd is 2 past
		// the start, so End becomes Start + 2; if nothing parses, End equals Start.
		const std::string Text = Narrow(Start);
		char* NarrowEnd = nullptr;
		const auto Value = Parse(Text.c_str(), &NarrowEnd);
		if (End)
		{
			// Every character a number consists of is ASCII, so the offsets agree.
			*End = const_cast<TCHAR*>(Start) + (NarrowEnd - Text.c_str());
		}
		return Value;
	}
}

int32 FCString::Strlen(const TCHAR* String)
{
	if (!String)
	{
		return 0;
	}
	const TCHAR* End = String;
	while (*End)
	{
		++End;
	}
	return static_cast<int32>(End - String);
}

// Returns exactly -1, 0 or 1. Where one string is a prefix of the other, its terminator compares
// lower, so "ab" sorts before "abc".
int32 FCString::Strcmp(const TCHAR* A, const TCHAR* B)
{
	for (;; ++A, ++B)
	{
		if (*A != *B)
		{
			return *A < *B ? -1 : 1;
		}
		if (!*A)
		{
			return 0;
		}
	}
}

int32 FCString::Stricmp(const TCHAR* A, const TCHAR* B)
{
	for (;; ++A, ++B)
	{
		const TCHAR LowerA = FChar::ToLower(*A);
		const TCHAR LowerB = FChar::ToLower(*B);
		if (LowerA != LowerB)
		{
			return LowerA < LowerB ? -1 : 1;
		}
		if (!LowerA)
		{
			return 0;
		}
	}
}

int32 FCString::Strncmp(const TCHAR* A, const TCHAR* B, SIZE_T Count)
{
	for (SIZE_T i = 0; i < Count; ++i)
	{
		if (A[i] != B[i])
		{
			return A[i] < B[i] ? -1 : 1;
		}
		// Stops at a shared terminator, so Count may exceed both lengths.
		if (!A[i])
		{
			return 0;
		}
	}
	return 0;
}

int32 FCString::Strnicmp(const TCHAR* A, const TCHAR* B, SIZE_T Count)
{
	for (SIZE_T i = 0; i < Count; ++i)
	{
		const TCHAR LowerA = FChar::ToLower(A[i]);
		const TCHAR LowerB = FChar::ToLower(B[i]);
		if (LowerA != LowerB)
		{
			return LowerA < LowerB ? -1 : 1;
		}
		if (!LowerA)
		{
			return 0;
		}
	}
	return 0;
}

const TCHAR* FCString::Strstr(const TCHAR* String, const TCHAR* Find)
{
	const int32 FindLen = Strlen(Find);
	for (; *String; ++String)
	{
		// Strncmp stops at the terminator of String, so a Find longer than the remaining text
		// reads nothing beyond it.
		if (Strncmp(String, Find, FindLen) == 0)
		{
			return String;
		}
	}
	// An empty Find gets here just when String is empty too; otherwise the first comparison, over
	// 0 characters, has already matched.
	return FindLen == 0 ? String : nullptr;
}

const TCHAR* FCString::Stristr(const TCHAR* String, const TCHAR* Find)
{
	const int32 FindLen = Strlen(Find);
	for (; *String; ++String)
	{
		if (Strnicmp(String, Find, FindLen) == 0)
		{
			return String;
		}
	}
	return FindLen == 0 ? String : nullptr;
}

const TCHAR* FCString::Strchr(const TCHAR* String, TCHAR Char)
{
	for (; *String; ++String)
	{
		if (*String == Char)
		{
			return String;
		}
	}
	// The terminator counts as part of the string, so searching for 0 gives its position.
	return Char == 0 ? String : nullptr;
}

const TCHAR* FCString::Strrchr(const TCHAR* String, TCHAR Char)
{
	const TCHAR* Last = nullptr;
	for (; *String; ++String)
	{
		if (*String == Char)
		{
			Last = String;
		}
	}
	return Char == 0 ? String : Last;
}

int32 FCString::Atoi(const TCHAR* String)
{
	return static_cast<int32>(std::strtol(Narrow(String).c_str(), nullptr, 10));
}

int64 FCString::Atoi64(const TCHAR* String)
{
	return std::strtoll(Narrow(String).c_str(), nullptr, 10);
}

float FCString::Atof(const TCHAR* String)
{
	return static_cast<float>(Atod(String));
}

double FCString::Atod(const TCHAR* String)
{
	return std::strtod(Narrow(String).c_str(), nullptr);
}

int32 FCString::Strtoi(const TCHAR* Start, TCHAR** End, int32 Base)
{
	return static_cast<int32>(
		ParseNarrow(Start, End, [Base](const char* S, char** E) { return std::strtol(S, E, Base); }));
}

int64 FCString::Strtoi64(const TCHAR* Start, TCHAR** End, int32 Base)
{
	return ParseNarrow(Start, End, [Base](const char* S, char** E) { return std::strtoll(S, E, Base); });
}

uint64 FCString::Strtoui64(const TCHAR* Start, TCHAR** End, int32 Base)
{
	return ParseNarrow(Start, End, [Base](const char* S, char** E) { return std::strtoull(S, E, Base); });
}

bool FCString::ToBool(const TCHAR* String)
{
	if (!String)
	{
		return false;
	}
	if (Stricmp(String, u"True") == 0 || Stricmp(String, u"Yes") == 0 || Stricmp(String, u"On") == 0)
	{
		return true;
	}
	if (Stricmp(String, u"False") == 0 || Stricmp(String, u"No") == 0 || Stricmp(String, u"Off") == 0)
	{
		return false;
	}
	// Other text counts by its leading integer: "2" is true, while "0.5" and "maybe" give 0 and so
	// false.
	return Atoi(String) != 0;
}

// Accepts one leading sign, digits and at most one dot, with a digit required: "-1.5" and "5."
// pass, ".", "+" and "1e5" do not.
bool FCString::IsNumeric(const TCHAR* String)
{
	if (!String || !*String)
	{
		return false;
	}
	if (*String == '-' || *String == '+')
	{
		++String;
	}
	bool bHasDot = false;
	bool bHasDigit = false;
	for (; *String; ++String)
	{
		if (*String == '.')
		{
			if (bHasDot)
			{
				return false;
			}
			bHasDot = true;
		}
		else if (!FChar::IsDigit(*String))
		{
			return false;
		}
		else
		{
			bHasDigit = true;
		}
	}
	return bHasDigit;
}

int32 FCStringAnsi::Strlen(const ANSICHAR* String)
{
	// Null is checked here because std::strlen, unlike this function, must not be given it.
	return String ? static_cast<int32>(std::strlen(String)) : 0;
}

int32 FCStringAnsi::Atoi(const ANSICHAR* String)
{
	return String ? static_cast<int32>(std::strtol(String, nullptr, 10)) : 0;
}

double FCStringAnsi::Atod(const ANSICHAR* String)
{
	return String ? std::strtod(String, nullptr) : 0.0;
}
