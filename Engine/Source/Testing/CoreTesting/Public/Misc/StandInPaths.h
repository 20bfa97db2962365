#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

/**
 * Where the stand-in engine finds its folders. The host sets them from its command line and tests point them at
 * temporary folders; plug-in code never calls this (it reads the folders through FPaths).
 */
struct CORE_API FStandInPaths
{
	/** The folder relative paths are resolved against; it is made absolute. */
	static void SetBaseDir(const FString& Dir);
	static void SetEngineDir(const FString& Dir);
	/** The project folder, kept as given (it may be relative to the base folder); the project file is found in it. */
	static void SetProjectDir(const FString& Dir);
	/** Back to the defaults: the program's folder, the stand-in engine's source folder, the working folder. */
	static void Reset();
};
