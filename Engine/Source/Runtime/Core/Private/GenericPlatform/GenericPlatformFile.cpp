/*
 * Builds the compound file operations, such as recursive listing, tree creation and deletion, and
 * copying, from the platform's single-step primitives. Function-based overloads wrap the callable
 * in a visitor adapter on the stack and forward to the visitor overloads. Both kinds of recursive
 * listing end in IterateDirectoryStatRecursively, so order and early stopping are decided there
 * alone. A visitor stops the whole walk by returning false.
 */
#include "GenericPlatform/GenericPlatformFile.h"
#include "Misc/Paths.h"
#include "Templates/UniquePtr.h"

namespace
{
	class FFunctionVisitor final : public IPlatformFile::FDirectoryVisitor
	{
	public:
		explicit FFunctionVisitor(IPlatformFile::FDirectoryVisitorFunc InFunction) : Function(InFunction) {}
		bool Visit(const TCHAR* FilenameOrDirectory, bool bIsDirectory) override
		{
			return Function(FilenameOrDirectory, bIsDirectory);
		}

	private:
		IPlatformFile::FDirectoryVisitorFunc Function;
	};

	class FFunctionStatVisitor final : public IPlatformFile::FDirectoryStatVisitor
	{
	public:
		explicit FFunctionStatVisitor(IPlatformFile::FDirectoryStatVisitorFunc InFunction) : Function(InFunction) {}
		bool Visit(const TCHAR* FilenameOrDirectory, const FFileStatData& StatData) override
		{
			return Function(FilenameOrDirectory, StatData);
		}

	private:
		IPlatformFile::FDirectoryStatVisitorFunc Function;
	};

	// Must fit in an int32, since CopyFile sizes its buffer with it.
	constexpr int64 CopyChunkSize = 1024 * 1024;
}

bool IPlatformFile::IterateDirectory(const TCHAR* Directory, FDirectoryVisitorFunc Visitor)
{
	FFunctionVisitor Adapter(Visitor);
	return IterateDirectory(Directory, Adapter);
}

bool IPlatformFile::IterateDirectoryStat(const TCHAR* Directory, FDirectoryStatVisitorFunc Visitor)
{
	FFunctionStatVisitor Adapter(Visitor);
	return IterateDirectoryStat(Directory, Adapter);
}

bool IPlatformFile::IterateDirectoryRecursively(const TCHAR* Directory, FDirectoryVisitor& Visitor)
{
	return IterateDirectoryStatRecursively(Directory, [&Visitor](const TCHAR* Entry, const FFileStatData& StatData)
	{ return Visitor.Visit(Entry, StatData.bIsDirectory); });
}

// Visits all entries of a folder before going down into its subfolders. Entry is passed on
// unchanged as the next Directory, so it has to be a path that can be opened as it is.
bool IPlatformFile::IterateDirectoryStatRecursively(const TCHAR* Directory, FDirectoryStatVisitor& Visitor)
{
	TArray<FString> SubDirectories;
	const bool bCompleted =
		IterateDirectoryStat(Directory, [&Visitor, &SubDirectories](const TCHAR* Entry, const FFileStatData& StatData)
	{
		if (StatData.bIsDirectory)
		{
			SubDirectories.Add(Entry);
		}
		return Visitor.Visit(Entry, StatData);
	});
	if (!bCompleted)
	{
		return false;
	}
	for (const FString& SubDirectory : SubDirectories)
	{
		if (!IterateDirectoryStatRecursively(*SubDirectory, Visitor))
		{
			return false;
		}
	}
	return true;
}

bool IPlatformFile::IterateDirectoryRecursively(const TCHAR* Directory, FDirectoryVisitorFunc Visitor)
{
	FFunctionVisitor Adapter(Visitor);
	return IterateDirectoryRecursively(Directory, Adapter);
}

bool IPlatformFile::IterateDirectoryStatRecursively(const TCHAR* Directory, FDirectoryStatVisitorFunc Visitor)
{
	FFunctionStatVisitor Adapter(Visitor);
	return IterateDirectoryStatRecursively(Directory, Adapter);
}

// Single failures are not reported; the result only tells whether the folder is gone at the end,
// so a folder that never existed counts as success.
bool IPlatformFile::DeleteDirectoryRecursively(const TCHAR* Directory)
{
	TArray<FString> Files;
	TArray<FString> Directories;
	IterateDirectoryRecursively(Directory, [&Files, &Directories](const TCHAR* Entry, bool bIsDirectory)
	{
		(bIsDirectory ? Directories : Files).Add(Entry);
		return true;
	});
	for (const FString& File : Files)
	{
		// Some platforms, Windows among them, refuse to delete a read-only file.
		SetReadOnly(*File, false);
		DeleteFile(*File);
	}
	// A folder is listed before the folders inside it, so the reverse order empties the deepest first.
	for (int32 Index = Directories.Num() - 1; Index >= 0; --Index)
	{
		DeleteDirectory(*Directories[Index]);
	}
	DeleteDirectory(Directory);
	return !DirectoryExists(Directory);
}

// Creates missing parents first, by recursion: for /a/b/c with only /a present, /a/b is made and
// then /a/b/c. The recursion ends at an existing folder, an empty parent, or a root that is its
// own parent.
bool IPlatformFile::CreateDirectoryTree(const TCHAR* Directory)
{
	if (DirectoryExists(Directory))
	{
		return true;
	}
	FString Full = FPaths::ConvertRelativePathToFull(FString(Directory));
	FPaths::NormalizeDirectoryName(Full);
	const FString Parent = FPaths::GetPath(Full);
	if (!Parent.IsEmpty() && Parent != Full && !CreateDirectoryTree(*Parent))
	{
		return false;
	}
	return CreateDirectory(*Full);
}

bool IPlatformFile::CopyFile(const TCHAR* To, const TCHAR* From, EPlatformFileRead ReadFlags,
	EPlatformFileWrite WriteFlags)
{
	// Opening the destination for writing would empty the source first.
	if (FPaths::IsSamePath(To, From))
	{
		return false;
	}
	// The source is opened first, so a missing one fails before the destination is touched.
	TUniquePtr<IFileHandle> Source(OpenRead(From, ReadFlags == EPlatformFileRead::AllowWrite));
	if (!Source)
	{
		return false;
	}
	TUniquePtr<IFileHandle> Destination(OpenWrite(To, false, WriteFlags == EPlatformFileWrite::AllowRead));
	if (!Destination)
	{
		return false;
	}
	TArray<uint8> Buffer;
	Buffer.SetNumUninitialized(static_cast<int32>(CopyChunkSize));
	// The size is taken once. 2.5 MiB is copied as chunks of 1, 1 and 0.5 MiB, and an empty file
	// skips the loop but still creates the destination.
	const int64 Size = Source->Size();
	bool bSucceeded = Size >= 0;
	for (int64 Remaining = Size; bSucceeded && Remaining > 0;)
	{
		const int64 Chunk = Remaining < CopyChunkSize ? Remaining : CopyChunkSize;
		bSucceeded = Source->Read(Buffer.GetData(), Chunk) && Destination->Write(Buffer.GetData(), Chunk);
		Remaining -= Chunk;
	}
	bSucceeded = bSucceeded && Destination->Flush();
	// The handle is closed before a failed copy is deleted, because an open file cannot be deleted
	// on every platform.
	Destination.Reset();
	if (!bSucceeded)
	{
		DeleteFile(To);
	}
	return bSucceeded;
}
