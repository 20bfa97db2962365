#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"
#include "Math/Vector4.h"

namespace UE::Math
{
	/** The plane of the points P with Normal . P == W; X, Y and Z (the inherited vector) are the normal. */
	template <typename T>
	struct TPlane : public TVector<T>
	{
		using FReal = T;
		using TVector<T>::X;
		using TVector<T>::Y;
		using TVector<T>::Z;

		T W;

		constexpr TPlane() : TVector<T>(), W(0) {}
		constexpr TPlane(T InX, T InY, T InZ, T InW) : TVector<T>(InX, InY, InZ), W(InW) {}
		constexpr explicit TPlane(const TVector4<T>& V) : TVector<T>(V.X, V.Y, V.Z), W(V.W) {}
		constexpr TPlane(const TVector<T>& InNormal, T InW) : TVector<T>(InNormal), W(InW) {}
		/** The plane through InBase with the (unit) InNormal. */
		constexpr TPlane(const TVector<T>& InBase, const TVector<T>& InNormal)
			: TVector<T>(InNormal), W(InBase | InNormal)
		{
		}
		/** The plane through three points; its normal is (B - A) x (C - A), normalised. */
		TPlane(const TVector<T>& A, const TVector<T>& B, const TVector<T>& C)
			: TVector<T>(((B - A) ^ (C - A)).GetSafeNormal()), W(A | GetNormal())
		{
		}
		constexpr explicit TPlane(EForceInit) : TVector<T>(), W(0) {}

		template <typename FArg>
			requires(!std::is_same_v<T, FArg>)
		constexpr explicit TPlane(const TPlane<FArg>& From) : TVector<T>(From), W(static_cast<T>(From.W))
		{
		}

		/** Normal . P - W: positive in front of the plane. */
		constexpr T PlaneDot(const TVector<T>& P) const { return X * P.X + Y * P.Y + Z * P.Z - W; }
		constexpr TVector<T> GetNormal() const { return TVector<T>(X, Y, Z); }
		constexpr TVector<T> GetOrigin() const { return GetNormal() * W; }
		bool IsValid() const { return !this->IsNearlyZero(); }
		constexpr TPlane Flip() const { return TPlane(-X, -Y, -Z, -W); }

		/** Scales the normal to unit length (and W with it); false when the normal's squared size is not above Tolerance. */
		bool Normalize(T Tolerance = UE_SMALL_NUMBER)
		{
			const T SquareSum = this->SizeSquared();
			if (SquareSum > Tolerance)
			{
				const T Scale = FMath::InvSqrt(SquareSum);
				X *= Scale;
				Y *= Scale;
				Z *= Scale;
				W *= Scale;
				return true;
			}
			return false;
		}

		constexpr bool operator==(const TPlane& V) const { return X == V.X && Y == V.Y && Z == V.Z && W == V.W; }
		constexpr bool operator!=(const TPlane& V) const { return !(*this == V); }
		bool Equals(const TPlane& V, T Tolerance = UE_KINDA_SMALL_NUMBER) const
		{
			return TVector<T>::Equals(V, Tolerance) && FMath::Abs(W - V.W) <= Tolerance;
		}

		FString ToString() const { return FString::Printf(TEXT("X=%3.3f Y=%3.3f Z=%3.3f W=%3.3f"), X, Y, Z, W); }
	};

	template <typename T>
	TVector<T> TVector<T>::PointPlaneProject(const TVector<T>& Point, const TPlane<T>& Plane)
	{
		return Point - Plane.GetNormal() * Plane.PlaneDot(Point);
	}
}
