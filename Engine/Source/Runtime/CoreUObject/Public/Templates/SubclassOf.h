/*
 * Wraps one class pointer, null by default, and adds the expected base class to its C++ type.
 */
#pragma once

#include "UObject/Class.h"

// A class pointer that is, by intent, T's class or a subclass of it.
template <typename T>
class TSubclassOf
{
public:
	using ElementType = T;

	TSubclassOf() = default;
	TSubclassOf(std::nullptr_t) {}
	TSubclassOf(UClass* InClass) : Class(InClass) {}
	// Takes part only when U* converts to T*, so a wrapper for a derived class converts to one for
	// its base.
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TSubclassOf(const TSubclassOf<U>& Other) : Class(Other.Get())
	{
	}

	UClass* Get() const { return Class; }
	operator UClass*() const { return Class; }
	UClass* operator*() const { return Class; }
	UClass* operator->() const { return Class; }
	explicit operator bool() const { return Class != nullptr; }

	// The static_cast does no check of its own: it relies on Class being T's class or a subclass.
	T* GetDefaultObject() const { return Class ? static_cast<T*>(Class->GetDefaultObject()) : nullptr; }

	bool operator==(const TSubclassOf& Other) const { return Class == Other.Class; }
	bool operator==(const UClass* Other) const { return Class == Other; }
	// Hashes the pointer's address, in step with operator==.
	friend uint32 GetTypeHash(const TSubclassOf& Value) { return GetTypeHash(reinterpret_cast<UPTRINT>(Value.Class)); }

private:
	UClass* Class = nullptr;
};
