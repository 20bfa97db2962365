#pragma once

#include "CoreTypes.h"
#include "GenericPlatform/GenericPlatformFile.h"

/** Owns the file layer every file operation goes through. */
class CORE_API FPlatformFileManager
{
public:
	static FPlatformFileManager& Get();

	/** The topmost file layer; in the stand-in, the physical one. */
	IPlatformFile& GetPlatformFile();

private:
	FPlatformFileManager() = default;
};
