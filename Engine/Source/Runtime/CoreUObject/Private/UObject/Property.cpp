/*
 * Implements how reflected properties compare, copy, serialize and convert their values to and
 * from text, given only untyped pointers. The base class handles what types share, such as
 * container offsets, skipping values equal to a default and walking inner values, then calls the
 * virtual methods each type overrides. Text import returns the position after the consumed text,
 * or null on failure, so a caller can go on parsing from there. Enum values are stored by
 * enumerator name rather than number. The end of the file holds the change event's lookups and the
 * linked chain of properties that describes an edit.
 */
#include "UObject/UnrealType.h"

#include "UObject/PropertyText.h"

using namespace UE::CoreUObject::Private;

IMPLEMENT_FIELD(FProperty)
IMPLEMENT_FIELD(FNumericProperty)
IMPLEMENT_FIELD(FInt8Property)
IMPLEMENT_FIELD(FInt16Property)
IMPLEMENT_FIELD(FIntProperty)
IMPLEMENT_FIELD(FInt64Property)
IMPLEMENT_FIELD(FUInt16Property)
IMPLEMENT_FIELD(FUInt32Property)
IMPLEMENT_FIELD(FUInt64Property)
IMPLEMENT_FIELD(FFloatProperty)
IMPLEMENT_FIELD(FDoubleProperty)
IMPLEMENT_FIELD(FByteProperty)
IMPLEMENT_FIELD(FBoolProperty)
IMPLEMENT_FIELD(FStrProperty)
IMPLEMENT_FIELD(FNameProperty)
IMPLEMENT_FIELD(FTextProperty)
IMPLEMENT_FIELD(FEnumProperty)

FProperty::FProperty(UStruct* InOwner, FName InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags,
	int32 InElementSize)
	: FField(InOwner, InName, InObjectFlags), ElementSize(InElementSize), PropertyFlags(InFlags), Offset(InOffset)
{
}

FProperty::FProperty(FField* InOwner, FName InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags,
	int32 InElementSize)
	: FField(InOwner, InName, InObjectFlags), ElementSize(InElementSize), PropertyFlags(InFlags), Offset(InOffset)
{
}

bool FProperty::ShouldSerializeValue(FArchive& Ar) const
{
	// Transient values stay out of files but travel in memory (undo snapshots); deprecated values are read from old
	// data, never written; editor-only values are left out where the archive filters them.
	if (HasAnyPropertyFlags(CPF_SkipSerialization) || (HasAnyPropertyFlags(CPF_Transient) && Ar.IsPersistent()))
	{
		return false;
	}
	if (HasAnyPropertyFlags(CPF_Deprecated) && (Ar.IsSaving() || Ar.IsTransacting()))
	{
		return false;
	}
	return !(IsEditorOnlyProperty() && Ar.IsFilterEditorOnly());
}

// The old value is destroyed first so that what it owns is released, then rebuilt so that Data
// never stays without a valid value.
void FProperty::ClearValue(void* Data) const
{
	DestroyValue(Data);
	InitializeValue(Data);
}

// A null B must stay null: adding the property's offset to it would give a bogus address. The
// types here treat a null B as their zero, false or empty value.
bool FProperty::Identical_InContainer(const void* A, const void* B, int32 ArrayIndex, uint32 PortFlags) const
{
	return Identical(ContainerPtrToValuePtr(A, ArrayIndex), B ? ContainerPtrToValuePtr(B, ArrayIndex) : nullptr,
		PortFlags);
}

// Returns false and appends nothing when the value equals Delta. With a value of 5, a Delta of 5
// gives false, while a null Delta means there is nothing to compare with, so "5" is appended.
bool FProperty::ExportText_Direct(FString& ValueStr, const void* Data, const void* Delta, UObject* Parent,
	int32 PortFlags, UObject* ExportRootScope) const
{
	if (Data == Delta || (Delta && Identical(Data, Delta, PortFlags)))
	{
		return false;
	}
	ExportTextItem_Direct(ValueStr, Data, Delta, Parent, PortFlags, ExportRootScope);
	return true;
}

bool FProperty::ExportText_InContainer(int32 Index, FString& ValueStr, const void* Data, const void* Delta,
	UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	return ExportText_Direct(ValueStr, ContainerPtrToValuePtr(Data, Index),
		Delta ? ContainerPtrToValuePtr(Delta, Index) : nullptr, Parent, PortFlags, ExportRootScope);
}

const TCHAR* FProperty::ImportText_Direct(const TCHAR* Buffer, void* PropertyPtr, UObject* OwnerObject, int32 PortFlags,
	FOutputDevice* ErrorText) const
{
	return Buffer ? ImportTextItem(SkipWhitespace(Buffer), PropertyPtr, OwnerObject, PortFlags, ErrorText) : nullptr;
}

// The base version adds nothing of its own and only passes the call on to inner values, so a
// property without any contributes no objects.
void FProperty::CollectObjectReferences(const void* Value, TArray<UObject*>& OutObjects) const
{
	ForEachInnerValue(Value,
		[&OutObjects](const FProperty* Inner, const void* Data) { Inner->CollectObjectReferences(Data, OutObjects); });
}

void FProperty::CollectSoftObjectPaths(const void* Value, TArray<FSoftObjectPath>& OutPaths) const
{
	ForEachInnerValue(Value,
		[&OutPaths](const FProperty* Inner, const void* Data) { Inner->CollectSoftObjectPaths(Data, OutPaths); });
}

// Compares only the property class; types that depend on an enum also compare that in their
// overrides.
bool FProperty::SameType(const FProperty* Other) const
{
	return Other && GetClass() == Other->GetClass();
}

// Does no checking of its own: text that is not a number is converted as far as it parses.
// ImportTextItem tests the token before it calls this.
void FNumericProperty::SetNumericPropertyValueFromString(void* Data, const TCHAR* Value) const
{
	if (IsFloatingPoint())
	{
		SetFloatingPointPropertyValue(Data, FCString::Atod(Value));
		return;
	}
	SetIntPropertyValue(Data, static_cast<int64>(FCString::Atoi64(Value)));
}

void FNumericProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue,
	UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	if (IsFloatingPoint())
	{
		// This format writes six decimals, so 0.5 becomes 0.500000 and finer digits are rounded
		// away.
		ValueStr += FString::Printf(TEXT("%f"), GetFloatingPointPropertyValue(PropertyValue));
		return;
	}
	ValueStr += GetNumericPropertyValueToString(PropertyValue);
}

const TCHAR* FNumericProperty::ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
	FOutputDevice* ErrorText) const
{
	FString Token;
	const TCHAR* End = ReadToken(Buffer, Token);
	if (!End || Token.IsEmpty())
	{
		return nullptr;
	}
	// Floating-point types also accept a C++ style suffix: "1.5f" is tested as "1.5", and the
	// conversion stops at the f. Integer types reject it.
	const bool bNumeric =
		Token.IsNumeric() || (IsFloatingPoint() && (Token.EndsWith(TEXT("f")) && Token.LeftChop(1).IsNumeric()));
	// Nothing has been written to Data yet, so rejected text leaves the old value.
	if (!bNumeric)
	{
		return nullptr;
	}
	SetNumericPropertyValueFromString(Data, *Token);
	return End;
}

FString FByteProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	return Enum ? FString::Printf(TEXT("TEnumAsByte<%s>"), *Enum->GetName()) : FString(TEXT("uint8"));
}

bool FByteProperty::SameType(const FProperty* Other) const
{
	return FProperty::SameType(Other) && static_cast<const FByteProperty*>(Other)->Enum == Enum;
}

// Puts the enum's name into the type name, as in ByteProperty(EColor), so that bytes of different
// enums can be told apart.
FString FByteProperty::GetTagTypeName() const
{
	return Enum ? TEXT("ByteProperty(") + Enum->GetName() + TEXT(")") : FString(TEXT("ByteProperty"));
}

void FByteProperty::SerializeItem(FArchive& Ar, void* Value, const void* Defaults) const
{
	if (!Enum)
	{
		Ar << *static_cast<uint8*>(Value);
		return;
	}
	// Enums are saved by enumerator name so that renumbering an enum keeps saved values.
	FString Name = Ar.IsSaving() ? Enum->GetNameByValue(*static_cast<uint8*>(Value)).ToString() : FString();
	Ar << Name;
	// A name the enum does not know leaves Value as it was before loading.
	if (Ar.IsLoading() && Enum->GetIndexByNameString(Name) != INDEX_NONE)
	{
		*static_cast<uint8*>(Value) = static_cast<uint8>(Enum->GetValueByNameString(Name));
	}
}

// A value without an enumerator is written as a number, so the text is not empty; 7 becomes "7" if
// no enumerator has that value.
void FByteProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue,
	UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	if (Enum)
	{
		const FString Name = Enum->GetNameStringByValue(*static_cast<const uint8*>(PropertyValue));
		ValueStr += Name.IsEmpty() ? FString::Printf(TEXT("%d"), *static_cast<const uint8*>(PropertyValue)) : Name;
		return;
	}
	FNumericProperty::ExportTextItem_Direct(ValueStr, PropertyValue, DefaultValue, Parent, PortFlags, ExportRootScope);
}

const TCHAR* FByteProperty::ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
	FOutputDevice* ErrorText) const
{
	// Enumerator names are tried first. Any other token is parsed again from Buffer as a plain
	// number, which is how numbers written by the export are read back.
	if (Enum)
	{
		FString Token;
		const TCHAR* End = ReadToken(Buffer, Token);
		if (End && Enum->GetIndexByNameString(Token) != INDEX_NONE)
		{
			*static_cast<uint8*>(Data) = static_cast<uint8>(Enum->GetValueByNameString(Token));
			return End;
		}
	}
	return FNumericProperty::ImportTextItem(Buffer, Data, OwnerObject, PortFlags, ErrorText);
}

// A native bool has its byte to itself, so it stores 1 and its field mask covers all eight bits. A
// bitfield member uses its own bit for both masks, for example 0x04 for the third bit, which keeps
// its neighbours' bits outside them.
void FBoolProperty::SetBoolSize(int32 InSize, bool bIsNativeBool, uint8 InBitMask, int32 InByteOffset)
{
	FieldSize = static_cast<uint8>(InSize);
	SetElementSize(InSize);
	ByteOffset = static_cast<uint8>(InByteOffset);
	ByteMask = bIsNativeBool ? uint8(1) : InBitMask;
	FieldMask = bIsNativeBool ? uint8(0xff) : InBitMask;
}

// Sets values one by one instead of clearing memory, because a bitfield member shares its byte
// with others that may already hold values.
void FBoolProperty::InitializeValue(void* Dest) const
{
	ForEachValue(Dest, GetArrayDim(), [this](uint8* Value) { SetPropertyValue(Value, false); });
}

// Copies through the masks for the same reason: a plain memory copy would also carry over the
// neighbouring bits, and source and target values may differ in them.
void FBoolProperty::CopyValuesInternal(void* Dest, const void* Src, int32 Count) const
{
	ForEachValue(Dest, Src, Count,
		[this](uint8* DestValue, const uint8* SrcValue) { SetPropertyValue(DestValue, GetPropertyValue(SrcValue)); });
}

bool FBoolProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	return GetPropertyValue(A) == (B ? GetPropertyValue(B) : false);
}

// Takes one whole byte in the archive wherever the bit lies in memory, so saved data does not
// depend on the bitfield layout. When loading, any nonzero byte counts as true.
void FBoolProperty::SerializeItem(FArchive& Ar, void* Value, const void* Defaults) const
{
	uint8 Byte = GetPropertyValue(Value) ? 1 : 0;
	Ar << Byte;
	if (Ar.IsLoading())
	{
		SetPropertyValue(Value, Byte != 0);
	}
}

void FBoolProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue,
	UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	ValueStr += GetPropertyValue(PropertyValue) ? TEXT("True") : TEXT("False");
}

// Accepts three spellings for each value; any other token returns null and leaves Data untouched.
const TCHAR* FBoolProperty::ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
	FOutputDevice* ErrorText) const
{
	FString Token;
	const TCHAR* End = ReadToken(Buffer, Token);
	if (!End)
	{
		return nullptr;
	}
	if (Token == TEXT("True") || Token == TEXT("Yes") || Token == TEXT("1"))
	{
		SetPropertyValue(Data, true);
		return End;
	}
	if (Token == TEXT("False") || Token == TEXT("No") || Token == TEXT("0"))
	{
		SetPropertyValue(Data, false);
		return End;
	}
	return nullptr;
}

FString FBoolProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	return IsNativeBool() ? FString(TEXT("bool")) : FString(TEXT("uint8"));
}

// Strings, names and texts share one pair of helpers, AppendTextValue here and ReadTextValue for
// import, and both receive the caller's PortFlags.
void FStrProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue,
	UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	AppendTextValue(ValueStr, *static_cast<const FString*>(PropertyValue), PortFlags);
}

const TCHAR* FStrProperty::ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
	FOutputDevice* ErrorText) const
{
	return ReadTextValue(Buffer, PortFlags, *static_cast<FString*>(Data));
}

void FNameProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue,
	UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	AppendTextValue(ValueStr, static_cast<const FName*>(PropertyValue)->ToString(), PortFlags);
}

const TCHAR* FNameProperty::ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
	FOutputDevice* ErrorText) const
{
	// Reading into a local string first means that a failed read leaves the existing name
	// unchanged.
	FString Token;
	const TCHAR* End = ReadTextValue(Buffer, PortFlags, Token);
	if (End)
	{
		*static_cast<FName*>(Data) = FName(*Token);
	}
	return End;
}

// Compares only the displayed strings, so two texts with different localization keys but the same
// wording count as identical. A null B is compared as an empty string.
bool FTextProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	const FString Other = B ? static_cast<const FText*>(B)->ToString() : FString();
	return static_cast<const FText*>(A)->ToString().Equals(Other);
}

void FTextProperty::SerializeItem(FArchive& Ar, void* Value, const void* Defaults) const
{
	Ar << *static_cast<FText*>(Value);
}

void FTextProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue,
	UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	AppendTextValue(ValueStr, static_cast<const FText*>(PropertyValue)->ToString(), PortFlags);
}

const TCHAR* FTextProperty::ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
	FOutputDevice* ErrorText) const
{
	FString Token;
	const TCHAR* End = ReadTextValue(Buffer, PortFlags, Token);
	if (End)
	{
		*static_cast<FText*>(Data) = FText::FromString(Token);
	}
	return End;
}

// The enum property owns the numeric property handed to AddCppProperty.
FEnumProperty::~FEnumProperty()
{
	delete UnderlyingProp;
}

// Takes ownership of Inner and adopts its size. It must be called before values are handled, since
// the methods below use UnderlyingProp without a null check, and only once, as an earlier Inner is
// not deleted here.
void FEnumProperty::AddCppProperty(FNumericProperty* Inner)
{
	UnderlyingProp = Inner;
	SetElementSize(Inner->GetElementSize());
}

int32 FEnumProperty::GetMinAlignment() const
{
	return UnderlyingProp->GetMinAlignment();
}

// Clears the property's full size at once, which works because the value is a plain integer. The
// result is 0 even if the enum has no enumerator with that value.
void FEnumProperty::InitializeValue(void* Dest) const
{
	std::memset(Dest, 0, static_cast<size_t>(GetSize()));
}

void FEnumProperty::CopyValuesInternal(void* Dest, const void* Src, int32 Count) const
{
	std::memcpy(Dest, Src, static_cast<size_t>(Count * GetElementSize()));
}

// Reads both sides as signed 64-bit integers, whatever the underlying width; a null B counts as 0.
bool FEnumProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	return UnderlyingProp->GetSignedIntPropertyValue(A) == (B ? UnderlyingProp->GetSignedIntPropertyValue(B) : 0);
}

void FEnumProperty::SerializeItem(FArchive& Ar, void* Value, const void* Defaults) const
{
	// Without an enum, an empty name is still written, so that saving and loading go through the
	// same number of items.
	FString Name = Ar.IsSaving() && Enum
		? Enum->GetNameByValue(UnderlyingProp->GetSignedIntPropertyValue(Value)).ToString()
		: FString();
	Ar << Name;
	// If the name is unknown or there is no enum, the value already in memory is kept.
	if (Ar.IsLoading() && Enum && Enum->GetIndexByNameString(Name) != INDEX_NONE)
	{
		UnderlyingProp->SetIntPropertyValue(Value, Enum->GetValueByNameString(Name));
	}
}

void FEnumProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue,
	UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	const int64 Value = UnderlyingProp->GetSignedIntPropertyValue(PropertyValue);
	// An empty name, from a missing enum or a value without an enumerator, makes the export fall
	// back to the decimal number.
	const FString Name = Enum ? Enum->GetNameStringByValue(Value) : FString();
	ValueStr += Name.IsEmpty() ? FString::Printf(TEXT("%lld"), static_cast<long long>(Value)) : Name;
}

const TCHAR* FEnumProperty::ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
	FOutputDevice* ErrorText) const
{
	FString Token;
	const TCHAR* End = ReadToken(Buffer, Token);
	if (!End || !Enum)
	{
		return nullptr;
	}
	if (Enum->GetIndexByNameString(Token) != INDEX_NONE)
	{
		UnderlyingProp->SetIntPropertyValue(Data, Enum->GetValueByNameString(Token));
		return End;
	}
	// A number is accepted only if the enum has it as a value: with enumerators 0 to 2, "2" is
	// stored and "7" returns null. FByteProperty makes no such check on numbers.
	if (Token.IsNumeric() && Enum->IsValidEnumValue(FCString::Atoi64(*Token)))
	{
		UnderlyingProp->SetIntPropertyValue(Data, FCString::Atoi64(*Token));
		return End;
	}
	return nullptr;
}

// The C++ type is the enum's own declared one; the underlying integer's type stands in when no
// enum is set.
FString FEnumProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	return Enum ? Enum->CppType() : UnderlyingProp->GetCPPType();
}

bool FEnumProperty::SameType(const FProperty* Other) const
{
	return FProperty::SameType(Other) && static_cast<const FEnumProperty*>(Other)->Enum == Enum;
}

FString FEnumProperty::GetTagTypeName() const
{
	return TEXT("EnumProperty(") + (Enum ? Enum->GetName() : FString()) + TEXT(")");
}

// The property does not know the type it holds, so construction, destruction and copying go
// through the functions in Ops. They are called once per element, which covers fixed-size arrays.
void FOpaqueProperty::InitializeValue(void* Dest) const
{
	ForEachValue(Dest, GetArrayDim(), [this](uint8* Value) { Ops.Construct(Value); });
}

void FOpaqueProperty::DestroyValue(void* Dest) const
{
	ForEachValue(Dest, GetArrayDim(), [this](uint8* Value) { Ops.Destruct(Value); });
}

// Copies by assignment through Ops rather than as raw memory, since the values may own resources.
void FOpaqueProperty::CopyValuesInternal(void* Dest, const void* Src, int32 Count) const
{
	ForEachValue(Dest, Src, Count, [this](uint8* DestValue, const uint8* SrcValue) { Ops.Copy(DestValue, SrcValue); });
}

IMPLEMENT_FIELD(FOpaqueProperty)
IMPLEMENT_FIELD(FMulticastDelegateProperty)
IMPLEMENT_FIELD(FDelegateProperty)

int32 FPropertyChangedEvent::GetArrayIndex(const FString& InName) const
{
	// With no object being iterated, the first object's map is used. If that map holds Items at 3,
	// asking for Items gives 3, and a name it lacks gives INDEX_NONE.
	const int32 ObjectIndex = ObjectIteratorIndex == INDEX_NONE ? 0 : ObjectIteratorIndex;
	if (!ArrayIndicesPerObject.IsValidIndex(ObjectIndex))
	{
		return INDEX_NONE;
	}
	const int32* Index = ArrayIndicesPerObject[ObjectIndex].Find(InName);
	return Index ? *Index : INDEX_NONE;
}

FName FPropertyChangedEvent::GetPropertyName() const
{
	// Without a property the result is the none name, so callers can compare it without a null
	// check.
	return Property ? Property->GetFName() : FName();
}

FName FPropertyChangedEvent::GetMemberPropertyName() const
{
	return MemberProperty ? MemberProperty->GetFName() : FName();
}

FEditPropertyChain::~FEditPropertyChain()
{
	for (TDoubleLinkedListNode* Node = Head; Node;)
	{
		// The link is read before the node is deleted, as it cannot be read afterwards.
		TDoubleLinkedListNode* Next = Node->NextNode;
		delete Node;
		Node = Next;
	}
}

void FEditPropertyChain::AddHead(FProperty* Property)
{
	// The new node links forward to the old head. The next statement assigns through a
	// conditional: the old head's back link if there is one, otherwise Tail, so in an empty list
	// both ends point to the same node.
	TDoubleLinkedListNode* Node = new TDoubleLinkedListNode{Property, nullptr, Head};
	(Head ? Head->PrevNode : Tail) = Node;
	Head = Node;
	++Count;
}

void FEditPropertyChain::AddTail(FProperty* Property)
{
	// Mirrors AddHead, with the old tail's forward link or an empty list's Head receiving the
	// node.
	TDoubleLinkedListNode* Node = new TDoubleLinkedListNode{Property, Tail, nullptr};
	(Tail ? Tail->NextNode : Head) = Node;
	Tail = Node;
	++Count;
}

// Searches from the head and compares pointers, so a property that was added twice yields the node
// nearest the head.
FEditPropertyChain::TDoubleLinkedListNode* FEditPropertyChain::FindNode(FProperty* Property) const
{
	for (TDoubleLinkedListNode* Node = Head; Node; Node = Node->NextNode)
	{
		if (Node->Value == Property)
		{
			return Node;
		}
	}
	return nullptr;
}

// The property has to be in the chain already; one that is not found, or null, normally clears the
// active node.
void FEditPropertyChain::SetActivePropertyNode(FProperty* NewActiveProperty)
{
	ActiveNode = FindNode(NewActiveProperty);
}

void FEditPropertyChain::SetActiveMemberPropertyNode(FProperty* NewActiveMemberProperty)
{
	// Set separately from the active node, so the two can point to different levels of the chain.
	ActiveMemberNode = FindNode(NewActiveMemberProperty);
}
