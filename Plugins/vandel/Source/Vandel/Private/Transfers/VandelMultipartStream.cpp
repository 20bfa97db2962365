/*
 * Presents a multipart body as one readable archive without holding the file in memory. Open
 * builds the head and tail as bytes, and the file between them is read from disk on demand.
 * Position counts across all three parts; Serialize picks the part it falls in, and Seek keeps the
 * file reader in step with it.
 */
#include "VandelMultipartStream.h"

#include "HAL/FileManager.h"
#include "VandelMultipartParts.h"

#include <cstring>

TSharedPtr<FVandelMultipartStream, ESPMode::ThreadSafe> FVandelMultipartStream::
	Open(const TArray<TPair<FString, FString>>& Fields, const FString& FileField, const FString& FilePath,
		const FString& Boundary)
{
	TUniquePtr<FArchive> File(IFileManager::Get().CreateFileReader(*FilePath));
	if (!File.IsValid())
	{
		return nullptr;
	}
	TSharedRef<FVandelMultipartStream, ESPMode::ThreadSafe> Stream =
		MakeShareable(new FVandelMultipartStream(MoveTemp(File), FilePath));
	Vandel::AppendMultipartFields(Stream->Head, Boundary, Fields);
	Vandel::AppendMultipartFileHeader(Stream->Head, Boundary, FileField, FilePath);
	Vandel::AppendMultipartFileEnd(Stream->Tail);
	Vandel::AppendMultipartClose(Stream->Tail, Boundary);
	return Stream;
}

// The size is read through the member File, as InFile is empty after the move, so File must be
// declared before FileSize. A negative size, which means unknown, becomes 0.
FVandelMultipartStream::FVandelMultipartStream(TUniquePtr<FArchive> InFile, const FString& InFilePath)
	: File(MoveTemp(InFile)), FilePath(InFilePath), FileSize(FMath::Max<int64>(File->TotalSize(), 0))
{
	SetIsLoading(true);
}

void FVandelMultipartStream::Serialize(void* Data, int64 Length)
{
	uint8* Out = static_cast<uint8*>(Data);
	if (Length <= 0)
	{
		return;
	}
	// A read that would pass the end is refused as a whole, and the zeroed buffer keeps
	// uninitialised memory out of the caller's hands.
	if (IsError() || Position + Length > TotalSize())
	{
		std::memset(Out, 0, static_cast<size_t>(Length));
		SetError();
		return;
	}
	const int64 FileStart = Head.Num();
	const int64 TailStart = FileStart + FileSize;
	// One read may span the parts: with a 100-byte head and a 50-byte file, 80 bytes from position
	// 90 take 10 from the head, 50 from the file and 20 from the tail.
	while (Length > 0)
	{
		int64 Bytes = 0;
		if (Position < FileStart)
		{
			Bytes = FMath::Min(Length, FileStart - Position);
			std::memcpy(Out, Head.GetData() + Position, static_cast<size_t>(Bytes));
		}
		else if (Position < TailStart)
		{
			Bytes = FMath::Min(Length, TailStart - Position);
			File->Serialize(Out, Bytes);
			if (File->IsError())
			{
				SetError();
				return;
			}
		}
		else
		{
			Bytes = Length;
			std::memcpy(Out, Tail.GetData() + (Position - TailStart), static_cast<size_t>(Bytes));
		}
		Out += Bytes;
		Position += Bytes;
		Length -= Bytes;
	}
}

void FVandelMultipartStream::Seek(int64 InPos)
{
	// TotalSize() itself is a valid position, the end of the body.
	if (InPos < 0 || InPos > TotalSize())
	{
		SetError();
		return;
	}
	// The file stays where the next byte of its part will be read.
	File->Seek(FMath::Clamp<int64>(InPos - Head.Num(), 0, FileSize));
	if (File->IsError())
	{
		SetError();
		return;
	}
	// Position changes only once the file reader has moved, so a failed seek leaves it as it was.
	Position = InPos;
}
