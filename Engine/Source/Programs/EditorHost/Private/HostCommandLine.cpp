/*
 * Turns the argument array into an FHostCommandLine, stopping at the first argument that no option
 * accepts. MatchOption separates name and value, and the branches of Parse decide whether that
 * option needs, allows or refuses a value. ParseTestFilter splits the filters of both test
 * options.
 */
#include "HostCommandLine.h"

namespace
{
	// Splits "-name=value" (value optional) and tells whether the argument is that option.
	bool MatchOption(const FString& Argument, const TCHAR* Name, bool& bOutHasValue, FString& OutValue)
	{
		const FString Option = FString(TEXT("-")) + Name;
		if (Argument.Equals(Option, ESearchCase::IgnoreCase))
		{
			bOutHasValue = false;
			return true;
		}
		// Requiring the "=" keeps a longer name such as "-projects=x" from passing as "-project".
		if (Argument.StartsWith(Option + TEXT("=")))
		{
			bOutHasValue = true;
			OutValue = Argument.RightChop(Option.Len() + 1);
			return true;
		}
		return false;
	}
}

bool ParseTestFilter(const FString& Text, TArray<FString>& OutPrefixes)
{
	OutPrefixes.Reset();
	// Empty parts are kept so that the check below can refuse them: "A++B" gives "A", "" and "B".
	Text.ParseIntoArray(OutPrefixes, TEXT("+"), false);
	return OutPrefixes.Num() > 0
		&& !OutPrefixes.ContainsByPredicate([](const FString& Prefix) { return Prefix.IsEmpty(); });
}

bool FHostCommandLine::Parse(int ArgC, const char* const* ArgV, const FString& DefaultProject, FHostCommandLine& Out,
	FString& OutError)
{
	Out = FHostCommandLine();
	Out.Project = DefaultProject;
	for (int Index = 1; Index < ArgC; ++Index)
	{
		const FString Argument(UTF8_TO_TCHAR(ArgV[Index]));
		bool bHasValue = false;
		FString Value;
		// A known option with a wrong value fails its condition, matches no later name and ends in
		// the error branch.
		if (MatchOption(Argument, TEXT("project"), bHasValue, Value) && bHasValue && !Value.IsEmpty())
		{
			Out.Project = Value;
		}
		else if (MatchOption(Argument, TEXT("list-modules"), bHasValue, Value) && !bHasValue)
		{
			Out.bListModules = true;
		}
		else if (MatchOption(Argument, TEXT("list-tests"), bHasValue, Value)
			&& (!bHasValue || ParseTestFilter(Value, Out.ListFilters)))
		{
			Out.bListTests = true;
		}
		else if (MatchOption(Argument, TEXT("run-tests"), bHasValue, Value) && bHasValue
			&& ParseTestFilter(Value, Out.RunFilters))
		{
			Out.bRunTests = true;
		}
		else if (MatchOption(Argument, TEXT("log-all"), bHasValue, Value) && !bHasValue)
		{
			Out.bLogAll = true;
		}
		else
		{
			OutError = FString::Printf(TEXT("Unknown or incomplete argument: %s"), *Argument);
			return false;
		}
	}
	return true;
}
