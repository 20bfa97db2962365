/*
 * Provides a pair of integers with component-wise arithmetic, comparison, hashing and length.
 * Results are computed in the element type itself, so callers must keep values small enough for
 * products and sums to fit. The compound operators are built on the plain ones and therefore share
 * their rounding and limits.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Templates/TypeHash.h"

namespace UE::Math
{
	/** A point or size in integer 2D space, such as a viewport size in pixels. */
	template <typename T>
	struct TIntPoint
	{
		static_assert(std::is_integral_v<T>, "TIntPoint holds integers");

		using IntType = T;

		T X;
		T Y;

		static const TIntPoint ZeroValue;
		static const TIntPoint NoneValue;

		constexpr TIntPoint() : X(0), Y(0) {}
		constexpr TIntPoint(T InX, T InY) : X(InX), Y(InY) {}
		/* Explicit, so that a lone integer is not silently turned into a point with equal
		   coordinates. */
		constexpr explicit TIntPoint(T InXY) : X(InXY), Y(InXY) {}
		constexpr explicit TIntPoint(EForceInit) : X(0), Y(0) {}

		T& operator[](int32 Index)
		{
			check(Index >= 0 && Index < 2);
			return Index == 0 ? X : Y;
		}
		T operator[](int32 Index) const
		{
			check(Index >= 0 && Index < 2);
			return Index == 0 ? X : Y;
		}

		constexpr bool operator==(const TIntPoint& Other) const { return X == Other.X && Y == Other.Y; }
		constexpr bool operator!=(const TIntPoint& Other) const { return !(*this == Other); }

		constexpr TIntPoint operator+(const TIntPoint& Other) const { return TIntPoint(X + Other.X, Y + Other.Y); }
		constexpr TIntPoint operator-(const TIntPoint& Other) const { return TIntPoint(X - Other.X, Y - Other.Y); }
		constexpr TIntPoint operator*(const TIntPoint& Other) const { return TIntPoint(X * Other.X, Y * Other.Y); }
		constexpr TIntPoint operator*(T Scale) const { return TIntPoint(X * Scale, Y * Scale); }
		/* Integer division truncates toward zero: (-3, 5) / 2 is (-1, 2). Divisor must not be 0. */
		constexpr TIntPoint operator/(T Divisor) const { return TIntPoint(X / Divisor, Y / Divisor); }
		TIntPoint& operator+=(const TIntPoint& Other) { return *this = *this + Other; }
		TIntPoint& operator-=(const TIntPoint& Other) { return *this = *this - Other; }
		TIntPoint& operator*=(T Scale) { return *this = *this * Scale; }
		TIntPoint& operator/=(T Divisor) { return *this = *this / Divisor; }

		constexpr TIntPoint ComponentMin(const TIntPoint& Other) const
		{
			return TIntPoint(FMath::Min(X, Other.X), FMath::Min(Y, Other.Y));
		}
		constexpr TIntPoint ComponentMax(const TIntPoint& Other) const
		{
			return TIntPoint(FMath::Max(X, Other.X), FMath::Max(Y, Other.Y));
		}
		constexpr T GetMax() const { return FMath::Max(X, Y); }
		constexpr T GetMin() const { return FMath::Min(X, Y); }
		/* The squares must fit in T: with 32-bit integers, (50000, 50000) would need 5000000000,
		   which is out of range. */
		constexpr T SizeSquared() const { return X * X + Y * Y; }
		/* The root is taken in double and its fraction is cut off: (3, 4) gives 5, but (2, 2)
		   gives 2 rather than 2.83. The limit on SizeSquared applies here too. */
		T Size() const { return static_cast<T>(FMath::Sqrt(static_cast<double>(SizeSquared()))); }

		FString ToString() const { return FString::Printf(TEXT("X=%d Y=%d"), X, Y); }

		friend uint32 GetTypeHash(const TIntPoint& Point)
		{
			return HashCombine(GetTypeHash(Point.X), GetTypeHash(Point.Y));
		}
	};

	/* Defined outside the struct because the type is still incomplete inside it. The constexpr
	   makes it a compile-time constant, so other static initialisers can use it whatever their
	   order. */
	template <typename T>
	constexpr TIntPoint<T> TIntPoint<T>::ZeroValue(0, 0);
	/* Both coordinates are INDEX_NONE (-1), which keeps this value distinct from the valid point
	   (0, 0). */
	template <typename T>
	constexpr TIntPoint<T> TIntPoint<T>::NoneValue(INDEX_NONE, INDEX_NONE);
}
