/*
 * Adapts platform file handles to the archive interface, one class for reading and one for
 * writing. Each tracks Position next to the handle and moves it only after the handle succeeded.
 * Failures set the archive's error state, after which Serialize no longer touches the file.
 */
#include "FileArchives.h"

#include <cstring>

FArchiveFileReaderGeneric::FArchiveFileReaderGeneric(IFileHandle* InHandle, const TCHAR* InFilename, int64 InSize)
	: Handle(InHandle), Filename(InFilename), Size(InSize)
{
	SetIsLoading(true);
	SetIsPersistent(true);
}

void FArchiveFileReaderGeneric::Serialize(void* Data, int64 Length)
{
	if (Length <= 0)
	{
		return;
	}
	if (IsError() || !Handle || Position + Length > Size || !Handle->Read(static_cast<uint8*>(Data), Length))
	{
		// Zeroes the whole buffer, so a caller that checks for errors late does not work on
		// uninitialized data.
		std::memset(Data, 0, static_cast<size_t>(Length));
		SetError();
		return;
	}
	Position += Length;
}

void FArchiveFileReaderGeneric::Seek(int64 InPos)
{
	// Seeking to exactly Size is allowed; only a read from there fails.
	if (!Handle || InPos < 0 || InPos > Size || !Handle->Seek(InPos))
	{
		SetError();
		return;
	}
	Position = InPos;
}

bool FArchiveFileReaderGeneric::Close()
{
	Handle.Reset();
	return !IsError();
}

FArchiveFileWriterGeneric::FArchiveFileWriterGeneric(IFileHandle* InHandle, const TCHAR* InFilename, int64 InPos)
	: Handle(InHandle), Filename(InFilename), Position(InPos)
{
	SetIsSaving(true);
	SetIsPersistent(true);
}

FArchiveFileWriterGeneric::~FArchiveFileWriterGeneric()
{
	// The result is lost here, so callers that need to know whether the data was written must call
	// Close themselves.
	Close();
}

void FArchiveFileWriterGeneric::Serialize(void* Data, int64 Length)
{
	if (Length <= 0)
	{
		return;
	}
	if (IsError() || !Handle || !Handle->Write(static_cast<const uint8*>(Data), Length))
	{
		SetError();
		return;
	}
	Position += Length;
}

int64 FArchiveFileWriterGeneric::TotalSize()
{
	return Handle ? Handle->Size() : Position;
}

void FArchiveFileWriterGeneric::Seek(int64 InPos)
{
	if (!Handle || !Handle->Seek(InPos))
	{
		SetError();
		return;
	}
	Position = InPos;
}

void FArchiveFileWriterGeneric::Flush()
{
	if (Handle && !Handle->Flush())
	{
		SetError();
	}
}

bool FArchiveFileWriterGeneric::Close()
{
	// Flushing comes before the handle is released, so that its failure still shows in the result.
	// A second Close finds no handle and just repeats the result.
	Flush();
	Handle.Reset();
	return !IsError();
}
