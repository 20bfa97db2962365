/*
 * Gives reflected members a run-time type system that does not depend on C++ RTTI. A field type
 * declares its class object with DECLARE_FIELD and defines it with IMPLEMENT_FIELD, which links it
 * to the class object of its super type. IsA and the cast helpers start from the virtual GetClass
 * and ask that class object whether it descends from the wanted one. A field also carries its
 * owner, flags and string metadata, and is chained to its siblings through Next.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectFwd.h"
#include "UObject/ObjectMacros.h"

// The class of a field ("IntProperty", "StructProperty", ...), with its super class for CastField.
class COREUOBJECT_API FFieldClass
{
public:
	FFieldClass(const TCHAR* InName, FFieldClass* InSuperClass);

	FName GetFName() const { return Name; }
	FString GetName() const { return Name.ToString(); }
	FFieldClass* GetSuperClass() const { return SuperClass; }
	bool IsChildOf(const FFieldClass* Other) const;

private:
	FName Name;
	FFieldClass* SuperClass;
};

// Leaves the access level at public, so members declared after the macro are public until another
// specifier follows. IMPLEMENT_FIELD relies on the Super alias declared here.
#define DECLARE_FIELD(TClass, TSuperClass) \
public:                                    \
	using Super = TSuperClass;             \
	static FFieldClass* StaticClass();     \
	FFieldClass* GetClass() const override \
	{                                      \
		return StaticClass();              \
	}

// Adding 1 to the literal skips the type's prefix letter, so FIntProperty is registered as
// "IntProperty". The function-local static is built on the first call and obtains the super class
// first, so the chain is complete whatever order static initialisers run in. Its address is the
// identity of the class, so the macro belongs in one source file per type.
#define IMPLEMENT_FIELD(TClass)                                                    \
	FFieldClass* TClass::StaticClass()                                             \
	{                                                                              \
		static FFieldClass Class(TEXT(#TClass) + 1, TClass::Super::StaticClass()); \
		return &Class;                                                             \
	}

/** A member of a reflected struct or function: a property, or the inner property of a container. */
class COREUOBJECT_API FField
{
public:
	FField(UStruct* InOwner, FName InName, EObjectFlags InFlags);
	FField(FField* InOwner, FName InName, EObjectFlags InFlags);
	virtual ~FField();

	FField(const FField&) = delete;
	FField& operator=(const FField&) = delete;

	static FFieldClass* StaticClass();
	virtual FFieldClass* GetClass() const { return StaticClass(); }

	FName GetFName() const { return NamePrivate; }
	FString GetName() const { return NamePrivate.ToString(); }
	// The name as its author wrote it: differs from the name only for fields made at run time with internal names.
	FString GetAuthoredName() const;
	void SetAuthoredName(const FString& InAuthoredName) { AuthoredName = InAuthoredName; }
	FString GetPathName() const;
	FString GetFullName() const;
	EObjectFlags GetFlags() const { return FlagsPrivate; }

	UStruct* GetOwnerStruct() const;
	UClass* GetOwnerClass() const;
	FField* GetOwnerField() const { return OwnerField; }
	UObject* GetOwnerUObject() const;

	bool IsA(const FFieldClass* FieldClass) const { return GetClass()->IsChildOf(FieldClass); }
	template <typename T>
	bool IsA() const
	{
		return IsA(T::StaticClass());
	}

	// Tests for presence, not content: a key stored with an empty value still counts as present.
	bool HasMetaData(const TCHAR* Key) const { return FindMetaData(FName(Key)) != nullptr; }
	bool HasMetaData(const FName& Key) const { return FindMetaData(Key) != nullptr; }
	const FString& GetMetaData(const TCHAR* Key) const { return GetMetaData(FName(Key)); }
	const FString& GetMetaData(const FName& Key) const;
	const FString* FindMetaData(const TCHAR* Key) const { return FindMetaData(FName(Key)); }
	const FString* FindMetaData(const FName& Key) const;
	void SetMetaData(const FName& Key, const FString& Value);
	void SetMetaData(const TCHAR* Key, const FString& Value) { SetMetaData(FName(Key), Value); }
	void RemoveMetaData(const FName& Key);
	bool GetBoolMetaData(const FName& Key) const;
	int32 GetIntMetaData(const FName& Key) const;
	float GetFloatMetaData(const FName& Key) const;
	// Returns null rather than an empty map, so callers must test the pointer. The map belongs to
	// this field and must not be used after the field is destroyed.
	const TMap<FName, FString>* GetMetaDataMap() const { return MetaData.IsEmpty() ? nullptr : &MetaData; }
	FText GetDisplayNameText() const;
	FText GetToolTipText(bool bShortTooltip = false) const;

	// Next field of the same owner, in declaration order.
	FField* Next = nullptr;

protected:
	FName NamePrivate;
	UStruct* OwnerStruct = nullptr;
	FField* OwnerField = nullptr;
	EObjectFlags FlagsPrivate = RF_NoFlags;
	FString AuthoredName;
	TMap<FName, FString> MetaData;
};

// A null Src gives null, so the result of one lookup can be passed in without a separate test.
template <typename T>
T* CastField(FField* Src)
{
	return Src && Src->IsA(T::StaticClass()) ? static_cast<T*>(Src) : nullptr;
}

template <typename T>
const T* CastField(const FField* Src)
{
	return Src && Src->IsA(T::StaticClass()) ? static_cast<const T*>(Src) : nullptr;
}

// Compares class objects by address, so a field whose class merely derives from T gives null here
// although CastField would accept it.
template <typename T>
T* ExactCastField(FField* Src)
{
	return Src && Src->GetClass() == T::StaticClass() ? static_cast<T*>(Src) : nullptr;
}

// A null Src fails the check as well, because CastField turns it into a null result.
template <typename T>
T* CastFieldChecked(FField* Src)
{
	T* Result = CastField<T>(Src);
	checkf(Result, TEXT("CastFieldChecked failed"));
	return Result;
}

template <typename T>
const T* CastFieldChecked(const FField* Src)
{
	const T* Result = CastField<T>(Src);
	checkf(Result, TEXT("CastFieldChecked failed"));
	return Result;
}
