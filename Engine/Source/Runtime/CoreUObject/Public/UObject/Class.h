#pragma once

#include "UObject/Object.h"
#include "UObject/Field.h"
#include "Templates/Function.h"

#include <mutex>

/** A reflected type or function: carries the metadata of its declaration (Category, DisplayName, ToolTip, ...). */
class COREUOBJECT_API UField : public UObject
{
	DECLARE_CLASS_INTRINSIC(UField, UObject)

public:
	UField() = default;

	bool HasMetaData(const TCHAR* Key) const;
	bool HasMetaData(const FName& Key) const;
	const FString& GetMetaData(const TCHAR* Key) const;
	const FString& GetMetaData(const FName& Key) const;
	const FString* FindMetaData(const FName& Key) const;
	void SetMetaData(const FName& Key, const FString& Value);
	void RemoveMetaData(const FName& Key);
	bool GetBoolMetaData(const FName& Key) const;
	const TMap<FName, FString>& GetMetaDataMap() const { return MetaData; }
	FText GetDisplayNameText() const;
	FText GetToolTipText(bool bShortTooltip = false) const;

	UClass* GetOwnerClass() const;
	UStruct* GetOwnerStruct() const;

private:
	TMap<FName, FString> MetaData;
};

/** A type with properties: a script struct, a class or a function's parameter list. */
class COREUOBJECT_API UStruct : public UField
{
	DECLARE_CLASS_INTRINSIC(UStruct, UField)

public:
	UStruct() = default;
	~UStruct() override;

	UStruct* GetSuperStruct() const { return SuperStruct; }
	void SetSuperStruct(UStruct* NewSuperStruct);
	bool IsChildOf(const UStruct* SomeBase) const;
	template <typename T>
	bool IsChildOf() const
	{
		return IsChildOf(T::StaticClass());
	}

	// Own properties in declaration order (not those of the super struct).
	FField* ChildProperties = nullptr;

	// Adds a property at the end of the own properties; takes ownership.
	void AddCppProperty(FProperty* Property);
	// Finds a property of this struct or its supers by name, without case.
	FProperty* FindPropertyByName(FName InName) const;

	int32 GetPropertiesSize() const { return PropertiesSize; }
	int32 GetStructureSize() const { return PropertiesSize; }
	int32 GetMinAlignment() const { return MinAlignment; }
	void SetPropertiesSize(int32 NewSize) { PropertiesSize = NewSize; }
	void SetMinAlignment(int32 NewAlignment) { MinAlignment = NewAlignment; }

	// Gives properties added at run time (no native offset) their offsets after those of the super struct and of the
	// native layout, and grows the size to hold them.
	void StaticLink(bool bRelinkExistingProperties = false);

	/**
	 * Reflection-driven serialization: each property that is neither transient nor deprecated (when saving) is written
	 * with its name and type, so loading finds properties by name, skips unknown ones and keeps defaults for missing ones.
	 */
	void SerializeTaggedProperties(FArchive& Ar, uint8* Data, const UStruct* DefaultsStruct = nullptr,
		const uint8* Defaults = nullptr) const;

	// Builds the properties declared by the header tool the first time they are needed.
	void EnsurePropertiesBuilt() const;
	void SetPropertyBuilder(void (*InBuilder)(UStruct*)) { PropertyBuilder = InBuilder; }

	// Object references held by the struct's properties at Data (in objects, arrays, maps, sets and nested structs).
	void CollectObjectReferences(const void* Data, TArray<UObject*>& OutObjects) const;

protected:
	UStruct* SuperStruct = nullptr;
	int32 PropertiesSize = 0;
	int32 MinAlignment = 1;
	void (*PropertyBuilder)(UStruct*) = nullptr;
	mutable std::once_flag PropertiesBuilt;
	FField* LastChildProperty = nullptr;
};

enum EStructOpsFakeVTable
{
};

// What a native struct can do beyond its properties; filled in by the header tool from the C++ type.
template <typename CPPSTRUCT>
struct TStructOpsTypeTraitsBase2
{
	enum
	{
		WithZeroConstructor = false,
		WithNoDestructor = false,
		WithCopy = std::is_copy_assignable_v<CPPSTRUCT>,
		WithIdenticalViaEquality = false,
		WithIdentical = false,
		WithExportTextItem = false,
		WithImportTextItem = false,
		WithSerializer = false,
		WithPostSerialize = false,
		WithAddStructReferencedObjects = false,
	};
};

template <typename CPPSTRUCT>
struct TStructOpsTypeTraits : public TStructOpsTypeTraitsBase2<CPPSTRUCT>
{
};

/** A reflected struct. Native structs construct, copy and destroy through C++; others through their properties. */
class COREUOBJECT_API UScriptStruct : public UStruct
{
	DECLARE_CLASS_INTRINSIC(UScriptStruct, UStruct)

public:
	struct COREUOBJECT_API ICppStructOps
	{
		ICppStructOps(int32 InSize, int32 InAlignment) : Size(InSize), Alignment(InAlignment) {}
		virtual ~ICppStructOps() = default;

		virtual void Construct(void* Dest) = 0;
		virtual void Destruct(void* Dest) = 0;
		virtual bool Copy(void* Dest, const void* Src, int32 ArrayDim) = 0;
		// Returns false when the type has no comparison of its own.
		virtual bool Identical(const void* A, const void* B, uint32 PortFlags, bool& bOutResult) = 0;
		virtual bool HasSerializer() const = 0;
		virtual bool Serialize(FArchive& Ar, void* Data) = 0;
		virtual bool HasExportTextItem() const = 0;
		virtual bool ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue,
			UObject* Parent, int32 PortFlags, UObject* ExportRootScope) = 0;
		virtual bool HasImportTextItem() const = 0;
		virtual bool ImportTextItem(const TCHAR*& Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
			FOutputDevice* ErrorText) = 0;

		int32 GetSize() const { return Size; }
		int32 GetAlignment() const { return Alignment; }

	private:
		int32 Size;
		int32 Alignment;
	};

	UScriptStruct() = default;
	~UScriptStruct() override;

	EStructFlags StructFlags = STRUCT_NoFlags;

	void SetCppStructOps(ICppStructOps* InOps);
	ICppStructOps* GetCppStructOps() const { return CppStructOps; }
	FString GetStructCPPName() const { return TEXT("F") + GetName(); }
	FString GetStructPathName() const { return GetPathName(); }

	void InitializeStruct(void* Dest, int32 ArrayDim = 1) const;
	void DestroyStruct(void* Dest, int32 ArrayDim = 1) const;
	void CopyScriptStruct(void* Dest, const void* Src, int32 ArrayDim = 1) const;
	void ClearScriptStruct(void* Dest, int32 ArrayDim = 1) const;
	bool CompareScriptStruct(const void* A, const void* B, uint32 PortFlags) const;
	// Serializes one value: the native serializer when there is one, else tagged properties.
	void SerializeItem(FArchive& Ar, void* Value, const void* Defaults) const;
	void ExportText(FString& ValueStr, const void* Value, const void* Defaults, UObject* OwnerObject, int32 PortFlags,
		UObject* ExportRootScope) const;
	const TCHAR* ImportText(const TCHAR* Buffer, void* Value, UObject* OwnerObject, int32 PortFlags,
		FOutputDevice* ErrorText, const FString& StructName, bool bAllowNativeOverride = true) const;

	// A default-constructed instance, made once (what unchanged properties are compared against; for structs made at
	// run time, also what new values start from).
	const uint8* GetDefaultInstance() const;
	uint8* GetMutableDefaultInstance() { return const_cast<uint8*>(GetDefaultInstance()); }

private:
	ICppStructOps* CppStructOps = nullptr;
	mutable uint8* DefaultInstance = nullptr;
};

/** A reflected function: its parameters are its properties (CPF_Parm, CPF_OutParm, CPF_ReturnParm). */
class COREUOBJECT_API UFunction : public UStruct
{
	DECLARE_CLASS_INTRINSIC(UFunction, UStruct)

public:
	using FParmsThunkPtr = void (*)(UObject* Context, void* Parms);
	using FScriptFunction = TFunction<void(UObject* Context, void* Parms)>;

	UFunction() = default;

	EFunctionFlags FunctionFlags = FUNC_None;
	uint16 ParmsSize = 0;
	// The native implementation over a parameter block; null for events that only script implements and for
	// functions whose native code reads a frame (GetNativeFunc).
	FParmsThunkPtr Func = nullptr;
	// Set on functions of script classes that override an event: runs instead of the native implementation.
	FScriptFunction ScriptImplementation;

	bool HasAnyFunctionFlags(EFunctionFlags Flags) const { return (FunctionFlags & Flags) != 0; }
	bool HasAllFunctionFlags(EFunctionFlags Flags) const { return (FunctionFlags & Flags) == Flags; }
	UFunction* GetSuperFunction() const { return static_cast<UFunction*>(GetSuperStruct()); }
	FProperty* GetReturnProperty() const;
	int32 NumParms() const;
	void Invoke(UObject* Obj, void* Parms) const;
	// Calls the function from script: its native code reads the arguments from the caller's frame.
	void Invoke(UObject* Obj, FFrame& Stack, RESULT_DECL);

	// Hand-written native code (CustomThunk) that reads its arguments from a frame.
	FNativeFuncPtr GetNativeFunc() const { return NativeFunc; }
	void SetNativeFunc(FNativeFuncPtr InFunc) { NativeFunc = InFunc; }

	// Constructs and destroys a parameter block (ParmsSize bytes) through the parameter properties.
	void InitializeParms(void* Parms) const;
	void DestroyParms(void* Parms) const;

private:
	FNativeFuncPtr NativeFunc = nullptr;
};

struct FImplementedInterface
{
	UClass* Class = nullptr;
	int32 PointerOffset = 0;
	bool bImplementedByK2 = false;
};

/** A reflected class: its properties, functions, flags, constructor and default object. */
class COREUOBJECT_API UClass : public UStruct
{
	DECLARE_CLASS_INTRINSIC(UClass, UStruct)

public:
	using ClassConstructorType = void (*)(const FObjectInitializer&);

	UClass() = default;

	ClassConstructorType ClassConstructor = nullptr;
	EClassFlags ClassFlags = CLASS_None;
	UClass* ClassWithin = nullptr;
	FName ClassConfigName;
	TArray<FImplementedInterface> Interfaces;

	UClass* GetSuperClass() const { return static_cast<UClass*>(GetSuperStruct()); }
	bool HasAnyClassFlags(EClassFlags Flags) const { return (ClassFlags & Flags) != 0; }
	bool HasAllClassFlags(EClassFlags Flags) const { return (ClassFlags & Flags) == Flags; }
	EClassFlags GetClassFlags() const { return ClassFlags; }
	bool IsNative() const { return HasAnyClassFlags(CLASS_Native); }
	bool ImplementsInterface(const UClass* SomeInterface) const;

	// The class default object, made on first use from the class's constructor and its config.
	UObject* GetDefaultObject(bool bCreateIfNeeded = true) const;
	template <typename T>
	T* GetDefaultObject() const
	{
		return static_cast<T*>(GetDefaultObject());
	}
	FName GetDefaultObjectName() const;
	const FString& GetConfigName() const;

	void AddFunctionToFunctionMap(UFunction* Function, FName FuncName);
	UFunction* FindFunctionByName(FName InName, bool bIncludeSuper = true) const;
	const TMap<FName, UFunction*>& GetFunctionMap() const { return FuncMap; }

	// The nearest class with C++ code (itself for native classes); its constructor builds instances of script classes.
	UClass* GetNativeClass() const;

private:
	TMap<FName, UFunction*> FuncMap;
	mutable UObject* ClassDefaultObject = nullptr;
	mutable FString ConfigNameString;
};

/** A reflected enum: names ("EType::Value" or "Value"), values with gaps, display names and a hidden _MAX. */
class COREUOBJECT_API UEnum : public UField
{
	DECLARE_CLASS_INTRINSIC(UEnum, UField)

public:
	enum class ECppForm : uint8
	{
		Regular,
		Namespaced,
		EnumClass,
	};

	UEnum() = default;

	void SetEnums(TArray<TPair<FName, int64>>&& InNames, ECppForm InCppForm, EEnumFlags InFlags = EEnumFlags::None,
		bool bAddMaxKeyIfMissing = true);
	ECppForm GetCppForm() const { return CppForm; }
	const FString& CppType() const { return CppTypeName; }
	void SetCppType(const FString& InCppType) { CppTypeName = InCppType; }
	EEnumFlags GetFlags() const { return EnumFlags; }
	bool HasAnyEnumFlags(EEnumFlags Flags) const { return EnumHasAnyFlags(EnumFlags, Flags); }

	int32 NumEnums() const { return Names.Num(); }
	FName GetNameByIndex(int32 Index) const;
	FString GetNameStringByIndex(int32 Index) const;
	int64 GetValueByIndex(int32 Index) const;
	int32 GetIndexByValue(int64 Value) const;
	int32 GetIndexByName(FName InName) const;
	int32 GetIndexByNameString(const FString& SearchString) const;
	FName GetNameByValue(int64 Value) const;
	// The enumerator's name without "EType::"; empty for an unknown value.
	FString GetNameStringByValue(int64 Value) const;
	FString GetAuthoredNameStringByValue(int64 Value) const { return GetNameStringByValue(Value); }
	int64 GetValueByName(FName InName) const;
	int64 GetValueByNameString(const FString& SearchString) const;
	bool IsValidEnumValue(int64 Value) const;
	bool IsValidEnumName(FName InName) const;
	int64 GetMaxEnumValue() const;
	FText GetDisplayNameTextByIndex(int32 Index) const;
	FText GetDisplayNameTextByValue(int64 Value) const;
	FText GetToolTipTextByIndex(int32 Index) const;
	FString GetMetaData(const TCHAR* Key, int32 NameIndex = INDEX_NONE) const;
	bool HasMetaData(const TCHAR* Key, int32 NameIndex = INDEX_NONE) const;
	void SetMetaData(const TCHAR* Key, const TCHAR* InValue, int32 NameIndex = INDEX_NONE);

	template <typename TEnum>
	static FString GetValueAsString(const TEnum EnumValue)
	{
		return StaticEnum<TEnum>()->GetNameByValue(static_cast<int64>(EnumValue)).ToString();
	}
	template <typename TEnum>
	static FText GetDisplayValueAsText(const TEnum EnumValue)
	{
		return StaticEnum<TEnum>()->GetDisplayNameTextByValue(static_cast<int64>(EnumValue));
	}

	using UField::GetMetaData;
	using UField::HasMetaData;
	using UField::SetMetaData;

private:
	FString StripQualifier(const FString& Name) const;

	TArray<TPair<FName, int64>> Names;
	ECppForm CppForm = ECppForm::Regular;
	EEnumFlags EnumFlags = EEnumFlags::None;
	FString CppTypeName;
};

// The reflected struct of an engine type that the header tool does not see (FVector, FGuid, FSoftObjectPath, ...).
template <typename T>
struct TBaseStructure
{
};

#define UE_DECLARE_BASE_STRUCTURE(Type)         \
	template <>                                 \
	struct COREUOBJECT_API TBaseStructure<Type> \
	{                                           \
		static UScriptStruct* Get();            \
	};

template <typename T>
UScriptStruct* GetBaseStructureOrStatic()
{
	if constexpr (requires { T::StaticStruct(); })
	{
		return T::StaticStruct();
	}
	else
	{
		return TBaseStructure<T>::Get();
	}
}
