/*
 * Reports failed checks through the log. A failed assertion or a bad container index is logged and
 * aborts the process, while a failed ensure is counted and logged and execution goes on.
 */
#include "Misc/AssertionMacros.h"
#include "Logging/LogMacros.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace
{
	// Atomic because ensures may fail on several threads at once.
	std::atomic<int32> GEnsureCount{0};

	FString Describe(const char* Kind, const char* Expression, const char* File, int32 Line, const FString* Message)
	{
		FString Text = FString::Printf(TEXT("%hs failed: %hs [File:%hs] [Line: %d]"), Kind, Expression, File, Line);
		if (Message && !Message->IsEmpty())
		{
			Text += TEXT(" ");
			Text += *Message;
		}
		return Text;
	}
}

void FDebug::AssertFailed(const char* Expression, const char* File, int32 Line, const FString* Message)
{
	// LogString returns at Error verbosity, so the flush and abort below are what end the process.
	FMsg::LogString(LogCore, ELogVerbosity::Error, Describe("Assertion", Expression, File, Line, Message));
	std::fflush(stderr);
	std::abort();
}

void FDebug::IndexOutOfBounds(const char* Container, int32 Index, int32 Num)
{
	const FString Message =
		FString::Printf(TEXT("%hs index out of bounds: %d from a size of %d"), Container, Index, Num);
	AssertFailed("Index is valid", __FILE__, __LINE__, &Message);
}

bool FDebug::EnsureFailed(const char* Expression, const char* File, int32 Line, const FString* Message)
{
	++GEnsureCount;
	FMsg::LogString(LogCore, ELogVerbosity::Error, Describe("Ensure condition", Expression, File, Line, Message));
	// The result is the value of the failed condition, so a caller can branch on it.
	return false;
}

SIZE_T FDebug::GetNumEnsureFailures()
{
	return GEnsureCount.load();
}
