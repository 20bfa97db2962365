#pragma once

#include "CoreTypes.h"
#include "GenericPlatform/GenericPlatformFile.h"
#include "Serialization/Archive.h"
#include "Templates/UniquePtr.h"

/** Loads from an open file; reading past its end is an error and yields zero bytes. */
class FArchiveFileReaderGeneric final : public FArchive
{
public:
	FArchiveFileReaderGeneric(IFileHandle* InHandle, const TCHAR* InFilename, int64 InSize);

	void Serialize(void* Data, int64 Length) override;
	int64 Tell() override { return Position; }
	int64 TotalSize() override { return Size; }
	void Seek(int64 InPos) override;
	bool Close() override;
	FString GetArchiveName() const override { return Filename; }

private:
	TUniquePtr<IFileHandle> Handle;
	FString Filename;
	int64 Size;
	int64 Position = 0;
};

/** Saves into an open file; Close() (or destruction) flushes it and tells whether every write succeeded. */
class FArchiveFileWriterGeneric final : public FArchive
{
public:
	FArchiveFileWriterGeneric(IFileHandle* InHandle, const TCHAR* InFilename, int64 InPos);
	~FArchiveFileWriterGeneric() override;

	void Serialize(void* Data, int64 Length) override;
	int64 Tell() override { return Position; }
	int64 TotalSize() override;
	void Seek(int64 InPos) override;
	void Flush() override;
	bool Close() override;
	FString GetArchiveName() const override { return Filename; }

private:
	TUniquePtr<IFileHandle> Handle;
	FString Filename;
	int64 Position;
};
