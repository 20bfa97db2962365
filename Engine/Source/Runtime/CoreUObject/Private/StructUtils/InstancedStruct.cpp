/*
 * Holds one value whose struct type is chosen at run time, as a type pointer plus an aligned heap
 * block that this object owns. Both pointers are null when it is empty. Copying, loading and text
 * import build the value through InitializeAs, and Reset is the one place that destroys and frees
 * it. The saved and text forms both put the struct's path before the value, so that the reader can
 * build the right type first.
 */
#include "StructUtils/InstancedStruct.h"

#include "Serialization/Archive.h"
#include "UObject/GeneratedCppIncludes.h"
#include "UObject/PropertyText.h"

FInstancedStruct::FInstancedStruct(const UScriptStruct* InScriptStruct)
{
	InitializeAs(InScriptStruct, nullptr);
}

FInstancedStruct::FInstancedStruct(const FInstancedStruct& Other)
{
	InitializeAs(Other.ScriptStruct, Other.StructMemory);
}

FInstancedStruct::FInstancedStruct(FInstancedStruct&& Other) noexcept
	: ScriptStruct(Other.ScriptStruct), StructMemory(Other.StructMemory)
{
	// Emptying the source leaves the block with a single owner; otherwise both destructors would
	// free it.
	Other.ScriptStruct = nullptr;
	Other.StructMemory = nullptr;
}

FInstancedStruct::~FInstancedStruct()
{
	Reset();
}

FInstancedStruct& FInstancedStruct::operator=(const FInstancedStruct& Other)
{
	// InitializeAs frees the current block before copying, so self-assignment would read freed
	// memory without this test.
	if (this != &Other)
	{
		InitializeAs(Other.ScriptStruct, Other.StructMemory);
	}
	return *this;
}

FInstancedStruct& FInstancedStruct::operator=(FInstancedStruct&& Other) noexcept
{
	if (this != &Other)
	{
		Reset();
		ScriptStruct = Other.ScriptStruct;
		StructMemory = Other.StructMemory;
		Other.ScriptStruct = nullptr;
		Other.StructMemory = nullptr;
	}
	return *this;
}

void FInstancedStruct::InitializeAs(const UScriptStruct* InScriptStruct, const uint8* InStructMemory)
{
	Reset();
	if (!InScriptStruct)
	{
		return;
	}
	// An empty struct still gets a block of at least one byte, so a set type always comes with
	// non-null memory.
	const int32 Size = std::max(1, InScriptStruct->GetStructureSize());
	StructMemory = static_cast<uint8*>(::operator new(static_cast<size_t>(Size),
		std::align_val_t(static_cast<size_t>(std::max(1, InScriptStruct->GetMinAlignment())))));
	// The block is raw memory, and copying assigns onto live values, so initialization has to come
	// first.
	InScriptStruct->InitializeStruct(StructMemory);
	if (InStructMemory)
	{
		InScriptStruct->CopyScriptStruct(StructMemory, InStructMemory);
	}
	ScriptStruct = InScriptStruct;
}

void FInstancedStruct::Reset()
{
	if (StructMemory)
	{
		// The type is needed both to destroy the value and to repeat the alignment used for
		// allocation, so it is cleared only afterwards.
		ScriptStruct->DestroyStruct(StructMemory);
		::operator delete(StructMemory,
			std::align_val_t(static_cast<size_t>(std::max(1, ScriptStruct->GetMinAlignment()))));
	}
	ScriptStruct = nullptr;
	StructMemory = nullptr;
}

bool FInstancedStruct::Identical(const FInstancedStruct* Other, uint32 PortFlags) const
{
	if (!Other || ScriptStruct != Other->ScriptStruct)
	{
		return false;
	}
	// Two empty instances compare as identical.
	return !ScriptStruct || ScriptStruct->CompareScriptStruct(StructMemory, Other->StructMemory, PortFlags);
}

bool FInstancedStruct::Serialize(FArchive& Ar)
{
	FString StructPath = Ar.IsSaving() && ScriptStruct ? ScriptStruct->GetPathName() : FString();
	Ar << StructPath;
	if (Ar.IsLoading())
	{
		// The old value is dropped before the path is examined, so a failed load leaves this
		// empty.
		Reset();
		if (StructPath.IsEmpty())
		{
			return true;
		}
		const UScriptStruct* Struct = FindObject<UScriptStruct>(nullptr, *StructPath);
		if (!Struct)
		{
			// The value cannot be read without its struct: the archive stops here and the value stays empty.
			Ar.SetError();
			return true;
		}
		InitializeAs(Struct, nullptr);
	}
	if (ScriptStruct)
	{
		ScriptStruct->SerializeItem(Ar, StructMemory, nullptr);
	}
	// True reports the value as handled, which stops UScriptStruct::SerializeItem from falling
	// back to tagged properties.
	return true;
}

bool FInstancedStruct::ExportTextItem(FString& ValueStr, const FInstancedStruct& DefaultValue, UObject* Parent,
	int32 PortFlags, UObject* ExportRootScope) const
{
	if (!IsValid())
	{
		ValueStr += TEXT("None");
		return true;
	}
	ValueStr += ScriptStruct->GetPathName();
	ScriptStruct->ExportText(ValueStr, StructMemory, nullptr, Parent, PortFlags, ExportRootScope);
	return true;
}

bool FInstancedStruct::ImportTextItem(const TCHAR*& Buffer, int32 PortFlags, UObject* Parent, FOutputDevice* ErrorText)
{
	const TCHAR* Cursor = UE::CoreUObject::Private::SkipWhitespace(Buffer);
	const TCHAR* PathStart = Cursor;
	// The path ends at a bracket or comma: "/Script/Game.Foo(X=1)" yields "/Script/Game.Foo" and
	// leaves Cursor on "(" for the struct's own import.
	while (*Cursor && *Cursor != TEXT('(') && *Cursor != TEXT(',') && *Cursor != TEXT(')'))
	{
		++Cursor;
	}
	const FString Path = FString::ConstructFromPtrSize(PathStart, static_cast<int32>(Cursor - PathStart));
	if (Path.TrimStartAndEnd() == TEXT("None"))
	{
		Reset();
		Buffer = Cursor;
		return true;
	}
	const UScriptStruct* Struct = FindObject<UScriptStruct>(nullptr, *Path.TrimStartAndEnd());
	if (!Struct)
	{
		// An unknown struct leaves both the old value and Buffer untouched. A failure further down
		// also leaves Buffer in place, but by then the old value has been replaced.
		return false;
	}
	InitializeAs(Struct, nullptr);
	const TCHAR* End = Struct->ImportText(Cursor, StructMemory, Parent, PortFlags, ErrorText, Struct->GetName());
	if (!End)
	{
		return false;
	}
	Buffer = End;
	return true;
}

UScriptStruct* FInstancedStruct::StaticStruct()
{
	static UScriptStruct* const Struct = UECodeGen_Private::ConstructUScriptStruct({"/Script/CoreUObject",
		"InstancedStruct", nullptr, UECodeGen_Private::MakeStructOps<FInstancedStruct>(), STRUCT_Native, nullptr, {}});
	return Struct;
}
