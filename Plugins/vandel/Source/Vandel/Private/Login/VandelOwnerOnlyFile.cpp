#include "VandelOwnerOnlyFile.h"
#include "HAL/FileManager.h"
#include "Misc/Paths.h"

#if PLATFORM_LINUX || PLATFORM_MAC

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool Vandel::PrepareOwnerOnlyFile(const FString& Path)
{
	IFileManager& FileManager = IFileManager::Get();
	if (!FileManager.MakeDirectory(*FPaths::GetPath(Path), true))
	{
		return false;
	}
	const FString NativePath = FileManager.ConvertToAbsolutePathForExternalAppForWrite(*Path);
	// Never through a symbolic link: the mode of whatever it points at stays as it is.
	const int File = open(TCHAR_TO_UTF8(*NativePath), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
	if (File < 0)
	{
		return false;
	}
	// An existing file keeps its mode on open, so it is narrowed before anything secret is written.
	const bool bRestricted = fchmod(File, S_IRUSR | S_IWUSR) == 0;
	close(File);
	return bRestricted;
}

#else

// Windows has no owner-only mode bits; the file takes the access rules of the user's project folder.
bool Vandel::PrepareOwnerOnlyFile(const FString& Path)
{
	return IFileManager::Get().MakeDirectory(*FPaths::GetPath(Path), true);
}

#endif
