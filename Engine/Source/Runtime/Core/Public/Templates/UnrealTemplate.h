/*
 * Collects small helpers for moving, forwarding, swapping and counting, plus types that restore a
 * variable at scope end or forbid copying. The value helpers are thin layers over casts and the
 * standard library.
 */
#pragma once

#include "HAL/Platform.h"
#include "Templates/TypeHash.h"

#include <type_traits>
#include <utility>

template <typename T>
FORCEINLINE constexpr std::remove_reference_t<T>&& MoveTemp(T&& Obj) noexcept
{
	return static_cast<std::remove_reference_t<T>&&>(Obj);
}

template <typename T>
FORCEINLINE constexpr T CopyTemp(const T& Obj)
{
	return Obj;
}

// T cannot be deduced here, so callers must name it. With T = X& the result collapses to X&; with
// T = X it is X&&.
template <typename T>
FORCEINLINE constexpr T&& Forward(std::remove_reference_t<T>& Obj) noexcept
{
	return static_cast<T&&>(Obj);
}

template <typename T>
FORCEINLINE constexpr T&& Forward(std::remove_reference_t<T>&& Obj) noexcept
{
	return static_cast<T&&>(Obj);
}

template <typename T, typename U = T>
FORCEINLINE T Exchange(T& Target, U&& NewValue)
{
	return std::exchange(Target, std::forward<U>(NewValue));
}

template <typename T>
FORCEINLINE void Swap(T& A, T& B)
{
	std::swap(A, B);
}

// Binds only to real arrays, so passing a pointer fails to build instead of giving a wrong count.
template <typename T, size_t N>
constexpr int32 GetNum(const T (&)[N])
{
	return static_cast<int32>(N);
}

// Sets a variable for the lifetime of a scope and restores it after.
template <typename T>
class TGuardValue
{
public:
	// The old value is copied in the initializer list, before the body overwrites the variable.
	TGuardValue(T& InReference, const T& NewValue) : Reference(InReference), OldValue(InReference)
	{
		Reference = NewValue;
	}
	// The guarded variable must outlive the guard. Nested guards on one variable unwind in
	// reverse, ending at the first value.
	~TGuardValue() { Reference = OldValue; }
	TGuardValue(const TGuardValue&) = delete;
	TGuardValue& operator=(const TGuardValue&) = delete;

private:
	T& Reference;
	T OldValue;
};

class FNoncopyable
{
protected:
	FNoncopyable() = default;
	~FNoncopyable() = default;

public:
	FNoncopyable(const FNoncopyable&) = delete;
	FNoncopyable& operator=(const FNoncopyable&) = delete;
};

// Declaring these constructors also suppresses the implicit default constructor, so a class using
// the macro must declare any constructor it needs.
#define UE_NONCOPYABLE(TypeName)                   \
	TypeName(TypeName&&) = delete;                 \
	TypeName(const TypeName&) = delete;            \
	TypeName& operator=(const TypeName&) = delete; \
	TypeName& operator=(TypeName&&) = delete;

template <typename T>
struct TRemoveReference
{
	typedef std::remove_reference_t<T> Type;
};

template <typename T>
struct TDecay
{
	typedef std::decay_t<T> Type;
};
