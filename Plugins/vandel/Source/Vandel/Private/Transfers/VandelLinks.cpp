/*
 * Looks for symbolic links by testing a path and then its parent folders up to, but not including,
 * a base folder.
 */
#include "VandelLinks.h"

#include "HAL/PlatformFileManager.h"
#include "Misc/Paths.h"

bool Vandel::IsLink(const FString& Path)
{
	return FPlatformFileManager::Get().GetPlatformFile().IsSymlink(*Path) == ESymlinkResult::Symlink;
}

bool Vandel::IsFreeOfLinks(const FString& Folder, const FString& Target)
{
	FString Base = FPaths::ConvertRelativePathToFull(Folder);
	Base.RemoveFromEnd(TEXT("/"));
	FString Path = FPaths::ConvertRelativePathToFull(Target);
	// The added slash keeps siblings out: for base /a/b the path /a/bc/x fails, and so does /a/b
	// itself.
	if (!Path.StartsWith(Base + TEXT("/")))
	{
		return false;
	}
	// For base /a/b and target /a/b/c/d this tests /a/b/c/d, then /a/b/c.
	for (; Path.Len() > Base.Len(); Path = FPaths::GetPath(Path))
	{
		if (IsLink(Path))
		{
			return false;
		}
	}
	return true;
}
