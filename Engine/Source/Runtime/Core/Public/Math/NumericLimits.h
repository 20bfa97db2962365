/*
 * Provides numeric bounds as macros for the fixed-width and floating types, and as a template that
 * generic code can query by type.
 */
#pragma once

#include "CoreTypes.h"

#include <limits>

#define MIN_uint8 ((uint8)0x00)
#define MIN_uint16 ((uint16)0x0000)
#define MIN_uint32 ((uint32)0x00000000)
#define MIN_uint64 ((uint64)0x0000000000000000)
#define MIN_int8 ((int8) - 128)
#define MIN_int16 ((int16) - 32768)
/* Built by subtraction because 2147483648 does not fit in a 32-bit int, so negating that literal
   would yield a wider type. */
#define MIN_int32 (-2147483647 - 1)
#define MIN_int64 ((int64)(-9223372036854775807LL - 1))

#define MAX_uint8 ((uint8)0xff)
#define MAX_uint16 ((uint16)0xffff)
#define MAX_uint32 ((uint32)0xffffffff)
#define MAX_uint64 ((uint64)0xffffffffffffffffULL)
#define MAX_int8 ((int8)0x7f)
#define MAX_int16 ((int16)0x7fff)
#define MAX_int32 ((int32)0x7fffffff)
#define MAX_int64 ((int64)0x7fffffffffffffffLL)

/* The smallest positive normal float; the most negative one is -MAX_flt. */
#define MIN_flt (1.175494351e-38F)
#define MAX_flt (3.402823466e+38F)
#define MIN_dbl (2.2250738585072014e-308)
#define MAX_dbl (1.7976931348623158e+308)

/** The engine's numeric limits: Lowest is the most negative value, Min the smallest positive (floats) or lowest (integers). */
template <typename T>
struct TNumericLimits
{
	static constexpr T Min()
	{
		/* For example, int8 gives -128 but float gives about 1.18e-38, so a running maximum over
		   floats must start from Lowest(). */
		return std::numeric_limits<T>::is_integer ? std::numeric_limits<T>::lowest() : std::numeric_limits<T>::min();
	}
	static constexpr T Max() { return std::numeric_limits<T>::max(); }
	static constexpr T Lowest() { return std::numeric_limits<T>::lowest(); }
};
