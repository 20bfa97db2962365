#pragma once

#include "UObject/Object.h"

// A reference that does not keep its object alive: it reads as null once the object is marked as garbage or deleted
// (its slot in the object table carries a serial number that a new object in the same slot does not share).
class COREUOBJECT_API FWeakObjectPtr
{
public:
	FWeakObjectPtr() = default;
	FWeakObjectPtr(std::nullptr_t) {}
	FWeakObjectPtr(const UObject* Object) { *this = Object; }

	FWeakObjectPtr& operator=(const UObject* Object);
	void Reset()
	{
		ObjectIndex = INDEX_NONE;
		ObjectSerialNumber = 0;
	}

	UObject* Get(bool bEvenIfPendingKill = false) const;
	UObject* GetEvenIfUnreachable() const { return Get(true); }
	bool IsValid(bool bEvenIfPendingKill = false) const { return Get(bEvenIfPendingKill) != nullptr; }
	// Set once, but its object is gone.
	bool IsStale(bool bIncludingIfPendingKill = true) const;
	bool IsExplicitlyNull() const { return ObjectIndex == INDEX_NONE; }

	bool operator==(const FWeakObjectPtr& Other) const;
	bool operator!=(const FWeakObjectPtr& Other) const { return !(*this == Other); }

	friend uint32 GetTypeHash(const FWeakObjectPtr& Ptr)
	{
		return static_cast<uint32>(Ptr.ObjectIndex ^ Ptr.ObjectSerialNumber);
	}

private:
	int32 ObjectIndex = INDEX_NONE;
	int32 ObjectSerialNumber = 0;
};

template <typename T>
class TWeakObjectPtr
{
public:
	using ElementType = T;

	TWeakObjectPtr() = default;
	TWeakObjectPtr(std::nullptr_t) {}
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TWeakObjectPtr(U* Object) : Weak(ToObject(Object))
	{
	}
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TWeakObjectPtr(const TObjectPtr<U>& Object) : TWeakObjectPtr(Object.Get())
	{
	}
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TWeakObjectPtr(const TWeakObjectPtr<U>& Other) : Weak(Other.GetWeakPtr())
	{
	}

	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TWeakObjectPtr& operator=(U* Object)
	{
		Weak = ToObject(Object);
		return *this;
	}

	// C-style casts: T may be only declared here, and UObject is always its first base.
	T* Get(bool bEvenIfPendingKill = false) const { return (T*)Weak.Get(bEvenIfPendingKill); }
	T* operator->() const { return Get(); }
	T& operator*() const { return *Get(); }
	explicit operator bool() const { return Get() != nullptr; }
	bool IsValid(bool bEvenIfPendingKill = false) const { return Weak.IsValid(bEvenIfPendingKill); }
	bool IsStale(bool bIncludingIfPendingKill = true) const { return Weak.IsStale(bIncludingIfPendingKill); }
	bool IsExplicitlyNull() const { return Weak.IsExplicitlyNull(); }
	void Reset() { Weak.Reset(); }
	const FWeakObjectPtr& GetWeakPtr() const { return Weak; }

	template <typename U>
	bool operator==(const TWeakObjectPtr<U>& Other) const
	{
		return Weak == Other.GetWeakPtr();
	}
	template <typename U>
	bool operator==(const U* Other) const
	{
		return Get() == Other;
	}
	bool operator==(std::nullptr_t) const { return Get() == nullptr; }

	friend uint32 GetTypeHash(const TWeakObjectPtr& Ptr) { return GetTypeHash(Ptr.Weak); }

private:
	template <typename U>
	static const UObject* ToObject(U* Object)
	{
		return (const UObject*)(const T*)Object;
	}

	FWeakObjectPtr Weak;
};

template <typename T>
TWeakObjectPtr<T> MakeWeakObjectPtr(T* Object)
{
	return TWeakObjectPtr<T>(Object);
}
