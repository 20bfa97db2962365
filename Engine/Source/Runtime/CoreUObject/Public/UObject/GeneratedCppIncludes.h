/*
 * Turns compiled C++ types into reflected classes, structs, enums and functions. Generated code
 * describes a type in one of the parameter structs and passes it to the matching Construct
 * function, with a Build callback that can add properties through FPropertyBuilder. A static
 * FRegisterCompiledIn calls the type's accessor while the module loads. TCppStructOps wraps a
 * struct's constructor, destructor, assignment and optional custom operations behind untyped
 * pointers, so that reflection code can handle values whose type it does not know.
 */
#pragma once

// What the sources written by the header tool need: the object system and the registration helpers below.
#include "UObject/Object.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"
#include "UObject/PropertyFactory.h"
#include "UObject/Package.h"
#include "UObject/Interface.h"

#include <cstddef>
#include <initializer_list>
#include <utility>

namespace UECodeGen_Private
{
	// Metadata as written in the header (UTF-8).
	using FMetaPairs = std::initializer_list<std::pair<const char*, const char*>>;

	// The super, within and interface classes are given as functions rather than pointers, so they
	// can be fetched on demand instead of having to exist before this description does. The
	// initializer_list members do not own their elements and must not be kept beyond the lifetime
	// of the lists they were made from.
	struct FClassParams
	{
		const char* PackageName;
		const char* Name;
		UClass* (*SuperFunc)();
		size_t Size;
		size_t Alignment;
		EClassFlags Flags;
		const char* ConfigName;
		void (*Constructor)(const FObjectInitializer&);
		void (*Build)(UClass*);
		FMetaPairs Meta;
		std::initializer_list<UClass* (*)()> Interfaces;
		UClass* (*WithinFunc)();
	};

	struct FStructParams
	{
		const char* PackageName;
		const char* Name;
		UScriptStruct* (*SuperFunc)();
		UScriptStruct::ICppStructOps* Ops;
		EStructFlags Flags;
		void (*Build)(UScriptStruct*);
		FMetaPairs Meta;
	};

	struct FEnumEntryParams
	{
		const char* Name;
		int64 Value;
		FMetaPairs Meta;
	};

	struct FEnumParams
	{
		const char* PackageName;
		const char* Name;
		const char* CppType;
		UEnum::ECppForm Form;
		EEnumFlags Flags;
		FMetaPairs Meta;
		std::initializer_list<FEnumEntryParams> Entries;
	};

	struct FFunctionParams
	{
		const char* Name;
		EFunctionFlags Flags;
		size_t ParmsSize;
		UFunction::FParmsThunkPtr Thunk;
		void (*BuildParams)(UFunction*);
		FMetaPairs Meta;
		// The class's own exec function for CustomThunk functions, which have no generated thunk.
		FNativeFuncPtr NativeFunc = nullptr;
	};

	COREUOBJECT_API UClass* ConstructUClass(const FClassParams& Params);
	COREUOBJECT_API UScriptStruct* ConstructUScriptStruct(const FStructParams& Params);
	COREUOBJECT_API UEnum* ConstructUEnum(const FEnumParams& Params);
	COREUOBJECT_API void AddFunction(UClass* Class, const FFunctionParams& Params);
	COREUOBJECT_API void SetMetaData(FField* Field, FMetaPairs Meta);

	// Function is dereferenced without a test, so it must not be null.
	inline bool HasScriptImplementation(const UFunction* Function)
	{
		return static_cast<bool>(Function->ScriptImplementation);
	}

	// Makes the type's class, struct or enum exist as soon as its module is loaded, so it can be found by name.
	struct FRegisterCompiledIn
	{
		// The return type of the function pointer selects the overload. The returned object is
		// dropped here, since the call is made for its effect of creating the type.
		explicit FRegisterCompiledIn(UClass* (*Register)()) { Register(); }
		explicit FRegisterCompiledIn(UScriptStruct* (*Register)()) { Register(); }
		explicit FRegisterCompiledIn(UEnum* (*Register)()) { Register(); }
	};

	template <typename T>
	UScriptStruct* GetStaticStruct()
	{
		return GetBaseStructureOrStatic<T>();
	}

	// Each optional operation is chosen with if constexpr on the struct's traits, so a type
	// without, say, a Serialize member still compiles; the untaken branch is discarded and the
	// method returns false to say that nothing was done.
	template <typename T>
	struct TCppStructOps final : UScriptStruct::ICppStructOps
	{
		using FTraits = TStructOpsTypeTraits<T>;

		TCppStructOps() : ICppStructOps(sizeof(T), alignof(T)) {}

		// Dest must be raw memory of at least sizeof(T) bytes aligned for T, because placement new
		// neither allocates nor destroys an earlier value.
		void Construct(void* Dest) override { new (Dest) T(); }
		// Ends the lifetime of one value without freeing its memory, which stays with the caller.
		void Destruct(void* Dest) override { static_cast<T*>(Dest)->~T(); }
		// Assigns instead of constructing, so all ArrayDim elements at Dest must already be alive.
		// With ArrayDim 3, elements 0, 1 and 2 are assigned in turn; a type that cannot be
		// copy-assigned leaves Dest untouched and returns false.
		bool Copy(void* Dest, const void* Src, int32 ArrayDim) override
		{
			if constexpr (std::is_copy_assignable_v<T>)
			{
				for (int32 Index = 0; Index < ArrayDim; ++Index)
				{
					static_cast<T*>(Dest)[Index] = static_cast<const T*>(Src)[Index];
				}
				return true;
			}
			return false;
		}
		// The return value says whether a native comparison exists, and bOutResult holds its
		// answer, so two different values give true with bOutResult false. When the return value
		// is false, bOutResult has not been written. WithIdentical takes precedence if both traits
		// are set.
		bool Identical(const void* A, const void* B, uint32 PortFlags, bool& bOutResult) override
		{
			if constexpr (FTraits::WithIdentical)
			{
				bOutResult = static_cast<const T*>(A)->Identical(static_cast<const T*>(B), PortFlags);
				return true;
			}
			else if constexpr (FTraits::WithIdenticalViaEquality)
			{
				bOutResult = *static_cast<const T*>(A) == *static_cast<const T*>(B);
				return true;
			}
			return false;
		}
		bool HasSerializer() const override { return FTraits::WithSerializer; }
		bool Serialize(FArchive& Ar, void* Data) override
		{
			if constexpr (FTraits::WithSerializer)
			{
				return static_cast<T*>(Data)->Serialize(Ar);
			}
			return false;
		}
		bool HasExportTextItem() const override { return FTraits::WithExportTextItem; }
		bool ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
			int32 PortFlags, UObject* ExportRootScope) override
		{
			if constexpr (FTraits::WithExportTextItem)
			{
				// Stands in when the caller has no default value to compare with, so the type's
				// own method can take the default by reference.
				const T Default{};
				return static_cast<const T*>(PropertyValue)
					->ExportTextItem(ValueStr, DefaultValue ? *static_cast<const T*>(DefaultValue) : Default, Parent,
						PortFlags, ExportRootScope);
			}
			return false;
		}
		bool HasImportTextItem() const override { return FTraits::WithImportTextItem; }
		// Buffer is a reference to the caller's pointer, which lets the type's parser move it past
		// the text it has consumed.
		bool ImportTextItem(const TCHAR*& Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
			FOutputDevice* ErrorText) override
		{
			if constexpr (FTraits::WithImportTextItem)
			{
				return static_cast<T*>(Data)->ImportTextItem(Buffer, PortFlags, OwnerObject, ErrorText);
			}
			return false;
		}
	};

	template <typename T>
	UScriptStruct::ICppStructOps* MakeStructOps()
	{
		return new TCppStructOps<T>();
	}

	// Adds the properties of one reflected struct, class or function, in declaration order.
	class COREUOBJECT_API FPropertyBuilder
	{
	public:
		explicit FPropertyBuilder(UStruct* InOwner) : Owner(InOwner) {}

		// T selects the kind of property at compile time. Offset is narrowed to int32, so it must
		// fit in that range.
		template <typename T>
		void Add(const char* Name, size_t Offset, EPropertyFlags Flags, FMetaPairs Meta)
		{
			FProperty* Property = CreateProperty<T>(Owner, FName(Name), static_cast<int32>(Offset), Flags);
			Finish(Property, Meta);
		}

		// A bool bitfield: its byte and bit are found by setting it in a zeroed instance.
		void AddBitfieldBool(const char* Name, size_t ContainerSize, size_t FieldSize, void (*SetBit)(void*),
			EPropertyFlags Flags, FMetaPairs Meta);

	private:
		void Finish(FProperty* Property, FMetaPairs Meta);

		UStruct* Owner;
	};
}
