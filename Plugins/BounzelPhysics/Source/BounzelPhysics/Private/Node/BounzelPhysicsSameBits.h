// Bit-for-bit comparison of values a cached result was worked out from.
#pragma once

#include "CoreMinimal.h"

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

namespace BounzelPhysics
{
	namespace SameBits
	{
		// A value's bits in whole words: 64-bit ones where its size allows.
		template <typename TValue>
		using TWordOf = std::conditional_t<sizeof(TValue) % sizeof(uint64) == 0, uint64, uint32>;

		template <typename TWord>
		FORCEINLINE TWord GetWord(const void* Value, std::size_t Word)
		{
			TWord Bits;
			std::memcpy(&Bits, static_cast<const uint8*>(Value) + Word * sizeof(TWord), sizeof(TWord));
			return Bits;
		}

		template <typename TValue, std::size_t... Words>
		FORCEINLINE uint64 GetDifferingBits(const TValue& A, const TValue& B, std::index_sequence<Words...>)
		{
			using TWord = TWordOf<TValue>;
			return ((GetWord<TWord>(&A, Words) ^ GetWord<TWord>(&B, Words)) | ...);
		}
	}

	// The bits in which two values differ, whole words at a time: a cached result usually holds, so every word it was
	// worked out from is compared anyway, and one test at the end does for all of them.
	template <typename TValue>
	FORCEINLINE uint64 GetDifferingBits(const TValue& A, const TValue& B)
	{
		static_assert(sizeof(TValue) % sizeof(uint32) == 0, "compared as whole words");
		return SameBits::GetDifferingBits(A, B,
			std::make_index_sequence<sizeof(TValue) / sizeof(SameBits::TWordOf<TValue>)>());
	}

	FORCEINLINE uint64 GetDifferingBits(const FTransform& A, const FTransform& B)
	{
		return GetDifferingBits(A.GetTranslation(), B.GetTranslation())
			| GetDifferingBits(A.GetRotation(), B.GetRotation()) | GetDifferingBits(A.GetScale3D(), B.GetScale3D());
	}

	// Bit for bit: equal values may still differ in the sign of a zero, which later products carry on.
	template <typename TValue>
	FORCEINLINE bool IsSameBits(const TValue& A, const TValue& B)
	{
		return GetDifferingBits(A, B) == 0;
	}
}
