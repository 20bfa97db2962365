// The object-aware archives: the proxy, the proxy that writes objects and names as strings, and the object reader
// and writer.
#include "Serialization/ObjectPathSerialization.h"

#include "Serialization/ObjectAndNameAsStringProxyArchive.h"
#include "Serialization/ObjectReader.h"
#include "Serialization/ObjectWriter.h"
#include "UObject/Object.h"
#include "UObject/SoftObjectPtr.h"
#include "UObject/UObjectGlobals.h"

namespace UE::CoreUObject::Private
{
	// Saving writes the object's path, with an empty string standing for null. Loading searches
	// memory first and calls StaticLoadObject only if bLoadIfFindFails is set, so without the flag
	// an object that is not in memory comes back as null.
	void SerializeObjectAsPath(FArchive& Ar, UObject*& Value, bool bLoadIfFindFails)
	{
		FString Path = Ar.IsSaving() && Value ? Value->GetPathName() : FString();
		Ar << Path;
		// An archive that is not loading leaves Value as it was.
		if (!Ar.IsLoading())
		{
			return;
		}
		if (Path.IsEmpty())
		{
			Value = nullptr;
			return;
		}
		Value = StaticFindObject(UObject::StaticClass(), nullptr, *Path);
		if (!Value && bLoadIfFindFails)
		{
			Value = StaticLoadObject(UObject::StaticClass(), nullptr, *Path);
		}
	}

	void SerializeSoftPath(FArchive& Ar, FSoftObjectPath& Value)
	{
		FString Path = Ar.IsSaving() ? Value.ToString() : FString();
		Ar << Path;
		if (Ar.IsLoading())
		{
			Value.SetPath(Path);
		}
	}

	void SerializeSoftPtr(FArchive& Ar, FSoftObjectPtr& Value)
	{
		// The pointer is converted to a temporary path and assigned back only on load, so saving
		// never alters it.
		FSoftObjectPath Path = Value.ToSoftObjectPath();
		SerializeSoftPath(Ar, Path);
		if (Ar.IsLoading())
		{
			Value = Path;
		}
	}

	void SerializeWeakAsPath(FArchive& Ar, FWeakObjectPtr& Value, bool bLoadIfFindFails)
	{
		// A weak pointer whose object is gone yields null here and is therefore saved as the empty
		// path.
		UObject* Object = Value.Get();
		SerializeObjectAsPath(Ar, Object, bLoadIfFindFails);
		if (Ar.IsLoading())
		{
			Value = Object;
		}
	}
}

using namespace UE::CoreUObject::Private;

FArchiveProxy::FArchiveProxy(FArchive& InInnerArchive) : InnerArchive(InInnerArchive)
{
	// The mode flags are taken once, at construction, so the inner archive must already be in its
	// final mode when it is wrapped.
	SetIsLoading(InInnerArchive.IsLoading());
	SetIsSaving(InInnerArchive.IsSaving());
	SetIsPersistent(InInnerArchive.IsPersistent());
	SetIsTransacting(InInnerArchive.IsTransacting());
	SetFilterEditorOnly(InInnerArchive.IsFilterEditorOnly());
	SetCustomVersions(InInnerArchive.GetCustomVersions());
}

void FArchiveProxy::Serialize(void* Data, int64 Length)
{
	InnerArchive.Serialize(Data, Length);
	// An inner failure is copied to the proxy so that callers testing only the proxy notice it.
	if (InnerArchive.IsError())
	{
		SetError();
	}
}

FArchive& FArchiveProxy::operator<<(FName& Value)
{
	InnerArchive << Value;
	// Returning the proxy, not the inner archive, keeps the rest of a chained expression going
	// through the proxy's own operators.
	return *this;
}

FArchive& FArchiveProxy::operator<<(FText& Value)
{
	InnerArchive << Value;
	return *this;
}

FArchive& FArchiveProxy::operator<<(UObject*& Value)
{
	InnerArchive << Value;
	return *this;
}

FArchive& FArchiveProxy::operator<<(FSoftObjectPath& Value)
{
	InnerArchive << Value;
	return *this;
}

FArchive& FArchiveProxy::operator<<(FSoftObjectPtr& Value)
{
	InnerArchive << Value;
	return *this;
}

FArchive& FArchiveProxy::operator<<(FWeakObjectPtr& Value)
{
	InnerArchive << Value;
	return *this;
}

FObjectAndNameAsStringProxyArchive::FObjectAndNameAsStringProxyArchive(FArchive& InInnerArchive,
	bool bInLoadIfFindFails)
	: FArchiveProxy(InInnerArchive), bLoadIfFindFails(bInLoadIfFindFails)
{
}

FArchive& FObjectAndNameAsStringProxyArchive::operator<<(UObject*& Value)
{
	// The helper gets the proxy itself; the path string then reaches the inner archive as plain
	// bytes through Serialize.
	SerializeObjectAsPath(*this, Value, bLoadIfFindFails);
	return *this;
}

FArchive& FObjectAndNameAsStringProxyArchive::operator<<(FSoftObjectPath& Value)
{
	SerializeSoftPath(*this, Value);
	return *this;
}

FArchive& FObjectAndNameAsStringProxyArchive::operator<<(FSoftObjectPtr& Value)
{
	SerializeSoftPtr(*this, Value);
	return *this;
}

FArchive& FObjectAndNameAsStringProxyArchive::operator<<(FWeakObjectPtr& Value)
{
	SerializeWeakAsPath(*this, Value, bLoadIfFindFails);
	return *this;
}

FObjectWriter::FObjectWriter(TArray<uint8>& InBytes) : FMemoryWriter(InBytes)
{
}

FObjectWriter::FObjectWriter(UObject* Object, TArray<uint8>& InBytes) : FMemoryWriter(InBytes)
{
	// The whole save happens inside the constructor, so InBytes is filled when it returns. Object
	// must not be null, and operators overridden in a class derived from this one are not yet
	// active during the call.
	Object->Serialize(*this);
}

FArchive& FObjectWriter::operator<<(UObject*& Value)
{
	// The load flag has no effect while saving, so false is just a neutral value.
	SerializeObjectAsPath(*this, Value, false);
	return *this;
}

FArchive& FObjectWriter::operator<<(FSoftObjectPath& Value)
{
	SerializeSoftPath(*this, Value);
	return *this;
}

FArchive& FObjectWriter::operator<<(FSoftObjectPtr& Value)
{
	SerializeSoftPtr(*this, Value);
	return *this;
}

FArchive& FObjectWriter::operator<<(FWeakObjectPtr& Value)
{
	SerializeWeakAsPath(*this, Value, false);
	return *this;
}

FObjectReader::FObjectReader(const TArray<uint8>& InBytes) : FMemoryReader(InBytes)
{
}

FObjectReader::FObjectReader(UObject* Object, const TArray<uint8>& InBytes) : FMemoryReader(InBytes)
{
	// The bytes are read into the existing object, which must consume them in the order in which
	// it wrote them.
	Object->Serialize(*this);
}

FArchive& FObjectReader::operator<<(UObject*& Value)
{
	// Passing true means that reading a reference may load an object that is not in memory yet.
	SerializeObjectAsPath(*this, Value, true);
	return *this;
}

FArchive& FObjectReader::operator<<(FSoftObjectPath& Value)
{
	SerializeSoftPath(*this, Value);
	return *this;
}

FArchive& FObjectReader::operator<<(FSoftObjectPtr& Value)
{
	SerializeSoftPtr(*this, Value);
	return *this;
}

FArchive& FObjectReader::operator<<(FWeakObjectPtr& Value)
{
	SerializeWeakAsPath(*this, Value, true);
	return *this;
}
