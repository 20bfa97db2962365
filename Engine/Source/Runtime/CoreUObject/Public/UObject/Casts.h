/*
 * Cast picks its check at compile time from the two types and gives null on a mismatch;
 * CastChecked builds on it and asserts instead.
 */
#pragma once

#include "UObject/Object.h"

#include <type_traits>

namespace UE::CoreUObject::Private
{
	template <typename T>
	concept CReflectedClass = std::is_base_of_v<UObject, std::remove_cv_t<T>>;
}

// Casts along the reflected class hierarchy; interfaces (I-classes) are found through the C++ hierarchy.
template <typename To, typename From>
To* Cast(From* Src)
{
	if (Src == nullptr)
	{
		return nullptr;
	}
	if constexpr (UE::CoreUObject::Private::CReflectedClass<To> && UE::CoreUObject::Private::CReflectedClass<From>)
	{
		// StaticClass is looked up on the unqualified type, so To may be const.
		return Src->IsA(std::remove_cv_t<To>::StaticClass()) ? static_cast<To*>(Src) : nullptr;
	}
	else
	{
		return dynamic_cast<To*>(Src);
	}
}

template <typename To, typename From>
To* ExactCast(From* Src)
{
	// Compares classes for equality, so an instance of a subclass of To gives null.
	return Src && Src->GetClass() == To::StaticClass() ? static_cast<To*>(Src) : nullptr;
}

enum class ECastCheckedType : uint8
{
	NullAllowed,
	NullChecked,
};

template <typename To, typename From>
To* CastChecked(From* Src, ECastCheckedType CheckType = ECastCheckedType::NullChecked)
{
	To* Result = Cast<To>(Src);
	// NullAllowed excuses only a null Src; a non-null object of the wrong class still fails the
	// check.
	checkf(Result != nullptr || (Src == nullptr && CheckType == ECastCheckedType::NullAllowed),
		TEXT("CastChecked failed"));
	return Result;
}
