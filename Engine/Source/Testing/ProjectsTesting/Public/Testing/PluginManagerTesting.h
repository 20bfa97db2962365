#pragma once

// Not part of the engine: plug-in discovery limited to folders a test chooses, so that a plug-in of the test's own
// (another version, another layout) or none at all stands in for an installed one. Loaded modules are not touched.

#include "CoreMinimal.h"

struct PROJECTS_API FPluginManagerTesting
{
	/** From now on the plug-in list holds only the plug-ins found under Folders; refreshed at once. */
	static void SetSearchPaths(const TArray<FString>& Folders);
	/** Back to the project's plug-ins folder and the added search paths; refreshed at once. */
	static void ResetSearchPaths();
};
