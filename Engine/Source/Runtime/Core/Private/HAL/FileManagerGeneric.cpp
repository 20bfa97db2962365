/*
 * Implements the file manager on top of the platform file layer. Most calls are passed on, while
 * creating, copying, moving and deleting add the rules the layer leaves out: parent folders are
 * made, the replace and read-only flags are applied, and failures are logged. Searches list one
 * folder through the layer and filter the names with the wildcard matcher. The manager keeps no
 * state of its own, and the archives it returns own the file handles they were given.
 */
#include "HAL/FileManager.h"
#include "FileArchives.h"
#include "FileWildcard.h"
#include "HAL/PlatformFileManager.h"
#include "Logging/LogMacros.h"
#include "Misc/Paths.h"

DEFINE_LOG_CATEGORY_STATIC(LogFileManager, Log, All);

namespace
{
	class FFileManagerGeneric final : public IFileManager
	{
	public:
		using IFileManager::FindFiles;

		FArchive* CreateFileReader(const TCHAR* Filename, uint32 ReadFlags) override
		{
			IFileHandle* Handle = Platform().OpenRead(Filename, (ReadFlags & FILEREAD_AllowWrite) != 0);
			if (!Handle)
			{
				// A Fatal log ends the process, so with FILEREAD_NoFail the caller does not get
				// null back.
				UE_CLOG((ReadFlags & FILEREAD_NoFail) != 0, LogFileManager, Fatal, TEXT("Failed to read file: %s"),
					Filename);
				return nullptr;
			}
			// The archive takes over the handle, and the caller must delete the archive.
			return new FArchiveFileReaderGeneric(Handle, Filename, Handle->Size());
		}

		FArchive* CreateFileWriter(const TCHAR* Filename, uint32 WriteFlags) override
		{
			// Opening can create the file but not its folders, so they come first.
			MakeParentDirectory(Filename);
			if ((WriteFlags & FILEWRITE_NoReplaceExisting) != 0 && FileExists(Filename))
			{
				return nullptr;
			}
			if ((WriteFlags & FILEWRITE_EvenIfReadOnly) != 0)
			{
				// Must precede the opening, since the physical layer refuses to write to a
				// read-only file. The result is ignored because the file may not exist yet.
				Platform().SetReadOnly(Filename, false);
			}
			IFileHandle* Handle = Platform().OpenWrite(Filename, (WriteFlags & FILEWRITE_Append) != 0,
				(WriteFlags & FILEWRITE_AllowRead) != 0);
			if (!Handle)
			{
				UE_CLOG((WriteFlags & FILEWRITE_NoFail) != 0, LogFileManager, Fatal, TEXT("Failed to write file: %s"),
					Filename);
				return nullptr;
			}
			// Tell() gives the starting position: 0 for a new or emptied file, the old length when
			// appending.
			return new FArchiveFileWriterGeneric(Handle, Filename, Handle->Tell());
		}

		bool IsReadOnly(const TCHAR* Filename) override { return Platform().IsReadOnly(Filename); }

		bool Delete(const TCHAR* Filename, bool RequireExists, bool EvenReadOnly, bool Quiet) override
		{
			// A missing file counts as deleted unless RequireExists is set.
			if (!FileExists(Filename))
			{
				UE_CLOG(RequireExists && !Quiet, LogFileManager, Warning, TEXT("Cannot delete %s: it does not exist"),
					Filename);
				return !RequireExists;
			}
			if (EvenReadOnly)
			{
				Platform().SetReadOnly(Filename, false);
			}
			if (!Platform().DeleteFile(Filename))
			{
				UE_CLOG(!Quiet, LogFileManager, Warning, TEXT("Cannot delete %s"), Filename);
				return false;
			}
			return true;
		}

		// The destination is not deleted first, unlike in Move; MakeRoomFor only checks the flags
		// and clears the read-only bit.
		uint32 Copy(const TCHAR* Dest, const TCHAR* Src, bool Replace, bool EvenIfReadOnly, bool Attributes) override
		{
			if (!MakeRoomFor(Dest, Replace, EvenIfReadOnly))
			{
				return COPY_Fail;
			}
			MakeParentDirectory(Dest);
			if (!Platform().CopyFile(Dest, Src))
			{
				return COPY_Fail;
			}
			if (Attributes)
			{
				// The results of these steps do not affect the return value: COPY_OK speaks for
				// the contents only.
				Platform().SetTimeStamp(Dest, Platform().GetTimeStamp(Src));
				Platform().SetReadOnly(Dest, Platform().IsReadOnly(Src));
			}
			return COPY_OK;
		}

		// Moves a file or a folder. If both paths are the same, the removal step is skipped, since
		// it would delete the source itself. An existing folder at Dest is not removed either,
		// because RemoveForReplace looks at files only; the physical layer then refuses the move.
		bool Move(const TCHAR* Dest, const TCHAR* Src, bool Replace, bool EvenIfReadOnly, bool Attributes,
			bool bDoNotRetryOrError) override
		{
			if (!FileExists(Src) && !DirectoryExists(Src))
			{
				return false;
			}
			// The platform layer never overwrites: an existing destination is removed first, so between the two
			// steps there is no file under that name, and none at all when the move then fails.
			if (!FPaths::IsSamePath(Dest, Src) && !RemoveForReplace(Dest, Replace, EvenIfReadOnly))
			{
				return false;
			}
			MakeParentDirectory(Dest);
			if (!Platform().MoveFile(Dest, Src))
			{
				UE_CLOG(!bDoNotRetryOrError, LogFileManager, Warning, TEXT("Cannot move %s to %s"), Src, Dest);
				return false;
			}
			return true;
		}

		bool FileExists(const TCHAR* Filename) override { return Platform().FileExists(Filename); }

		bool DirectoryExists(const TCHAR* InDirectory) override { return Platform().DirectoryExists(InDirectory); }

		bool MakeDirectory(const TCHAR* Path, bool Tree) override
		{
			return Tree ? Platform().CreateDirectoryTree(Path) : Platform().CreateDirectory(Path);
		}

		bool DeleteDirectory(const TCHAR* Path, bool RequireExists, bool Tree) override
		{
			if (!DirectoryExists(Path))
			{
				return !RequireExists;
			}
			// Without Tree the physical layer removes only an empty folder.
			return Tree ? Platform().DeleteDirectoryRecursively(Path) : Platform().DeleteDirectory(Path);
		}

		FFileStatData GetStatData(const TCHAR* FilenameOrDirectory) override
		{
			return Platform().GetStatData(FilenameOrDirectory);
		}

		void FindFiles(TArray<FString>& Result, const TCHAR* Wildcard, bool Files, bool Directories) override
		{
			FString Pattern = Wildcard;
			FPaths::NormalizeFilename(Pattern);
			const FString NamePattern = FPaths::GetCleanFilename(Pattern);
			const FString Directory = Pattern.LeftChop(NamePattern.Len());
			// A bare pattern such as "*.txt" leaves no folder, so "." stands in for it.
			Platform().IterateDirectory(Directory.IsEmpty() ? TEXT(".") : *Directory,
				[&](const TCHAR* Entry, bool bIsDirectory)
			{
				const FString Name = FPaths::GetCleanFilename(Entry);
				if ((bIsDirectory ? Directories : Files) && UE::FileWildcard::Matches(Name, NamePattern))
				{
					Result.Add(Name);
				}
				// Returning false would end the listing at this entry.
				return true;
			});
		}

		// Adds paths that begin with StartDirectory, each folder's own matches before those of its
		// subfolders.
		void FindFilesRecursive(TArray<FString>& FileNames, const TCHAR* StartDirectory, const TCHAR* Wildcard,
			bool Files, bool Directories, bool bClearFileNames) override
		{
			if (bClearFileNames)
			{
				FileNames.Empty();
			}
			const FString Start = StartDirectory;
			TArray<FString> Matches;
			FindFiles(Matches, *(Start / Wildcard), Files, Directories);
			for (const FString& Match : Matches)
			{
				FileNames.Add(Start / Match);
			}
			TArray<FString> SubDirectories;
			// A second listing is needed because folders must be entered even if their names do
			// not match: "*.txt" would not find a folder "Sub".
			FindFiles(SubDirectories, *(Start / TEXT("*")), false, true);
			for (const FString& SubDirectory : SubDirectories)
			{
				// Passes false for bClearFileNames, or each subfolder would wipe what was
				// collected so far.
				FindFilesRecursive(FileNames, *(Start / SubDirectory), Wildcard, Files, Directories, false);
			}
		}

		bool IterateDirectory(const TCHAR* Directory, IPlatformFile::FDirectoryVisitor& Visitor) override
		{
			return Platform().IterateDirectory(Directory, Visitor);
		}

		bool IterateDirectory(const TCHAR* Directory, IPlatformFile::FDirectoryVisitorFunc Visitor) override
		{
			return Platform().IterateDirectory(Directory, Visitor);
		}

		bool IterateDirectoryRecursively(const TCHAR* Directory, IPlatformFile::FDirectoryVisitor& Visitor) override
		{
			return Platform().IterateDirectoryRecursively(Directory, Visitor);
		}

		bool IterateDirectoryRecursively(const TCHAR* Directory, IPlatformFile::FDirectoryVisitorFunc Visitor) override
		{
			return Platform().IterateDirectoryRecursively(Directory, Visitor);
		}

		bool IterateDirectoryStat(const TCHAR* Directory, IPlatformFile::FDirectoryStatVisitor& Visitor) override
		{
			return Platform().IterateDirectoryStat(Directory, Visitor);
		}

		bool IterateDirectoryStat(const TCHAR* Directory, IPlatformFile::FDirectoryStatVisitorFunc Visitor) override
		{
			return Platform().IterateDirectoryStat(Directory, Visitor);
		}

		bool IterateDirectoryStatRecursively(const TCHAR* Directory,
			IPlatformFile::FDirectoryStatVisitor& Visitor) override
		{
			return Platform().IterateDirectoryStatRecursively(Directory, Visitor);
		}

		bool IterateDirectoryStatRecursively(const TCHAR* Directory,
			IPlatformFile::FDirectoryStatVisitorFunc Visitor) override
		{
			return Platform().IterateDirectoryStatRecursively(Directory, Visitor);
		}

		FDateTime GetTimeStamp(const TCHAR* Filename) override { return Platform().GetTimeStamp(Filename); }

		bool SetTimeStamp(const TCHAR* Filename, FDateTime TimeStamp) override
		{
			if (!FileExists(Filename) && !DirectoryExists(Filename))
			{
				return false;
			}
			Platform().SetTimeStamp(Filename, TimeStamp);
			// The layer's setter returns nothing, so success is checked by reading the time back.
			// A file system that stores coarser times than TimeStamp makes this false.
			return Platform().GetTimeStamp(Filename) == TimeStamp;
		}

		FDateTime GetAccessTimeStamp(const TCHAR* Filename) override { return Platform().GetAccessTimeStamp(Filename); }

		FString GetFilenameOnDisk(const TCHAR* Filename) override { return Platform().GetFilenameOnDisk(Filename); }

		int64 FileSize(const TCHAR* Filename) override { return Platform().FileSize(Filename); }

		FString ConvertToRelativePath(const TCHAR* Filename) override
		{
			FString Path = Filename;
			FPaths::MakeStandardFilename(Path);
			return Path;
		}

		FString ConvertToAbsolutePathForExternalAppForRead(const TCHAR* Filename) override
		{
			return FPaths::ConvertRelativePathToFull(Filename);
		}

		FString ConvertToAbsolutePathForExternalAppForWrite(const TCHAR* Filename) override
		{
			return FPaths::ConvertRelativePathToFull(Filename);
		}

	private:
		// Looked up on every call, so a change of the current platform file takes effect at once.
		static IPlatformFile& Platform() { return FPlatformFileManager::Get().GetPlatformFile(); }

		// Whether Dest is free for a move: it does not exist, or it may be replaced and was deleted.
		bool RemoveForReplace(const TCHAR* Dest, bool bReplace, bool bEvenIfReadOnly)
		{
			if (!FileExists(Dest))
			{
				return true;
			}
			// Runs quietly and accepts a file that has vanished since the check. Without
			// bEvenIfReadOnly a read-only file stays, because the physical layer refuses to delete
			// it.
			return bReplace && Delete(Dest, false, bEvenIfReadOnly, true);
		}

		// A failure is not reported here; it shows when the following open, copy or move fails. A
		// bare file name has no parent to make.
		void MakeParentDirectory(const TCHAR* Filename)
		{
			const FString Parent = FPaths::GetPath(Filename);
			if (!Parent.IsEmpty())
			{
				Platform().CreateDirectoryTree(*Parent);
			}
		}

		// Whether Dest may be written: it does not exist, or it may be replaced (clearing its read-only bit if allowed).
		bool MakeRoomFor(const TCHAR* Dest, bool bReplace, bool bEvenIfReadOnly)
		{
			if (!FileExists(Dest))
			{
				return true;
			}
			if (!bReplace || (IsReadOnly(Dest) && !bEvenIfReadOnly))
			{
				return false;
			}
			// A writable file passes as it is; a read-only one passes only if its bit could be
			// cleared.
			return !IsReadOnly(Dest) || Platform().SetReadOnly(Dest, false);
		}
	};
}

IFileManager& IFileManager::Get()
{
	static FFileManagerGeneric FileManager;
	return FileManager;
}

// "txt" and ".txt" both become "*.txt"; a null or empty extension becomes "*". Only files are
// listed, not folders.
void IFileManager::FindFiles(TArray<FString>& FoundFiles, const TCHAR* Directory, const TCHAR* FileExtension)
{
	const FString Extension = FileExtension ? FileExtension : TEXT("");
	const FString Pattern = Extension.IsEmpty()
		? FString(TEXT("*"))
		: (Extension.StartsWith(TEXT(".")) ? TEXT("*") + Extension : TEXT("*.") + Extension);
	FindFiles(FoundFiles, *(FString(Directory) / Pattern), true, false);
}
