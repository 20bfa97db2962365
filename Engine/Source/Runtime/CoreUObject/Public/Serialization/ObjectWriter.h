#pragma once

#include "Serialization/MemoryWriter.h"

class UObject;

// Saves an object's reflected state into bytes, object references as paths (for copies and undo snapshots).
class COREUOBJECT_API FObjectWriter : public FMemoryWriter
{
public:
	explicit FObjectWriter(TArray<uint8>& InBytes);
	FObjectWriter(UObject* Object, TArray<uint8>& InBytes);

	FArchive& operator<<(UObject*& Value) override;
	FArchive& operator<<(FSoftObjectPath& Value) override;
	FArchive& operator<<(FSoftObjectPtr& Value) override;
	FArchive& operator<<(FWeakObjectPtr& Value) override;
};
