/*
 * Declares stateless string helpers as static functions over null-terminated text: length,
 * comparison, search and number parsing. The full set works on TCHAR, and a smaller one covers
 * ANSICHAR.
 */
#pragma once

#include "HAL/Platform.h"
#include "Misc/Char.h"

// C-string helpers over TCHAR, with the engine's parsing rules (leading blanks skipped, parsing stops at the first
// character that does not belong to the number).
struct CORE_API FCString
{
	static int32 Strlen(const TCHAR* String);
	static int32 Strcmp(const TCHAR* A, const TCHAR* B);
	static int32 Stricmp(const TCHAR* A, const TCHAR* B);
	static int32 Strncmp(const TCHAR* A, const TCHAR* B, SIZE_T Count);
	static int32 Strnicmp(const TCHAR* A, const TCHAR* B, SIZE_T Count);
	static const TCHAR* Strstr(const TCHAR* String, const TCHAR* Find);
	static const TCHAR* Stristr(const TCHAR* String, const TCHAR* Find);
	static const TCHAR* Strchr(const TCHAR* String, TCHAR Char);
	static const TCHAR* Strrchr(const TCHAR* String, TCHAR Char);
	// The Ato functions return just the number, so a caller that must know where parsing stopped
	// needs Strtoi and its End.
	static int32 Atoi(const TCHAR* String);
	static int64 Atoi64(const TCHAR* String);
	static float Atof(const TCHAR* String);
	static double Atod(const TCHAR* String);
	static int32 Strtoi(const TCHAR* Start, TCHAR** End, int32 Base);
	static int64 Strtoi64(const TCHAR* Start, TCHAR** End, int32 Base);
	static uint64 Strtoui64(const TCHAR* Start, TCHAR** End, int32 Base);
	static bool ToBool(const TCHAR* String);
	static bool IsNumeric(const TCHAR* String);
};

struct CORE_API FCStringAnsi
{
	static int32 Strlen(const ANSICHAR* String);
	static int32 Atoi(const ANSICHAR* String);
	static double Atod(const ANSICHAR* String);
};

// The same type as FCString, so it takes TCHAR and not WIDECHAR where the two differ.
typedef FCString FCStringWide;
