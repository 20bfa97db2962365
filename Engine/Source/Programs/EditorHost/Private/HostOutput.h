#pragma once

#include "CoreMinimal.h"

// Results go to standard output and problems with the command line to standard error, a line at a time; the log
// goes to standard error as well. Both lines reach the outputs the host was started with, even while a test's own
// output is being captured (HostOutputCapture.h).
void PrintLine(const FString& Line);
void PrintErrorLine(const FString& Line);
