#pragma once

#include "Serialization/Archive.h"

// Object references as path strings, shared by the object-aware archives.
namespace UE::CoreUObject::Private
{
	void SerializeObjectAsPath(FArchive& Ar, UObject*& Value, bool bLoadIfFindFails);
	void SerializeSoftPath(FArchive& Ar, FSoftObjectPath& Value);
	void SerializeSoftPtr(FArchive& Ar, FSoftObjectPtr& Value);
	void SerializeWeakAsPath(FArchive& Ar, FWeakObjectPtr& Value, bool bLoadIfFindFails);
}
