/*
 * Implements the platform file layer with POSIX calls while keeping some Windows rules, such as
 * read-only files that cannot be deleted and moves that never overwrite. FNativePath turns each
 * incoming path into a full path, used to look up injected faults, and a native one for the system
 * calls. Opened descriptors go through WrapRegularFile into an FPosixFileHandle, which owns them
 * and applies any write limit. Both kinds of directory listing share IterateEntries.
 */
#include "GenericPlatform/GenericPlatformFile.h"
#include "Containers/StringConv.h"
#include "FileFaultInjectionState.h"
#include "Misc/Paths.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
	bool HasDriveLetter(const FString& Path)
	{
		return Path.Len() >= 2 && FChar::IsAlpha(Path[0]) && Path[1] == ':';
	}

	// A path as the file layer receives it ("\" or "/", relative to the base folder or absolute), made full. A Windows
	// drive path names nothing here: its native form is empty, which every file operation refuses.
	struct FNativePath
	{
		explicit FNativePath(const TCHAR* Path)
			: Full(FPaths::ConvertRelativePathToFull(FString(Path)))
			, Native(HasDriveLetter(Full) ? "" : TCHAR_TO_UTF8(*Full))
		{
		}

		// The pointer is valid only as long as this object; a temporary lasts until the end of the
		// full expression, which is enough for a single system call.
		const char* operator*() const { return Native.c_str(); }

		// Must stay declared before Native, whose initializer reads it: members are initialized in
		// order of declaration.
		FString Full;
		std::string Native;
	};

	// A tick is 100 nanoseconds and anything finer is dropped: 1 s and 250 ns become 10,000,002
	// ticks.
	FDateTime ToDateTime(const struct timespec& Time)
	{
		const int64 Ticks =
			static_cast<int64>(Time.tv_sec) * ETimespan::TicksPerSecond + Time.tv_nsec / ETimespan::NanosecondsPerTick;
		return FDateTime::FromUnixTimestamp(0) + FTimespan(Ticks);
	}

	struct timespec ToTimespec(FDateTime DateTime)
	{
		const int64 Ticks = (DateTime - FDateTime::FromUnixTimestamp(0)).GetTicks();
		int64 Seconds = Ticks / ETimespan::TicksPerSecond;
		int64 Remainder = Ticks % ETimespan::TicksPerSecond;
		// Division rounds toward zero, but tv_nsec must not be negative. For one tick before 1970,
		// 0 s and -1 tick become -1 s and 9,999,999 ticks, that is 999,999,900 ns.
		if (Remainder < 0)
		{
			--Seconds;
			Remainder += ETimespan::TicksPerSecond;
		}
		struct timespec Result = {};
		Result.tv_sec = static_cast<time_t>(Seconds);
		Result.tv_nsec = static_cast<long>(Remainder * ETimespan::NanosecondsPerTick);
		return Result;
	}

	// Follows links, so a link is judged by its target and a dangling one counts as missing.
	bool StatPath(const FNativePath& Path, struct stat& OutStat)
	{
		return ::stat(*Path, &OutStat) == 0;
	}

	bool IsReadOnlyMode(const struct stat& Stat)
	{
		// Only the owner's write bit decides, and folders never count as read-only.
		return !S_ISDIR(Stat.st_mode) && (Stat.st_mode & S_IWUSR) == 0;
	}

	// Creation time: what a test set for the path, else the file system's birth time, else the modification time.
	FDateTime GetCreationTime(const FNativePath& Path, const struct stat& Stat)
	{
		if (const TOptional<FDateTime> Injected = UE::FileFaultInjection::GetCreationTime(Path.Full))
		{
			return *Injected;
		}
		struct statx Extended = {};
		// The call can succeed on a file system that records no birth time, so the returned mask
		// is checked too.
		if (::statx(AT_FDCWD, *Path, 0, STATX_BTIME, &Extended) == 0 && (Extended.stx_mask & STATX_BTIME) != 0)
		{
			struct timespec Birth = {};
			Birth.tv_sec = Extended.stx_btime.tv_sec;
			Birth.tv_nsec = Extended.stx_btime.tv_nsec;
			return ToDateTime(Birth);
		}
		return ToDateTime(Stat.st_mtim);
	}

	FFileStatData ToStatData(const FNativePath& Path, const struct stat& Stat)
	{
		const bool bDirectory = S_ISDIR(Stat.st_mode);
		return FFileStatData(GetCreationTime(Path, Stat), ToDateTime(Stat.st_atim), ToDateTime(Stat.st_mtim),
			bDirectory ? -1 : static_cast<int64>(Stat.st_size), bDirectory, IsReadOnlyMode(Stat));
	}

	// Repeats a read or write until Count bytes went through; false on an error or at the end of the file.
	template <typename ByteType, typename OperationType>
	bool RepeatUntilDone(ByteType* Buffer, int64 Count, OperationType Operation)
	{
		while (Count > 0)
		{
			const ssize_t Done = Operation(Buffer, static_cast<size_t>(Count));
			// A signal interrupted the call before any byte was transferred; it is simply
			// repeated.
			if (Done < 0 && errno == EINTR)
			{
				continue;
			}
			// For a read, 0 means the end of the file, so a read that comes up short fails even
			// though the buffer is partly filled.
			if (Done <= 0)
			{
				return false;
			}
			Buffer += Done;
			Count -= Done;
		}
		return true;
	}

	// Owns the descriptor and closes it on destruction. BytesWritten counts what went through this
	// handle, not the file's length: with a limit of 10, appending to a 100-byte file still allows
	// 10 bytes.
	class FPosixFileHandle final : public IFileHandle
	{
	public:
		FPosixFileHandle(int InDescriptor, int64 InWriteLimit) : Descriptor(InDescriptor), WriteLimit(InWriteLimit) {}

		~FPosixFileHandle() override { ::close(Descriptor); }

		int64 Tell() override { return ::lseek(Descriptor, 0, SEEK_CUR); }
		bool Seek(int64 NewPosition) override
		{
			return NewPosition >= 0 && ::lseek(Descriptor, NewPosition, SEEK_SET) == NewPosition;
		}
		// Accepts only offsets of 0 or less: -4 goes to four bytes before the end, and an offset
		// that would land before the start fails.
		bool SeekFromEnd(int64 NewPositionRelativeToEnd) override
		{
			return NewPositionRelativeToEnd <= 0 && ::lseek(Descriptor, NewPositionRelativeToEnd, SEEK_END) >= 0;
		}

		bool Read(uint8* Destination, int64 BytesToRead) override
		{
			return RepeatUntilDone(Destination, BytesToRead,
				[this](uint8* Buffer, size_t Count) { return ::read(Descriptor, Buffer, Count); });
		}

		bool Write(const uint8* Source, int64 BytesToWrite) override
		{
			// The part that fits is still written before the failure, as on a disk that fills up:
			// with a limit of 10 and 8 bytes written, a write of 5 puts out 2 bytes and returns
			// false.
			const bool bHitsLimit = WriteLimit >= 0 && BytesWritten + BytesToWrite > WriteLimit;
			const int64 Allowed = bHitsLimit ? WriteLimit - BytesWritten : BytesToWrite;
			if (!RepeatUntilDone(Source, Allowed,
					[this](const uint8* Buffer, size_t Count) { return ::write(Descriptor, Buffer, Count); }))
			{
				return false;
			}
			BytesWritten += Allowed;
			return !bHitsLimit;
		}

		// The handle buffers nothing, so only a full flush has work to do: fsync pushes the
		// system's cached data to the device.
		bool Flush(const bool bFullFlush) override { return !bFullFlush || ::fsync(Descriptor) == 0; }
		bool Truncate(int64 NewSize) override { return ::ftruncate(Descriptor, NewSize) == 0; }

		int64 Size() override
		{
			struct stat Stat = {};
			return ::fstat(Descriptor, &Stat) == 0 ? static_cast<int64>(Stat.st_size) : -1;
		}

	private:
		int Descriptor;
		int64 WriteLimit;
		int64 BytesWritten = 0;
	};

	class FPhysicalPlatformFile final : public IPlatformFile
	{
	public:
		using IPlatformFile::IterateDirectory;
		using IPlatformFile::IterateDirectoryStat;

		const TCHAR* GetName() const override { return TEXT("PhysicalFile"); }

		bool FileExists(const TCHAR* Filename) override
		{
			struct stat Stat = {};
			return StatPath(FNativePath(Filename), Stat) && S_ISREG(Stat.st_mode);
		}

		int64 FileSize(const TCHAR* Filename) override
		{
			struct stat Stat = {};
			return StatPath(FNativePath(Filename), Stat) && S_ISREG(Stat.st_mode) ? static_cast<int64>(Stat.st_size)
																				  : -1;
		}

		bool DeleteFile(const TCHAR* Filename) override
		{
			const FNativePath Path(Filename);
			struct stat Stat = {};
			// The read-only test is needed because unlink checks the permissions of the folder,
			// not those of the file.
			if (!StatPath(Path, Stat) || !S_ISREG(Stat.st_mode) || IsReadOnlyMode(Stat)
				|| UE::FileFaultInjection::IsInUse(Path.Full))
			{
				return false;
			}
			return ::unlink(*Path) == 0;
		}

		bool IsReadOnly(const TCHAR* Filename) override
		{
			struct stat Stat = {};
			return StatPath(FNativePath(Filename), Stat) && IsReadOnlyMode(Stat);
		}

		bool MoveFile(const TCHAR* To, const TCHAR* From) override
		{
			const FNativePath Source(From);
			const FNativePath Destination(To);
			struct stat SourceStat = {};
			if (!StatPath(Source, SourceStat) || UE::FileFaultInjection::IsInUse(Source.Full)
				|| UE::FileFaultInjection::IsInUse(Destination.Full))
			{
				return false;
			}
			// As on Windows, an existing name is never overwritten (a link counts, whatever it points at); only the
			// file itself may take another spelling of its own name.
			struct stat DestinationStat = {};
			// Uses lstat so that even a dangling link counts as an existing name. Equal device and
			// inode numbers mean that both names lead to the same file.
			if (::lstat(*Destination, &DestinationStat) == 0
				&& (DestinationStat.st_dev != SourceStat.st_dev || DestinationStat.st_ino != SourceStat.st_ino))
			{
				return false;
			}
			// Asked last, so a move refused for another reason does not use up the fault.
			if (UE::FileFaultInjection::TakeMoveFailure(Destination.Full))
			{
				return false;
			}
			if (::rename(*Source, *Destination) == 0)
			{
				return true;
			}
			// Across file systems a file is copied, keeping its read-only bit, then the original is removed.
			if (errno != EXDEV || S_ISDIR(SourceStat.st_mode) || !CopyFile(To, From))
			{
				return false;
			}
			::chmod(*Destination, SourceStat.st_mode & 07777);
			return ::unlink(*Source) == 0;
		}

		// Setting clears all three write bits, but clearing gives back only the owner's: 0664
		// becomes 0444 and then 0644. The 07777 mask drops the file type bits from the mode.
		bool SetReadOnly(const TCHAR* Filename, bool bNewReadOnlyValue) override
		{
			const FNativePath Path(Filename);
			struct stat Stat = {};
			if (!StatPath(Path, Stat))
			{
				return false;
			}
			const mode_t Mode =
				bNewReadOnlyValue ? (Stat.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)) : (Stat.st_mode | S_IWUSR);
			return ::chmod(*Path, Mode & 07777) == 0;
		}

		FDateTime GetTimeStamp(const TCHAR* Filename) override
		{
			struct stat Stat = {};
			return StatPath(FNativePath(Filename), Stat) ? ToDateTime(Stat.st_mtim) : FDateTime::MinValue();
		}

		void SetTimeStamp(const TCHAR* Filename, FDateTime DateTime) override
		{
			const FNativePath Path(Filename);
			// The caller gets no error; the file manager notices when it reads the time back.
			if (UE::FileFaultInjection::IsInUse(Path.Full))
			{
				return;
			}
			struct timespec Times[2] = {};
			// The first entry is the access time, which stays as it is; the second is the
			// modification time.
			Times[0].tv_nsec = UTIME_OMIT;
			Times[1] = ToTimespec(DateTime);
			::utimensat(AT_FDCWD, *Path, Times, 0);
		}

		FDateTime GetAccessTimeStamp(const TCHAR* Filename) override
		{
			struct stat Stat = {};
			return StatPath(FNativePath(Filename), Stat) ? ToDateTime(Stat.st_atim) : FDateTime::MinValue();
		}

		// Only normalizes the spelling; the disk is not consulted for the actual case of the name.
		FString GetFilenameOnDisk(const TCHAR* Filename) override
		{
			FString Path = Filename;
			FPaths::NormalizeFilename(Path);
			return Path;
		}

		IFileHandle* OpenRead(const TCHAR* Filename, bool bAllowWrite) override
		{
			const FNativePath Path(Filename);
			if (UE::FileFaultInjection::IsUnreadable(Path.Full))
			{
				return nullptr;
			}
			// Waits before opening, so what is opened is the file as it stands after the release.
			// An unreadable file was refused above and is not counted.
			UE::FileFaultInjection::WaitIfReadsHeld(Path.Full);
			const int Descriptor = ::open(*Path, O_RDONLY | O_CLOEXEC);
			return Descriptor < 0 ? nullptr : WrapRegularFile(Descriptor, -1);
		}

		IFileHandle* OpenWrite(const TCHAR* Filename, bool bAppend, bool bAllowRead) override
		{
			const FNativePath Path(Filename);
			struct stat Stat = {};
			// Tested explicitly because a privileged user could open the file despite its mode. A
			// missing file passes and is created below.
			if (UE::FileFaultInjection::IsInUse(Path.Full) || (StatPath(Path, Stat) && IsReadOnlyMode(Stat)))
			{
				return nullptr;
			}
			const int Flags = (bAllowRead ? O_RDWR : O_WRONLY) | O_CREAT | O_CLOEXEC | (bAppend ? 0 : O_TRUNC);
			const int Descriptor = ::open(*Path, Flags, 0666);
			if (Descriptor < 0)
			{
				return nullptr;
			}
			// The position is set once instead of using O_APPEND, so a later Seek can still direct
			// writes elsewhere.
			if (bAppend)
			{
				::lseek(Descriptor, 0, SEEK_END);
			}
			// The limit is read at opening; changing it later does not affect this handle.
			return WrapRegularFile(Descriptor, UE::FileFaultInjection::GetWriteLimit(Path.Full));
		}

		bool DirectoryExists(const TCHAR* Directory) override
		{
			struct stat Stat = {};
			return StatPath(FNativePath(Directory), Stat) && S_ISDIR(Stat.st_mode);
		}

		bool CreateDirectory(const TCHAR* Directory) override
		{
			const FNativePath Path(Directory);
			if (UE::FileFaultInjection::FailsDirectoryCreation(Path.Full))
			{
				return false;
			}
			// Makes one level only. An existing folder counts as success, but a file of that name
			// does not.
			return ::mkdir(*Path, 0777) == 0 || (errno == EEXIST && DirectoryExists(Directory));
		}

		bool DeleteDirectory(const TCHAR* Directory) override { return ::rmdir(*FNativePath(Directory)) == 0; }

		ESymlinkResult IsSymlink(const TCHAR* Filename) override
		{
			struct stat Stat = {};
			// lstat looks at the link itself, where stat would report its target.
			return ::lstat(*FNativePath(Filename), &Stat) == 0 && S_ISLNK(Stat.st_mode) ? ESymlinkResult::Symlink
																						: ESymlinkResult::NonSymlink;
		}

		FFileStatData GetStatData(const TCHAR* FilenameOrDirectory) override
		{
			const FNativePath Path(FilenameOrDirectory);
			struct stat Stat = {};
			return StatPath(Path, Stat) ? ToStatData(Path, Stat) : FFileStatData();
		}

		bool IterateDirectory(const TCHAR* Directory, FDirectoryVisitor& Visitor) override
		{
			return IterateEntries(Directory, true,
				[&Visitor](const TCHAR* Entry, const std::optional<FNativePath>&, const struct stat& Stat)
			{ return Visitor.Visit(Entry, S_ISDIR(Stat.st_mode)); });
		}

		// Passing false has every entry examined, so Path is always set when it is dereferenced
		// here.
		bool IterateDirectoryStat(const TCHAR* Directory, FDirectoryStatVisitor& Visitor) override
		{
			return IterateEntries(Directory, false,
				[&Visitor](const TCHAR* Entry, const std::optional<FNativePath>& Path, const struct stat& Stat)
			{ return Visitor.Visit(Entry, ToStatData(*Path, Stat)); });
		}

	private:
		// Takes over the descriptor and closes it on refusal. The check is needed because a folder
		// can be opened for reading too.
		static IFileHandle* WrapRegularFile(int Descriptor, int64 WriteLimit)
		{
			struct stat Stat = {};
			if (::fstat(Descriptor, &Stat) != 0 || !S_ISREG(Stat.st_mode))
			{
				::close(Descriptor);
				return nullptr;
			}
			return new FPosixFileHandle(Descriptor, WriteLimit);
		}

		// Visits the entries in name order (readdir's order is arbitrary); an entry that cannot be examined is skipped.
		// With bKindIsEnough the visitor reads only whether an entry is a folder: a plain file or folder is then taken
		// as the listing names it, as the engine's own listings give each entry's attributes, and only links and
		// entries of unknown kind are examined one by one. Visit gets the entry's native path wherever it was examined.
		template <typename VisitType>
		static bool IterateEntries(const TCHAR* Directory, bool bKindIsEnough, VisitType Visit)
		{
			const FNativePath Path(Directory);
			DIR* Handle = ::opendir(*Path);
			if (!Handle)
			{
				return false;
			}
			// All names are collected and the folder closed before the first visit, so a visitor
			// may add or delete entries without disturbing the listing.
			std::vector<std::pair<std::string, unsigned char>> Names;
			while (const dirent* Entry = ::readdir(Handle))
			{
				const std::string Name = Entry->d_name;
				if (Name != "." && Name != "..")
				{
					Names.emplace_back(Name, Entry->d_type);
				}
			}
			::closedir(Handle);
			// Compares bytes, so "B" comes before "a".
			std::sort(Names.begin(), Names.end());

			// Entry paths extend the directory as the caller gave it, so a relative directory
			// yields relative paths.
			FString Prefix = Directory;
			FPaths::NormalizeFilename(Prefix);
			for (const auto& [Name, Type] : Names)
			{
				const FString EntryPath = Prefix / FString(Name.c_str());
				std::optional<FNativePath> EntryNative;
				struct stat Stat = {};
				if (bKindIsEnough && (Type == DT_DIR || Type == DT_REG))
				{
					// Only the type bits are filled in; size and times stay zero and must not be
					// read by the visitor.
					Stat.st_mode = Type == DT_DIR ? S_IFDIR : S_IFREG;
				}
				else if (!StatPath(EntryNative.emplace(*EntryPath), Stat))
				{
					continue;
				}
				if (!Visit(*EntryPath, EntryNative, Stat))
				{
					// A visitor that stops early gives the same result as a folder that cannot be
					// opened.
					return false;
				}
			}
			return true;
		}
	};
}

IPlatformFile& IPlatformFile::GetPlatformPhysical()
{
	static FPhysicalPlatformFile PhysicalPlatformFile;
	return PhysicalPlatformFile;
}
