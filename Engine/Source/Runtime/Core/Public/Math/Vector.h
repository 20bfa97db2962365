/*
 * Implements a three-component floating-point vector as a plain value type. Most operations return
 * a new vector; the compound assignments, Set and Normalize change the object in place. Dot and
 * cross products are the operators | and ^, and the named products, plane helpers, projections and
 * rotation are built on them. Lengths, distances and normalisation all start from a squared size,
 * so a square root is taken only where a real length or scale is needed. Functions that take a
 * normal or axis expect unit length and do not check it.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector2D.h"
#include "Templates/TypeHash.h"

namespace UE::Math
{
	/**
	 * A point or direction in 3D space. FVector holds doubles (large-world coordinates), FVector3f floats. The axes are
	 * the engine's: X forward, Y right, Z up.
	 */
	template <typename T>
	struct TVector
	{
		/* Scaling and normalising work through reciprocals, which would truncate to zero in an
		   integer type. */
		static_assert(std::is_floating_point_v<T>, "TVector holds float or double");

		using FReal = T;

		T X;
		T Y;
		T Z;

		/* Only declared here, because TVector is incomplete inside its own body; the values are
		   defined after the struct. */
		static const TVector ZeroVector;
		static const TVector OneVector;
		static const TVector UpVector;
		static const TVector DownVector;
		static const TVector ForwardVector;
		static const TVector BackwardVector;
		static const TVector RightVector;
		static const TVector LeftVector;
		static const TVector XAxisVector;
		static const TVector YAxisVector;
		static const TVector ZAxisVector;

		/** Zero; the engine leaves a default-constructed vector undefined, the stand-in does not. */
		constexpr TVector() : X(0), Y(0), Z(0) {}
		/* Explicit, so a lone scalar never silently becomes a vector with three equal components. */
		constexpr explicit TVector(T InF) : X(InF), Y(InF), Z(InF) {}
		constexpr TVector(T InX, T InY, T InZ) : X(InX), Y(InY), Z(InZ) {}
		constexpr explicit TVector(EForceInit) : X(0), Y(0), Z(0) {}
		constexpr explicit TVector(const TVector2<T>& V, T InZ) : X(V.X), Y(V.Y), Z(InZ) {}
		/** Drops W. */
		explicit TVector(const TVector4<T>& V);
		explicit TVector(const FLinearColor& Color);

		/* Converts between precisions. The constraint leaves same-type copies to the ordinary copy
		   constructor, and explicit makes narrowing visible: 16777217.0 as a double becomes
		   16777216 as a float. */
		template <typename FArg>
			requires(!std::is_same_v<T, FArg>)
		constexpr explicit TVector(const TVector<FArg>& From)
			: X(static_cast<T>(From.X)), Y(static_cast<T>(From.Y)), Z(static_cast<T>(From.Z))
		{
		}

		T& operator[](int32 Index)
		{
			/* Index 2 is the fall-through case of the selection below, so this check is what
			   rejects values such as -1 or 3. */
			check(Index >= 0 && Index < 3);
			return Index == 0 ? X : (Index == 1 ? Y : Z);
		}
		T operator[](int32 Index) const
		{
			check(Index >= 0 && Index < 3);
			return Index == 0 ? X : (Index == 1 ? Y : Z);
		}
		T& Component(int32 Index) { return (*this)[Index]; }
		T Component(int32 Index) const { return (*this)[Index]; }

		constexpr TVector operator-() const { return TVector(-X, -Y, -Z); }
		constexpr TVector operator+(const TVector& V) const { return TVector(X + V.X, Y + V.Y, Z + V.Z); }
		constexpr TVector operator-(const TVector& V) const { return TVector(X - V.X, Y - V.Y, Z - V.Z); }
		/** Component-wise product. */
		constexpr TVector operator*(const TVector& V) const { return TVector(X * V.X, Y * V.Y, Z * V.Z); }
		/** Component-wise quotient. */
		constexpr TVector operator/(const TVector& V) const { return TVector(X / V.X, Y / V.Y, Z / V.Z); }
		/** A float scale is promoted to the vector's type. */
		template <typename FArg>
			requires std::is_arithmetic_v<FArg>
		constexpr TVector operator*(FArg Scale) const
		{
			const T S = static_cast<T>(Scale);
			return TVector(X * S, Y * S, Z * S);
		}
		/** Multiplies by the reciprocal, as the engine does. */
		template <typename FArg>
			requires std::is_arithmetic_v<FArg>
		constexpr TVector operator/(FArg Scale) const
		{
			/* Casting before dividing keeps an integer Scale of 4 from giving 0 instead of 0.25.
			   The result can differ in the last bit from a true per-component division. Scale must
			   not be zero: the reciprocal becomes infinite, and a zero component times infinity is
			   NaN. */
			const T RScale = static_cast<T>(1) / static_cast<T>(Scale);
			return TVector(X * RScale, Y * RScale, Z * RScale);
		}
		template <typename FArg>
			requires std::is_arithmetic_v<FArg>
		constexpr TVector operator+(FArg Bias) const
		{
			const T B = static_cast<T>(Bias);
			return TVector(X + B, Y + B, Z + B);
		}
		template <typename FArg>
			requires std::is_arithmetic_v<FArg>
		constexpr TVector operator-(FArg Bias) const
		{
			const T B = static_cast<T>(Bias);
			return TVector(X - B, Y - B, Z - B);
		}

		/* The vector compound operators build the full result before assigning it, so V may be
		   this same object, as in A *= A. */
		TVector& operator+=(const TVector& V) { return *this = *this + V; }
		TVector& operator-=(const TVector& V) { return *this = *this - V; }
		TVector& operator*=(const TVector& V) { return *this = *this * V; }
		TVector& operator/=(const TVector& V) { return *this = *this / V; }
		template <typename FArg>
			requires std::is_arithmetic_v<FArg>
		TVector& operator*=(FArg Scale)
		{
			return *this = *this * Scale;
		}
		template <typename FArg>
			requires std::is_arithmetic_v<FArg>
		TVector& operator/=(FArg Scale)
		{
			/* Scale is passed by value, so dividing a vector by one of its own components uses the
			   original value for all three axes. */
			return *this = *this / Scale;
		}

		/** Dot product. */
		constexpr T operator|(const TVector& V) const { return X * V.X + Y * V.Y + Z * V.Z; }
		/** Cross product. */
		constexpr TVector operator^(const TVector& V) const
		{
			/* Order matters: X axis ^ Y axis gives (0, 0, 1), and swapping the operands negates
			   it. Parallel inputs give zero. */
			return TVector(Y * V.Z - Z * V.Y, Z * V.X - X * V.Z, X * V.Y - Y * V.X);
		}

		/* Exact comparison: 0 equals -0, and a vector holding NaN is not equal even to itself.
		   Equals is the tolerant form. */
		constexpr bool operator==(const TVector& V) const { return X == V.X && Y == V.Y && Z == V.Z; }
		constexpr bool operator!=(const TVector& V) const { return !(*this == V); }

		/* The named forms avoid a precedence trap: | and ^ bind more loosely than +, - and
		   comparisons, so the operator forms need parentheses inside larger expressions. */
		static constexpr T DotProduct(const TVector& A, const TVector& B) { return A | B; }
		static constexpr TVector CrossProduct(const TVector& A, const TVector& B) { return A ^ B; }
		static T Dist(const TVector& V1, const TVector& V2) { return (V2 - V1).Size(); }
		static T Distance(const TVector& V1, const TVector& V2) { return Dist(V1, V2); }
		/* Saves the square root when only comparing; compare it with a squared radius, such as 25
		   for a radius of 5. */
		static constexpr T DistSquared(const TVector& V1, const TVector& V2) { return (V2 - V1).SizeSquared(); }
		static T DistXY(const TVector& V1, const TVector& V2) { return (V2 - V1).Size2D(); }
		static T Dist2D(const TVector& V1, const TVector& V2) { return DistXY(V1, V2); }
		static constexpr T DistSquaredXY(const TVector& V1, const TVector& V2) { return (V2 - V1).SizeSquared2D(); }
		static constexpr T DistSquared2D(const TVector& V1, const TVector& V2) { return DistSquaredXY(V1, V2); }
		static constexpr TVector Max(const TVector& A, const TVector& B) { return A.ComponentMax(B); }
		static constexpr TVector Min(const TVector& A, const TVector& B) { return A.ComponentMin(B); }

		/** Signed distance of Point from the plane through PlaneBase with the unit PlaneNormal. */
		static constexpr T PointPlaneDist(const TVector& Point, const TVector& PlaneBase, const TVector& PlaneNormal)
		{
			/* Positive on the side the normal points to. Point (4, 1, 5), base (0, 0, 2) and
			   normal (0, 0, 1) give 3. */
			return (Point - PlaneBase) | PlaneNormal;
		}
		static constexpr TVector PointPlaneProject(const TVector& Point, const TVector& PlaneBase,
			const TVector& PlaneNormal)
		{
			/* Steps back along the normal by the signed distance, which works from either side of
			   the plane. Point (4, 1, 5) with base (0, 0, 2) and normal (0, 0, 1) lands on (4, 1,
			   2). */
			return Point - PlaneNormal * PointPlaneDist(Point, PlaneBase, PlaneNormal);
		}
		static TVector PointPlaneProject(const TVector& Point, const TPlane<T>& Plane);
		/** V without its component along the unit PlaneNormal. */
		static constexpr TVector VectorPlaneProject(const TVector& V, const TVector& PlaneNormal)
		{
			return V - V.ProjectOnToNormal(PlaneNormal);
		}

		void Set(T InX, T InY, T InZ)
		{
			X = InX;
			Y = InY;
			Z = InZ;
		}

		bool Equals(const TVector& V, T Tolerance = UE_KINDA_SMALL_NUMBER) const
		{
			/* Tests each axis separately, so the accepted region is a box: points up to about 1.73
			   times Tolerance apart can still match. A NaN component fails the comparison. */
			return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance
				&& FMath::Abs(Z - V.Z) <= Tolerance;
		}
		bool AllComponentsEqual(T Tolerance = UE_KINDA_SMALL_NUMBER) const
		{
			/* All three pairs are needed because closeness does not carry over. With Tolerance 1,
			   the vector (0, 1, -1) passes the first two tests, but Y and Z differ by 2. */
			return FMath::Abs(X - Y) <= Tolerance && FMath::Abs(X - Z) <= Tolerance && FMath::Abs(Y - Z) <= Tolerance;
		}
		bool IsUniform(T Tolerance = UE_KINDA_SMALL_NUMBER) const { return AllComponentsEqual(Tolerance); }
		/** True when no component exceeds Tolerance in magnitude. */
		bool IsNearlyZero(T Tolerance = UE_KINDA_SMALL_NUMBER) const
		{
			return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance && FMath::Abs(Z) <= Tolerance;
		}
		constexpr bool IsZero() const { return X == 0 && Y == 0 && Z == 0; }
		bool IsUnit(T LengthSquaredTolerance = UE_KINDA_SMALL_NUMBER) const
		{
			/* The tolerance applies to the squared length, where an error roughly doubles: a
			   length of 1.001 is off by about 0.002 here. */
			return FMath::Abs(1 - SizeSquared()) < LengthSquaredTolerance;
		}
		bool IsNormalized() const { return FMath::Abs(1 - SizeSquared()) < UE_THRESH_VECTOR_NORMALIZED; }
		/* Tests for finite values, so infinity also returns true. */
		bool ContainsNaN() const { return !FMath::IsFinite(X) || !FMath::IsFinite(Y) || !FMath::IsFinite(Z); }

		/* Squaring limits the usable range: in float, a component above about 1.8e19 overflows to
		   infinity, and the lengths built on this do too. */
		constexpr T SizeSquared() const { return X * X + Y * Y + Z * Z; }
		T Size() const { return FMath::Sqrt(SizeSquared()); }
		constexpr T SquaredLength() const { return SizeSquared(); }
		T Length() const { return Size(); }
		constexpr T SizeSquared2D() const { return X * X + Y * Y; }
		T Size2D() const { return FMath::Sqrt(SizeSquared2D()); }

		/* Signed comparison: (-5, 2, 1) gives 2, whereas GetAbsMax gives 5. */
		constexpr T GetMax() const { return FMath::Max(FMath::Max(X, Y), Z); }
		constexpr T GetMin() const { return FMath::Min(FMath::Min(X, Y), Z); }
		T GetAbsMax() const { return FMath::Max(FMath::Max(FMath::Abs(X), FMath::Abs(Y)), FMath::Abs(Z)); }
		T GetAbsMin() const { return FMath::Min(FMath::Min(FMath::Abs(X), FMath::Abs(Y)), FMath::Abs(Z)); }
		TVector GetAbs() const { return TVector(FMath::Abs(X), FMath::Abs(Y), FMath::Abs(Z)); }
		constexpr TVector ComponentMin(const TVector& V) const
		{
			/* Picks per axis, so the result may equal neither input: (1, 5, 0) and (3, 2, 0) give
			   (1, 2, 0). */
			return TVector(FMath::Min(X, V.X), FMath::Min(Y, V.Y), FMath::Min(Z, V.Z));
		}
		constexpr TVector ComponentMax(const TVector& V) const
		{
			return TVector(FMath::Max(X, V.X), FMath::Max(Y, V.Y), FMath::Max(Z, V.Z));
		}
		/** +1 for components >= 0, else -1. */
		constexpr TVector GetSignVector() const { return TVector(X >= 0 ? 1 : -1, Y >= 0 ? 1 : -1, Z >= 0 ? 1 : -1); }
		/** 1 / component; a zero component gives UE_BIG_NUMBER. */
		TVector Reciprocal() const
		{
			return TVector(X != 0 ? 1 / X : static_cast<T>(UE_BIG_NUMBER),
				Y != 0 ? 1 / Y : static_cast<T>(UE_BIG_NUMBER), Z != 0 ? 1 / Z : static_cast<T>(UE_BIG_NUMBER));
		}

		/**
		 * Unit length. A vector whose squared size is exactly 1 is returned unchanged; one whose squared size is below
		 * Tolerance gives ResultIfZero; any other is multiplied by 1 / Size.
		 */
		TVector GetSafeNormal(T Tolerance = UE_SMALL_NUMBER, const TVector& ResultIfZero = ZeroVector) const
		{
			const T SquareSum = SizeSquared();
			/* Returning early keeps an already unit vector bit-for-bit unchanged, however often it
			   is normalised again. */
			if (SquareSum == 1)
			{
				return *this;
			}
			/* Tolerance is compared with the squared size, so 1e-8 rejects lengths below 1e-4. */
			if (SquareSum < Tolerance)
			{
				return ResultIfZero;
			}
			/* For (3, 4, 0) the squared size is 25 and the scale 0.2, giving (0.6, 0.8, 0). */
			return *this * FMath::InvSqrt(SquareSum);
		}

		/** As GetSafeNormal, for X and Y only; Z is 0. */
		TVector GetSafeNormal2D(T Tolerance = UE_SMALL_NUMBER, const TVector& ResultIfZero = ZeroVector) const
		{
			const T SquareSum = SizeSquared2D();
			if (SquareSum == 1)
			{
				return Z == 0 ? *this : TVector(X, Y, 0);
			}
			/* A purely vertical vector such as (0, 0, 7) ends here. ResultIfZero is returned as
			   passed, including its Z. */
			if (SquareSum < Tolerance)
			{
				return ResultIfZero;
			}
			const T Scale = FMath::InvSqrt(SquareSum);
			return TVector(X * Scale, Y * Scale, 0);
		}

		/* Has no test for a tiny length, so the caller must know that the vector is not zero. */
		TVector GetUnsafeNormal() const { return *this * FMath::InvSqrt(SizeSquared()); }

		/** Makes this unit length when its squared size is above Tolerance; otherwise leaves it and returns false. */
		bool Normalize(T Tolerance = UE_SMALL_NUMBER)
		{
			const T SquareSum = SizeSquared();
			/* A NaN size fails this comparison, so such a vector is left alone and false is
			   returned. */
			if (SquareSum > Tolerance)
			{
				*this *= FMath::InvSqrt(SquareSum);
				return true;
			}
			return false;
		}

		/** The same direction with its size clamped to [Min, Max]; a near-zero vector gives zero. */
		TVector GetClampedToSize(T Min, T Max) const
		{
			const T VecSize = Size();
			/* Guards the division below; a vector this short has no reliable direction to stretch
			   to Min. */
			if (VecSize < UE_SMALL_NUMBER)
			{
				return ZeroVector;
			}
			/* With the range [2, 5], a length of 10 is scaled by 0.5 and a length of 1 by 2;
			   lengths inside the range keep a factor of 1. */
			return *this * (FMath::Clamp(VecSize, Min, Max) / VecSize);
		}
		TVector GetClampedToMaxSize(T MaxSize) const
		{
			if (MaxSize < UE_KINDA_SMALL_NUMBER)
			{
				return ZeroVector;
			}
			const T VSq = SizeSquared();
			/* Comparing squares avoids a root for vectors already short enough. This relies on
			   MaxSize being positive, which the test above ensures. */
			if (VSq <= MaxSize * MaxSize)
			{
				return *this;
			}
			/* For (6, 8, 0) and MaxSize 5, the squared size is 100 and the scale 5 * 0.1, giving
			   (3, 4, 0). */
			return *this * (MaxSize * FMath::InvSqrt(VSq));
		}

		/* Dividing by A | A lets A have any length except zero, which would give NaN. (3, 4, 0)
		   onto (2, 0, 0) scales A by 6 / 4, giving (3, 0, 0). */
		constexpr TVector ProjectOnTo(const TVector& A) const { return A * ((*this | A) / (A | A)); }
		/* Skips that division, so Normal must be unit length; otherwise the result is too large by
		   its squared length. */
		constexpr TVector ProjectOnToNormal(const TVector& Normal) const { return Normal * (*this | Normal); }
		constexpr TVector MirrorByVector(const TVector& MirrorNormal) const
		{
			/* Removes the normal component twice, flipping it: (1, 0, -1) mirrored by (0, 0, 1)
			   becomes (1, 0, 1). */
			return *this - MirrorNormal * (2 * (*this | MirrorNormal));
		}

		/** Turned by AngleDeg about the unit Axis, counter-clockwise looking down the axis (X toward Y about Z). */
		TVector RotateAngleAxis(T AngleDeg, const TVector& Axis) const
		{
			return RotateAngleAxisRad(FMath::DegreesToRadians(AngleDeg), Axis);
		}
		TVector RotateAngleAxisRad(T AngleRad, const TVector& Axis) const
		{
			T S;
			T C;
			FMath::SinCos(&S, &C, AngleRad);
			/* Rodrigues' rotation formula; the last term restores the part along Axis, which must
			   not turn. Turning +X by 90 degrees about +Z has S = 1 and C = 0, leaving Axis ^ X,
			   which is +Y. */
			return *this * C + (Axis ^ *this) * S + Axis * ((Axis | *this) * (1 - C));
		}

		/** Two unit axes that form an orthonormal frame with this (unit) vector. */
		void FindBestAxisVectors(TVector& Axis1, TVector& Axis2) const
		{
			const T NX = FMath::Abs(X);
			const T NY = FMath::Abs(Y);
			const T NZ = FMath::Abs(Z);
			/* Starts from a world axis that cannot be nearly parallel to this vector, so the
			   subtraction below leaves a remainder long enough to normalise. Ties for the largest
			   component choose UpVector. */
			Axis1 = (NZ > NX && NZ > NY) ? ForwardVector : UpVector;
			/* Removes the part along this vector, which is correct only for unit length. Axis1 is
			   written before this vector is last read, so it must not refer to the same object. */
			Axis1 = (Axis1 - *this * (Axis1 | *this)).GetSafeNormal();
			/* Already unit length, as both inputs are unit and perpendicular. For (0, 0, 1) the
			   axes are (1, 0, 0) and (0, -1, 0). */
			Axis2 = Axis1 ^ *this;
		}

		/** The rotator that turns +X onto this direction (no roll). */
		TRotator<T> ToOrientationRotator() const;
		TRotator<T> Rotation() const;
		/** The quaternion that turns +X onto this direction (no roll). */
		TQuat<T> ToOrientationQuat() const;

		/* Rounds to three decimals, so small values such as 0.0004 print as 0.000 and the text
		   cannot restore the exact vector. */
		FString ToString() const { return FString::Printf(TEXT("X=%3.3f Y=%3.3f Z=%3.3f"), X, Y, Z); }

		friend uint32 GetTypeHash(const TVector& V)
		{
			/* Combining in nested steps makes the hash depend on component order, so permutations
			   of the same numbers are not forced to collide. */
			return HashCombine(HashCombine(GetTypeHash(V.X), GetTypeHash(V.Y)), GetTypeHash(V.Z));
		}
	};

	/* The type is complete from here on, so the constants can be constexpr. They are initialised
	   at compile time and can be used while other static objects are being constructed. */
	template <typename T>
	constexpr TVector<T> TVector<T>::ZeroVector(0, 0, 0);
	template <typename T>
	constexpr TVector<T> TVector<T>::OneVector(1, 1, 1);
	template <typename T>
	constexpr TVector<T> TVector<T>::UpVector(0, 0, 1);
	template <typename T>
	constexpr TVector<T> TVector<T>::DownVector(0, 0, -1);
	template <typename T>
	constexpr TVector<T> TVector<T>::ForwardVector(1, 0, 0);
	template <typename T>
	constexpr TVector<T> TVector<T>::BackwardVector(-1, 0, 0);
	template <typename T>
	constexpr TVector<T> TVector<T>::RightVector(0, 1, 0);
	template <typename T>
	constexpr TVector<T> TVector<T>::LeftVector(0, -1, 0);
	template <typename T>
	constexpr TVector<T> TVector<T>::XAxisVector(1, 0, 0);
	template <typename T>
	constexpr TVector<T> TVector<T>::YAxisVector(0, 1, 0);
	template <typename T>
	constexpr TVector<T> TVector<T>::ZAxisVector(0, 0, 1);

	/* Allows the scale on the left. FArg is deduced separately from T, so 2 * V works with an
	   integer literal. */
	template <typename T, typename FArg>
		requires std::is_arithmetic_v<FArg>
	constexpr TVector<T> operator*(FArg Scale, const TVector<T>& V)
	{
		return V * Scale;
	}

	/* Drops Z. The body reads the members of TVector, so it has to follow the full definition of
	   that struct. */
	template <typename T>
	TVector2<T>::TVector2(const TVector<T>& V) : X(V.X), Y(V.Y)
	{
	}
}
