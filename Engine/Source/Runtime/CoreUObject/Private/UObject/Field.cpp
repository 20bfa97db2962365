/*
 * Implements the base of reflected fields: runtime type checks, names and paths, the owner chain
 * and a key-to-text metadata map. A field is owned either by a struct or by another field, and the
 * owner and path queries climb through owning fields until they reach the struct. The typed
 * metadata getters and the editor texts all look keys up through FindMetaData and differ in what
 * they return for a missing key.
 */
#include "UObject/Field.h"

#include "UObject/Class.h"

namespace
{
	// GetMetaData returns a reference, so a missing key needs a string that outlives the call.
	const FString EmptyMetaData;
}

FFieldClass::FFieldClass(const TCHAR* InName, FFieldClass* InSuperClass) : Name(InName), SuperClass(InSuperClass)
{
}

bool FFieldClass::IsChildOf(const FFieldClass* Other) const
{
	// The walk starts at this class, so a class counts as a child of itself; a null Other gives
	// false.
	for (const FFieldClass* Class = this; Class; Class = Class->SuperClass)
	{
		if (Class == Other)
		{
			return true;
		}
	}
	return false;
}

FFieldClass* FField::StaticClass()
{
	static FFieldClass Class(TEXT("Field"), nullptr);
	return &Class;
}

FField::FField(UStruct* InOwner, FName InName, EObjectFlags InFlags)
	: NamePrivate(InName), OwnerStruct(InOwner), FlagsPrivate(InFlags)
{
}

// For a field nested in another one. OwnerStruct is not set here, so GetOwnerStruct has to find it
// through OwnerField.
FField::FField(FField* InOwner, FName InName, EObjectFlags InFlags)
	: NamePrivate(InName), OwnerField(InOwner), FlagsPrivate(InFlags)
{
}

FField::~FField() = default;

FString FField::GetAuthoredName() const
{
	return AuthoredName.IsEmpty() ? GetName() : AuthoredName;
}

UStruct* FField::GetOwnerStruct() const
{
	const FField* Field = this;
	while (Field->OwnerField)
	{
		Field = Field->OwnerField;
	}
	return Field->OwnerStruct;
}

UClass* FField::GetOwnerClass() const
{
	return Cast<UClass>(GetOwnerStruct());
}

UObject* FField::GetOwnerUObject() const
{
	return GetOwnerStruct();
}

FString FField::GetPathName() const
{
	const UStruct* Owner = GetOwnerStruct();
	// Fields in between are left out: a field nested in another gets the struct's path, a colon
	// and its own name. Without an owning struct the path is just the name.
	return (Owner ? Owner->GetPathName() + TEXT(":") : FString()) + GetName();
}

FString FField::GetFullName() const
{
	return GetClass()->GetName() + TEXT(" ") + GetPathName();
}

const FString& FField::GetMetaData(const FName& Key) const
{
	const FString* Value = FindMetaData(Key);
	return Value ? *Value : EmptyMetaData;
}

const FString* FField::FindMetaData(const FName& Key) const
{
	return MetaData.Find(Key);
}

void FField::SetMetaData(const FName& Key, const FString& Value)
{
	MetaData.Add(Key, Value);
}

void FField::RemoveMetaData(const FName& Key)
{
	MetaData.Remove(Key);
}

bool FField::GetBoolMetaData(const FName& Key) const
{
	const FString* Value = FindMetaData(Key);
	// A key that is present with no value counts as true, so a bare flag works as a switch.
	return Value && (Value->IsEmpty() || Value->ToBool());
}

int32 FField::GetIntMetaData(const FName& Key) const
{
	const FString* Value = FindMetaData(Key);
	return Value ? FCString::Atoi(**Value) : 0;
}

float FField::GetFloatMetaData(const FName& Key) const
{
	const FString* Value = FindMetaData(Key);
	return Value ? static_cast<float>(FCString::Atof(**Value)) : 0.0f;
}

FText FField::GetDisplayNameText() const
{
	const FString* DisplayName = FindMetaData(FName(TEXT("DisplayName")));
	return FText::FromString(DisplayName ? *DisplayName : GetAuthoredName());
}

FText FField::GetToolTipText(bool bShortTooltip) const
{
	const FString* ShortToolTip = bShortTooltip ? FindMetaData(FName(TEXT("ShortToolTip"))) : nullptr;
	const FString* ToolTip = FindMetaData(FName(TEXT("ToolTip")));
	// A short tooltip that was asked for but is missing falls back to ToolTip, then to empty text.
	return FText::FromString(ShortToolTip ? *ShortToolTip : ToolTip ? *ToolTip : FString());
}
