#pragma once

#include <cstddef>
#include <cstdint>

// The engine's fixed-width names and character types. TCHAR is UTF-16, as on the platforms the plug-ins ship on.
typedef uint8_t uint8;
typedef uint16_t uint16;
typedef uint32_t uint32;
typedef uint64_t uint64;
typedef int8_t int8;
typedef int16_t int16;
typedef int32_t int32;
typedef int64_t int64;
typedef char ANSICHAR;
typedef char16_t WIDECHAR;
typedef char16_t TCHAR;
typedef char UTF8CHAR;
typedef char16_t UTF16CHAR;
typedef uint64_t SIZE_T;
typedef int64_t SSIZE_T;
typedef intptr_t PTRINT;
typedef uintptr_t UPTRINT;

#define TEXT_PASTE(x) u##x
#define TEXT(x) TEXT_PASTE(x)

#define LINE_TERMINATOR TEXT("\r\n")
#define LINE_TERMINATOR_ANSI "\r\n"

#define FORCEINLINE inline __attribute__((always_inline))
#define FORCENOINLINE __attribute__((noinline))
#define UE_NODISCARD [[nodiscard]]
#define UE_DEPRECATED(Version, Message) [[deprecated(Message)]]
// The stand-in runs on Linux and emulates for the plug-ins the Windows platform they ship on (UTF-16 TCHAR, CR LF
// files, "\" separators, cmd.exe and the Windows tools, the per-user data protection of crypt32). So both hold:
// PLATFORM_WINDOWS says what the plug-ins are built for, and their Windows branches run here; PLATFORM_LINUX says what
// the machine really is, and code for what only the machine decides (file modes, processes) runs too. In the engine
// exactly one platform is set, so a plug-in branches on the platform whose facility it needs (#if PLATFORM_WINDOWS for
// a Windows call, #if PLATFORM_LINUX || PLATFORM_MAC for POSIX file modes), never on "not Windows".
#define PLATFORM_WINDOWS 1
#define PLATFORM_LINUX 1
#define PLATFORM_MAC 0
#define PLATFORM_DESKTOP 1
#define PLATFORM_64BITS 1
#define PLATFORM_LITTLE_ENDIAN 1
#define PLATFORM_CACHE_LINE_SIZE 64
#define WITH_EDITOR 1
#define WITH_EDITORONLY_DATA 1
#define WITH_ENGINE 1
#define UE_BUILD_SHIPPING 0
#define UE_BUILD_DEVELOPMENT 0
#define UE_BUILD_DEBUG 1
#define UE_BUILD_TEST 0
#define UE_EDITOR 1
#define UE_GAME 0
#define UE_SERVER 0
#define DO_CHECK 1
#define DO_GUARD_SLOW 1
#define DO_ENSURE 1
#define ENABLE_DRAW_DEBUG 1
#define STATS 1
#ifndef WITH_DEV_AUTOMATION_TESTS
#define WITH_DEV_AUTOMATION_TESTS 1
#endif
#define UE_ARRAY_COUNT(Array) (sizeof(Array) / sizeof((Array)[0]))
#define ARRAY_COUNT(Array) UE_ARRAY_COUNT(Array)
#define INDEX_NONE (-1)
#define PREPROCESSOR_JOIN_INNER(A, B) A##B
#define PREPROCESSOR_JOIN(A, B) PREPROCESSOR_JOIN_INNER(A, B)
#define PREPROCESSOR_TO_STRING_INNER(X) #X
#define PREPROCESSOR_TO_STRING(X) PREPROCESSOR_TO_STRING_INNER(X)
#define UE_ARGS_UNUSED(...)

#ifndef CORE_API
#define CORE_API
#endif

enum
{
	INDEX_NONE_ENUM = -1
};

enum EForceInit
{
	ForceInit,
	ForceInitToZero
};

enum ENoInit
{
	NoInit
};

enum EInPlace
{
	InPlace
};
