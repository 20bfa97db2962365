/*
 * Holds a counted claim on an object through a pair of global calls, one to add a reference and
 * one to release it. Construction, copying, assignment and destruction all go through Reset, which
 * keeps the two calls balanced.
 */
#pragma once

#include "UObject/Object.h"

namespace UE::CoreUObject::Private
{
	COREUOBJECT_API void AddStrongReference(const UObject* Object);
	COREUOBJECT_API void ReleaseStrongReference(const UObject* Object);
}

// Keeps its object from being collected for as long as it holds it.
template <typename T>
class TStrongObjectPtr
{
public:
	TStrongObjectPtr() = default;
	explicit TStrongObjectPtr(T* InObject) { Reset(InObject); }
	TStrongObjectPtr(const TStrongObjectPtr& Other) { Reset(Other.Get()); }
	TStrongObjectPtr& operator=(const TStrongObjectPtr& Other)
	{
		Reset(Other.Get());
		return *this;
	}
	~TStrongObjectPtr() { Reset(); }

	void Reset(T* InObject = nullptr)
	{
		if (InObject)
		{
			// Added before the old one is released, so resetting to the object already held does
			// not drop its last reference in between.
			UE::CoreUObject::Private::AddStrongReference(InObject);
		}
		if (Object)
		{
			UE::CoreUObject::Private::ReleaseStrongReference(Object);
		}
		Object = InObject;
	}

	T* Get() const { return Object; }
	T* operator->() const { return Object; }
	T& operator*() const { return *Object; }
	explicit operator bool() const { return Object != nullptr; }
	bool IsValid() const { return Object != nullptr; }

private:
	T* Object = nullptr;
};
