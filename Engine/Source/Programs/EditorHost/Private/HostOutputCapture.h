#pragma once

#include "CoreMinimal.h"

// Keeps aside what is written to the standard outputs while it lives (the log, and the programs started meanwhile),
// so that the report shows a test's output only when the test fails. A crash meanwhile writes what was kept to
// standard error before the process dies.
class FHostOutputCapture
{
public:
	FHostOutputCapture();
	~FHostOutputCapture();
	FHostOutputCapture(const FHostOutputCapture&) = delete;
	FHostOutputCapture& operator=(const FHostOutputCapture&) = delete;

	// Gives the outputs back and returns what was written to them, one entry a line.
	TArray<FString> Finish();

private:
	void Restore();

	int CaptureFile = -1;
	int SavedOut = -1;
	int SavedErr = -1;
};
