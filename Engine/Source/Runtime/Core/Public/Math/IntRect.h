/*
 * Describes a half-open integer rectangle by two corners, so its width is simply Max.X minus Min.X
 * and neighbours that share an edge share no pixel. The corners are neither checked nor reordered:
 * a Max below Min gives negative sizes.
 */
#pragma once

#include "Math/IntPoint.h"

namespace UE::Math
{
	/** An integer rectangle: Min is inside, Max is one past the last column and row. */
	template <typename T>
	struct TIntRect
	{
		using IntPointType = TIntPoint<T>;

		IntPointType Min;
		IntPointType Max;

		constexpr TIntRect() = default;
		constexpr TIntRect(T X0, T Y0, T X1, T Y1) : Min(X0, Y0), Max(X1, Y1) {}
		constexpr TIntRect(const IntPointType& InMin, const IntPointType& InMax) : Min(InMin), Max(InMax) {}

		constexpr bool operator==(const TIntRect& Other) const { return Min == Other.Min && Max == Other.Max; }
		constexpr bool operator!=(const TIntRect& Other) const { return !(*this == Other); }

		constexpr T Width() const { return Max.X - Min.X; }
		constexpr T Height() const { return Max.Y - Min.Y; }
		constexpr T Area() const { return Width() * Height(); }
		constexpr IntPointType Size() const { return IntPointType(Width(), Height()); }
		/* Both sides must be zero: a 5 by 0 rectangle does not count as empty here, although its
		   area is 0. */
		constexpr bool IsEmpty() const { return Width() == 0 && Height() == 0; }
		constexpr bool Contains(const IntPointType& Point) const
		{
			/* The rectangle from (0, 0) to (4, 4) contains (3, 3) but not (4, 4). */
			return Point.X >= Min.X && Point.X < Max.X && Point.Y >= Min.Y && Point.Y < Max.Y;
		}

		FString ToString() const
		{
			return FString::Printf(TEXT("Min=(%s) Max=(%s)"), *Min.ToString(), *Max.ToString());
		}
	};
}
