/*
 * Implements the reflection data for structs, functions, classes and enums, and the operations on
 * values that they describe. A struct owns a linked list of properties, which a builder may fill
 * on first use; StaticLink assigns their offsets, and creating, copying, comparing, saving and
 * destroying values then walk that list. Script structs with C++ operations use those first and
 * fall back to the properties where an operation declines. Functions choose among several kinds of
 * implementation, and classes create their default object on demand and share it between threads.
 */
#include "UObject/Class.h"

#include "UObject/ObjectRegistry.h"
#include "UObject/Package.h"
#include "UObject/Stack.h"
#include "UObject/UnrealType.h"
#include "Serialization/Archive.h"

#include <atomic>

DEFINE_LOG_CATEGORY_STATIC(LogClass, Log, All);

namespace
{
	// GetMetaData returns a reference, so a missing key needs a string that outlives the call.
	const FString EmptyString;
}

bool UField::HasMetaData(const TCHAR* Key) const
{
	return FindMetaData(FName(Key)) != nullptr;
}

bool UField::HasMetaData(const FName& Key) const
{
	return FindMetaData(Key) != nullptr;
}

const FString& UField::GetMetaData(const TCHAR* Key) const
{
	return GetMetaData(FName(Key));
}

const FString& UField::GetMetaData(const FName& Key) const
{
	const FString* Value = FindMetaData(Key);
	return Value ? *Value : EmptyString;
}

const FString* UField::FindMetaData(const FName& Key) const
{
	return MetaData.Find(Key);
}

void UField::SetMetaData(const FName& Key, const FString& Value)
{
	MetaData.Add(Key, Value);
}

void UField::RemoveMetaData(const FName& Key)
{
	MetaData.Remove(Key);
}

bool UField::GetBoolMetaData(const FName& Key) const
{
	const FString* Value = FindMetaData(Key);
	// A key with an empty value counts as true, so a bare flag is enough; a missing key is false.
	return Value && (Value->IsEmpty() || Value->ToBool());
}

FText UField::GetDisplayNameText() const
{
	const FString* DisplayName = FindMetaData(FName(TEXT("DisplayName")));
	return FText::FromString(DisplayName ? *DisplayName : GetName());
}

FText UField::GetToolTipText(bool bShortTooltip) const
{
	const FString* ShortToolTip = bShortTooltip ? FindMetaData(FName(TEXT("ShortToolTip"))) : nullptr;
	const FString* ToolTip = FindMetaData(FName(TEXT("ToolTip")));
	// A missing short tooltip falls back to the full one, and then to empty text.
	return FText::FromString(ShortToolTip ? *ShortToolTip : ToolTip ? *ToolTip : FString());
}

UClass* UField::GetOwnerClass() const
{
	// The walk starts at this field, so a class is its own owner class.
	for (UObject* Object = const_cast<UField*>(this); Object; Object = Object->GetOuter())
	{
		if (UClass* Class = Cast<UClass>(Object))
		{
			return Class;
		}
	}
	return nullptr;
}

UStruct* UField::GetOwnerStruct() const
{
	for (UObject* Object = const_cast<UField*>(this); Object; Object = Object->GetOuter())
	{
		if (UStruct* Struct = Cast<UStruct>(Object))
		{
			return Struct;
		}
	}
	return nullptr;
}

UStruct::~UStruct()
{
	for (FField* Field = ChildProperties; Field;)
	{
		// Next is read before the delete, since it lives inside the field being freed.
		FField* Next = Field->Next;
		delete Field;
		Field = Next;
	}
}

void UStruct::SetSuperStruct(UStruct* NewSuperStruct)
{
	SuperStruct = NewSuperStruct;
}

bool UStruct::IsChildOf(const UStruct* SomeBase) const
{
	if (!SomeBase)
	{
		return false;
	}
	// The walk includes this struct, so a struct counts as a child of itself.
	for (const UStruct* Struct = this; Struct; Struct = Struct->GetSuperStruct())
	{
		if (Struct == SomeBase)
		{
			return true;
		}
	}
	return false;
}

void UStruct::AddCppProperty(FProperty* Property)
{
	// Properties are appended at the tail, which keeps them in the order added; StaticLink hands
	// out offsets in that order. Next is overwritten, so the property must not be in another list.
	Property->Next = nullptr;
	if (LastChildProperty)
	{
		LastChildProperty->Next = Property;
	}
	else
	{
		ChildProperties = Property;
	}
	LastChildProperty = Property;
}

void UStruct::EnsurePropertiesBuilt() const
{
	if (!PropertyBuilder)
	{
		return;
	}
	// Threads arriving during the first call wait until the builder finishes. The builder must not
	// come back here for the same struct, because call_once does not allow re-entry on one flag.
	std::call_once(PropertiesBuilt, [this]() { PropertyBuilder(const_cast<UStruct*>(this)); });
}

FProperty* UStruct::FindPropertyByName(FName InName) const
{
	for (TFieldIterator<FProperty> It(this); It; ++It)
	{
		if (It->GetFName() == InName)
		{
			return *It;
		}
	}
	return nullptr;
}

// Lays out the properties after those of the super struct. The first pass finds the end of the
// properties that keep their offsets, and the second places the others, each rounded up to its
// alignment. From an empty start, properties of size and alignment 1, 4 and 1 get offsets 0, 4 and
// 8; the end at 9 is then rounded up to a struct size of 12.
void UStruct::StaticLink(bool bRelinkExistingProperties)
{
	EnsurePropertiesBuilt();
	int32 Size = SuperStruct ? SuperStruct->GetPropertiesSize() : 0;
	int32 Alignment = SuperStruct ? SuperStruct->GetMinAlignment() : 1;
	for (FField* Field = ChildProperties; Field; Field = Field->Next)
	{
		FProperty* Property = static_cast<FProperty*>(Field);
		if (Property->HasOffset() && !bRelinkExistingProperties)
		{
			Size = std::max(Size, Property->GetOffset_ForInternal() + Property->GetSize());
		}
	}
	// A size already recorded, such as the one from SetCppStructOps, is a lower bound, so newly
	// placed properties land behind the native members.
	Size = std::max(Size, PropertiesSize);
	for (FField* Field = ChildProperties; Field; Field = Field->Next)
	{
		FProperty* Property = static_cast<FProperty*>(Field);
		if (Property->HasOffset() && !bRelinkExistingProperties)
		{
			continue;
		}
		const int32 PropertyAlignment = std::max(1, Property->GetMinAlignment());
		Size = (Size + PropertyAlignment - 1) / PropertyAlignment * PropertyAlignment;
		Property->SetOffset_Internal(Size);
		Size += Property->GetSize();
		Alignment = std::max(Alignment, PropertyAlignment);
	}
	MinAlignment = std::max(MinAlignment, Alignment);
	// Rounding the size to the alignment keeps every element aligned in an array, where elements
	// are one structure size apart.
	PropertiesSize = (Size + MinAlignment - 1) / MinAlignment * MinAlignment;
}

// Each array element is stored as name, type, index, byte size and value, and the name "None" ends
// the list. Because readers match by name and can skip by size, properties may be reordered, added
// or removed between saving and loading.
void UStruct::SerializeTaggedProperties(FArchive& Ar, uint8* Data, const UStruct* DefaultsStruct,
	const uint8* Defaults) const
{
	EnsurePropertiesBuilt();
	if (Ar.IsSaving())
	{
		for (TFieldIterator<FProperty> It(this); It; ++It)
		{
			FProperty* Property = *It;
			if (!Property->ShouldSerializeValue(Ar))
			{
				continue;
			}
			for (int32 Index = 0; Index < Property->GetArrayDim(); ++Index)
			{
				FString Name = Property->GetName();
				FString Type = Property->GetTagTypeName();
				int32 ArrayIndex = Index;
				Ar << Name << Type << ArrayIndex;
				// The size is unknown until the value is written, so zero holds its place and is
				// patched afterwards. With SizePos at 32 and the value running from 40 to 44, the
				// code seeks back to 32, writes 4 and returns to 44. The archive must therefore
				// support seeking.
				int64 Size = 0;
				const int64 SizePos = Ar.Tell();
				Ar << Size;
				const int64 Start = Ar.Tell();
				// The defaults block is used only if its struct contains this property; otherwise
				// the property's offset would point at unrelated memory.
				const bool bHasDefaults =
					Defaults && DefaultsStruct && DefaultsStruct->IsChildOf(Property->GetOwnerStruct());
				Property->SerializeItem(Ar, Property->ContainerPtrToValuePtr(Data, Index),
					bHasDefaults ? Property->ContainerPtrToValuePtr(Defaults, Index) : nullptr);
				const int64 End = Ar.Tell();
				Size = End - Start;
				Ar.Seek(SizePos);
				Ar << Size;
				Ar.Seek(End);
			}
		}
		FString None = TEXT("None");
		Ar << None;
		return;
	}
	while (!Ar.IsError())
	{
		FString Name;
		Ar << Name;
		if (Ar.IsError() || Name == TEXT("None"))
		{
			return;
		}
		FString Type;
		int32 ArrayIndex = 0;
		int64 Size = 0;
		Ar << Type << ArrayIndex << Size;
		const int64 Start = Ar.Tell();
		// A negative size, or one that runs past a known end, means the tag cannot be relied on
		// even for skipping, so reading stops with an error. A negative TotalSize turns the end
		// check off.
		if (Ar.IsError() || Size < 0 || (Ar.TotalSize() >= 0 && Start + Size > Ar.TotalSize()))
		{
			Ar.SetError();
			return;
		}
		FProperty* Property = FindPropertyByName(FName(*Name));
		// The stored type must match exactly and the index must fit the current array; anything
		// else is passed over by its size.
		const bool bReadable = Property && Property->ShouldSerializeValue(Ar) && Property->GetTagTypeName() == Type
			&& ArrayIndex >= 0 && ArrayIndex < Property->GetArrayDim();
		if (bReadable)
		{
			Property->SerializeItem(Ar, Property->ContainerPtrToValuePtr(Data, ArrayIndex));
		}
		else if (Property)
		{
			UE_LOG(LogClass, Verbose, TEXT("Skipping saved property %s of %s: saved as %s"), *Name, *GetName(), *Type);
		}
		if (Ar.IsError() || (bReadable && Ar.Tell() != Start + Size))
		{
			// A value that does not read back in its recorded size is skipped whole rather than misreading what follows.
			Ar.ClearError();
			if (Property)
			{
				Property->ClearValue(Property->ContainerPtrToValuePtr(Data, ArrayIndex));
			}
		}
		// Whether the value was read, skipped or cleared, reading resumes at its recorded end,
		// where the next tag begins.
		Ar.Seek(Start + Size);
	}
}

void UStruct::CollectObjectReferences(const void* Data, TArray<UObject*>& OutObjects) const
{
	for (TFieldIterator<FProperty> It(this); It; ++It)
	{
		for (int32 Index = 0; Index < It->GetArrayDim(); ++Index)
		{
			// References are appended without removing duplicates.
			It->CollectObjectReferences(It->ContainerPtrToValuePtr(Data, Index), OutObjects);
		}
	}
}

UScriptStruct::~UScriptStruct()
{
	if (DefaultInstance)
	{
		// This must happen here: the base destructor, which runs next, deletes the properties that
		// DestroyStruct may need.
		DestroyStruct(DefaultInstance);
		::operator delete(DefaultInstance, std::align_val_t(static_cast<size_t>(std::max(1, GetMinAlignment()))));
	}
}

void UScriptStruct::SetCppStructOps(ICppStructOps* InOps)
{
	CppStructOps = InOps;
	if (InOps)
	{
		// The C++ type dictates size and alignment; a later StaticLink can only raise them.
		PropertiesSize = InOps->GetSize();
		MinAlignment = InOps->GetAlignment();
	}
}

// Dest must be raw memory for ArrayDim elements; existing values there would be overwritten
// without being destroyed.
void UScriptStruct::InitializeStruct(void* Dest, int32 ArrayDim) const
{
	EnsurePropertiesBuilt();
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		uint8* Element = static_cast<uint8*>(Dest) + Index * GetStructureSize();
		if (CppStructOps)
		{
			// The C++ constructor builds the whole element, so the property and default instance
			// steps are skipped.
			CppStructOps->Construct(Element);
			continue;
		}
		std::memset(Element, 0, GetStructureSize());
		for (TFieldIterator<FProperty> It(this); It; ++It)
		{
			It->InitializeValue_InContainer(Element);
		}
		// A struct made at run time starts from its default instance when it has one.
		if (DefaultInstance)
		{
			CopyScriptStruct(Element, DefaultInstance);
		}
	}
}

// Ends the values' lifetimes but does not free the memory, which stays with the caller.
void UScriptStruct::DestroyStruct(void* Dest, int32 ArrayDim) const
{
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		uint8* Element = static_cast<uint8*>(Dest) + Index * GetStructureSize();
		if (CppStructOps)
		{
			CppStructOps->Destruct(Element);
			continue;
		}
		for (TFieldIterator<FProperty> It(this); It; ++It)
		{
			It->DestroyValue_InContainer(Element);
		}
	}
}

void UScriptStruct::CopyScriptStruct(void* Dest, const void* Src, int32 ArrayDim) const
{
	// Copy may decline by returning false, in which case the properties are copied one by one. The
	// destination must already hold initialized values.
	if (CppStructOps && CppStructOps->Copy(Dest, Src, ArrayDim))
	{
		return;
	}
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		uint8* DestElement = static_cast<uint8*>(Dest) + Index * GetStructureSize();
		const uint8* SrcElement = static_cast<const uint8*>(Src) + Index * GetStructureSize();
		for (TFieldIterator<FProperty> It(this); It; ++It)
		{
			It->CopyCompleteValue_InContainer(DestElement, SrcElement);
		}
	}
}

void UScriptStruct::ClearScriptStruct(void* Dest, int32 ArrayDim) const
{
	// The elements are rebuilt in the same memory, so pointers to the block stay valid while
	// anything the old values owned is released.
	DestroyStruct(Dest, ArrayDim);
	InitializeStruct(Dest, ArrayDim);
}

bool UScriptStruct::CompareScriptStruct(const void* A, const void* B, uint32 PortFlags) const
{
	// A null B means comparison with the struct's defaults.
	if (!B)
	{
		B = GetDefaultInstance();
	}
	bool bResult = false;
	// The return value says whether the C++ type could compare at all; the answer itself is in
	// bResult.
	if (CppStructOps && CppStructOps->Identical(A, B, PortFlags, bResult))
	{
		return bResult;
	}
	for (TFieldIterator<FProperty> It(this); It; ++It)
	{
		for (int32 Index = 0; Index < It->GetArrayDim(); ++Index)
		{
			if (!It->Identical_InContainer(A, B, Index, PortFlags))
			{
				return false;
			}
		}
	}
	return true;
}

void UScriptStruct::SerializeItem(FArchive& Ar, void* Value, const void* Defaults) const
{
	// A native serializer that returns false hands the value over to the tagged property format.
	if (CppStructOps && CppStructOps->HasSerializer() && CppStructOps->Serialize(Ar, Value))
	{
		return;
	}
	SerializeTaggedProperties(Ar, static_cast<uint8*>(Value), this, static_cast<const uint8*>(Defaults));
}

const uint8* UScriptStruct::GetDefaultInstance() const
{
	// One mutex serves all script structs and is not recursive, so nothing called from
	// InitializeStruct below may ask for a default instance.
	static std::mutex Mutex;
	std::lock_guard Lock(Mutex);
	if (!DefaultInstance)
	{
		uint8* Instance = static_cast<uint8*>(::operator new(static_cast<size_t>(std::max(1, GetStructureSize())),
			std::align_val_t(static_cast<size_t>(std::max(1, GetMinAlignment())))));
		// DefaultInstance is still null here, which keeps InitializeStruct from copying the
		// instance onto itself; it is set only once complete.
		InitializeStruct(Instance);
		DefaultInstance = Instance;
	}
	return DefaultInstance;
}

FProperty* UFunction::GetReturnProperty() const
{
	for (TFieldIterator<FProperty> It(this, EFieldIteratorFlags::ExcludeSuper); It; ++It)
	{
		if (It->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			return *It;
		}
	}
	return nullptr;
}

// Counts the properties in this function's own list, the return value included.
int32 UFunction::NumParms() const
{
	int32 Count = 0;
	for (TFieldIterator<FProperty> It(this, EFieldIteratorFlags::ExcludeSuper); It; ++It)
	{
		++Count;
	}
	return Count;
}

// A script implementation takes precedence over Func, and Func over NativeFunc. With none of them
// set the call does nothing and leaves Parms unchanged.
void UFunction::Invoke(UObject* Obj, void* Parms) const
{
	if (ScriptImplementation)
	{
		ScriptImplementation(Obj, Parms);
		return;
	}
	if (Func)
	{
		Func(Obj, Parms);
		return;
	}
	if (NativeFunc)
	{
		// Without code the frame hands out this function's own parameters from the block.
		EnsurePropertiesBuilt();
		FFrame Stack(Obj, const_cast<UFunction*>(this), Parms, nullptr, ChildProperties);
		FProperty* const ReturnProperty = GetReturnProperty();
		// The result is written straight into the parameter block at the return property's offset,
		// or nowhere if the function returns nothing.
		NativeFunc(Obj, Stack, ReturnProperty ? ReturnProperty->ContainerPtrToValuePtr<void>(Parms) : nullptr);
	}
}

void UFunction::Invoke(UObject* Obj, FFrame& Stack, RESULT_DECL)
{
	// This overload uses only NativeFunc, because the other two implementations take a parameter
	// block instead of a frame.
	checkf(NativeFunc, TEXT("%s has no native code that reads a frame"), *GetName());
	NativeFunc(Obj, Stack, RESULT_PARAM);
}

void UFunction::InitializeParms(void* Parms) const
{
	// Zeroing covers padding as well as parameters, before each property sets its initial value.
	// DestroyParms is the counterpart and leaves the block itself allocated.
	std::memset(Parms, 0, ParmsSize);
	for (TFieldIterator<FProperty> It(this, EFieldIteratorFlags::ExcludeSuper); It; ++It)
	{
		It->InitializeValue_InContainer(Parms);
	}
}

void UFunction::DestroyParms(void* Parms) const
{
	for (TFieldIterator<FProperty> It(this, EFieldIteratorFlags::ExcludeSuper); It; ++It)
	{
		It->DestroyValue_InContainer(Parms);
	}
}

bool UClass::ImplementsInterface(const UClass* SomeInterface) const
{
	for (const UClass* Class = this; Class; Class = Class->GetSuperClass())
	{
		for (const FImplementedInterface& Interface : Class->Interfaces)
		{
			// An interface derived from SomeInterface also counts, and the outer loop includes
			// interfaces declared on super classes.
			if (Interface.Class && Interface.Class->IsChildOf(SomeInterface))
			{
				return true;
			}
		}
	}
	return false;
}

FName UClass::GetDefaultObjectName() const
{
	return FName(*(TEXT("Default__") + GetName()));
}

const FString& UClass::GetConfigName() const
{
	// The name comes from the nearest class in the chain that sets one, or "Engine" if none does.
	// It is cached on first use, so a later change to ClassConfigName has no effect here.
	if (ConfigNameString.IsEmpty())
	{
		const UClass* Class = this;
		while (Class && Class->ClassConfigName.IsNone())
		{
			Class = Class->GetSuperClass();
		}
		ConfigNameString = Class ? Class->ClassConfigName.ToString() : FString(TEXT("Engine"));
	}
	return ConfigNameString;
}

UObject* UClass::GetDefaultObject(bool bCreateIfNeeded) const
{
	// The default object is published once complete (config loaded) and read without the lock from then on, so that
	// code asking for it on worker threads, as animation evaluations do, does not queue on one mutex.
	std::atomic_ref<UObject*> Published(ClassDefaultObject);
	// The acquire load pairs with the release store below, so a thread that sees the pointer also
	// sees the finished object behind it.
	if (UObject* Existing = Published.load(std::memory_order_acquire))
	{
		return Existing;
	}
	// The mutex is shared by all classes and must be recursive, because creating the super's
	// default object below re-enters this function on the same thread.
	static std::recursive_mutex Mutex;
	std::lock_guard Lock(Mutex);
	// Another thread may have finished the object while this one waited, so it is checked again;
	// the lock already provides the ordering.
	UObject* Existing = Published.load(std::memory_order_relaxed);
	if (Existing || !bCreateIfNeeded)
	{
		return Existing;
	}
	if (UClass* Super = GetSuperClass())
	{
		// The super's default object is made first, so it exists before construction of this one
		// starts.
		Super->GetDefaultObject();
	}
	FStaticConstructObjectParameters Params(this);
	Params.Outer = GetOuter();
	Params.Name = GetDefaultObjectName();
	Params.SetFlags = EObjectFlags(RF_Public | RF_ClassDefaultObject | RF_ArchetypeObject);
	UObject* Default = StaticConstructObject_Internal(Params);
	if (Default && HasAnyClassFlags(CLASS_Config))
	{
		// Config values go in before publication; otherwise other threads could read the object
		// without them.
		UE::CoreUObject::Private::LoadConfigForDefaults(Default);
	}
	Published.store(Default, std::memory_order_release);
	return Default;
}

void UClass::AddFunctionToFunctionMap(UFunction* Function, FName FuncName)
{
	// A second function added under the same name replaces the first.
	FuncMap.Add(FuncName, Function);
}

UFunction* UClass::FindFunctionByName(FName InName, bool bIncludeSuper) const
{
	// The search runs from the most derived class upward, so an override hides the super's
	// function. Without bIncludeSuper it stops after this class.
	for (const UClass* Class = this; Class; Class = bIncludeSuper ? Class->GetSuperClass() : nullptr)
	{
		Class->EnsurePropertiesBuilt();
		if (UFunction* const* Found = Class->FuncMap.Find(InName))
		{
			return *Found;
		}
	}
	return nullptr;
}

UClass* UClass::GetNativeClass() const
{
	const UClass* Class = this;
	// A native class returns itself; the result is null if no class in the chain is native.
	while (Class && !Class->HasAnyClassFlags(CLASS_Native))
	{
		Class = Class->GetSuperClass();
	}
	return const_cast<UClass*>(Class);
}

void UEnum::SetEnums(TArray<TPair<FName, int64>>&& InNames, ECppForm InCppForm, EEnumFlags InFlags,
	bool bAddMaxKeyIfMissing)
{
	Names = MoveTemp(InNames);
	CppForm = InCppForm;
	EnumFlags = InFlags;
	// Flag enums get no generated maximum, since one past the largest value is not a meaningful
	// limit for combined bits.
	if (!bAddMaxKeyIfMissing || EnumHasAnyFlags(InFlags, EEnumFlags::Flags))
	{
		return;
	}
	// Starting at -1 makes the generated entry 0 for an empty enum. For a scoped EColor with
	// values 0, 1 and 2 the loop ends at 2, and the entry added is "EColor::EColor_MAX" with value
	// 3.
	int64 MaxValue = -1;
	for (const TPair<FName, int64>& Entry : Names)
	{
		if (StripQualifier(Entry.Key.ToString()).EndsWith(TEXT("_MAX"))
			|| StripQualifier(Entry.Key.ToString()) == TEXT("MAX"))
		{
			// An enum that already has its own maximum entry is kept exactly as given.
			return;
		}
		MaxValue = std::max(MaxValue, Entry.Value);
	}
	const FString Prefix = CppForm == ECppForm::Regular ? FString() : GetName() + TEXT("::");
	Names.Add(TPair<FName, int64>(FName(*(Prefix + GetName() + TEXT("_MAX"))), MaxValue + 1));
	// The metadata key is built from the entry's name, so the entry has to be in Names first.
	SetMetaData(TEXT("Hidden"), TEXT(""), Names.Num() - 1);
}

FString UEnum::StripQualifier(const FString& Name) const
{
	int32 Colon = INDEX_NONE;
	// Cutting after the last colon turns "EColor::Red" into "Red"; a name without a colon is
	// returned whole.
	return Name.FindLastChar(TEXT(':'), Colon) ? Name.Mid(Colon + 1) : Name;
}

FName UEnum::GetNameByIndex(int32 Index) const
{
	return Names.IsValidIndex(Index) ? Names[Index].Key : FName();
}

FString UEnum::GetNameStringByIndex(int32 Index) const
{
	return Names.IsValidIndex(Index) ? StripQualifier(Names[Index].Key.ToString()) : FString();
}

int64 UEnum::GetValueByIndex(int32 Index) const
{
	// INDEX_NONE is -1, which may also be a real enumerator value, so use IsValidEnumValue or
	// IsValidEnumName to tell the cases apart.
	return Names.IsValidIndex(Index) ? Names[Index].Value : INDEX_NONE;
}

int32 UEnum::GetIndexByValue(int64 Value) const
{
	// When several names share a value, the first one declared wins.
	for (int32 Index = 0; Index < Names.Num(); ++Index)
	{
		if (Names[Index].Value == Value)
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

int32 UEnum::GetIndexByName(FName InName) const
{
	return GetIndexByNameString(InName.ToString());
}

int32 UEnum::GetIndexByNameString(const FString& SearchString) const
{
	const FString Short = StripQualifier(SearchString);
	for (int32 Index = 0; Index < Names.Num(); ++Index)
	{
		// Either the full name or the part after the qualifier may match, so both "Red" and
		// "EColor::Red" find the same entry.
		if (Names[Index].Key.ToString() == SearchString || StripQualifier(Names[Index].Key.ToString()) == Short)
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

FName UEnum::GetNameByValue(int64 Value) const
{
	// An unknown value becomes INDEX_NONE and then an empty name.
	return GetNameByIndex(GetIndexByValue(Value));
}

FString UEnum::GetNameStringByValue(int64 Value) const
{
	return GetNameStringByIndex(GetIndexByValue(Value));
}

int64 UEnum::GetValueByName(FName InName) const
{
	return GetValueByIndex(GetIndexByName(InName));
}

int64 UEnum::GetValueByNameString(const FString& SearchString) const
{
	return GetValueByIndex(GetIndexByNameString(SearchString));
}

bool UEnum::IsValidEnumValue(int64 Value) const
{
	return GetIndexByValue(Value) != INDEX_NONE;
}

bool UEnum::IsValidEnumName(FName InName) const
{
	return GetIndexByName(InName) != INDEX_NONE;
}

int64 UEnum::GetMaxEnumValue() const
{
	// The result is never below 0, even if all values are negative, and a generated maximum entry
	// is counted too.
	int64 MaxValue = 0;
	for (const TPair<FName, int64>& Entry : Names)
	{
		MaxValue = std::max(MaxValue, Entry.Value);
	}
	return MaxValue;
}

FText UEnum::GetDisplayNameTextByIndex(int32 Index) const
{
	const FString DisplayName = GetMetaData(TEXT("DisplayName"), Index);
	return FText::FromString(DisplayName.IsEmpty() ? GetNameStringByIndex(Index) : DisplayName);
}

FText UEnum::GetDisplayNameTextByValue(int64 Value) const
{
	return GetDisplayNameTextByIndex(GetIndexByValue(Value));
}

FText UEnum::GetToolTipTextByIndex(int32 Index) const
{
	return FText::FromString(GetMetaData(TEXT("ToolTip"), Index));
}

FString UEnum::GetMetaData(const TCHAR* Key, int32 NameIndex) const
{
	// INDEX_NONE addresses the enum itself. Entries share the same map under prefixed keys, so the
	// display name of Red is stored as "Red.DisplayName"; the getter, the test and the setter must
	// build this key in the same way.
	if (NameIndex == INDEX_NONE)
	{
		return UField::GetMetaData(Key);
	}
	return UField::GetMetaData(FName(*(GetNameStringByIndex(NameIndex) + TEXT(".") + Key)));
}

bool UEnum::HasMetaData(const TCHAR* Key, int32 NameIndex) const
{
	if (NameIndex == INDEX_NONE)
	{
		return UField::HasMetaData(Key);
	}
	return UField::HasMetaData(FName(*(GetNameStringByIndex(NameIndex) + TEXT(".") + Key)));
}

void UEnum::SetMetaData(const TCHAR* Key, const TCHAR* InValue, int32 NameIndex)
{
	if (NameIndex == INDEX_NONE)
	{
		UField::SetMetaData(FName(Key), FString(InValue));
		return;
	}
	UField::SetMetaData(FName(*(GetNameStringByIndex(NameIndex) + TEXT(".") + Key)), FString(InValue));
}
