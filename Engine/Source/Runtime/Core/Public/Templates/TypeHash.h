/*
 * Turns integers, enums, floating-point values and pointers into 32-bit hashes, and mixes two
 * hashes into one. The wider or wrapped types are reduced step by step to the integer overloads,
 * which are chosen by size. Both combiners rely on unsigned wrap-around and depend on argument
 * order.
 */
#pragma once

#include "HAL/Platform.h"

#include <cstring>
#include <type_traits>

FORCEINLINE constexpr uint32 HashCombine(uint32 A, uint32 C)
{
	uint32 B = 0x9e3779b9;
	A += B;
	A -= B;
	A -= C;
	A ^= (C >> 13);
	B -= C;
	B -= A;
	B ^= (A << 8);
	C -= A;
	C -= B;
	C ^= (B >> 13);
	A -= B;
	A -= C;
	A ^= (C >> 12);
	B -= C;
	B -= A;
	B ^= (A << 16);
	C -= A;
	C -= B;
	C ^= (B >> 5);
	A -= B;
	A -= C;
	A ^= (C >> 3);
	B -= C;
	B -= A;
	B ^= (A << 10);
	C -= A;
	C -= B;
	C ^= (B >> 15);
	return C;
}

FORCEINLINE constexpr uint32 HashCombineFast(uint32 A, uint32 B)
{
	return A ^ (B + 0x9e3779b9 + (A << 6) + (A >> 2));
}

template <typename T>
FORCEINLINE std::enable_if_t<std::is_integral_v<T> && (sizeof(T) <= 4), uint32> GetTypeHash(T Value)
{
	return static_cast<uint32>(Value);
}

template <typename T>
FORCEINLINE std::enable_if_t<std::is_integral_v<T> && (sizeof(T) == 8), uint32> GetTypeHash(T Value)
{
	/* Folds the high half in: 0x100000002 gives 2 + 1 * 23 = 25. */
	return static_cast<uint32>(Value) + (static_cast<uint32>(static_cast<uint64>(Value) >> 32) * 23);
}

template <typename T>
FORCEINLINE std::enable_if_t<std::is_enum_v<T>, uint32> GetTypeHash(T Value)
{
	return GetTypeHash(static_cast<std::underlying_type_t<T>>(Value));
}

FORCEINLINE uint32 GetTypeHash(float Value)
{
	/* Copies the bits instead of converting, so 1.25f and 1.5f do not both become 1. */
	uint32 Bits;
	std::memcpy(&Bits, &Value, sizeof(Bits));
	return Bits;
}

FORCEINLINE uint32 GetTypeHash(double Value)
{
	uint64 Bits;
	std::memcpy(&Bits, &Value, sizeof(Bits));
	return GetTypeHash(Bits);
}

FORCEINLINE uint32 GetTypeHash(const void* Pointer)
{
	/* Drops the low four bits: 0x1000 and 0x1008 both hash as 0x100. */
	return GetTypeHash(reinterpret_cast<UPTRINT>(Pointer) >> 4);
}

template <typename T>
FORCEINLINE uint32 GetTypeHash(T* Pointer)
{
	/* The cast selects the non-template overload; without it this would call itself. */
	return GetTypeHash(static_cast<const void*>(Pointer));
}
