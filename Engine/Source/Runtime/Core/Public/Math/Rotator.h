#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

namespace UE::Math
{
	/**
	 * An orientation in degrees. Yaw turns +X toward +Y about +Z; positive Pitch raises +X toward +Z; positive Roll
	 * turns +Y toward -Z. Applied in the order roll, pitch, yaw.
	 */
	template <typename T>
	struct TRotator
	{
		static_assert(std::is_floating_point_v<T>, "TRotator holds float or double");

		using FReal = T;

		T Pitch;
		T Yaw;
		T Roll;

		static const TRotator ZeroRotator;

		constexpr TRotator() : Pitch(0), Yaw(0), Roll(0) {}
		constexpr explicit TRotator(T InF) : Pitch(InF), Yaw(InF), Roll(InF) {}
		constexpr TRotator(T InPitch, T InYaw, T InRoll) : Pitch(InPitch), Yaw(InYaw), Roll(InRoll) {}
		constexpr explicit TRotator(EForceInit) : Pitch(0), Yaw(0), Roll(0) {}
		/** The rotator of a quaternion, each axis in (-180, 180]; pitch is +-90 near the poles. */
		explicit TRotator(const TQuat<T>& Quat);

		template <typename FArg>
			requires(!std::is_same_v<T, FArg>)
		constexpr explicit TRotator(const TRotator<FArg>& From)
			: Pitch(static_cast<T>(From.Pitch)), Yaw(static_cast<T>(From.Yaw)), Roll(static_cast<T>(From.Roll))
		{
		}

		constexpr TRotator operator+(const TRotator& R) const
		{
			return TRotator(Pitch + R.Pitch, Yaw + R.Yaw, Roll + R.Roll);
		}
		constexpr TRotator operator-(const TRotator& R) const
		{
			return TRotator(Pitch - R.Pitch, Yaw - R.Yaw, Roll - R.Roll);
		}
		template <typename FArg>
			requires std::is_arithmetic_v<FArg>
		constexpr TRotator operator*(FArg Scale) const
		{
			const T S = static_cast<T>(Scale);
			return TRotator(Pitch * S, Yaw * S, Roll * S);
		}
		TRotator& operator+=(const TRotator& R) { return *this = *this + R; }
		TRotator& operator-=(const TRotator& R) { return *this = *this - R; }
		template <typename FArg>
			requires std::is_arithmetic_v<FArg>
		TRotator& operator*=(FArg Scale)
		{
			return *this = *this * Scale;
		}

		/** Exact comparison of the stored angles (360 is not 0 here; use Equals for that). */
		constexpr bool operator==(const TRotator& R) const
		{
			return Pitch == R.Pitch && Yaw == R.Yaw && Roll == R.Roll;
		}
		constexpr bool operator!=(const TRotator& R) const { return !(*this == R); }

		/** Compares the angles modulo 360. */
		bool Equals(const TRotator& R, T Tolerance = UE_KINDA_SMALL_NUMBER) const
		{
			return FMath::Abs(NormalizeAxis(Pitch - R.Pitch)) <= Tolerance
				&& FMath::Abs(NormalizeAxis(Yaw - R.Yaw)) <= Tolerance
				&& FMath::Abs(NormalizeAxis(Roll - R.Roll)) <= Tolerance;
		}
		bool IsNearlyZero(T Tolerance = UE_KINDA_SMALL_NUMBER) const { return Equals(ZeroRotator, Tolerance); }
		bool IsZero() const { return ClampAxis(Pitch) == 0 && ClampAxis(Yaw) == 0 && ClampAxis(Roll) == 0; }
		bool ContainsNaN() const { return !FMath::IsFinite(Pitch) || !FMath::IsFinite(Yaw) || !FMath::IsFinite(Roll); }

		TRotator& Add(T DeltaPitch, T DeltaYaw, T DeltaRoll)
		{
			Pitch += DeltaPitch;
			Yaw += DeltaYaw;
			Roll += DeltaRoll;
			return *this;
		}

		/** The direction +X points to after the rotation. */
		TVector<T> Vector() const
		{
			T SP;
			T CP;
			T SY;
			T CY;
			FMath::SinCos(&SP, &CP, FMath::DegreesToRadians(FMath::Fmod(Pitch, static_cast<T>(360))));
			FMath::SinCos(&SY, &CY, FMath::DegreesToRadians(FMath::Fmod(Yaw, static_cast<T>(360))));
			return TVector<T>(CP * CY, CP * SY, SP);
		}

		TQuat<T> Quaternion() const;
		TRotator GetInverse() const;
		TVector<T> RotateVector(const TVector<T>& V) const;
		TVector<T> UnrotateVector(const TVector<T>& V) const;

		/** (Roll, Pitch, Yaw): rotations about X, Y and Z. */
		constexpr TVector<T> Euler() const { return TVector<T>(Roll, Pitch, Yaw); }
		static constexpr TRotator MakeFromEuler(const TVector<T>& Euler) { return TRotator(Euler.Y, Euler.Z, Euler.X); }

		/** Each axis in [0, 360). */
		TRotator Clamp() const { return TRotator(ClampAxis(Pitch), ClampAxis(Yaw), ClampAxis(Roll)); }
		/** Each axis in (-180, 180]. */
		TRotator GetNormalized() const
		{
			return TRotator(NormalizeAxis(Pitch), NormalizeAxis(Yaw), NormalizeAxis(Roll));
		}
		/** Each axis in [0, 360). */
		TRotator GetDenormalized() const { return Clamp(); }
		void Normalize() { *this = GetNormalized(); }

		/** The angle in [0, 360). */
		static T ClampAxis(T Angle)
		{
			Angle = FMath::Fmod(Angle, static_cast<T>(360));
			if (Angle < 0)
			{
				Angle += 360;
			}
			return Angle;
		}

		/** The angle in (-180, 180]. */
		static T NormalizeAxis(T Angle)
		{
			Angle = ClampAxis(Angle);
			if (Angle > 180)
			{
				Angle -= 360;
			}
			return Angle;
		}

		FString ToString() const { return FString::Printf(TEXT("P=%f Y=%f R=%f"), Pitch, Yaw, Roll); }
	};

	template <typename T>
	constexpr TRotator<T> TRotator<T>::ZeroRotator(0, 0, 0);

	template <typename T>
	TRotator<T> TVector<T>::ToOrientationRotator() const
	{
		return TRotator<T>(FMath::RadiansToDegrees(FMath::Atan2(Z, FMath::Sqrt(X * X + Y * Y))),
			FMath::RadiansToDegrees(FMath::Atan2(Y, X)), 0);
	}

	template <typename T>
	TRotator<T> TVector<T>::Rotation() const
	{
		return ToOrientationRotator();
	}
}
