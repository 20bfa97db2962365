#pragma once

#include "CoreMinimal.h"

/** The plug-in's icon in its "Resources" folder, and the size at which the tool bar and the package button show it. */
inline const TCHAR* const VandelIconFileName = TEXT("Icon128.png");
inline const FVector2D VandelIconSize(20.0, 20.0);

/**
 * The full name of a file in the plug-in's "Resources" folder: below the base folder of the plug-in "vandel" (or
 * "Vandel"), else below the project's plug-ins folder. Whether the file exists is for the caller to check.
 */
FString GetPluginResourcePath(const FString& FileName);
