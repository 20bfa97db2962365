#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Containers/Set.h"
#include "Containers/UnrealString.h"
#include "Serialization/CustomVersion.h"

#include <type_traits>

class FName;
class FText;
class UObject;
class FSoftObjectPtr;
class FWeakObjectPtr;
struct FSoftObjectPath;

/**
 * A byte stream that either loads (reads into the values given) or saves (writes them), so one function describes
 * both directions: `Ar << Value`. Values are little-endian. A failed read or write sets the error flag; the
 * archive then keeps going but what it loads is not to be trusted.
 */
class CORE_API FArchive
{
public:
	FArchive() = default;
	FArchive(const FArchive&) = default;
	FArchive& operator=(const FArchive&) = default;
	virtual ~FArchive() = default;

	virtual void Serialize(void* Data, int64 Length) {}
	virtual int64 Tell() { return INDEX_NONE; }
	virtual int64 TotalSize() { return INDEX_NONE; }
	virtual void Seek(int64 InPos) {}
	virtual bool AtEnd();
	virtual void Flush() {}
	/** Finishes the stream; false when anything failed. */
	virtual bool Close() { return !ArIsError; }
	virtual FString GetArchiveName() const { return TEXT("FArchive"); }

	/** Names and texts travel as their strings. */
	virtual FArchive& operator<<(FName& Value);
	virtual FArchive& operator<<(FText& Value);
	/** Object references need an archive that knows objects (the object module's archives); this one flags an error. */
	virtual FArchive& operator<<(UObject*& Value);
	virtual FArchive& operator<<(FSoftObjectPath& Value);
	virtual FArchive& operator<<(FSoftObjectPtr& Value);
	virtual FArchive& operator<<(FWeakObjectPtr& Value);

	bool IsLoading() const { return ArIsLoading; }
	bool IsSaving() const { return ArIsSaving; }
	bool IsPersistent() const { return ArIsPersistent; }
	bool IsError() const { return ArIsError; }
	bool IsCriticalError() const { return ArIsCriticalError; }
	bool GetError() const { return ArIsError; }
	bool IsTextFormat() const { return false; }
	/** Undo and redo snapshots: held in memory, so transient values travel too, deprecated ones never. */
	bool IsTransacting() const { return ArIsTransacting; }
	bool IsObjectReferenceCollector() const { return false; }
	bool IsCountingMemory() const { return false; }
	/** Data meant for a build without editor-only data leaves the editor-only properties out. */
	bool IsFilterEditorOnly() const { return ArIsFilterEditorOnly; }

	void SetIsLoading(bool bLoading)
	{
		ArIsLoading = bLoading;
		ArIsSaving = bLoading ? false : ArIsSaving;
	}
	void SetIsSaving(bool bSaving)
	{
		ArIsSaving = bSaving;
		ArIsLoading = bSaving ? false : ArIsLoading;
	}
	void SetIsPersistent(bool bPersistent) { ArIsPersistent = bPersistent; }
	void SetIsTransacting(bool bTransacting) { ArIsTransacting = bTransacting; }
	void SetFilterEditorOnly(bool bFilterEditorOnly) { ArIsFilterEditorOnly = bFilterEditorOnly; }
	void SetError() { ArIsError = true; }
	void SetCriticalError() { ArIsError = ArIsCriticalError = true; }
	void ClearError() { ArIsError = ArIsCriticalError = false; }

	/** Bytes left to load, or -1 when the archive does not know its size. */
	int64 RemainingBytes();
	/** Whether a loaded count of elements of at least BytesPerElement bytes each can be right; sets the error when not. */
	bool CheckLoadedCount(int64 Count, int64 BytesPerElement = 1);
	/** Saving: records the key's current version in the data. Loading: the versions came with the data. */
	void UsingCustomVersion(const FGuid& Key);
	/** The key's version in this archive's data; -1 when the data was saved without it. */
	int32 CustomVer(const FGuid& Key) const;
	void SetCustomVersion(const FGuid& Key, int32 Version, FName FriendlyName);
	const FCustomVersionContainer& GetCustomVersions() const { return CustomVersions; }
	void SetCustomVersions(const FCustomVersionContainer& InVersions) { CustomVersions = InVersions; }

	/** Serialize for values whose bytes would be swapped on a big-endian platform (there is none here). */
	void ByteOrderSerialize(void* Data, int64 Length) { Serialize(Data, Length); }

	template <typename T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, int> = 0>
	friend FArchive& operator<<(FArchive& Ar, T& Value)
	{
		Ar.Serialize(&Value, sizeof(T));
		return Ar;
	}

	template <typename T, std::enable_if_t<std::is_enum_v<T>, int> = 0>
	friend FArchive& operator<<(FArchive& Ar, T& Value)
	{
		Ar.Serialize(&Value, sizeof(T));
		return Ar;
	}

	/** Four bytes, as the engine stores booleans; a loaded value other than 0 or 1 is an error. */
	friend CORE_API FArchive& operator<<(FArchive& Ar, bool& Value);
	/** A signed count, then the characters and a terminating zero: one byte each when all are ASCII (a positive count), else UTF-16 (a negative count). */
	friend CORE_API FArchive& operator<<(FArchive& Ar, FString& Value);

	template <typename ElementType, typename AllocatorType>
	friend FArchive& operator<<(FArchive& Ar, TArray<ElementType, AllocatorType>& Array)
	{
		int32 Num = Array.Num();
		Ar << Num;
		if (Ar.IsLoading())
		{
			Array.Empty();
			if (!Ar.CheckLoadedCount(Num))
			{
				return Ar;
			}
			Array.SetNum(Num);
		}
		if constexpr (std::is_same_v<ElementType, uint8> || std::is_same_v<ElementType, int8>)
		{
			Ar.Serialize(Array.GetData(), Array.Num());
		}
		else
		{
			for (ElementType& Element : Array)
			{
				Ar << Element;
			}
		}
		return Ar;
	}

	/** A count, then each key and value, in the map's order. */
	template <typename KeyType, typename ValueType, typename AllocatorType, typename KeyFuncs>
	friend FArchive& operator<<(FArchive& Ar, TMap<KeyType, ValueType, AllocatorType, KeyFuncs>& Map)
	{
		int32 Num = Map.Num();
		Ar << Num;
		if (!Ar.IsLoading())
		{
			for (auto& Pair : Map)
			{
				KeyType Key = Pair.Key;
				Ar << Key << Pair.Value;
			}
			return Ar;
		}
		Map.Empty();
		for (int32 Index = 0; Ar.CheckLoadedCount(Num - Index) && Index < Num; ++Index)
		{
			KeyType Key;
			ValueType Value;
			Ar << Key << Value;
			Map.Add(MoveTemp(Key), MoveTemp(Value));
		}
		return Ar;
	}

	template <typename ElementType>
	friend FArchive& operator<<(FArchive& Ar, TSet<ElementType>& Set)
	{
		int32 Num = Set.Num();
		Ar << Num;
		if (!Ar.IsLoading())
		{
			for (const ElementType& Element : Set)
			{
				ElementType Copy = Element;
				Ar << Copy;
			}
			return Ar;
		}
		Set.Empty();
		for (int32 Index = 0; Ar.CheckLoadedCount(Num - Index) && Index < Num; ++Index)
		{
			ElementType Element;
			Ar << Element;
			Set.Add(MoveTemp(Element));
		}
		return Ar;
	}

private:
	bool ArIsLoading = false;
	bool ArIsSaving = false;
	bool ArIsPersistent = false;
	bool ArIsTransacting = false;
	bool ArIsFilterEditorOnly = false;
	bool ArIsError = false;
	bool ArIsCriticalError = false;
	FCustomVersionContainer CustomVersions;
};
