// A struct value of any reflected struct type, owned and deep-copied.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"

/**
 * Holds one value of a struct type chosen at run time: the struct and memory it owns. Copies copy the value through the
 * struct (its C++ copy for native structs), moves take the memory over, and it is saved as the struct's path and value.
 */
class COREUOBJECT_API FInstancedStruct
{
public:
	FInstancedStruct() = default;
	explicit FInstancedStruct(const UScriptStruct* InScriptStruct);
	FInstancedStruct(const FInstancedStruct& Other);
	FInstancedStruct(FInstancedStruct&& Other) noexcept;
	~FInstancedStruct();
	FInstancedStruct& operator=(const FInstancedStruct& Other);
	FInstancedStruct& operator=(FInstancedStruct&& Other) noexcept;

	static UScriptStruct* StaticStruct();

	template <typename T>
	static FInstancedStruct Make()
	{
		FInstancedStruct Result;
		Result.InitializeAs(T::StaticStruct(), nullptr);
		return Result;
	}
	template <typename T>
	static FInstancedStruct Make(const T& Struct)
	{
		FInstancedStruct Result;
		Result.InitializeAs(GetBaseStructureOrStatic<T>(), reinterpret_cast<const uint8*>(&Struct));
		return Result;
	}

	// Becomes a value of InScriptStruct: a copy of InStructMemory, or the struct's default.
	void InitializeAs(const UScriptStruct* InScriptStruct, const uint8* InStructMemory = nullptr);
	template <typename T>
	void InitializeAs()
	{
		InitializeAs(GetBaseStructureOrStatic<T>(), nullptr);
	}
	template <typename T>
	void InitializeAs(const T& Struct)
	{
		InitializeAs(GetBaseStructureOrStatic<T>(), reinterpret_cast<const uint8*>(&Struct));
	}
	void Reset();

	bool IsValid() const { return ScriptStruct != nullptr && StructMemory != nullptr; }
	const UScriptStruct* GetScriptStruct() const { return ScriptStruct; }
	const uint8* GetMemory() const { return StructMemory; }
	uint8* GetMutableMemory() { return StructMemory; }

	template <typename T>
	const T* GetPtr() const
	{
		return IsValid() && ScriptStruct->IsChildOf(GetBaseStructureOrStatic<T>())
			? reinterpret_cast<const T*>(StructMemory)
			: nullptr;
	}
	template <typename T>
	T* GetMutablePtr()
	{
		return IsValid() && ScriptStruct->IsChildOf(GetBaseStructureOrStatic<T>()) ? reinterpret_cast<T*>(StructMemory)
																				   : nullptr;
	}
	template <typename T>
	const T& Get() const
	{
		const T* Value = GetPtr<T>();
		checkf(Value != nullptr, TEXT("FInstancedStruct does not hold the requested struct"));
		return *Value;
	}
	template <typename T>
	T& GetMutable()
	{
		T* Value = GetMutablePtr<T>();
		checkf(Value != nullptr, TEXT("FInstancedStruct does not hold the requested struct"));
		return *Value;
	}

	bool Identical(const FInstancedStruct* Other, uint32 PortFlags) const;
	bool operator==(const FInstancedStruct& Other) const { return Identical(&Other, 0); }
	bool operator!=(const FInstancedStruct& Other) const { return !Identical(&Other, 0); }

	bool Serialize(FArchive& Ar);
	bool ExportTextItem(FString& ValueStr, const FInstancedStruct& DefaultValue, UObject* Parent, int32 PortFlags,
		UObject* ExportRootScope) const;
	bool ImportTextItem(const TCHAR*& Buffer, int32 PortFlags, UObject* Parent, FOutputDevice* ErrorText);

private:
	const UScriptStruct* ScriptStruct = nullptr;
	uint8* StructMemory = nullptr;
};

template <>
struct TStructOpsTypeTraits<FInstancedStruct> : public TStructOpsTypeTraitsBase2<FInstancedStruct>
{
	enum
	{
		WithSerializer = true,
		WithIdentical = true,
		WithExportTextItem = true,
		WithImportTextItem = true,
	};
};
