/*
 * Extends a memory reader with its own handling of hard, soft and weak object references, which
 * must be read in the order they were written.
 */
#pragma once

#include "Serialization/MemoryReader.h"

class UObject;

// Loads what FObjectWriter saved.
class COREUOBJECT_API FObjectReader : public FMemoryReader
{
public:
	explicit FObjectReader(const TArray<uint8>& InBytes);
	FObjectReader(UObject* Object, const TArray<uint8>& InBytes);

	FArchive& operator<<(UObject*& Value) override;
	FArchive& operator<<(FSoftObjectPath& Value) override;
	FArchive& operator<<(FSoftObjectPtr& Value) override;
	FArchive& operator<<(FWeakObjectPtr& Value) override;
};
