#pragma once

#include "UObject/Object.h"

#include <mutex>
#include <unordered_map>
#include <vector>

// The table of live objects: a slot per object (with a serial number for weak pointers) and a name index by outer.
class FUObjectRegistry
{
public:
	static FUObjectRegistry& Get();

	struct FItem
	{
		UObject* Object = nullptr;
		int32 SerialNumber = 0;
		int32 StrongReferences = 0;
		bool bRooted = false;
		// Allocated with operator new by the object system's own bootstrap; deleted the same way.
		bool bPlainAllocation = false;
	};

	void Register(UObject* Object, bool bPlainAllocation);
	void Unregister(UObject* Object);
	void Rehash(UObject* Object, UObject* NewOuter, FName NewName);

	UObject* Find(const UObject* Outer, FName Name) const;
	UObject* FindFirst(FName Name, const UClass* Class) const;
	int32 GetSerialNumber(int32 Index) const;
	UObject* GetObject(int32 Index, int32 SerialNumber) const;
	FItem* GetItem(const UObject* Object);
	TArray<UObject*> GetAllObjects() const;
	TArray<UObject*> GetObjectsWithOuter(const UObject* Outer) const;
	int32 GetNumLive() const;

	std::recursive_mutex& GetMutex() const { return Mutex; }

	static void SetIdentity(UObject* Object, UClass* Class, UObject* Outer, FName Name)
	{
		Object->ClassPrivate = Class, Object->OuterPrivate = Outer, Object->NamePrivate = Name;
	}

private:
	struct FKey
	{
		const UObject* Outer;
		uint32 Name;
		bool operator==(const FKey& Other) const { return Outer == Other.Outer && Name == Other.Name; }
	};
	struct FKeyHash
	{
		size_t operator()(const FKey& Key) const
		{
			return std::hash<const void*>()(Key.Outer) ^ (static_cast<size_t>(Key.Name) * 0x9E3779B97F4A7C15ull);
		}
	};

	void RemoveFromIndexes(UObject* Object);

	mutable std::recursive_mutex Mutex;
	std::vector<FItem> Items;
	std::vector<int32> FreeSlots;
	std::unordered_map<FKey, UObject*, FKeyHash> ByName;
	std::unordered_multimap<const UObject*, UObject*> ByOuter;
	int32 NextSerialNumber = 1;
	int32 NumLive = 0;
};

namespace UE::CoreUObject::Private
{
	UPackage* FindOrCreateScriptPackage(const FString& PackageName);
	// Creates an object of the object system itself (classes, structs, functions) with plain allocation.
	template <typename T>
	T* NewInternalObject(UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags);
	void CopyConfigPropertiesFromDefaults(UObject* Object);
	void LoadConfigForDefaults(UObject* DefaultObject);
}

template <typename T>
T* UE::CoreUObject::Private::NewInternalObject(UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags)
{
	FObjectInitializer Initializer(nullptr, Class, Outer, Name, Flags);
	return new T();
}
