/*
 * Provides a pair of float or double components with the arithmetic, comparison and length helpers
 * that 2D code needs. Apart from the in-place operators, Set, Normalize and the writable index
 * operator, operations return a new value and leave their operands alone. Lengths build on one
 * another: SizeSquared feeds Size, Distance and GetSafeNormal, and Normalize assigns the result of
 * GetSafeNormal. Operators between two vectors work axis by axis, while | and ^ yield a single
 * number.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/IntPoint.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Templates/TypeHash.h"

namespace UE::Math
{
	/** A 2D vector: screen positions, sizes and ranges. */
	template <typename T>
	struct TVector2
	{
		/* Integer component types are rejected at compile time, so divisions and reciprocals below
		   never truncate. */
		static_assert(std::is_floating_point_v<T>, "TVector2 holds float or double");

		using FReal = T;

		T X;
		T Y;

		/* Declared here and defined after the struct, because the type is still incomplete inside
		   its own body and cannot hold a constexpr object of itself. */
		static const TVector2 ZeroVector;
		static const TVector2 UnitVector;

		/** Zero; the engine leaves a default-constructed vector undefined, the stand-in does not. */
		constexpr TVector2() : X(0), Y(0) {}
		constexpr TVector2(T InX, T InY) : X(InX), Y(InY) {}
		/* Explicit, so a lone number does not silently become a vector; both axes receive the same
		   value. */
		constexpr explicit TVector2(T InF) : X(InF), Y(InF) {}
		constexpr explicit TVector2(EForceInit) : X(0), Y(0) {}
		/* Not explicit, so an integer point can be passed wherever a vector is expected. With
		   float components, integers beyond 2^24 may be rounded. */
		constexpr TVector2(FIntPoint Point) : X(static_cast<T>(Point.X)), Y(static_cast<T>(Point.Y)) {}
		/** Drops Z. */
		explicit TVector2(const TVector<T>& V);

		/* Converts between float and double vectors. It is explicit because going from double to
		   float can lose precision. */
		template <typename FArg>
			requires(!std::is_same_v<T, FArg>)
		constexpr explicit TVector2(const TVector2<FArg>& From) : X(static_cast<T>(From.X)), Y(static_cast<T>(From.Y))
		{
		}

		T& operator[](int32 Index)
		{
			/* The selection below treats anything other than 0 as Y, so this check is what stops
			   an index such as 2. */
			check(Index >= 0 && Index < 2);
			return Index == 0 ? X : Y;
		}
		T operator[](int32 Index) const
		{
			check(Index >= 0 && Index < 2);
			return Index == 0 ? X : Y;
		}

		constexpr TVector2 operator-() const { return TVector2(-X, -Y); }
		constexpr TVector2 operator+(const TVector2& V) const { return TVector2(X + V.X, Y + V.Y); }
		constexpr TVector2 operator-(const TVector2& V) const { return TVector2(X - V.X, Y - V.Y); }
		constexpr TVector2 operator*(const TVector2& V) const { return TVector2(X * V.X, Y * V.Y); }
		/* Divides axis by axis without testing for zero; under IEEE rules a zero divisor gives
		   infinity, or NaN for 0 / 0. */
		constexpr TVector2 operator/(const TVector2& V) const { return TVector2(X / V.X, Y / V.Y); }
		/* Accepts any arithmetic type and converts it to T first, so a double scale on a float
		   vector is applied in float precision. */
		template <typename FArg>
			requires std::is_arithmetic_v<FArg>
		constexpr TVector2 operator*(FArg Scale) const
		{
			return TVector2(X * static_cast<T>(Scale), Y * static_cast<T>(Scale));
		}
		template <typename FArg>
			requires std::is_arithmetic_v<FArg>
		constexpr TVector2 operator/(FArg Scale) const
		{
			/* Converting before dividing keeps integer scales working: a Scale of 4 gives 0.25,
			   not 0. Multiplying by a reciprocal may differ from a true division in the last bit. */
			const T RScale = static_cast<T>(1) / static_cast<T>(Scale);
			return TVector2(X * RScale, Y * RScale);
		}
		template <typename FArg>
			requires std::is_arithmetic_v<FArg>
		constexpr TVector2 operator+(FArg Bias) const
		{
			return TVector2(X + static_cast<T>(Bias), Y + static_cast<T>(Bias));
		}
		template <typename FArg>
			requires std::is_arithmetic_v<FArg>
		constexpr TVector2 operator-(FArg Bias) const
		{
			return TVector2(X - static_cast<T>(Bias), Y - static_cast<T>(Bias));
		}

		/* The compound operators compute the full result before assigning it, so V may be this
		   same vector. */
		TVector2& operator+=(const TVector2& V) { return *this = *this + V; }
		TVector2& operator-=(const TVector2& V) { return *this = *this - V; }
		TVector2& operator*=(const TVector2& V) { return *this = *this * V; }
		TVector2& operator/=(const TVector2& V) { return *this = *this / V; }
		template <typename FArg>
			requires std::is_arithmetic_v<FArg>
		TVector2& operator*=(FArg Scale)
		{
			return *this = *this * Scale;
		}
		template <typename FArg>
			requires std::is_arithmetic_v<FArg>
		TVector2& operator/=(FArg Scale)
		{
			return *this = *this / Scale;
		}

		/** Dot product. */
		constexpr T operator|(const TVector2& V) const { return X * V.X + Y * V.Y; }
		/** The Z of the 3D cross product. */
		constexpr T operator^(const TVector2& V) const { return X * V.Y - Y * V.X; }

		/* Exact comparison: a vector holding NaN is unequal even to itself. Use Equals for
		   computed values. */
		constexpr bool operator==(const TVector2& V) const { return X == V.X && Y == V.Y; }
		constexpr bool operator!=(const TVector2& V) const { return !(*this == V); }

		static constexpr T DotProduct(const TVector2& A, const TVector2& B) { return A | B; }
		static constexpr T CrossProduct(const TVector2& A, const TVector2& B) { return A ^ B; }
		/* Skips the square root, which suits comparing distances. For (1, 2) and (4, 6) it gives 9
		   + 16 = 25, where Distance gives 5. */
		static constexpr T DistSquared(const TVector2& A, const TVector2& B) { return (B - A).SizeSquared(); }
		static T Distance(const TVector2& A, const TVector2& B) { return (B - A).Size(); }
		static constexpr TVector2 Max(const TVector2& A, const TVector2& B) { return A.ComponentMax(B); }
		static constexpr TVector2 Min(const TVector2& A, const TVector2& B) { return A.ComponentMin(B); }

		void Set(T InX, T InY)
		{
			X = InX;
			Y = InY;
		}

		/* Each axis is tested separately and the limit is inclusive, so the accepted region is a
		   square around V, not a circle. A NaN component makes the result false. */
		bool Equals(const TVector2& V, T Tolerance = UE_KINDA_SMALL_NUMBER) const
		{
			return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance;
		}
		bool IsNearlyZero(T Tolerance = UE_KINDA_SMALL_NUMBER) const
		{
			return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance;
		}
		constexpr bool IsZero() const { return X == 0 && Y == 0; }
		/* Infinities also count, since the test is for finiteness. */
		bool ContainsNaN() const { return !FMath::IsFinite(X) || !FMath::IsFinite(Y); }

		constexpr T SizeSquared() const { return X * X + Y * Y; }
		T Size() const { return FMath::Sqrt(SizeSquared()); }
		constexpr T SquaredLength() const { return SizeSquared(); }
		T Length() const { return Size(); }
		constexpr T GetMax() const { return FMath::Max(X, Y); }
		constexpr T GetMin() const { return FMath::Min(X, Y); }
		/* Compares magnitudes: (-5, 3) gives 5 here, but 3 from GetMax. */
		T GetAbsMax() const { return FMath::Max(FMath::Abs(X), FMath::Abs(Y)); }
		TVector2 GetAbs() const { return TVector2(FMath::Abs(X), FMath::Abs(Y)); }
		/* Picks per axis, so the result can equal neither input: (1, 5) and (3, 2) give (1, 2). */
		constexpr TVector2 ComponentMin(const TVector2& V) const
		{
			return TVector2(FMath::Min(X, V.X), FMath::Min(Y, V.Y));
		}
		constexpr TVector2 ComponentMax(const TVector2& V) const
		{
			return TVector2(FMath::Max(X, V.X), FMath::Max(Y, V.Y));
		}
		constexpr TVector2 ClampAxes(T MinAxisVal, T MaxAxisVal) const
		{
			return TVector2(FMath::Clamp(X, MinAxisVal, MaxAxisVal), FMath::Clamp(Y, MinAxisVal, MaxAxisVal));
		}
		/* Zero counts as positive, so (0, -3) gives (1, -1) and no axis is ever 0. */
		constexpr TVector2 GetSignVector() const { return TVector2(X >= 0 ? 1 : -1, Y >= 0 ? 1 : -1); }
		TVector2 RoundToVector() const { return TVector2(FMath::RoundToFloat(X), FMath::RoundToFloat(Y)); }
		FIntPoint IntPoint() const { return FIntPoint(FMath::RoundToInt(X), FMath::RoundToInt(Y)); }

		/** Unit length, or zero when the squared size is not above Tolerance. */
		TVector2 GetSafeNormal(T Tolerance = UE_SMALL_NUMBER) const
		{
			const T SquareSum = SizeSquared();
			/* The tolerance is compared with the squared length: a Tolerance of 0.25 turns vectors
			   of length 0.5 or less into zero. NaN fails the comparison and also ends as zero. */
			if (SquareSum > Tolerance)
			{
				/* For (3, 4) the squared sum is 25, the factor about 0.2 and the result about
				   (0.6, 0.8). */
				return *this * FMath::InvSqrt(SquareSum);
			}
			return ZeroVector;
		}

		/** Makes this unit length; a squared size not above Tolerance makes it zero. */
		void Normalize(T Tolerance = UE_SMALL_NUMBER) { *this = GetSafeNormal(Tolerance); }

		/** Turned by AngleDeg, from +X toward +Y. */
		TVector2 GetRotated(T AngleDeg) const
		{
			T S;
			T C;
			/* SinCos works in radians, hence the conversion. Turning (1, 0) by 90 degrees gives S
			   = 1 and C near 0, so the result is about (0, 1). */
			FMath::SinCos(&S, &C, FMath::DegreesToRadians(AngleDeg));
			return TVector2(C * X - S * Y, S * X + C * Y);
		}

		FString ToString() const { return FString::Printf(TEXT("X=%3.3f Y=%3.3f"), X, Y); }

		/* A friend, so an unqualified GetTypeHash call on a vector finds it through
		   argument-dependent lookup. */
		friend uint32 GetTypeHash(const TVector2& V) { return HashCombine(GetTypeHash(V.X), GetTypeHash(V.Y)); }
	};

	template <typename T>
	constexpr TVector2<T> TVector2<T>::ZeroVector(0, 0);
	template <typename T>
	constexpr TVector2<T> TVector2<T>::UnitVector(1, 1);

	/* Allows the number on the left; it forwards to the member operator, so 2 * V and V * 2 give
	   the same result. */
	template <typename T, typename FArg>
		requires std::is_arithmetic_v<FArg>
	constexpr TVector2<T> operator*(FArg Scale, const TVector2<T>& V)
	{
		return V * Scale;
	}
}
