/*
 * Turns static parameter records into reflected classes, structs, enums and functions, and defines
 * the reflection of a few basic structs. The construct functions share one pattern: find or create
 * the script package, create the object in it, fill in its layout and flags, then attach metadata.
 * Properties are not added by them directly; they hand over a builder callback, which uses
 * FPropertyBuilder to add properties to its owner. The basic structs take the same route and are
 * built on the first call of their Get function.
 */
#include "UObject/GeneratedCppIncludes.h"

#include "UObject/NoExportTypes.h"
#include "UObject/ObjectRegistry.h"

namespace
{
	FString Utf8(const char* Text)
	{
		return Text ? FString(UTF8_TO_TCHAR(Text)) : FString();
	}

	void ApplyMetaData(UField* Field, UECodeGen_Private::FMetaPairs Meta)
	{
		for (const auto& [Key, Value] : Meta)
		{
			Field->SetMetaData(FName(*Utf8(Key)), Utf8(Value));
		}
	}
}

namespace UECodeGen_Private
{
	UClass* ConstructUClass(const FClassParams& Params)
	{
		// SuperFunc must be set, though it may return null for a class without a super class.
		// Calling it first means the super class exists before its flags and ClassWithin are read
		// below.
		UClass* const Super = Params.SuperFunc();
		UPackage* const Package = UE::CoreUObject::Private::FindOrCreateScriptPackage(Utf8(Params.PackageName));
		UClass* Class = UE::CoreUObject::Private::NewInternalObject<UClass>(UClass::StaticClass(), Package,
			FName(*Utf8(Params.Name)), EObjectFlags(RF_Public | RF_MarkAsNative));
		Class->SetSuperStruct(Super);
		Class->SetPropertiesSize(static_cast<int32>(Params.Size));
		Class->SetMinAlignment(static_cast<int32>(Params.Alignment));
		// Config and transience pass to subclasses, as in the engine.
		const EClassFlags Inherited = Super ? EClassFlags(Super->ClassFlags
												  & (CLASS_Config | CLASS_DefaultConfig | CLASS_GlobalUserConfig
													  | CLASS_ProjectUserConfig | CLASS_Transient))
											: CLASS_None;
		// Inherited flags are added with OR, so a subclass cannot switch off, for example,
		// CLASS_Transient of its super class.
		Class->ClassFlags = EClassFlags(Params.Flags | Inherited);
		Class->ClassConstructor = Params.Constructor;
		// A null and an empty config name both end as the empty FName.
		Class->ClassConfigName = Params.ConfigName && *Params.ConfigName ? FName(*Utf8(Params.ConfigName)) : FName();
		// A class that names no required outer class takes that of its super class, and a root
		// class takes UObject.
		Class->ClassWithin =
			Params.WithinFunc ? Params.WithinFunc() : (Super ? Super->ClassWithin : UObject::StaticClass());
		for (UClass* (*InterfaceFunc)() : Params.Interfaces)
		{
			Class->Interfaces.Add(FImplementedInterface{InterfaceFunc(), 0, false});
		}
		Class->SetPropertyBuilder(reinterpret_cast<void (*)(UStruct*)>(Params.Build));
		ApplyMetaData(Class, Params.Meta);
		return Class;
	}

	UScriptStruct* ConstructUScriptStruct(const FStructParams& Params)
	{
		// Unlike for classes, SuperFunc may be null here, which means the struct has no super
		// struct.
		UScriptStruct* const Super = Params.SuperFunc ? Params.SuperFunc() : nullptr;
		UPackage* const Package = UE::CoreUObject::Private::FindOrCreateScriptPackage(Utf8(Params.PackageName));
		UScriptStruct* Struct = UE::CoreUObject::Private::NewInternalObject<UScriptStruct>(UScriptStruct::StaticClass(),
			Package, FName(*Utf8(Params.Name)), EObjectFlags(RF_Public | RF_MarkAsNative));
		Struct->SetSuperStruct(Super);
		Struct->SetCppStructOps(Params.Ops);
		Struct->StructFlags = Params.Flags;
		if (Params.Build)
		{
			Struct->SetPropertyBuilder(reinterpret_cast<void (*)(UStruct*)>(Params.Build));
		}
		ApplyMetaData(Struct, Params.Meta);
		return Struct;
	}

	UEnum* ConstructUEnum(const FEnumParams& Params)
	{
		UPackage* const Package = UE::CoreUObject::Private::FindOrCreateScriptPackage(Utf8(Params.PackageName));
		UEnum* Enum = UE::CoreUObject::Private::NewInternalObject<UEnum>(UEnum::StaticClass(), Package,
			FName(*Utf8(Params.Name)), EObjectFlags(RF_Public | RF_MarkAsNative));
		TArray<TPair<FName, int64>> Names;
		for (const FEnumEntryParams& Entry : Params.Entries)
		{
			Names.Add(TPair<FName, int64>(FName(*Utf8(Entry.Name)), Entry.Value));
		}
		Enum->SetCppType(Utf8(Params.CppType));
		// The entries are set before their metadata because SetMetaData below addresses an entry
		// by its index.
		Enum->SetEnums(MoveTemp(Names), Params.Form, Params.Flags);
		ApplyMetaData(Enum, Params.Meta);
		// Counts in the order in which Names was filled, so the third entry of Params has index 2
		// in both loops.
		int32 Index = 0;
		for (const FEnumEntryParams& Entry : Params.Entries)
		{
			for (const auto& [Key, Value] : Entry.Meta)
			{
				Enum->SetMetaData(*Utf8(Key), *Utf8(Value), Index);
			}
			++Index;
		}
		return Enum;
	}

	void AddFunction(UClass* Class, const FFunctionParams& Params)
	{
		const FName Name(*Utf8(Params.Name));
		UFunction* Function = UE::CoreUObject::Private::NewInternalObject<UFunction>(UFunction::StaticClass(), Class,
			Name, EObjectFlags(RF_Public | RF_MarkAsNative));
		Function->FunctionFlags = Params.Flags;
		Function->Func = Params.Thunk;
		Function->SetNativeFunc(Params.NativeFunc);
		Function->ParmsSize = static_cast<uint16>(Params.ParmsSize);
		Function->SetPropertiesSize(static_cast<int32>(Params.ParmsSize));
		// Links an override to the function of the same name in the super class. If there is none,
		// the lookup result is null and the function starts a chain of its own.
		if (UClass* Super = Class->GetSuperClass())
		{
			Function->SetSuperStruct(Super->FindFunctionByName(Name));
		}
		Function->SetPropertyBuilder(reinterpret_cast<void (*)(UStruct*)>(Params.BuildParams));
		ApplyMetaData(Function, Params.Meta);
		// Registered last, when the flags, thunk, sizes and metadata are already in place for
		// whoever finds the function by name.
		Class->AddFunctionToFunctionMap(Function, Name);
	}

	void SetMetaData(FField* Field, FMetaPairs Meta)
	{
		for (const auto& [Key, Value] : Meta)
		{
			Field->SetMetaData(FName(*Utf8(Key)), Utf8(Value));
		}
	}

	void ConstructAbstract(const FObjectInitializer& X)
	{
		checkf(false, TEXT("The class %s has pure virtual functions and cannot be constructed"),
			*X.GetClass()->GetName());
		// Stops the program even in builds where checkf is compiled out, since there is no object
		// to return.
		std::abort();
	}

	// C++ cannot take the offset of a bitfield, so its place is found by trial. SetBit sets the
	// field in a zeroed buffer as large as the container, and the first byte that is no longer
	// zero gives both offset and mask. If byte 8 then holds 0x04, the property gets offset 8 and
	// mask 0x04. SetBit must therefore change nothing but that one field.
	void FPropertyBuilder::AddBitfieldBool(const char* Name, size_t ContainerSize, size_t FieldSize,
		void (*SetBit)(void*), EPropertyFlags Flags, FMetaPairs Meta)
	{
		TArray<uint8> Buffer;
		Buffer.SetNumZeroed(static_cast<int32>(ContainerSize));
		SetBit(Buffer.GetData());
		int32 ByteOffset = INDEX_NONE;
		for (int32 Index = 0; Index < Buffer.Num(); ++Index)
		{
			if (Buffer[Index] != 0)
			{
				ByteOffset = Index;
				break;
			}
		}
		// No changed byte means that there is no offset to use, and Buffer[INDEX_NONE] below would
		// read outside the buffer.
		checkf(ByteOffset != INDEX_NONE, TEXT("Cannot locate the bitfield %hs"), Name);
		FBoolProperty* Property = new FBoolProperty(Owner, FName(Name), RF_Public, ByteOffset, Flags);
		Property->SetBoolSize(1, false, Buffer[ByteOffset]);
		Finish(Property, Meta);
	}

	void FPropertyBuilder::Finish(FProperty* Property, FMetaPairs Meta)
	{
		// The metadata is attached before the owner receives the property, so the owner gets it
		// complete.
		SetMetaData(Property, Meta);
		Owner->AddCppProperty(Property);
	}
}

namespace
{
	// These structs have no super struct and no metadata. Leaving Build out gives a struct for
	// which no member is registered as a property.
	template <typename T>
	UScriptStruct* MakeBaseStructure(const char* Name, void (*Build)(UScriptStruct*) = nullptr)
	{
		return UECodeGen_Private::ConstructUScriptStruct(
			{"/Script/CoreUObject", Name, nullptr, UECodeGen_Private::MakeStructOps<T>(), STRUCT_Native, Build, {}});
	}
}

UScriptStruct* TBaseStructure<FGuid>::Get()
{
	// A function-local static is initialised once, even when threads race for it, so callers share
	// one struct object.
	static UScriptStruct* const Struct = MakeBaseStructure<FGuid>("Guid", [](UScriptStruct* Owner)
	{
		UECodeGen_Private::FPropertyBuilder Builder(Owner);
		Builder.Add<uint32>("A", offsetof(FGuid, A), CPF_Edit, {});
		Builder.Add<uint32>("B", offsetof(FGuid, B), CPF_Edit, {});
		Builder.Add<uint32>("C", offsetof(FGuid, C), CPF_Edit, {});
		Builder.Add<uint32>("D", offsetof(FGuid, D), CPF_Edit, {});
	});
	return Struct;
}

// A date is reflected as its tick count, the one value it holds.
UScriptStruct* TBaseStructure<FDateTime>::Get()
{
	// The single property at offset 0 describes the whole date only while FDateTime has the size
	// of an int64; another member would break the build here.
	static_assert(sizeof(FDateTime) == sizeof(int64));
	static UScriptStruct* const Struct = MakeBaseStructure<FDateTime>("DateTime", [](UScriptStruct* Owner)
	{
		UECodeGen_Private::FPropertyBuilder Builder(Owner);
		Builder.Add<int64>("Ticks", 0, CPF_Edit, {});
	});
	return Struct;
}

UScriptStruct* TBaseStructure<FTopLevelAssetPath>::Get()
{
	static UScriptStruct* const Struct = MakeBaseStructure<FTopLevelAssetPath>("TopLevelAssetPath");
	return Struct;
}

UScriptStruct* TBaseStructure<FSoftObjectPath>::Get()
{
	static UScriptStruct* const Struct = MakeBaseStructure<FSoftObjectPath>("SoftObjectPath");
	return Struct;
}

UScriptStruct* TBaseStructure<FSoftClassPath>::Get()
{
	// MakeBaseStructure passes no super struct, so it is set inside the initialiser. No caller can
	// thus see the struct without its super struct.
	static UScriptStruct* const Struct = []()
	{
		UScriptStruct* Result = MakeBaseStructure<FSoftClassPath>("SoftClassPath");
		Result->SetSuperStruct(TBaseStructure<FSoftObjectPath>::Get());
		return Result;
	}();
	return Struct;
}

// The path travels as one string in both directions. On saving it is filled before the archive
// takes it; on loading it starts empty, is filled by the archive and is then parsed back.
bool FTopLevelAssetPath::Serialize(FArchive& Ar)
{
	FString Path = Ar.IsSaving() ? ToString() : FString();
	Ar << Path;
	if (Ar.IsLoading())
	{
		TrySetPath(Path);
	}
	return true;
}
