/*
 * Creates the folder with its missing parents, then the owner-only file in it, which is not
 * attempted when the folder fails.
 */
#include "VandelOwnerOnlyFile.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformFileManager.h"
#include "Misc/Paths.h"

bool Vandel::PrepareOwnerOnlyFile(const FString& Path)
{
	return IFileManager::Get().MakeDirectory(*FPaths::GetPath(Path), true) && FPlatformFileManager::Get().GetPlatformFile().CreateOwnerOnlyFile(*Path);
}
