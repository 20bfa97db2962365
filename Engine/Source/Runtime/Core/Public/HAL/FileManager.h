#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "GenericPlatform/GenericPlatformFile.h"
#include "Misc/DateTime.h"

class FArchive;

enum EFileWrite
{
	FILEWRITE_None = 0x00,
	/** A file that cannot be opened ends the program. */
	FILEWRITE_NoFail = 0x01,
	FILEWRITE_NoReplaceExisting = 0x02,
	FILEWRITE_EvenIfReadOnly = 0x04,
	FILEWRITE_Append = 0x08,
	FILEWRITE_AllowRead = 0x10,
	FILEWRITE_Silent = 0x20,
};

enum EFileRead
{
	FILEREAD_None = 0x00,
	FILEREAD_NoFail = 0x01,
	FILEREAD_Silent = 0x02,
	FILEREAD_AllowWrite = 0x04,
};

enum ECopyResult
{
	COPY_OK = 0x00,
	COPY_Fail = 0x01,
	COPY_Canceled = 0x02,
};

/** The engine's file manager: file operations by path, over the platform file layer. */
class CORE_API IFileManager
{
public:
	static IFileManager& Get();

	virtual ~IFileManager() = default;

	/** A loading archive over the file, or null when it cannot be opened. */
	virtual FArchive* CreateFileReader(const TCHAR* Filename, uint32 ReadFlags = FILEREAD_None) = 0;
	/** A saving archive over the file (its folder is created), or null when it cannot be opened. */
	virtual FArchive* CreateFileWriter(const TCHAR* Filename, uint32 WriteFlags = FILEWRITE_None) = 0;

	virtual bool IsReadOnly(const TCHAR* Filename) = 0;
	/** A missing file counts as deleted unless RequireExists; a read-only one stays unless EvenReadOnly. */
	virtual bool Delete(const TCHAR* Filename, bool RequireExists = false, bool EvenReadOnly = false,
		bool Quiet = false) = 0;
	/** Copies a file (creating the destination's folder); returns an ECopyResult. */
	virtual uint32 Copy(const TCHAR* Dest, const TCHAR* Src, bool Replace = true, bool EvenIfReadOnly = false,
		bool Attributes = false) = 0;
	virtual bool Move(const TCHAR* Dest, const TCHAR* Src, bool Replace = true, bool EvenIfReadOnly = false,
		bool Attributes = false, bool bDoNotRetryOrError = false) = 0;
	virtual bool FileExists(const TCHAR* Filename) = 0;
	virtual bool DirectoryExists(const TCHAR* InDirectory) = 0;
	/** Creates a folder (with Tree, its missing parents too); true when it exists afterwards. */
	virtual bool MakeDirectory(const TCHAR* Path, bool Tree = false) = 0;
	virtual bool DeleteDirectory(const TCHAR* Path, bool RequireExists = false, bool Tree = false) = 0;
	virtual FFileStatData GetStatData(const TCHAR* FilenameOrDirectory) = 0;

	// Appends to Result the names (without folder) of the entries that match the last component of Wildcard
	// ("Folder/*.sav"), which may hold "*" and "?" and matches without case. Not recursive.
	virtual void FindFiles(TArray<FString>& Result, const TCHAR* Wildcard, bool Files, bool Directories) = 0;
	/** The names (without folder) of the files in Directory with that extension ("ext" or ".ext"; all when null or empty). */
	void FindFiles(TArray<FString>& FoundFiles, const TCHAR* Directory, const TCHAR* FileExtension = nullptr);
	/**
	 * Collects the entries below StartDirectory whose name matches Wildcard, as StartDirectory joined with their path
	 * below it. A folder's matches come in name order, before those of its sub-folders.
	 */
	virtual void FindFilesRecursive(TArray<FString>& FileNames, const TCHAR* StartDirectory, const TCHAR* Wildcard,
		bool Files, bool Directories, bool bClearFileNames = true) = 0;

	virtual bool IterateDirectory(const TCHAR* Directory, IPlatformFile::FDirectoryVisitor& Visitor) = 0;
	virtual bool IterateDirectory(const TCHAR* Directory, IPlatformFile::FDirectoryVisitorFunc Visitor) = 0;
	virtual bool IterateDirectoryRecursively(const TCHAR* Directory, IPlatformFile::FDirectoryVisitor& Visitor) = 0;
	virtual bool IterateDirectoryRecursively(const TCHAR* Directory, IPlatformFile::FDirectoryVisitorFunc Visitor) = 0;
	virtual bool IterateDirectoryStat(const TCHAR* Directory, IPlatformFile::FDirectoryStatVisitor& Visitor) = 0;
	virtual bool IterateDirectoryStat(const TCHAR* Directory, IPlatformFile::FDirectoryStatVisitorFunc Visitor) = 0;
	virtual bool IterateDirectoryStatRecursively(const TCHAR* Directory,
		IPlatformFile::FDirectoryStatVisitor& Visitor) = 0;
	virtual bool IterateDirectoryStatRecursively(const TCHAR* Directory,
		IPlatformFile::FDirectoryStatVisitorFunc Visitor) = 0;

	/** The modification time (UTC); FDateTime::MinValue() when the file does not exist. */
	virtual FDateTime GetTimeStamp(const TCHAR* Filename) = 0;
	virtual bool SetTimeStamp(const TCHAR* Filename, FDateTime TimeStamp) = 0;
	virtual FDateTime GetAccessTimeStamp(const TCHAR* Filename) = 0;
	virtual FString GetFilenameOnDisk(const TCHAR* Filename) = 0;
	/** -1 when the file does not exist or is a folder. */
	virtual int64 FileSize(const TCHAR* Filename) = 0;

	/** The path relative to the base folder when it lies in the engine's root folder, else the full path. */
	virtual FString ConvertToRelativePath(const TCHAR* Filename) = 0;
	virtual FString ConvertToAbsolutePathForExternalAppForRead(const TCHAR* Filename) = 0;
	virtual FString ConvertToAbsolutePathForExternalAppForWrite(const TCHAR* Filename) = 0;
};
