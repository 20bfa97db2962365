#pragma once

#include "CoreMinimal.h"

// Prints the full name of every test that starts with one of Prefixes (all tests when there is none), sorted.
void ListAutomationTests(const TArray<FString>& Prefixes);

// Runs every test that starts with one of Prefixes, sorted by name: one "[PASS] Name" or "[FAIL] Name" line each,
// a failure's errors and its whole output (log lines, programs it started) below it, then "N passed, N failed".
// bShowAllOutput lets every test's output through as it comes instead. False when a test failed or a prefix matched
// no test.
bool RunAutomationTests(const TArray<FString>& Prefixes, bool bShowAllOutput);
