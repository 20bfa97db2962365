#pragma once

#include "CoreMinimal.h"
#include "Serialization/Archive.h"
#include "Templates/SharedPointer.h"
#include "Templates/UniquePtr.h"

/**
 * A multipart form body with one file part, read while the request is sent: the text parts and the file part's
 * header, then the file in blocks straight from disk, then the closing lines. Its bytes are those of the uploader's
 * in-memory multipart body, so a large file is never held in memory. A file that cannot be read as far as its size
 * at opening (it shrank meanwhile) sets the error flag.
 */
class FVandelMultipartStream final : public FArchive
{
public:
	/** Opens the file now; null when it cannot be opened. Fields come first, in order, then the file as FileField. */
	static TSharedPtr<FVandelMultipartStream, ESPMode::ThreadSafe> Open(const TArray<TPair<FString, FString>>& Fields,
		const FString& FileField, const FString& FilePath, const FString& Boundary);

	virtual void Serialize(void* Data, int64 Length) override;
	virtual int64 Tell() override { return Position; }
	virtual int64 TotalSize() override { return Head.Num() + FileSize + Tail.Num(); }
	virtual void Seek(int64 InPos) override;
	virtual FString GetArchiveName() const override { return FilePath; }

private:
	FVandelMultipartStream(TUniquePtr<FArchive> InFile, const FString& InFilePath);

	TArray<uint8> Head;
	TUniquePtr<FArchive> File;
	FString FilePath;
	int64 FileSize = 0;
	TArray<uint8> Tail;
	int64 Position = 0;
};
