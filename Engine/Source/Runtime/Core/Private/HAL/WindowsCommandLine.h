#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"

namespace UE::Process::Private
{
	/**
	 * Splits the parameter part of a Windows command line into arguments as a Windows program's runtime does: blanks
	 * (space, tab) separate arguments; double quotes group and may start or end inside an argument; "" inside quotes is
	 * one literal quote; 2n backslashes before a quote give n backslashes and the quote groups, 2n+1 give n backslashes
	 * and a literal quote; other backslashes are literal.
	 */
	CORE_API TArray<FString> SplitWindowsCommandLine(const FString& CommandLine);
}
