#pragma once

// Not part of the engine: records the calls of UEditorLoadingAndSavingUtils::SavePackages, for tests. In the editor
// each call is one source-control checkout prompt for the packages it saves.

#include "CoreMinimal.h"

struct UNREALED_API FSavePackagesRecorder
{
	/** The names of the packages each call was given, a list per call, oldest first, since start-up or Reset. */
	static TArray<TArray<FString>> GetCalls();
	static void Reset();
};
