#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Misc/DateTime.h"
#include "Templates/Function.h"

/** An open file. Destroying the handle closes the file. */
class CORE_API IFileHandle
{
public:
	virtual ~IFileHandle() = default;

	virtual int64 Tell() = 0;
	virtual bool Seek(int64 NewPosition) = 0;
	/** Seeks to NewPositionRelativeToEnd bytes before the end (a value <= 0). */
	virtual bool SeekFromEnd(int64 NewPositionRelativeToEnd = 0) = 0;
	/** Reads exactly BytesToRead bytes; false when fewer were available. */
	virtual bool Read(uint8* Destination, int64 BytesToRead) = 0;
	virtual bool Write(const uint8* Source, int64 BytesToWrite) = 0;
	virtual bool Flush(const bool bFullFlush = false) = 0;
	virtual bool Truncate(int64 NewSize) = 0;
	virtual int64 Size() = 0;
};

/** What a file-system entry looks like; bIsValid is false when it does not exist or cannot be read. */
struct FFileStatData
{
	FFileStatData() = default;
	FFileStatData(FDateTime InCreationTime, FDateTime InAccessTime, FDateTime InModificationTime,
		const int64 InFileSize, const bool InIsDirectory, const bool InIsReadOnly)
		: CreationTime(InCreationTime)
		, AccessTime(InAccessTime)
		, ModificationTime(InModificationTime)
		, FileSize(InFileSize)
		, bIsDirectory(InIsDirectory)
		, bIsReadOnly(InIsReadOnly)
		, bIsValid(true)
	{
	}

	FDateTime CreationTime = FDateTime::MinValue();
	FDateTime AccessTime = FDateTime::MinValue();
	FDateTime ModificationTime = FDateTime::MinValue();
	/** -1 for a folder. */
	int64 FileSize = -1;
	bool bIsDirectory = false;
	bool bIsReadOnly = false;
	bool bIsValid = false;
};

/** Whether a path names a symbolic link, where the platform file can tell. */
enum class ESymlinkResult : uint8
{
	Unimplemented,
	Symlink,
	NonSymlink,
};

enum class EPlatformFileRead : uint8
{
	None = 0x0,
	AllowWrite = 0x01,
};

enum class EPlatformFileWrite : uint8
{
	None = 0x0,
	AllowRead = 0x01,
};

/**
 * The physical file layer, with the Windows rules the engine's callers expect: a file whose owner-write bit is clear
 * is read-only (it cannot be opened for writing, deleted or replaced, whoever runs the program), "\" is a separator,
 * and wildcards match without case. Times are UTC.
 */
class CORE_API IPlatformFile
{
public:
	class CORE_API FDirectoryVisitor
	{
	public:
		virtual ~FDirectoryVisitor() = default;
		/** Called for each entry with its path (the folder as given, joined with the name); false stops the walk. */
		virtual bool Visit(const TCHAR* FilenameOrDirectory, bool bIsDirectory) = 0;
	};

	class CORE_API FDirectoryStatVisitor
	{
	public:
		virtual ~FDirectoryStatVisitor() = default;
		virtual bool Visit(const TCHAR* FilenameOrDirectory, const FFileStatData& StatData) = 0;
	};

	typedef TFunctionRef<bool(const TCHAR*, bool)> FDirectoryVisitorFunc;
	typedef TFunctionRef<bool(const TCHAR*, const FFileStatData&)> FDirectoryStatVisitorFunc;

	/** The file layer that talks to the disk. */
	static IPlatformFile& GetPlatformPhysical();

	virtual ~IPlatformFile() = default;

	virtual const TCHAR* GetName() const = 0;

	virtual bool FileExists(const TCHAR* Filename) = 0;
	/** -1 when the file does not exist or is a folder. */
	virtual int64 FileSize(const TCHAR* Filename) = 0;
	virtual bool DeleteFile(const TCHAR* Filename) = 0;
	virtual bool IsReadOnly(const TCHAR* Filename) = 0;
	/** Moves a file or folder. Will not overwrite existing files: the move fails when the destination exists. */
	virtual bool MoveFile(const TCHAR* To, const TCHAR* From) = 0;
	virtual bool SetReadOnly(const TCHAR* Filename, bool bNewReadOnlyValue) = 0;
	/** The modification time; FDateTime::MinValue() when the file does not exist. */
	virtual FDateTime GetTimeStamp(const TCHAR* Filename) = 0;
	virtual void SetTimeStamp(const TCHAR* Filename, FDateTime DateTime) = 0;
	virtual FDateTime GetAccessTimeStamp(const TCHAR* Filename) = 0;
	virtual FString GetFilenameOnDisk(const TCHAR* Filename) = 0;

	virtual IFileHandle* OpenRead(const TCHAR* Filename, bool bAllowWrite = false) = 0;
	virtual IFileHandle* OpenWrite(const TCHAR* Filename, bool bAppend = false, bool bAllowRead = false) = 0;

	virtual bool DirectoryExists(const TCHAR* Directory) = 0;
	virtual bool CreateDirectory(const TCHAR* Directory) = 0;
	/** Deletes an empty folder. */
	virtual bool DeleteDirectory(const TCHAR* Directory) = 0;

	virtual FFileStatData GetStatData(const TCHAR* FilenameOrDirectory) = 0;
	/** Whether the path itself is a symbolic link (the link is not followed); NonSymlink also when nothing is there. */
	virtual ESymlinkResult IsSymlink(const TCHAR* Filename) { return ESymlinkResult::Unimplemented; }

	/** Visits the entries of one folder in name order; false when the folder cannot be read or a visit said stop. */
	virtual bool IterateDirectory(const TCHAR* Directory, FDirectoryVisitor& Visitor) = 0;
	virtual bool IterateDirectoryStat(const TCHAR* Directory, FDirectoryStatVisitor& Visitor) = 0;
	bool IterateDirectory(const TCHAR* Directory, FDirectoryVisitorFunc Visitor);
	bool IterateDirectoryStat(const TCHAR* Directory, FDirectoryStatVisitorFunc Visitor);

	/** Visits every entry below the folder: a folder's entries come before the entries inside its sub-folders. */
	virtual bool IterateDirectoryRecursively(const TCHAR* Directory, FDirectoryVisitor& Visitor);
	virtual bool IterateDirectoryStatRecursively(const TCHAR* Directory, FDirectoryStatVisitor& Visitor);
	bool IterateDirectoryRecursively(const TCHAR* Directory, FDirectoryVisitorFunc Visitor);
	bool IterateDirectoryStatRecursively(const TCHAR* Directory, FDirectoryStatVisitorFunc Visitor);

	/** Deletes a folder with everything in it, read-only files included. */
	virtual bool DeleteDirectoryRecursively(const TCHAR* Directory);
	/** Creates a folder and its missing parents; true when it exists afterwards. */
	virtual bool CreateDirectoryTree(const TCHAR* Directory);
	/** Copies a file's bytes; a partly written copy is removed. The copy is not read-only. */
	virtual bool CopyFile(const TCHAR* To, const TCHAR* From, EPlatformFileRead ReadFlags = EPlatformFileRead::None,
		EPlatformFileWrite WriteFlags = EPlatformFileWrite::None);
};
