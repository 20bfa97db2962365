/*
 * Puts Get, Release, Reset and IsValid on top of std::unique_ptr, which keeps sole ownership and
 * deletes the object.
 */
#pragma once

#include "CoreTypes.h"
#include "Templates/UnrealTemplate.h"

#include <memory>

template <typename T>
class TUniquePtr : public std::unique_ptr<T>
{
public:
	using std::unique_ptr<T>::unique_ptr;
	TUniquePtr() = default;
	TUniquePtr(std::unique_ptr<T>&& Other) : std::unique_ptr<T>(MoveTemp(Other)) {}
	/* Takes ownership by emptying Other. The object is later deleted as a T, so a derived object
	   needs a virtual destructor in T. */
	template <typename OtherType, typename = std::enable_if_t<std::is_convertible_v<OtherType*, T*>>>
	TUniquePtr(TUniquePtr<OtherType>&& Other) : std::unique_ptr<T>(Other.release())
	{
	}

	bool IsValid() const { return this->get() != nullptr; }
	T* Get() const { return this->get(); }
	T* Release() { return this->release(); }
	void Reset(T* NewPtr = nullptr) { this->reset(NewPtr); }
};

template <typename T, typename... ArgTypes>
std::enable_if_t<!std::is_array_v<T>, TUniquePtr<T>> MakeUnique(ArgTypes&&... Args)
{
	return TUniquePtr<T>(new T(Forward<ArgTypes>(Args)...));
}
