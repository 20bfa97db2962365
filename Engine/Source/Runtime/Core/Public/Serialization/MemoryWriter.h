/*
 * Puts what FArchive's operators save into the caller's array, overwriting bytes from Offset on
 * and growing the array when a write runs past its end.
 */
#pragma once

#include "CoreTypes.h"
#include "Serialization/Archive.h"
#include "UObject/NameTypes.h"

#include <cstring>

/** Saves into a byte array, from its start (or from its end when bSetOffset is true). */
class FMemoryWriter : public FArchive
{
public:
	explicit FMemoryWriter(TArray<uint8>& InBytes, bool bIsPersistent = false, bool bSetOffset = false,
		const FName InArchiveName = NAME_None)
		: Bytes(InBytes), Offset(bSetOffset ? InBytes.Num() : 0), ArchiveName(InArchiveName)
	{
		SetIsSaving(true);
		SetIsPersistent(bIsPersistent);
	}

	void Serialize(void* Data, int64 Length) override
	{
		if (Length <= 0)
		{
			return;
		}
		/* Grows by just the part that does not fit: with 10 bytes and Offset 8, writing 4 adds 2. */
		if (Offset + Length > Bytes.Num())
		{
			Bytes.AddUninitialized(static_cast<int32>(Offset + Length - Bytes.Num()));
		}
		/* GetData is called after the growth, which may have moved the storage. */
		std::memcpy(Bytes.GetData() + Offset, Data, static_cast<size_t>(Length));
		Offset += Length;
	}

	int64 Tell() override { return Offset; }
	int64 TotalSize() override { return Bytes.Num(); }
	void Seek(int64 InPos) override { Offset = InPos < 0 ? 0 : (InPos > Bytes.Num() ? Bytes.Num() : InPos); }
	FString GetArchiveName() const override
	{
		return ArchiveName.IsNone() ? FString(TEXT("FMemoryWriter")) : ArchiveName.ToString();
	}

private:
	/* Held by reference, so the array must outlive the writer. */
	TArray<uint8>& Bytes;
	int64 Offset;
	FName ArchiveName;
};
