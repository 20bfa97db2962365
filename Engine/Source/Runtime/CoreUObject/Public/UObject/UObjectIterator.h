#pragma once

#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"

namespace UE::CoreUObject::Private
{
	// Live objects of the class (and subclasses when bIncludeDerived), in creation order.
	COREUOBJECT_API TArray<UObject*> GetObjectsOfClassSnapshot(const UClass* Class, bool bIncludeDerived,
		EObjectFlags ExclusionFlags);
}

// Visits the objects alive when the iterator was made; objects that die meanwhile are skipped.
template <typename T>
class TObjectIterator
{
public:
	explicit TObjectIterator(EObjectFlags AdditionalExclusionFlags = RF_ClassDefaultObject,
		bool bIncludeDerivedClasses = true)
	{
		for (UObject* Object : UE::CoreUObject::Private::GetObjectsOfClassSnapshot(T::StaticClass(),
				 bIncludeDerivedClasses, AdditionalExclusionFlags))
		{
			Objects.Add(FWeakObjectPtr(Object));
		}
		SkipDead();
	}

	explicit operator bool() const { return Index < Objects.Num(); }
	T* operator*() const { return static_cast<T*>(Objects[Index].Get()); }
	T* operator->() const { return **this; }
	TObjectIterator& operator++()
	{
		++Index;
		SkipDead();
		return *this;
	}

private:
	void SkipDead()
	{
		while (Index < Objects.Num() && !Objects[Index].IsValid())
		{
			++Index;
		}
	}

	TArray<FWeakObjectPtr> Objects;
	int32 Index = 0;
};
