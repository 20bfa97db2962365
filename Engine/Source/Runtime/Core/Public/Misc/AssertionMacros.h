/*
 * Supplies run-time assertions in two strengths: the check family ends the process on failure,
 * while the ensure family reports the failure and carries on. The macros turn the failed
 * expression into text, add the file and line of the call, and hand them to FDebug. The variants
 * taking a format also build a message, but only once the condition has failed.
 */
#pragma once

#include "HAL/Platform.h"

// Enough for the pointers in FDebug; code that expands a macro with a message needs the full
// FString definition.
class FString;

struct CORE_API FDebug
{
	// A failed check ends the process after logging where it failed.
	[[noreturn]] static void AssertFailed(const char* Expression, const char* File, int32 Line, const FString* Message);

	[[noreturn]] static void IndexOutOfBounds(const char* Container, int32 Index, int32 Num);

	// A failed ensure is logged and recorded, never fatal; returns false so that `if (!ensure(X))` reads naturally.
	static bool EnsureFailed(const char* Expression, const char* File, int32 Line, const FString* Message);

	// Number of ensures that failed since start-up.
	static SIZE_T GetNumEnsureFailures();
};

// The do/while wrapper makes the expansion one statement, so it can stand in an if/else without
// braces. Expr is evaluated once.
#define check(Expr)                                                   \
	do                                                                \
	{                                                                 \
		if (!(Expr))                                                  \
		{                                                             \
			FDebug::AssertFailed(#Expr, __FILE__, __LINE__, nullptr); \
		}                                                             \
	} while (false)
// The format arguments are evaluated only on failure, so they must not carry side effects the
// program needs. The ## drops the preceding comma when no arguments follow Format.
#define checkf(Expr, Format, ...)                                                \
	do                                                                           \
	{                                                                            \
		if (!(Expr))                                                             \
		{                                                                        \
			const FString CheckMessage = FString::Printf(Format, ##__VA_ARGS__); \
			FDebug::AssertFailed(#Expr, __FILE__, __LINE__, &CheckMessage);      \
		}                                                                        \
	} while (false)
// Expr is evaluated in this and the Slow forms, since all expand to check or checkf.
#define verify(Expr) check(Expr)
#define verifyf(Expr, Format, ...) checkf(Expr, Format, ##__VA_ARGS__)
#define checkSlow(Expr) check(Expr)
#define checkfSlow(Expr, Format, ...) checkf(Expr, Format, ##__VA_ARGS__)
// Has no condition: reaching it is the failure, and AssertFailed does not return.
#define checkNoEntry() FDebug::AssertFailed("Enclosing block should never be called", __FILE__, __LINE__, nullptr)
#define checkNoReentry() \
	do                   \
	{                    \
	} while (false)
#define unimplemented() FDebug::AssertFailed("Unimplemented function called", __FILE__, __LINE__, nullptr)
// The body of a function that every subclass overrides, in classes whose default objects must still be constructible.
#define PURE_VIRTUAL(Func, ...)                                                                        \
	{                                                                                                  \
		FDebug::AssertFailed("Pure virtual not implemented (" #Func ")", __FILE__, __LINE__, nullptr); \
		__VA_ARGS__                                                                                    \
	}

// An expression with a bool value, so it can sit inside an if. The || calls EnsureFailed only when
// Expr is false, and the cast accepts types with an explicit bool conversion.
#define ensure(Expr) (static_cast<bool>(Expr) || FDebug::EnsureFailed(#Expr, __FILE__, __LINE__, nullptr))
// A lambda called on the spot gives the message a scope inside an expression. Capturing by
// reference lets the format arguments name the caller's local variables.
#define ensureMsgf(Expr, Format, ...)                                           \
	(static_cast<bool>(Expr) || [&]()                                           \
	{                                                                           \
		const FString EnsureMessage = FString::Printf(Format, ##__VA_ARGS__);   \
		return FDebug::EnsureFailed(#Expr, __FILE__, __LINE__, &EnsureMessage); \
	}())
// Identical to ensure, which keeps no per-site state: a failure in a loop calls EnsureFailed on
// each pass.
#define ensureAlways(Expr) ensure(Expr)
#define ensureAlwaysMsgf(Expr, Format, ...) ensureMsgf(Expr, Format, ##__VA_ARGS__)
