/*
 * Wraps one raw object pointer that starts out null and converts implicitly to and from T*, so it
 * can stand wherever a raw pointer is expected. The free functions below unwrap it with Get and
 * forward to the raw-pointer versions, which therefore decide how null is treated. Nothing here
 * counts references or deletes the object.
 */
#pragma once

#include "UObject/Object.h"

#include <type_traits>

// A reference to an object held by a UPROPERTY; behaves as the raw pointer it wraps.
template <typename T>
class TObjectPtr
{
public:
	using ElementType = T;

	TObjectPtr() = default;
	TObjectPtr(std::nullptr_t) {}
	TObjectPtr(T* InObject) : Object(InObject) {}
	// Takes part only where U* converts to T*: a derived pointer becomes a base one implicitly,
	// while the reverse needs Cast.
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TObjectPtr(const TObjectPtr<U>& Other) : Object(Other.Get())
	{
	}

	T* Get() const { return Object; }
	operator T*() const { return Object; }
	T* operator->() const { return Object; }
	T& operator*() const { return *Object; }
	explicit operator bool() const { return Object != nullptr; }

	TObjectPtr& operator=(T* InObject)
	{
		Object = InObject;
		return *this;
	}

	template <typename U>
	bool operator==(const TObjectPtr<U>& Other) const
	{
		return Object == Other.Get();
	}
	template <typename U>
	bool operator==(U* Other) const
	{
		return Object == Other;
	}
	bool operator==(std::nullptr_t) const { return Object == nullptr; }

	// Hashes the address, matching operator==, which compares addresses and not object contents.
	friend uint32 GetTypeHash(const TObjectPtr& Ptr) { return GetTypeHash(reinterpret_cast<UPTRINT>(Ptr.Object)); }

private:
	T* Object = nullptr;
};

template <typename T>
T* ToRawPtr(const TObjectPtr<T>& Ptr)
{
	return Ptr.Get();
}

template <typename T>
T* ToRawPtr(T* Ptr)
{
	return Ptr;
}

template <typename To, typename From>
To* Cast(const TObjectPtr<From>& Src)
{
	return Cast<To>(Src.Get());
}

template <typename To, typename From>
To* CastChecked(const TObjectPtr<From>& Src, ECastCheckedType CheckType = ECastCheckedType::NullChecked)
{
	return CastChecked<To>(Src.Get(), CheckType);
}

template <typename T>
bool IsValid(const TObjectPtr<T>& Test)
{
	return IsValid(Test.Get());
}
