/*
 * Serves FArchive's operators from bytes in memory, copying from Offset and moving it on with each
 * successful read.
 */
#pragma once

#include "CoreTypes.h"
#include "Serialization/Archive.h"

#include <cstring>

/** Loads from a byte array; reading past its end is an error and yields zero bytes. */
class FMemoryReader : public FArchive
{
public:
	explicit FMemoryReader(const TArray<uint8>& InBytes, bool bIsPersistent = false) : Bytes(InBytes)
	{
		SetIsLoading(true);
		SetIsPersistent(bIsPersistent);
	}

	void Serialize(void* Data, int64 Length) override
	{
		if (Length <= 0)
		{
			return;
		}
		/* A failed read does not move Offset: with 6 bytes and Offset 4, reading 4 zeroes all 4
		   and consumes none of the 2 left. */
		if (IsError() || Offset + Length > Bytes.Num())
		{
			std::memset(Data, 0, static_cast<size_t>(Length));
			SetError();
			return;
		}
		std::memcpy(Data, Bytes.GetData() + Offset, static_cast<size_t>(Length));
		Offset += Length;
	}

	int64 Tell() override { return Offset; }
	int64 TotalSize() override { return Bytes.Num(); }
	void Seek(int64 InPos) override { Offset = InPos < 0 ? 0 : (InPos > Bytes.Num() ? Bytes.Num() : InPos); }
	FString GetArchiveName() const override { return TEXT("FMemoryReader"); }

private:
	/* Held by reference, so the array must outlive the reader. */
	const TArray<uint8>& Bytes;
	int64 Offset = 0;
};
