/*
 * Gives struct, array, map and set properties their behaviour over raw memory: construction,
 * copying, comparison, binary and text serialization, and type names. Struct properties hand most
 * work to their UScriptStruct, while the containers combine an ops object, which knows the
 * storage, with inner properties, which know the elements. ForEachInnerValue is the common walk
 * that binary saving runs on, and text goes through one shared list reader and writer. An array
 * property needs SetOps and its inner property in place before its values can be used. Map and set
 * helpers work on a list fetched from the ops, so it is fetched again after each change they make.
 */
#include "UObject/UnrealType.h"

#include "StructUtils/InstancedStruct.h"
#include "UObject/NoExportTypes.h"
#include "UObject/PropertyText.h"

#include <new>

using namespace UE::CoreUObject::Private;

IMPLEMENT_FIELD(FStructProperty)
IMPLEMENT_FIELD(FArrayProperty)
IMPLEMENT_FIELD(FMapProperty)
IMPLEMENT_FIELD(FSetProperty)

namespace
{
	// A value of a property held on the heap for the time of one operation (a key being read, for instance).
	class FTempValue
	{
	public:
		// Size and alignment are raised to at least 1, so a property that reports 0 still gets a
		// valid allocation.
		explicit FTempValue(const FProperty* InProperty)
			: Property(InProperty)
			, Memory(::operator new(static_cast<size_t>(std::max(1, InProperty->GetSize())),
				  std::align_val_t(static_cast<size_t>(std::max(1, InProperty->GetMinAlignment())))))
		{
			// The bytes are zeroed first, so whatever InitializeValue leaves untouched has a known
			// content.
			std::memset(Memory, 0, static_cast<size_t>(std::max(1, Property->GetSize())));
			Property->InitializeValue(Memory);
		}
		~FTempValue()
		{
			// The value has to be destroyed while its memory still exists. The release below then
			// passes the same alignment as the allocation, which aligned operator delete requires.
			Property->DestroyValue(Memory);
			::operator delete(Memory, std::align_val_t(static_cast<size_t>(std::max(1, Property->GetMinAlignment()))));
		}
		void* Get() const { return Memory; }

	private:
		const FProperty* Property;
		void* Memory;
	};

	// Reads "(Element,Element,...)"; ReadElement reads one element and returns where it stopped, or null.
	const TCHAR* ImportList(const TCHAR* Buffer, TFunctionRef<const TCHAR*(const TCHAR*)> ReadElement)
	{
		// The opening bracket must be the very first character, because whitespace is skipped only
		// from here on. For "(1, 2)x" the result points at the x.
		if (*Buffer != TEXT('('))
		{
			return nullptr;
		}
		++Buffer;
		while (true)
		{
			Buffer = SkipWhitespace(Buffer);
			// Testing for the end before reading an element makes "()" an empty list. It also
			// accepts a trailing comma, as in "(1,2,)", since the loop comes back here after each
			// comma.
			if (*Buffer == TEXT(')'))
			{
				return Buffer + 1;
			}
			Buffer = ReadElement(Buffer);
			// A failed element fails the whole list. Elements read before it stay wherever
			// ReadElement stored them.
			if (!Buffer)
			{
				return nullptr;
			}
			Buffer = SkipWhitespace(Buffer);
			if (*Buffer == TEXT(','))
			{
				++Buffer;
			}
			else if (*Buffer != TEXT(')'))
			{
				// Anything but a comma or a closing bracket after an element is an error, and that
				// includes the end of the text, so an unclosed list is refused.
				return nullptr;
			}
		}
	}

	void ExportList(FString& ValueStr, int32 Count, TFunctionRef<void(int32 Index)> ExportElement)
	{
		ValueStr += TEXT("(");
		for (int32 Index = 0; Index < Count; ++Index)
		{
			// The separator goes in front of each element except the first, so three elements give
			// "(a,b,c)" and none gives "()".
			ValueStr += Index ? TEXT(",") : TEXT("");
			ExportElement(Index);
		}
		ValueStr += TEXT(")");
	}

	// Whether a count read from the archive can be right: not negative, and no more elements than bytes left.
	bool IsReadableCount(FArchive& Ar, int32 Num)
	{
		// A negative TotalSize switches the upper limit off. Otherwise, with 10 bytes left a count
		// of 10 passes and 11 is refused, which stops a corrupt count before it drives a huge
		// allocation.
		return Num >= 0 && (Ar.TotalSize() < 0 || Num <= Ar.TotalSize() - Ar.Tell());
	}

	// Writes, or reads in place, each value held in a container value, in the order ForEachInnerValue walks them
	// (it hands out read-only addresses; the value being serialized is the caller's to change).
	void SerializeInnerValues(const FProperty* Property, FArchive& Ar, void* Value,
		TFunctionRef<void(const FProperty* Inner, void* Data)> Serialize)
	{
		Property->ForEachInnerValue(Value,
			[&Serialize](const FProperty* Inner, const void* Data) { Serialize(Inner, const_cast<void*>(Data)); });
	}

	// Two container values compare equal when they hold as many elements and each of the left one's has its match.
	bool HaveMatchingElements(int32 LeftNum, int32 RightNum, TFunctionRef<bool(int32 LeftIndex)> Matches)
	{
		// Equal counts make a one-way check enough for maps and sets: their keys are unique, so if
		// each left key is found on the right, the right has no room for another. {1,2} against
		// {1,3} fails at 2.
		if (LeftNum != RightNum)
		{
			return false;
		}
		for (int32 Index = 0; Index < LeftNum; ++Index)
		{
			if (!Matches(Index))
			{
				return false;
			}
		}
		return true;
	}

	// A map or set value in binary form: the count, then each element's values. Loading reads each element's first
	// value (a key, or the set element) into a temporary; Add puts it into the container and reads what else it holds.
	template <typename PropertyType>
	void SerializeHashedValue(const PropertyType* Property, const FProperty* FirstProp, FArchive& Ar, void* Value,
		TFunctionRef<void(void* First)> Add)
	{
		// When saving, this is the count written. When loading, the next line overwrites it with
		// the stored one.
		int32 Num = Property->GetOps().Num(Value);
		Ar << Num;
		if (Ar.IsSaving())
		{
			// The walk supplies the values in the order the loading loop below expects, which for
			// a map is key, value, key, value. Changing one side alone breaks the format.
			SerializeInnerValues(Property, Ar, Value,
				[&Ar](const FProperty* Inner, void* Data) { Inner->SerializeItem(Ar, Data); });
			return;
		}
		if (!IsReadableCount(Ar, Num))
		{
			Ar.SetError();
			return;
		}
		// Old entries are dropped only after the count has been accepted, so a refused count
		// leaves the container as it was.
		Property->GetOps().Empty(Value);
		for (int32 Index = 0; Index < Num && !Ar.IsError(); ++Index)
		{
			// A fresh temporary per element keeps one key's contents from leaking into the next.
			// The key has to be complete before it enters the container, because its place there
			// depends on its value.
			FTempValue First(FirstProp);
			FirstProp->SerializeItem(Ar, First.Get());
			Add(First.Get());
		}
	}

	// Storage of arrays whose element type exists only at run time; same layout as TArray.
	struct FScriptArray
	{
		uint8* Data = nullptr;
		int32 Num = 0;
		int32 Max = 0;
	};

	// Array operations that take element size, construction and copying from the owner's Inner
	// property. Inner is looked up at each call and not in the constructor, so this object may be
	// created before the owner has been given its Inner.
	class FRuntimeArrayOps final : public FScriptArrayOps
	{
	public:
		explicit FRuntimeArrayOps(const FArrayProperty* InOwner) : Owner(InOwner) {}

		void Construct(void* Array) const override { new (Array) FScriptArray(); }
		void Destruct(void* Array) const override
		{
			// Shrinking to zero destroys the elements but keeps the buffer, which is then released
			// separately.
			SetNum(Array, 0);
			::operator delete(static_cast<FScriptArray*>(Array)->Data);
		}
		int32 Num(const void* Array) const override { return static_cast<const FScriptArray*>(Array)->Num; }
		void* GetData(void* Array) const override { return static_cast<FScriptArray*>(Array)->Data; }
		// Makes the array exactly NewNum long. Growth beyond Max moves the elements to a new
		// buffer and invalidates earlier element pointers; shrinking keeps the buffer, so growing
		// again up to Max does not allocate.
		void SetNum(void* Array, int32 NewNum) const override
		{
			FScriptArray& Script = *static_cast<FScriptArray*>(Array);
			const int32 Size = Owner->Inner->GetSize();
			if (NewNum > Script.Max)
			{
				// Capacity grows to exactly NewNum with no slack, so adding elements one at a time
				// reallocates each time Max is passed.
				uint8* NewData = static_cast<uint8*>(::operator new(static_cast<size_t>(NewNum * Size)));
				for (int32 Index = 0; Index < Script.Num; ++Index)
				{
					// Copying assigns onto an existing value, so the target is constructed first.
					// The old element is destroyed only once its copy is complete.
					Owner->Inner->InitializeValue(NewData + Index * Size);
					Owner->Inner->CopyCompleteValue(NewData + Index * Size, Script.Data + Index * Size);
					Owner->Inner->DestroyValue(Script.Data + Index * Size);
				}
				::operator delete(Script.Data);
				Script.Data = NewData;
				Script.Max = NewNum;
			}
			// At most one of these two loops runs. Going from 5 to 3 destroys elements 3 and 4;
			// going from 3 to 5 creates them.
			for (int32 Index = NewNum; Index < Script.Num; ++Index)
			{
				Owner->Inner->DestroyValue(Script.Data + Index * Size);
			}
			for (int32 Index = Script.Num; Index < NewNum; ++Index)
			{
				std::memset(Script.Data + Index * Size, 0, static_cast<size_t>(Size));
				Owner->Inner->InitializeValue(Script.Data + Index * Size);
			}
			Script.Num = NewNum;
		}
		void Insert(void* Array, int32 Index, int32 Count) const override
		{
			const int32 OldNum = Num(Array);
			// The array is extended first, so the upper slots hold constructed values before
			// anything is copied into them. Data is fetched afterwards because the buffer may have
			// moved.
			SetNum(Array, OldNum + Count);
			uint8* Data = static_cast<uint8*>(GetData(Array));
			const int32 Size = Owner->Inner->GetSize();
			// Runs from the back so that no element is overwritten before it has been moved.
			// Inserting 2 at index 1 of 4 elements copies 3 to 5, 2 to 4 and 1 to 3.
			for (int32 Move = OldNum - 1; Move >= Index; --Move)
			{
				Owner->Inner->CopyCompleteValue(Data + (Move + Count) * Size, Data + Move * Size);
			}
			for (int32 Fresh = Index; Fresh < Index + Count; ++Fresh)
			{
				// The gap still holds the values that were copied upwards, so each slot is cleared
				// to give the caller empty elements.
				Owner->Inner->ClearValue(Data + Fresh * Size);
			}
		}
		void Remove(void* Array, int32 Index, int32 Count) const override
		{
			uint8* Data = static_cast<uint8*>(GetData(Array));
			const int32 Size = Owner->Inner->GetSize();
			const int32 OldNum = Num(Array);
			// Runs from the front, since the targets lie below the sources. Removing 2 at index 1
			// of 5 copies 3 to 1 and 4 to 2, and SetNum then destroys the leftovers at 3 and 4.
			for (int32 Move = Index; Move + Count < OldNum; ++Move)
			{
				Owner->Inner->CopyCompleteValue(Data + Move * Size, Data + (Move + Count) * Size);
			}
			SetNum(Array, OldNum - Count);
		}
		int32 GetStorageSize() const override { return sizeof(FScriptArray); }
		int32 GetStorageAlignment() const override { return alignof(FScriptArray); }

	private:
		// Not owned: the property owns this object through OwnedOps, so the pointer stays valid
		// for as long as the ops exist.
		const FArrayProperty* Owner;
	};
}

int32 FStructProperty::GetMinAlignment() const
{
	return Struct ? Struct->GetMinAlignment() : 1;
}

void FStructProperty::InitializeValue(void* Dest) const
{
	// Passing the array dimension covers all elements of a fixed-size array in one call, and
	// DestroyValue does the same. ClearValue and Identical handle a single struct.
	Struct->InitializeStruct(Dest, GetArrayDim());
}

void FStructProperty::DestroyValue(void* Dest) const
{
	Struct->DestroyStruct(Dest, GetArrayDim());
}

void FStructProperty::CopyValuesInternal(void* Dest, const void* Src, int32 Count) const
{
	Struct->CopyScriptStruct(Dest, Src, Count);
}

void FStructProperty::ClearValue(void* Data) const
{
	Struct->ClearScriptStruct(Data);
}

bool FStructProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	return Struct->CompareScriptStruct(A, B, PortFlags);
}

void FStructProperty::SerializeItem(FArchive& Ar, void* Value, const void* Defaults) const
{
	Struct->SerializeItem(Ar, Value, Defaults);
}

void FStructProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue,
	UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	Struct->ExportText(ValueStr, PropertyValue, DefaultValue, Parent, PortFlags, ExportRootScope);
}

const TCHAR* FStructProperty::ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
	FOutputDevice* ErrorText) const
{
	return Struct->ImportText(Buffer, Data, OwnerObject, PortFlags, ErrorText, GetName());
}

FString FStructProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	return Struct->GetStructCPPName();
}

bool FStructProperty::SameType(const FProperty* Other) const
{
	// The base comparison comes first and short-circuits, so Other is read as a struct property
	// only after it has passed. Structs must be the same object; equal layout is not enough.
	return FProperty::SameType(Other) && static_cast<const FStructProperty*>(Other)->Struct == Struct;
}

FString FStructProperty::GetTagTypeName() const
{
	return TEXT("StructProperty(") + Struct->GetName() + TEXT(")");
}

void FStructProperty::CollectSoftObjectPaths(const void* Value, TArray<FSoftObjectPath>& OutPaths) const
{
	// A soft object path, or a struct derived from it, is the value being looked for, so it is
	// read directly and the base walk is skipped. Invalid paths add nothing.
	if (Struct == TBaseStructure<FSoftObjectPath>::Get() || Struct->IsChildOf(TBaseStructure<FSoftObjectPath>::Get()))
	{
		const FSoftObjectPath& Path = *static_cast<const FSoftObjectPath*>(Value);
		if (Path.IsValid())
		{
			OutPaths.Add(Path);
		}
		return;
	}
	FProperty::CollectSoftObjectPaths(Value, OutPaths);
}

void FStructProperty::ForEachInnerValue(const void* Value,
	TFunctionRef<void(const FProperty* Property, const void* Data)> Visit) const
{
	// An instanced struct holds its value in a struct of its own.
	const UStruct* Layout = Struct;
	// Layout and Data must change together: the properties of the contained struct have offsets
	// into its own memory, not into the FInstancedStruct that holds it.
	const void* Data = Value;
	if (Struct == FInstancedStruct::StaticStruct())
	{
		const FInstancedStruct& Instanced = *static_cast<const FInstancedStruct*>(Value);
		Layout = Instanced.GetScriptStruct();
		Data = Instanced.GetMemory();
	}
	for (TFieldIterator<FProperty> It(Layout); It; ++It)
	{
		// A fixed-size array member is visited once per element, so a visitor sees single values
		// and needs no loop of its own.
		for (int32 Index = 0; Index < It->GetArrayDim(); ++Index)
		{
			Visit(*It, It->ContainerPtrToValuePtr(Data, Index));
		}
	}
}

void UScriptStruct::ExportText(FString& ValueStr, const void* Value, const void* Defaults, UObject* OwnerObject,
	int32 PortFlags, UObject* ExportRootScope) const
{
	// A native exporter gets the first chance. When it returns false, the generic
	// "(Name=Value,...)" form is appended instead.
	if (CppStructOps && CppStructOps->HasExportTextItem()
		&& CppStructOps->ExportTextItem(ValueStr, Value, Defaults, OwnerObject, PortFlags, ExportRootScope))
	{
		return;
	}
	ValueStr += TEXT("(");
	bool bFirst = true;
	for (TFieldIterator<FProperty> It(this); It; ++It)
	{
		if (It->HasAnyPropertyFlags(CPF_Transient | CPF_Deprecated))
		{
			continue;
		}
		for (int32 Index = 0; Index < It->GetArrayDim(); ++Index)
		{
			// A flag is used instead of the loop index because skipped members and fixed-size
			// arrays make the index useless for telling whether something has been written.
			ValueStr += bFirst ? TEXT("") : TEXT(",");
			bFirst = false;
			// Only members with more than one element carry an index: a single X gives "X=", while
			// a two-element Y gives "Y[0]=" and "Y[1]=". ImportText reads both forms.
			ValueStr += It->GetArrayDim() > 1 ? FString::Printf(TEXT("%s[%d]="), *It->GetName(), Index)
											  : It->GetName() + TEXT("=");
			It->ExportTextItem_Direct(ValueStr, It->ContainerPtrToValuePtr(Value, Index), nullptr, OwnerObject,
				PortFlags | PPF_Delimited, ExportRootScope);
		}
	}
	ValueStr += TEXT(")");
}

// Reads "(Name=Value,Name[Index]=Value,...)" into an existing struct. Members that the text leaves
// out keep their current values, and members read before a failure are not restored.
const TCHAR* UScriptStruct::ImportText(const TCHAR* Buffer, void* Value, UObject* OwnerObject, int32 PortFlags,
	FOutputDevice* ErrorText, const FString& StructName, bool bAllowNativeOverride) const
{
	Buffer = SkipWhitespace(Buffer);
	if (bAllowNativeOverride && CppStructOps && CppStructOps->HasImportTextItem())
	{
		// The native importer moves a copy of the position, so if it fails the generic reader
		// still starts from the beginning of the value.
		const TCHAR* Cursor = Buffer;
		if (CppStructOps->ImportTextItem(Cursor, Value, PortFlags, OwnerObject, ErrorText))
		{
			return Cursor;
		}
	}
	return ImportList(Buffer, [&](const TCHAR* Cursor) -> const TCHAR*
	{
		const TCHAR* NameStart = Cursor;
		while (*Cursor && *Cursor != TEXT('=') && *Cursor != TEXT('[') && *Cursor != TEXT(',') && *Cursor != TEXT(')'))
		{
			++Cursor;
		}
		FString Name = FString::ConstructFromPtrSize(NameStart, static_cast<int32>(Cursor - NameStart));
		Name.TrimStartAndEndInline();
		int32 ArrayIndex = 0;
		if (*Cursor == TEXT('['))
		{
			// "Items[2]=7" gives index 2; without brackets the index stays 0. Atoi stops at the
			// first character that is not a digit, so the closing bracket need not be cut off.
			ArrayIndex = FCString::Atoi(Cursor + 1);
			while (*Cursor && *Cursor != TEXT(']'))
			{
				++Cursor;
			}
			// Steps over the closing bracket, but never past the terminator when the bracket is
			// absent. The test for "=" then rejects such text.
			Cursor += *Cursor ? 1 : 0;
		}
		if (*Cursor != TEXT('='))
		{
			return nullptr;
		}
		++Cursor;
		FProperty* Property = FindPropertyByName(FName(*Name));
		// An index outside the member's dimension is treated like an unknown name: its value is
		// skipped and the import goes on.
		if (Property && ArrayIndex >= 0 && ArrayIndex < Property->GetArrayDim())
		{
			Cursor = Property->ImportText_Direct(Cursor, Property->ContainerPtrToValuePtr(Value, ArrayIndex),
				OwnerObject, PortFlags | PPF_Delimited, ErrorText);
		}
		else
		{
			// An unknown member is skipped whole.
			FString Ignored;
			Cursor = ReadToken(Cursor, Ignored);
		}
		return Cursor;
	});
}

FArrayProperty::~FArrayProperty()
{
	delete Inner;
}

// Takes the operations for the array's storage. Null selects operations that work from Inner at
// run time, owned by this property; operations passed in are not owned and must outlive it.
void FArrayProperty::SetOps(const FScriptArrayOps* InOps)
{
	if (!InOps)
	{
		OwnedOps = TUniquePtr<FScriptArrayOps>(new FRuntimeArrayOps(this));
		InOps = OwnedOps.Get();
	}
	Ops = InOps;
	// The property's size is that of the array header, not of its elements. For FScriptArray on a
	// 64-bit platform that is 16 bytes: an 8-byte pointer and two 4-byte counts.
	SetElementSize(Ops->GetStorageSize());
}

void FArrayProperty::AddCppProperty(FProperty* Property)
{
	Inner = Property;
}

int32 FArrayProperty::GetMinAlignment() const
{
	return Ops->GetStorageAlignment();
}

void FArrayProperty::InitializeValue(void* Dest) const
{
	ForEachValue(Dest, GetArrayDim(), [this](uint8* Array) { Ops->Construct(Array); });
}

void FArrayProperty::DestroyValue(void* Dest) const
{
	ForEachValue(Dest, GetArrayDim(), [this](uint8* Array) { Ops->Destruct(Array); });
}

void FArrayProperty::CopyValuesInternal(void* Dest, const void* Src, int32 Count) const
{
	ForEachValue(Dest, Src, Count, [this](uint8* DestArray, const uint8* SrcArray)
	{
		// Copying an array onto itself has nothing to change, so the element loop is skipped.
		if (DestArray == SrcArray)
		{
			return;
		}
		const int32 Num = Ops->Num(SrcArray);
		// Resizing comes before the data pointers are fetched, because it may move the target's
		// buffer. Surplus elements are destroyed, and the rest are constructed and ready to be
		// assigned.
		Ops->SetNum(DestArray, Num);
		uint8* DestData = static_cast<uint8*>(Ops->GetData(DestArray));
		const uint8* SrcData = static_cast<const uint8*>(Ops->GetData(const_cast<uint8*>(SrcArray)));
		for (int32 Element = 0; Element < Num; ++Element)
		{
			Inner->CopyCompleteValue(DestData + Element * Inner->GetSize(), SrcData + Element * Inner->GetSize());
		}
	});
}

void FArrayProperty::ClearValue(void* Data) const
{
	Ops->SetNum(Data, 0);
}

bool FArrayProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	FScriptArrayHelper Left(this, A);
	FScriptArrayHelper Right(this, B);
	// A null B counts as an empty array, so an empty A equals it. If A has elements the counts
	// differ, and Right is never used to reach an element.
	return HaveMatchingElements(Left.Num(), B ? Ops->Num(B) : 0,
		[&](int32 Index) { return Inner->Identical(Left.GetRawPtr(Index), Right.GetRawPtr(Index), PortFlags); });
}

void FArrayProperty::SerializeItem(FArchive& Ar, void* Value, const void* Defaults) const
{
	FScriptArrayHelper Helper(this, Value);
	int32 Num = Helper.Num();
	Ar << Num;
	if (Ar.IsLoading())
	{
		// A failed read or an implausible count marks the archive as failed before the array is
		// touched, so its old contents survive.
		if (Ar.IsError() || !IsReadableCount(Ar, Num))
		{
			Ar.SetError();
			return;
		}
		// Every element is made anew before reading, so nothing of the previous contents can show
		// through.
		Helper.EmptyAndAddValues(Num);
	}
	// Elements are read in place, and nothing more is read or written once the archive has failed.
	SerializeInnerValues(this, Ar, Value, [&Ar](const FProperty* Element, void* Data)
	{
		if (!Ar.IsError())
		{
			Element->SerializeItem(Ar, Data);
		}
	});
}

void FArrayProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue,
	UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	FScriptArrayHelper Helper(this, PropertyValue);
	ExportList(ValueStr, Helper.Num(), [&](int32 Index)
	{
		Inner->ExportTextItem_Direct(ValueStr, Helper.GetRawPtr(Index), nullptr, Parent, PortFlags | PPF_Delimited,
			ExportRootScope);
	});
}

const TCHAR* FArrayProperty::ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
	FOutputDevice* ErrorText) const
{
	FScriptArrayHelper Helper(this, Data);
	Helper.EmptyValues();
	return ImportList(Buffer, [&](const TCHAR* Element)
	{
		// AddValue runs before GetRawPtr looks up the data, which matters because adding may move
		// the buffer. The element is then parsed in place.
		return Inner->ImportText_Direct(Element, Helper.GetRawPtr(Helper.AddValue()), OwnerObject,
			PortFlags | PPF_Delimited, ErrorText);
	});
}

FString FArrayProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	return TEXT("TArray<") + Inner->GetCPPType() + TEXT(">");
}

bool FArrayProperty::SameType(const FProperty* Other) const
{
	return FProperty::SameType(Other) && Inner->SameType(static_cast<const FArrayProperty*>(Other)->Inner);
}

FString FArrayProperty::GetTagTypeName() const
{
	// The inner type's tag is nested in the brackets, so containers and structs inside the array
	// stay distinguishable at any depth.
	return TEXT("ArrayProperty(") + Inner->GetTagTypeName() + TEXT(")");
}

void FArrayProperty::ForEachInnerValue(const void* Value,
	TFunctionRef<void(const FProperty* Property, const void* Data)> Visit) const
{
	FScriptArrayHelper Helper(this, Value);
	for (int32 Index = 0; Index < Helper.Num(); ++Index)
	{
		Visit(Inner, Helper.GetRawPtr(Index));
	}
}

// The array is not copied. Constness is cast away so that one helper serves both reading and
// writing, which leaves it to callers holding a read-only array not to change it.
FScriptArrayHelper::FScriptArrayHelper(const FArrayProperty* InProperty, const void* InArray)
	: Property(InProperty), Array(const_cast<void*>(InArray))
{
}

int32 FScriptArrayHelper::Num() const
{
	return Property->GetOps().Num(Array);
}

// Does no range check. With 12-byte elements, index 3 lies 36 bytes into the data; the address is
// good only until the array is resized.
uint8* FScriptArrayHelper::GetRawPtr(int32 Index)
{
	return static_cast<uint8*>(Property->GetOps().GetData(Array)) + Index * Property->Inner->GetSize();
}

int32 FScriptArrayHelper::AddValue()
{
	return AddValues(1);
}

int32 FScriptArrayHelper::AddValues(int32 Count)
{
	// The old count is the index of the first new element: adding 2 to an array of 3 returns 3,
	// and the new elements are 3 and 4.
	const int32 OldNum = Num();
	Property->GetOps().SetNum(Array, OldNum + Count);
	return OldNum;
}

void FScriptArrayHelper::InsertValues(int32 Index, int32 Count)
{
	Property->GetOps().Insert(Array, Index, Count);
}

void FScriptArrayHelper::RemoveValues(int32 Index, int32 Count)
{
	Property->GetOps().Remove(Array, Index, Count);
}

void FScriptArrayHelper::EmptyValues(int32 Slack)
{
	Property->GetOps().SetNum(Array, 0);
}

void FScriptArrayHelper::EmptyAndAddValues(int32 Count)
{
	// Emptying first forces new elements. Resizing directly would keep the old values of those
	// that remain.
	EmptyValues();
	AddValues(Count);
}

void FScriptArrayHelper::Resize(int32 NewNum)
{
	Property->GetOps().SetNum(Array, NewNum);
}

void FScriptArrayHelper::SwapValues(int32 A, int32 B)
{
	// The temporary holds A's value while B's is copied over it. All three steps are full copies
	// made by the inner property, so elements with their own storage are handled properly.
	FTempValue Temp(Property->Inner);
	Property->Inner->CopyCompleteValue(Temp.Get(), GetRawPtr(A));
	Property->Inner->CopyCompleteValue(GetRawPtr(A), GetRawPtr(B));
	Property->Inner->CopyCompleteValue(GetRawPtr(B), Temp.Get());
}

FMapProperty::~FMapProperty()
{
	delete KeyProp;
	delete ValueProp;
}

// The first call sets the key and a later one the value, so the key property must be added before
// the value property.
void FMapProperty::AddCppProperty(FProperty* Property)
{
	(KeyProp ? ValueProp : KeyProp) = Property;
}

bool FMapProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	FScriptMapHelper Left(this, A);
	return HaveMatchingElements(Left.Num(), B ? Ops->Num(B) : 0, [&](int32 Index)
	{
		// Pairs are matched by key lookup and not by position, so two maps filled in different
		// orders can be equal. PortFlags affects only the values.
		const void* Other = Ops->Find(B, Left.GetKeyPtr(Index));
		return Other && ValueProp->Identical(Left.GetValuePtr(Index), Other, PortFlags);
	});
}

void FMapProperty::SerializeItem(FArchive& Ar, void* Value, const void* Defaults) const
{
	// FindOrAdd yields the value slot for the key just read, and the value is then read straight
	// into it. A repeated key therefore reads over the earlier value.
	SerializeHashedValue(this, KeyProp, Ar, Value,
		[&](void* Key) { ValueProp->SerializeItem(Ar, Ops->FindOrAdd(Value, Key)); });
}

void FMapProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue,
	UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	FScriptMapHelper Helper(this, PropertyValue);
	ExportList(ValueStr, Helper.Num(), [&](int32 Index)
	{
		// Each pair gets brackets of its own, so two entries look like "((a,1),(b,2))", the
		// nesting that ImportTextItem reads back.
		ValueStr += TEXT("(");
		KeyProp->ExportTextItem_Direct(ValueStr, Helper.GetKeyPtr(Index), nullptr, Parent, PortFlags | PPF_Delimited,
			ExportRootScope);
		ValueStr += TEXT(",");
		ValueProp->ExportTextItem_Direct(ValueStr, Helper.GetValuePtr(Index), nullptr, Parent,
			PortFlags | PPF_Delimited, ExportRootScope);
		ValueStr += TEXT(")");
	});
}

const TCHAR* FMapProperty::ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
	FOutputDevice* ErrorText) const
{
	// The map is emptied before parsing, so the text replaces its contents rather than adding to
	// them.
	Ops->Empty(Data);
	// Each element is a "(Key,Value)" pair.
	return ImportList(Buffer, [&](const TCHAR* PairText) -> const TCHAR*
	{
		FTempValue Key(KeyProp);
		const TCHAR* Cursor = PairText;
		// Tells the two parts of a pair apart: the first is read into the temporary key, and what
		// follows goes into that key's slot. The slot is made only when a second part begins, so
		// "(a)" adds no entry.
		bool bSawKey = false;
		return ImportList(Cursor, [&](const TCHAR* Part) -> const TCHAR*
		{
			const int32 LocalPortFlags = PortFlags | PPF_Delimited;
			if (!bSawKey)
			{
				bSawKey = true;
				return KeyProp->ImportText_Direct(Part, Key.Get(), OwnerObject, LocalPortFlags, ErrorText);
			}
			return ValueProp->ImportText_Direct(Part, Ops->FindOrAdd(Data, Key.Get()), OwnerObject, LocalPortFlags,
				ErrorText);
		});
	});
}

FString FMapProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	return TEXT("TMap<") + KeyProp->GetCPPType() + TEXT(",") + ValueProp->GetCPPType() + TEXT(">");
}

bool FMapProperty::SameType(const FProperty* Other) const
{
	const FMapProperty* OtherMap = static_cast<const FMapProperty*>(Other);
	return FProperty::SameType(Other) && KeyProp->SameType(OtherMap->KeyProp)
		&& ValueProp->SameType(OtherMap->ValueProp);
}

FString FMapProperty::GetTagTypeName() const
{
	return TEXT("MapProperty(") + KeyProp->GetTagTypeName() + TEXT(",") + ValueProp->GetTagTypeName() + TEXT(")");
}

void FMapProperty::ForEachInnerValue(const void* Value,
	TFunctionRef<void(const FProperty* Property, const void* Data)> Visit) const
{
	// The helper fetches the pairs once, at construction, and the loop runs over that list.
	// Visitors may change values but must not add or remove pairs.
	FScriptMapHelper Helper(this, Value);
	for (int32 Index = 0; Index < Helper.Num(); ++Index)
	{
		Visit(KeyProp, Helper.GetKeyPtr(Index));
		Visit(ValueProp, Helper.GetValuePtr(Index));
	}
}

FScriptMapHelper::FScriptMapHelper(const FMapProperty* InProperty, const void* InMap)
	: Property(InProperty), Map(const_cast<void*>(InMap))
{
	Refresh();
}

// Fetches the list of pairs again. The helper's own changes do this; after a change made to the
// map by other means the caller has to.
void FScriptMapHelper::Refresh()
{
	Property->GetOps().GetPairs(Map, Pairs);
}

uint8* FScriptMapHelper::FindOrAdd(const void* KeyPtr)
{
	uint8* Value = static_cast<uint8*>(Property->GetOps().FindOrAdd(Map, KeyPtr));
	Refresh();
	return Value;
}

uint8* FScriptMapHelper::FindValueFromHash(const void* KeyPtr)
{
	return static_cast<uint8*>(Property->GetOps().Find(Map, KeyPtr));
}

void FScriptMapHelper::AddPair(const void* KeyPtr, const void* ValuePtr)
{
	// FindOrAdd returns the existing slot for a known key, so adding a pair with that key replaces
	// its value.
	Property->ValueProp->CopyCompleteValue(Property->GetOps().FindOrAdd(Map, KeyPtr), ValuePtr);
	Refresh();
}

bool FScriptMapHelper::RemovePair(const void* KeyPtr)
{
	const bool bRemoved = Property->GetOps().Remove(Map, KeyPtr);
	Refresh();
	return bRemoved;
}

void FScriptMapHelper::EmptyValues(int32 Slack)
{
	Property->GetOps().Empty(Map);
	Refresh();
}

FSetProperty::~FSetProperty()
{
	delete ElementProp;
}

void FSetProperty::AddCppProperty(FProperty* Property)
{
	ElementProp = Property;
}

bool FSetProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	FScriptSetHelper Left(this, A);
	// Elements are compared by membership alone, so order does not matter and PortFlags has no
	// part in the result.
	return HaveMatchingElements(Left.Num(), B ? Ops->Num(B) : 0,
		[&](int32 Index) { return Ops->Contains(B, Left.GetElementPtr(Index)); });
}

void FSetProperty::SerializeItem(FArchive& Ar, void* Value, const void* Defaults) const
{
	SerializeHashedValue(this, ElementProp, Ar, Value, [&](void* Element) { Ops->Add(Value, Element); });
}

void FSetProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue,
	UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	FScriptSetHelper Helper(this, PropertyValue);
	ExportList(ValueStr, Helper.Num(), [&](int32 Index)
	{
		ElementProp->ExportTextItem_Direct(ValueStr, Helper.GetElementPtr(Index), nullptr, Parent,
			PortFlags | PPF_Delimited, ExportRootScope);
	});
}

const TCHAR* FSetProperty::ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
	FOutputDevice* ErrorText) const
{
	Ops->Empty(Data);
	return ImportList(Buffer, [&](const TCHAR* ElementText)
	{
		// Parsed outside the set, because an element's place depends on its value and it must not
		// change once inside. It is added only if its text was read successfully.
		FTempValue Element(ElementProp);
		const TCHAR* End = ElementProp->ImportText_Direct(ElementText, Element.Get(), OwnerObject,
			PortFlags | PPF_Delimited, ErrorText);
		if (End)
		{
			Ops->Add(Data, Element.Get());
		}
		return End;
	});
}

FString FSetProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	return TEXT("TSet<") + ElementProp->GetCPPType() + TEXT(">");
}

bool FSetProperty::SameType(const FProperty* Other) const
{
	return FProperty::SameType(Other) && ElementProp->SameType(static_cast<const FSetProperty*>(Other)->ElementProp);
}

FString FSetProperty::GetTagTypeName() const
{
	return TEXT("SetProperty(") + ElementProp->GetTagTypeName() + TEXT(")");
}

void FSetProperty::ForEachInnerValue(const void* Value,
	TFunctionRef<void(const FProperty* Property, const void* Data)> Visit) const
{
	FScriptSetHelper Helper(this, Value);
	for (int32 Index = 0; Index < Helper.Num(); ++Index)
	{
		Visit(ElementProp, Helper.GetElementPtr(Index));
	}
}

FScriptSetHelper::FScriptSetHelper(const FSetProperty* InProperty, const void* InSet)
	: Property(InProperty), Set(const_cast<void*>(InSet))
{
	Refresh();
}

// Fetches the element list that index access works on. Adding, removing and emptying through the
// helper all end with this call, so indices obtained earlier may then mean other elements.
void FScriptSetHelper::Refresh()
{
	Property->GetOps().GetElements(Set, Elements);
}

void FScriptSetHelper::AddElement(const void* ElementToAdd)
{
	Property->GetOps().Add(Set, ElementToAdd);
	Refresh();
}

bool FScriptSetHelper::RemoveElement(const void* ElementToRemove)
{
	const bool bRemoved = Property->GetOps().Remove(Set, ElementToRemove);
	Refresh();
	return bRemoved;
}

void FScriptSetHelper::EmptyElements(int32 Slack)
{
	Property->GetOps().Empty(Set);
	Refresh();
}
