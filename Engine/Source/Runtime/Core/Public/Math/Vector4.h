/*
 * Provides a four-component float or double vector whose ordinary operators treat W like the other
 * axes. A second group, made up of the functions with 3 in their name, the cross product and
 * GetSafeNormal, reads X, Y and Z alone, and those that return a vector set W to 0. Choosing
 * between the groups matters because W defaults to 1 on construction. The end of the code also
 * defines the constructor that turns such a vector back into a TVector.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"

namespace UE::Math
{
	/** A 4D vector: homogeneous points and matrix rows. */
	template <typename T>
	struct TVector4
	{
		static_assert(std::is_floating_point_v<T>, "TVector4 holds float or double");

		using FReal = T;

		T X;
		T Y;
		T Z;
		T W;

		/** W defaults to 1, so a vector built from a point is a homogeneous point. */
		constexpr TVector4(T InX = 0, T InY = 0, T InZ = 0, T InW = 1) : X(InX), Y(InY), Z(InZ), W(InW) {}
		/* Pass 0 as InW for a direction; the default of 1 marks a position. */
		constexpr explicit TVector4(const TVector<T>& V, T InW = 1) : X(V.X), Y(V.Y), Z(V.Z), W(InW) {}
		constexpr explicit TVector4(const TVector2<T>& XY, const TVector2<T>& ZW) : X(XY.X), Y(XY.Y), Z(ZW.X), W(ZW.Y)
		{
		}
		/* Clears W as well, unlike the default constructor, which leaves it at 1. */
		constexpr explicit TVector4(EForceInit) : X(0), Y(0), Z(0), W(0) {}
		explicit TVector4(const FLinearColor& Color);

		template <typename FArg>
			requires(!std::is_same_v<T, FArg>)
		constexpr explicit TVector4(const TVector4<FArg>& From)
			: X(static_cast<T>(From.X)), Y(static_cast<T>(From.Y)), Z(static_cast<T>(From.Z)), W(static_cast<T>(From.W))
		{
		}

		T& operator[](int32 Index)
		{
			/* The chain below ends in W for anything that is not 0, 1 or 2, so an index out of
			   range has to be stopped here. */
			check(Index >= 0 && Index < 4);
			return Index == 0 ? X : (Index == 1 ? Y : (Index == 2 ? Z : W));
		}
		T operator[](int32 Index) const
		{
			check(Index >= 0 && Index < 4);
			return Index == 0 ? X : (Index == 1 ? Y : (Index == 2 ? Z : W));
		}

		/* W changes sign too: negating a vector with W 1 gives W -1. */
		constexpr TVector4 operator-() const { return TVector4(-X, -Y, -Z, -W); }
		/* W is summed as well, so adding two points with W 1 gives W 2. */
		constexpr TVector4 operator+(const TVector4& V) const { return TVector4(X + V.X, Y + V.Y, Z + V.Z, W + V.W); }
		/* Subtracting two points with W 1 leaves W 0, which is the form of a direction. */
		constexpr TVector4 operator-(const TVector4& V) const { return TVector4(X - V.X, Y - V.Y, Z - V.Z, W - V.W); }
		constexpr TVector4 operator*(const TVector4& V) const { return TVector4(X * V.X, Y * V.Y, Z * V.Z, W * V.W); }
		constexpr TVector4 operator/(const TVector4& V) const { return TVector4(X / V.X, Y / V.Y, Z / V.Z, W / V.W); }
		template <typename FArg>
			requires std::is_arithmetic_v<FArg>
		constexpr TVector4 operator*(FArg Scale) const
		{
			const T S = static_cast<T>(Scale);
			return TVector4(X * S, Y * S, Z * S, W * S);
		}
		template <typename FArg>
			requires std::is_arithmetic_v<FArg>
		constexpr TVector4 operator/(FArg Scale) const
		{
			/* One division serves four multiplications. The conversion to T comes first, so an
			   integer Scale of 2 gives 0.5 and not 0. */
			const T RScale = static_cast<T>(1) / static_cast<T>(Scale);
			return TVector4(X * RScale, Y * RScale, Z * RScale, W * RScale);
		}
		TVector4& operator+=(const TVector4& V) { return *this = *this + V; }
		TVector4& operator-=(const TVector4& V) { return *this = *this - V; }
		TVector4& operator*=(const TVector4& V) { return *this = *this * V; }
		TVector4& operator/=(const TVector4& V) { return *this = *this / V; }
		template <typename FArg>
			requires std::is_arithmetic_v<FArg>
		TVector4& operator*=(FArg Scale)
		{
			return *this = *this * Scale;
		}
		template <typename FArg>
			requires std::is_arithmetic_v<FArg>
		TVector4& operator/=(FArg Scale)
		{
			return *this = *this / Scale;
		}

		/** The 3D cross product; W is 0. */
		constexpr TVector4 operator^(const TVector4& V) const
		{
			/* The explicit 0 is needed because an omitted fourth argument would make W 1. */
			return TVector4(Y * V.Z - Z * V.Y, Z * V.X - X * V.Z, X * V.Y - Y * V.X, 0);
		}

		/* Exact on all four components, W included; Equals is the tolerant form. */
		constexpr bool operator==(const TVector4& V) const { return X == V.X && Y == V.Y && Z == V.Z && W == V.W; }
		constexpr bool operator!=(const TVector4& V) const { return !(*this == V); }

		/* Ignores W, so two points with W 1 give the product of their positions; Dot4 would add 1
		   to it. */
		static constexpr T Dot3(const TVector4& A, const TVector4& B) { return A.X * B.X + A.Y * B.Y + A.Z * B.Z; }
		static constexpr T Dot4(const TVector4& A, const TVector4& B)
		{
			return A.X * B.X + A.Y * B.Y + A.Z * B.Z + A.W * B.W;
		}

		void Set(T InX, T InY, T InZ, T InW)
		{
			X = InX;
			Y = InY;
			Z = InZ;
			W = InW;
		}

		bool Equals(const TVector4& V, T Tolerance = UE_KINDA_SMALL_NUMBER) const
		{
			return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance
				&& FMath::Abs(Z - V.Z) <= Tolerance && FMath::Abs(W - V.W) <= Tolerance;
		}
		/* W is not looked at, so a default-constructed vector with W 1 passes. */
		bool IsNearlyZero3(T Tolerance = UE_KINDA_SMALL_NUMBER) const
		{
			return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance && FMath::Abs(Z) <= Tolerance;
		}
		bool IsUnit3(T LengthSquaredTolerance = UE_KINDA_SMALL_NUMBER) const
		{
			/* Measures the squared length and the limit is exclusive. A length of 1.01 gives
			   1.0201, a deviation of 0.0201, and a tolerance of 0 is never met. */
			return FMath::Abs(1 - SizeSquared3()) < LengthSquaredTolerance;
		}
		bool ContainsNaN() const
		{
			return !FMath::IsFinite(X) || !FMath::IsFinite(Y) || !FMath::IsFinite(Z) || !FMath::IsFinite(W);
		}

		constexpr T SizeSquared3() const { return X * X + Y * Y + Z * Z; }
		T Size3() const { return FMath::Sqrt(SizeSquared3()); }
		/* Includes W: (3, 4, 0, 1) gives 26, while SizeSquared3 gives 25. */
		constexpr T SizeSquared() const { return X * X + Y * Y + Z * Z + W * W; }
		T Size() const { return FMath::Sqrt(SizeSquared()); }

		/** X, Y and Z scaled to unit length with W 0; zero when their squared size is not above Tolerance. */
		TVector4 GetSafeNormal(T Tolerance = UE_SMALL_NUMBER) const
		{
			const T SquareSum = SizeSquared3();
			/* Compared with the squared length of X, Y and Z, so a large W cannot rescue a vector
			   whose first three components are near zero. */
			if (SquareSum > Tolerance)
			{
				const T Scale = FMath::InvSqrt(SquareSum);
				return TVector4(X * Scale, Y * Scale, Z * Scale, 0);
			}
			/* All four zeros are spelled out because the default constructor would leave W at 1. */
			return TVector4(0, 0, 0, 0);
		}
		/* Applies no tolerance test: the caller must know that X, Y and Z are not all zero.
		   GetSafeNormal is the variant that handles that case. */
		TVector4 GetUnsafeNormal3() const
		{
			const T Scale = FMath::InvSqrt(SizeSquared3());
			return TVector4(X * Scale, Y * Scale, Z * Scale, 0);
		}

		FString ToString() const { return FString::Printf(TEXT("X=%3.3f Y=%3.3f Z=%3.3f W=%3.3f"), X, Y, Z, W); }
	};

	template <typename T, typename FArg>
		requires std::is_arithmetic_v<FArg>
	constexpr TVector4<T> operator*(FArg Scale, const TVector4<T>& V)
	{
		return V * Scale;
	}

	/* Drops W without dividing by it, so a homogeneous point whose W is not 1 must be divided by
	   the caller first. The definition sits here because it reads the members of a complete
	   TVector4. */
	template <typename T>
	TVector<T>::TVector(const TVector4<T>& V) : X(V.X), Y(V.Y), Z(V.Z)
	{
	}
}
