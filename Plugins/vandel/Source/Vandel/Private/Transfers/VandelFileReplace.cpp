#include "VandelFileReplace.h"

#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

bool Vandel::ReplaceFileContent(const FString& Target, const TArray<uint8>& Bytes)
{
	IFileManager& FileManager = IFileManager::Get();
	const FString Folder = FPaths::GetPath(Target);
	FileManager.MakeDirectory(*Folder, true);
	// Same folder, so that the move is a rename on the same file system.
	const FString Temporary = FPaths::CreateTempFilename(*Folder, *(FPaths::GetCleanFilename(Target) + TEXT(".")), TEXT(".part"));
	const bool bWritten = FFileHelper::SaveArrayToFile(Bytes, *Temporary);
	const bool bReplaced = bWritten && FileManager.Move(*Target, *Temporary, true, true, false, true);
	if (!bReplaced)
	{
		FileManager.Delete(*Temporary, false, true, true);
	}
	return bReplaced;
}
