/*
 * Implements the properties that refer to objects or classes: direct, weak and soft. The shared
 * base compares, collects, exports and imports through GetObjectPropertyValue and
 * SetObjectPropertyValue, so each kind mainly says how its pointer is stored. Soft properties
 * replace the comparison and text steps with ones that work on the path, which lets them handle
 * objects that are not loaded. Class properties add a MetaClass that takes part in type
 * comparison, and the direct one also checks it on text import.
 */
#include "UObject/UnrealType.h"

#include "UObject/PropertyText.h"
#include "UObject/SoftObjectPath.h"

using namespace UE::CoreUObject::Private;

IMPLEMENT_FIELD(FObjectPropertyBase)
IMPLEMENT_FIELD(FObjectProperty)
IMPLEMENT_FIELD(FClassProperty)
IMPLEMENT_FIELD(FWeakObjectProperty)
IMPLEMENT_FIELD(FSoftObjectProperty)
IMPLEMENT_FIELD(FSoftClassProperty)

namespace
{
	// Accepts "None", "/Path/To.Object" and the engine's Class'/Path/To.Object' form.
	const TCHAR* ReadObjectPath(const TCHAR* Buffer, FString& OutPath)
	{
		// Nothing is interpreted until the token has been read whole. The returned end refers to
		// the original text, so trimming OutPath below does not affect it.
		const TCHAR* End = ReadToken(Buffer, OutPath);
		if (!End)
		{
			return nullptr;
		}
		int32 Quote = INDEX_NONE;
		if (OutPath.FindChar(TEXT('\''), Quote) && OutPath.EndsWith(TEXT("'")))
		{
			// Keeps what lies between the quotes. For Class'/Game/A.B' the length is 16 and the
			// first quote is at 5, so 16 - 5 - 2 = 9 characters are taken from position 6:
			// /Game/A.B.
			OutPath = OutPath.Mid(Quote + 1, OutPath.Len() - Quote - 2);
		}
		if (OutPath == TEXT("None"))
		{
			// An empty path is how callers recognise a null reference, so "None" is turned into
			// one here.
			OutPath.Empty();
		}
		return End;
	}
}

bool FObjectPropertyBase::SameType(const FProperty* Other) const
{
	return FProperty::SameType(Other) && static_cast<const FObjectPropertyBase*>(Other)->PropertyClass == PropertyClass;
}

void FObjectPropertyBase::CollectObjectReferences(const void* Value, TArray<UObject*>& OutObjects) const
{
	// Null references are left out, but an object already in the list is added again.
	if (UObject* Object = GetObjectPropertyValue(Value))
	{
		OutObjects.Add(Object);
	}
}

bool FObjectPropertyBase::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	// Compares the objects the pointers resolve to, with a null B standing for a null reference. A
	// weak pointer whose object is gone therefore equals null.
	return GetObjectPropertyValue(A) == (B ? GetObjectPropertyValue(B) : nullptr);
}

void FObjectPropertyBase::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue,
	UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	const UObject* Object = GetObjectPropertyValue(PropertyValue);
	ValueStr += Object ? Object->GetPathName() : FString(TEXT("None"));
}

const TCHAR* FObjectPropertyBase::ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
	FOutputDevice* ErrorText) const
{
	FString Path;
	const TCHAR* End = ReadObjectPath(Buffer, Path);
	if (!End)
	{
		return nullptr;
	}
	if (Path.IsEmpty())
	{
		SetObjectPropertyValue(Data, nullptr);
		return End;
	}
	// The object is loaded if necessary and must be found. On failure the property keeps its
	// previous value, and null tells the caller that the text was not accepted.
	UObject* Object = StaticLoadObject(PropertyClass, nullptr, *Path);
	if (!Object)
	{
		return nullptr;
	}
	SetObjectPropertyValue(Data, Object);
	return End;
}

UObject* FObjectProperty::GetObjectPropertyValue(const void* PropertyValueAddress) const
{
	return *static_cast<UObject* const*>(PropertyValueAddress);
}

void FObjectProperty::SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const
{
	// An object of the wrong class is ignored and the old value stays, with no report to the
	// caller. Null is always stored, and without a PropertyClass any object is.
	if (Value && PropertyClass && !Value->IsA(PropertyClass))
	{
		return;
	}
	*static_cast<UObject**>(PropertyValueAddress) = Value;
}

void FObjectProperty::SerializeItem(FArchive& Ar, void* Value, const void* Defaults) const
{
	UObject* Object = GetObjectPropertyValue(Value);
	Ar << Object;
	// Loading stores null for an object of the wrong class instead of keeping the old value,
	// because the stored reference is meant to replace it. Saving leaves the property untouched.
	if (Ar.IsLoading())
	{
		*static_cast<UObject**>(Value) = Object && PropertyClass && !Object->IsA(PropertyClass) ? nullptr : Object;
	}
}

FString FObjectProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	// The class name is stored without its prefix, so a class named Texture gives
	// TObjectPtr<UTexture>. With no class set, the result is TObjectPtr<UObject>.
	return FString::Printf(TEXT("TObjectPtr<U%s>"), PropertyClass ? *PropertyClass->GetName() : TEXT("Object"));
}

bool FClassProperty::SameType(const FProperty* Other) const
{
	return FObjectProperty::SameType(Other) && static_cast<const FClassProperty*>(Other)->MetaClass == MetaClass;
}

FString FClassProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	return FString::Printf(TEXT("TSubclassOf<U%s>"), MetaClass ? *MetaClass->GetName() : TEXT("Object"));
}

const TCHAR* FClassProperty::ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
	FOutputDevice* ErrorText) const
{
	// The base import has already written the class when it is checked against MetaClass, so a
	// mismatch has to reset the property to null as well as report failure. If the base import
	// itself failed, the value it left is kept.
	const TCHAR* End = FObjectProperty::ImportTextItem(Buffer, Data, OwnerObject, PortFlags, ErrorText);
	UClass* Class = static_cast<UClass*>(GetObjectPropertyValue(Data));
	if (End && Class && MetaClass && !Class->IsChildOf(MetaClass))
	{
		SetObjectPropertyValue(Data, nullptr);
		return nullptr;
	}
	return End;
}

UObject* FWeakObjectProperty::GetObjectPropertyValue(const void* PropertyValueAddress) const
{
	return static_cast<const FWeakObjectPtr*>(PropertyValueAddress)->Get();
}

void FWeakObjectProperty::SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const
{
	*static_cast<FWeakObjectPtr*>(PropertyValueAddress) = Value;
}

void FWeakObjectProperty::SerializeItem(FArchive& Ar, void* Value, const void* Defaults) const
{
	Ar << *static_cast<FWeakObjectPtr*>(Value);
}

FString FWeakObjectProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	return FString::Printf(TEXT("TWeakObjectPtr<U%s>"), PropertyClass ? *PropertyClass->GetName() : TEXT("Object"));
}

UObject* FSoftObjectProperty::GetObjectPropertyValue(const void* PropertyValueAddress) const
{
	return static_cast<const FSoftObjectPtr*>(PropertyValueAddress)->Get();
}

void FSoftObjectProperty::SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const
{
	*static_cast<FSoftObjectPtr*>(PropertyValueAddress) = Value;
}

void FSoftObjectProperty::SerializeItem(FArchive& Ar, void* Value, const void* Defaults) const
{
	Ar << *static_cast<FSoftObjectPtr*>(Value);
}

bool FSoftObjectProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	const FSoftObjectPtr& Left = *static_cast<const FSoftObjectPtr*>(A);
	// Soft references are compared as such and not through their objects. Two different paths that
	// are both unloaded would each resolve to null and look equal in the base version.
	return B ? Left == *static_cast<const FSoftObjectPtr*>(B) : Left.IsNull();
}

void FSoftObjectProperty::CollectSoftObjectPaths(const void* Value, TArray<FSoftObjectPath>& OutPaths) const
{
	// Takes the path without resolving it, so references to unloaded objects are collected too.
	const FSoftObjectPath& Path = static_cast<const FSoftObjectPtr*>(Value)->ToSoftObjectPath();
	if (Path.IsValid())
	{
		OutPaths.Add(Path);
	}
}

void FSoftObjectProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue,
	UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	const FSoftObjectPath& Path = static_cast<const FSoftObjectPtr*>(PropertyValue)->ToSoftObjectPath();
	// Writes the stored path, which keeps a reference to an unloaded object from being exported as
	// "None".
	ValueStr += Path.IsValid() ? Path.ToString() : FString(TEXT("None"));
}

const TCHAR* FSoftObjectProperty::ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
	FOutputDevice* ErrorText) const
{
	FString Path;
	const TCHAR* End = ReadObjectPath(Buffer, Path);
	// Only the path is stored and nothing is loaded, so unlike the base version this accepts a
	// path whose object cannot be found. Unreadable text leaves the property unchanged.
	if (End)
	{
		*static_cast<FSoftObjectPtr*>(Data) = FSoftObjectPath(Path);
	}
	return End;
}

FString FSoftObjectProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	return FString::Printf(TEXT("TSoftObjectPtr<U%s>"), PropertyClass ? *PropertyClass->GetName() : TEXT("Object"));
}

bool FSoftClassProperty::SameType(const FProperty* Other) const
{
	// PropertyClass is compared by the inherited test and MetaClass here, so soft class properties
	// limited to different base classes count as different types.
	return FSoftObjectProperty::SameType(Other)
		&& static_cast<const FSoftClassProperty*>(Other)->MetaClass == MetaClass;
}

FString FSoftClassProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	return FString::Printf(TEXT("TSoftClassPtr<U%s>"), MetaClass ? *MetaClass->GetName() : TEXT("Object"));
}
