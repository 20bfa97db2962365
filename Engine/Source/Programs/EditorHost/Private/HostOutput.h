#pragma once

#include "CoreMinimal.h"

// Results go to standard output and problems with the command line to standard error, a line at a time; the log
// goes to standard error as well.
void PrintLine(const FString& Line);
void PrintErrorLine(const FString& Line);
