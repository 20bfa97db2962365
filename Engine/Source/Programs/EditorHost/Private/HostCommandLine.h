#pragma once

#include "CoreMinimal.h"

// EditorHost [-project=DIR] [-list-modules] [-list-tests[=FILTER]] [-run-tests=FILTER] [-log-all]
struct FHostCommandLine
{
	// A folder holding one .uproject file, or the file itself.
	FString Project;
	bool bListModules = false;
	bool bListTests = false;
	// Test-name prefixes; empty lists everything.
	TArray<FString> ListFilters;
	bool bRunTests = false;
	TArray<FString> RunFilters;
	// Every log line of every test as it comes; by default only a failing test's output is shown.
	bool bLogAll = false;

	// False, with the reason, for an argument the host does not know or a filter that is empty.
	static bool Parse(int ArgC, const char* const* ArgV, const FString& DefaultProject, FHostCommandLine& Out,
		FString& OutError);
};

// "A+B" into its prefixes; false when one of them is empty.
bool ParseTestFilter(const FString& Text, TArray<FString>& OutPrefixes);
