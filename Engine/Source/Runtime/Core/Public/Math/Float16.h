#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"

/**
 * An IEEE 754 binary16 number: 1 sign bit, 5 exponent bits (bias 15) and 10 fraction bits. Conversion from float
 * rounds to nearest, ties to even; values beyond the largest half (65504) become infinite, subnormals are kept and
 * NaN stays NaN.
 */
class FFloat16
{
public:
	uint16 Encoded;

	constexpr FFloat16() : Encoded(0) {}
	FFloat16(float FP32Value) { Set(FP32Value); }

	FFloat16& operator=(float FP32Value)
	{
		Set(FP32Value);
		return *this;
	}
	operator float() const { return GetFloat(); }

	constexpr bool operator==(const FFloat16& Other) const { return Encoded == Other.Encoded; }
	constexpr bool operator!=(const FFloat16& Other) const { return Encoded != Other.Encoded; }

	CORE_API void Set(float FP32Value);
	CORE_API float GetFloat() const;

	friend uint32 GetTypeHash(const FFloat16& Value) { return Value.Encoded; }
};
