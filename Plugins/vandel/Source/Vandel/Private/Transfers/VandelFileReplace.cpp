#include "VandelFileReplace.h"

#include "HAL/FileManager.h"
#include "HAL/PlatformFileManager.h"
#include "Login/VandelOwnerOnlyFile.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

namespace
{
	bool IsLink(const FString& Path)
	{
		return FPlatformFileManager::Get().GetPlatformFile().IsSymlink(*Path) == ESymlinkResult::Symlink;
	}
}

bool Vandel::ReplaceFileContent(const FString& Target, const TArray<uint8>& Bytes, bool bOwnerOnly)
{
	IFileManager& FileManager = IFileManager::Get();
	const FString Folder = FPaths::GetPath(Target);
	FileManager.MakeDirectory(*Folder, true);
	// Same folder, so that the move is a rename on the same file system.
	const FString Temporary =
		FPaths::CreateTempFilename(*Folder, *(FPaths::GetCleanFilename(Target) + TEXT(".")), TEXT(".part"));
	const bool bWritten =
		(!bOwnerOnly || PrepareOwnerOnlyFile(Temporary)) && FFileHelper::SaveArrayToFile(Bytes, *Temporary);
	// The rename replaces a link at Target by the new file; clearing a read-only bit there would re-mode the link's target.
	const bool bReplaced = bWritten && FileManager.Move(*Target, *Temporary, true, !IsLink(Target), false, true);
	if (!bReplaced)
	{
		FileManager.Delete(*Temporary, false, true, true);
	}
	return bReplaced;
}

bool Vandel::IsFreeOfLinks(const FString& Folder, const FString& Target)
{
	FString Base = FPaths::ConvertRelativePathToFull(Folder);
	Base.RemoveFromEnd(TEXT("/"));
	FString Path = FPaths::ConvertRelativePathToFull(Target);
	if (!Path.StartsWith(Base + TEXT("/")))
	{
		return false;
	}
	for (; Path.Len() > Base.Len(); Path = FPaths::GetPath(Path))
	{
		if (IsLink(Path))
		{
			return false;
		}
	}
	return true;
}
