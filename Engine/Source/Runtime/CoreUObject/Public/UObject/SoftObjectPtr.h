/*
 * Pairs a stored path with a weak pointer to the object it names, so holding a reference neither
 * loads the object nor keeps it alive. FSoftObjectPtr does the untyped work, and the two templates
 * wrap one and filter what it returns: TSoftObjectPtr with a Cast to T, TSoftClassPtr with
 * AsSubclassOf. Identity rests on the path alone, so comparing and hashing give the same answer
 * whether or not the object is loaded.
 */
#pragma once

#include "UObject/Object.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/WeakObjectPtr.h"

/** A path to an object plus the object once it is found; Get() never loads, LoadSynchronous() does. */
class COREUOBJECT_API FSoftObjectPtr
{
public:
	FSoftObjectPtr() = default;
	FSoftObjectPtr(std::nullptr_t) {}
	// Stores the path and leaves WeakPtr empty; nothing is looked up until Get() or
	// LoadSynchronous() runs.
	FSoftObjectPtr(const FSoftObjectPath& InPath) : ObjectPath(InPath) {}
	FSoftObjectPtr(const UObject* Object);

	FSoftObjectPtr& operator=(const UObject* Object);
	FSoftObjectPtr& operator=(const FSoftObjectPath& InPath);

	UObject* Get() const;
	UObject* LoadSynchronous() const;
	const FSoftObjectPath& ToSoftObjectPath() const { return ObjectPath; }
	const FSoftObjectPath& GetUniqueID() const { return ObjectPath; }
	FString ToString() const { return ObjectPath.ToString(); }
	FString GetLongPackageName() const { return ObjectPath.GetLongPackageName(); }
	FString GetAssetName() const { return ObjectPath.GetAssetName(); }
	bool IsValid() const { return Get() != nullptr; }
	bool IsNull() const { return ObjectPath.IsNull(); }
	// True for a set path whose object is not found in memory; an empty path is not pending,
	// because there is nothing to wait for.
	bool IsPending() const { return !IsNull() && Get() == nullptr; }
	bool IsStale() const { return !IsNull() && WeakPtr.IsStale(); }
	void Reset()
	{
		// The path and the weak pointer describe one object, so they are cleared together.
		ObjectPath.Reset();
		WeakPtr.Reset();
	}

	bool operator==(const FSoftObjectPtr& Other) const { return ObjectPath == Other.ObjectPath; }
	bool operator!=(const FSoftObjectPtr& Other) const { return !(*this == Other); }
	friend uint32 GetTypeHash(const FSoftObjectPtr& Ptr) { return GetTypeHash(Ptr.ObjectPath); }

private:
	FSoftObjectPath ObjectPath;
	// Mutable so that the const getters can update it; it takes no part in equality or the hash.
	mutable FWeakObjectPtr WeakPtr;
};

template <typename T>
class TSoftObjectPtr
{
public:
	using ElementType = T;

	TSoftObjectPtr() = default;
	TSoftObjectPtr(std::nullptr_t) {}
	TSoftObjectPtr(const FSoftObjectPath& Path) : SoftPtr(Path) {}
	// Only pointers convertible to T* are accepted. The cast goes through T to UObject, so T must
	// be a complete type where this is used.
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TSoftObjectPtr(U* Object) : SoftPtr(static_cast<const UObject*>(static_cast<const T*>(Object)))
	{
	}
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TSoftObjectPtr(const TObjectPtr<U>& Object) : TSoftObjectPtr(Object.Get())
	{
	}
	// Hands over just the path, so the new pointer starts with an empty WeakPtr even if Other had
	// already found its object.
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TSoftObjectPtr(const TSoftObjectPtr<U>& Other) : SoftPtr(Other.ToSoftObjectPath())
	{
	}

	// Null also when the loaded object is not a T. In that case IsValid(), IsPending() and
	// IsNull() are all false.
	T* Get() const { return Cast<T>(SoftPtr.Get()); }
	T* LoadSynchronous() const { return Cast<T>(SoftPtr.LoadSynchronous()); }
	T* operator->() const { return Get(); }
	const FSoftObjectPath& ToSoftObjectPath() const { return SoftPtr.ToSoftObjectPath(); }
	FString ToString() const { return SoftPtr.ToString(); }
	FString GetLongPackageName() const { return SoftPtr.GetLongPackageName(); }
	FString GetAssetName() const { return SoftPtr.GetAssetName(); }
	bool IsValid() const { return Get() != nullptr; }
	bool IsNull() const { return SoftPtr.IsNull(); }
	bool IsPending() const { return SoftPtr.IsPending(); }
	void Reset() { SoftPtr.Reset(); }
	explicit operator bool() const { return IsValid(); }

	bool operator==(const TSoftObjectPtr& Other) const { return SoftPtr == Other.SoftPtr; }
	bool operator!=(const TSoftObjectPtr& Other) const { return !(*this == Other); }
	friend uint32 GetTypeHash(const TSoftObjectPtr& Ptr) { return GetTypeHash(Ptr.SoftPtr); }

private:
	FSoftObjectPtr SoftPtr;
};

template <typename T>
class TSoftClassPtr
{
public:
	using ElementType = T;

	TSoftClassPtr() = default;
	TSoftClassPtr(std::nullptr_t) {}
	TSoftClassPtr(const FSoftObjectPath& Path) : SoftPtr(Path) {}
	// The reinterpret_cast does not adjust the address, so it relies on the UObject part lying at
	// the start of UClass.
	TSoftClassPtr(const UClass* Class) : SoftPtr(reinterpret_cast<const UObject*>(Class)) {}

	UClass* Get() const;
	UClass* LoadSynchronous() const;
	const FSoftObjectPath& ToSoftObjectPath() const { return SoftPtr.ToSoftObjectPath(); }
	FString ToString() const { return SoftPtr.ToString(); }
	FString GetLongPackageName() const { return SoftPtr.GetLongPackageName(); }
	FString GetAssetName() const { return SoftPtr.GetAssetName(); }
	bool IsValid() const { return Get() != nullptr; }
	bool IsNull() const { return SoftPtr.IsNull(); }
	bool IsPending() const { return SoftPtr.IsPending(); }
	void Reset() { SoftPtr.Reset(); }

	bool operator==(const TSoftClassPtr& Other) const { return SoftPtr == Other.SoftPtr; }
	bool operator!=(const TSoftClassPtr& Other) const { return !(*this == Other); }
	friend uint32 GetTypeHash(const TSoftClassPtr& Ptr) { return GetTypeHash(Ptr.SoftPtr); }

private:
	FSoftObjectPtr SoftPtr;
};

namespace UE::CoreUObject::Private
{
	// The class at Object if it is a class that is T's class or derives from it.
	COREUOBJECT_API UClass* AsSubclassOf(UObject* Object, const UClass* Base);
}

// Defined after the class because AsSubclassOf must be declared before this template names it.
template <typename T>
UClass* TSoftClassPtr<T>::Get() const
{
	return UE::CoreUObject::Private::AsSubclassOf(SoftPtr.Get(), T::StaticClass());
}

template <typename T>
UClass* TSoftClassPtr<T>::LoadSynchronous() const
{
	return UE::CoreUObject::Private::AsSubclassOf(SoftPtr.LoadSynchronous(), T::StaticClass());
}

// Defined in this header, where AsSubclassOf is declared, so code that calls TryLoadClass has to
// include it.
template <typename T>
UClass* FSoftClassPath::TryLoadClass() const
{
	return UE::CoreUObject::Private::AsSubclassOf(TryLoad(), T::StaticClass());
}
