#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/MathFwd.h"
#include "Math/Rotator.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

namespace UE::Math
{
	/**
	 * A rotation as a quaternion (X, Y, Z, W). A * B is the rotation B followed by A. Rotations are applied in the
	 * engine's form, which also gives a defined result for quaternions that are not unit length.
	 */
	template <typename T>
	struct TQuat
	{
		static_assert(std::is_floating_point_v<T>, "TQuat holds float or double");

		using FReal = T;

		T X;
		T Y;
		T Z;
		T W;

		static const TQuat Identity;

		/** Identity; the engine leaves a default-constructed quaternion undefined, the stand-in does not. */
		constexpr TQuat() : X(0), Y(0), Z(0), W(1) {}
		constexpr TQuat(T InX, T InY, T InZ, T InW) : X(InX), Y(InY), Z(InZ), W(InW) {}
		/** ForceInit gives the identity, ForceInitToZero all zeros. */
		constexpr explicit TQuat(EForceInit ZeroOrNot) : X(0), Y(0), Z(0), W(ZeroOrNot == ForceInitToZero ? 0 : 1) {}
		/** The rotation by AngleRad about the unit Axis: (Axis * sin(Angle / 2), cos(Angle / 2)). */
		TQuat(const TVector<T>& Axis, T AngleRad)
		{
			T S;
			T C;
			FMath::SinCos(&S, &C, AngleRad * static_cast<T>(0.5));
			X = S * Axis.X;
			Y = S * Axis.Y;
			Z = S * Axis.Z;
			W = C;
		}
		explicit TQuat(const TRotator<T>& R) { *this = R.Quaternion(); }
		/** The rotation part of a matrix (its axes are normalised first); identity for a degenerate matrix. */
		explicit TQuat(const TMatrix<T>& M);

		template <typename FArg>
			requires(!std::is_same_v<T, FArg>)
		constexpr explicit TQuat(const TQuat<FArg>& From)
			: X(static_cast<T>(From.X)), Y(static_cast<T>(From.Y)), Z(static_cast<T>(From.Z)), W(static_cast<T>(From.W))
		{
		}

		constexpr TQuat operator+(const TQuat& Q) const { return TQuat(X + Q.X, Y + Q.Y, Z + Q.Z, W + Q.W); }
		constexpr TQuat operator-(const TQuat& Q) const { return TQuat(X - Q.X, Y - Q.Y, Z - Q.Z, W - Q.W); }
		TQuat& operator+=(const TQuat& Q) { return *this = *this + Q; }
		TQuat& operator-=(const TQuat& Q) { return *this = *this - Q; }

		/** The Hamilton product: the rotation Q first, then this one. */
		FORCEINLINE constexpr TQuat operator*(const TQuat& Q) const
		{
			return TQuat(W * Q.X + X * Q.W + Y * Q.Z - Z * Q.Y, W * Q.Y - X * Q.Z + Y * Q.W + Z * Q.X,
				W * Q.Z + X * Q.Y - Y * Q.X + Z * Q.W, W * Q.W - X * Q.X - Y * Q.Y - Z * Q.Z);
		}
		TQuat& operator*=(const TQuat& Q) { return *this = *this * Q; }
		/** Rotates V. */
		TVector<T> operator*(const TVector<T>& V) const { return RotateVector(V); }

		template <typename FArg>
			requires std::is_arithmetic_v<FArg>
		constexpr TQuat operator*(FArg Scale) const
		{
			const T S = static_cast<T>(Scale);
			return TQuat(X * S, Y * S, Z * S, W * S);
		}
		template <typename FArg>
			requires std::is_arithmetic_v<FArg>
		constexpr TQuat operator/(FArg Scale) const
		{
			const T RScale = static_cast<T>(1) / static_cast<T>(Scale);
			return TQuat(X * RScale, Y * RScale, Z * RScale, W * RScale);
		}
		template <typename FArg>
			requires std::is_arithmetic_v<FArg>
		TQuat& operator*=(FArg Scale)
		{
			return *this = *this * Scale;
		}
		template <typename FArg>
			requires std::is_arithmetic_v<FArg>
		TQuat& operator/=(FArg Scale)
		{
			return *this = *this / Scale;
		}

		/** The 4D dot product. */
		constexpr T operator|(const TQuat& Q) const { return X * Q.X + Y * Q.Y + Z * Q.Z + W * Q.W; }

		/** Exact comparison of the components (Q and -Q differ here; use Equals for the rotation). */
		constexpr bool operator==(const TQuat& Q) const { return X == Q.X && Y == Q.Y && Z == Q.Z && W == Q.W; }
		constexpr bool operator!=(const TQuat& Q) const { return !(*this == Q); }

		/** True when the rotations match: Q or -Q within Tolerance per component. */
		bool Equals(const TQuat& Q, T Tolerance = UE_KINDA_SMALL_NUMBER) const
		{
			return (FMath::Abs(X - Q.X) <= Tolerance && FMath::Abs(Y - Q.Y) <= Tolerance
					   && FMath::Abs(Z - Q.Z) <= Tolerance && FMath::Abs(W - Q.W) <= Tolerance)
				|| (FMath::Abs(X + Q.X) <= Tolerance && FMath::Abs(Y + Q.Y) <= Tolerance
					&& FMath::Abs(Z + Q.Z) <= Tolerance && FMath::Abs(W + Q.W) <= Tolerance);
		}
		bool IsIdentity(T Tolerance = UE_SMALL_NUMBER) const { return Equals(Identity, Tolerance); }
		bool ContainsNaN() const
		{
			return !FMath::IsFinite(X) || !FMath::IsFinite(Y) || !FMath::IsFinite(Z) || !FMath::IsFinite(W);
		}

		constexpr T SizeSquared() const { return X * X + Y * Y + Z * Z + W * W; }
		T Size() const { return FMath::Sqrt(SizeSquared()); }
		bool IsNormalized() const { return FMath::Abs(1 - SizeSquared()) < UE_THRESH_QUAT_NORMALIZED; }

		/** Scales to unit length when the squared size is at least Tolerance; otherwise becomes the identity. */
		FORCEINLINE void Normalize(T Tolerance = UE_SMALL_NUMBER)
		{
			const T SquareSum = SizeSquared();
			if (SquareSum >= Tolerance)
			{
				*this *= FMath::InvSqrt(SquareSum);
				return;
			}
			*this = Identity;
		}
		FORCEINLINE TQuat GetNormalized(T Tolerance = UE_SMALL_NUMBER) const
		{
			TQuat Result(*this);
			Result.Normalize(Tolerance);
			return Result;
		}

		/** The conjugate: the inverse of a unit quaternion. */
		constexpr TQuat Inverse() const { return TQuat(-X, -Y, -Z, W); }

		/** T = 2 (Q.xyz x V); V' = V + W T + Q.xyz x T. Not renormalised: a non-unit quaternion also scales. */
		TVector<T> RotateVector(const TVector<T>& V) const
		{
			const TVector<T> Q(X, Y, Z);
			const TVector<T> TT = (Q ^ V) * static_cast<T>(2);
			return V + (TT * W) + (Q ^ TT);
		}
		/** RotateVector with the conjugate. */
		TVector<T> UnrotateVector(const TVector<T>& V) const
		{
			const TVector<T> Q(-X, -Y, -Z);
			const TVector<T> TT = (Q ^ V) * static_cast<T>(2);
			return V + (TT * W) + (Q ^ TT);
		}

		/** The rotation angle in radians, in [0, 2 PI]. */
		T GetAngle() const { return static_cast<T>(2) * FMath::Acos(W); }
		/** The unit rotation axis; +X when the rotation is (nearly) none. */
		TVector<T> GetRotationAxis() const
		{
			const T S = FMath::Sqrt(FMath::Max<T>(1 - W * W, 0));
			if (S >= static_cast<T>(0.0001))
			{
				return TVector<T>(X / S, Y / S, Z / S);
			}
			return TVector<T>(1, 0, 0);
		}
		void ToAxisAndAngle(TVector<T>& Axis, T& Angle) const
		{
			Angle = GetAngle();
			Axis = GetRotationAxis();
		}
		/** The angle in radians of the rotation between this and Q. */
		T AngularDistance(const TQuat& Q) const
		{
			const T InnerProd = *this | Q;
			return FMath::Acos(2 * InnerProd * InnerProd - 1);
		}
		/** Negates this when its dot product with Other is negative, so that both lie in the same hemisphere. */
		void EnforceShortestArcWith(const TQuat& Other)
		{
			if ((Other | *this) < 0)
			{
				*this *= -1;
			}
		}

		TVector<T> GetAxisX() const { return RotateVector(TVector<T>(1, 0, 0)); }
		TVector<T> GetAxisY() const { return RotateVector(TVector<T>(0, 1, 0)); }
		TVector<T> GetAxisZ() const { return RotateVector(TVector<T>(0, 0, 1)); }
		TVector<T> GetForwardVector() const { return GetAxisX(); }
		TVector<T> GetRightVector() const { return GetAxisY(); }
		TVector<T> GetUpVector() const { return GetAxisZ(); }
		TVector<T> Vector() const { return GetAxisX(); }

		TRotator<T> Rotator() const;
		/** (Roll, Pitch, Yaw) in degrees. */
		TVector<T> Euler() const { return Rotator().Euler(); }
		static TQuat MakeFromEuler(const TVector<T>& Euler) { return TRotator<T>::MakeFromEuler(Euler).Quaternion(); }

		/**
		 * The rotation that turns A onto B; the inputs need not be unit length. Anti-parallel inputs give a half turn
		 * about an axis perpendicular to A; a zero input gives the identity.
		 */
		static TQuat FindBetweenVectors(const TVector<T>& A, const TVector<T>& B)
		{
			return FindBetweenHelper(A, B, FMath::Sqrt(A.SizeSquared() * B.SizeSquared()));
		}
		/** FindBetweenVectors for unit inputs. */
		static TQuat FindBetweenNormals(const TVector<T>& A, const TVector<T>& B) { return FindBetweenHelper(A, B, 1); }
		static TQuat FindBetween(const TVector<T>& A, const TVector<T>& B) { return FindBetweenVectors(A, B); }

		/**
		 * Spherical interpolation along the shorter arc, without normalising the result. Nearly equal rotations
		 * (|cos| >= 0.9999) are interpolated linearly.
		 */
		static TQuat Slerp_NotNormalized(const TQuat& Quat1, const TQuat& Quat2, T Alpha)
		{
			const T RawCosom = Quat1 | Quat2;
			const T Cosom = RawCosom >= 0 ? RawCosom : -RawCosom;
			T Scale0;
			T Scale1;
			if (Cosom < static_cast<T>(0.9999))
			{
				const T Omega = FMath::Acos(Cosom);
				const T InvSin = 1 / FMath::Sin(Omega);
				Scale0 = FMath::Sin((1 - Alpha) * Omega) * InvSin;
				Scale1 = FMath::Sin(Alpha * Omega) * InvSin;
			}
			else
			{
				Scale0 = 1 - Alpha;
				Scale1 = Alpha;
			}
			Scale1 = RawCosom >= 0 ? Scale1 : -Scale1;
			return TQuat(Scale0 * Quat1.X + Scale1 * Quat2.X, Scale0 * Quat1.Y + Scale1 * Quat2.Y,
				Scale0 * Quat1.Z + Scale1 * Quat2.Z, Scale0 * Quat1.W + Scale1 * Quat2.W);
		}
		/** Slerp_NotNormalized, normalised. */
		static TQuat Slerp(const TQuat& Quat1, const TQuat& Quat2, T Alpha)
		{
			return Slerp_NotNormalized(Quat1, Quat2, Alpha).GetNormalized();
		}
		/** Linear interpolation along the shorter arc, not normalised. */
		static TQuat FastLerp(const TQuat& A, const TQuat& B, T Alpha)
		{
			const T Bias = (A | B) >= 0 ? 1 : -1;
			return (B * Alpha) + (A * (Bias * (1 - Alpha)));
		}

		FString ToString() const { return FString::Printf(TEXT("X=%.9f Y=%.9f Z=%.9f W=%.9f"), X, Y, Z, W); }

		friend uint32 GetTypeHash(const TQuat& Q)
		{
			return HashCombine(HashCombine(GetTypeHash(Q.X), GetTypeHash(Q.Y)),
				HashCombine(GetTypeHash(Q.Z), GetTypeHash(Q.W)));
		}

	private:
		static FORCEINLINE TQuat FindBetweenHelper(const TVector<T>& A, const TVector<T>& B, T NormAB)
		{
			T NewW = NormAB + (A | B);
			TQuat Result;
			if (NewW >= static_cast<T>(1e-6) * NormAB)
			{
				Result = TQuat(A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X, NewW);
			}
			else
			{
				// Opposite directions: turn half way round an axis perpendicular to A.
				NewW = 0;
				Result = FMath::Abs(A.X) > FMath::Abs(A.Y) ? TQuat(-A.Z, 0, A.X, NewW) : TQuat(0, -A.Z, A.Y, NewW);
			}
			Result.Normalize();
			return Result;
		}
	};

	template <typename T>
	constexpr TQuat<T> TQuat<T>::Identity(0, 0, 0, 1);

	/**
	 * With half angles and SP, CP, SY, CY, SR, CR their sines and cosines:
	 * (CR SP SY - SR CP CY, -CR SP CY - SR CP SY, CR CP SY - SR SP CY, CR CP CY + SR SP SY).
	 */
	template <typename T>
	TQuat<T> TRotator<T>::Quaternion() const
	{
		const T HalfDegToRad = static_cast<T>(UE_DOUBLE_PI / 360.0);
		T SP;
		T CP;
		T SY;
		T CY;
		T SR;
		T CR;
		FMath::SinCos(&SP, &CP, FMath::Fmod(Pitch, static_cast<T>(360)) * HalfDegToRad);
		FMath::SinCos(&SY, &CY, FMath::Fmod(Yaw, static_cast<T>(360)) * HalfDegToRad);
		FMath::SinCos(&SR, &CR, FMath::Fmod(Roll, static_cast<T>(360)) * HalfDegToRad);
		return TQuat<T>(CR * SP * SY - SR * CP * CY, -CR * SP * CY - SR * CP * SY, CR * CP * SY - SR * SP * CY,
			CR * CP * CY + SR * SP * SY);
	}

	template <typename T>
	TRotator<T> TQuat<T>::Rotator() const
	{
		// Pitch comes from the Z of the forward axis; near the poles yaw and roll share one degree of freedom.
		const T SingularityTest = Z * X - W * Y;
		const T YawY = 2 * (W * Z + X * Y);
		const T YawX = 1 - 2 * (Y * Y + Z * Z);
		const T SingularityThreshold = static_cast<T>(0.4999995);
		const T RadToDeg = static_cast<T>(180.0 / UE_DOUBLE_PI);
		const T Yaw = FMath::Atan2(YawY, YawX) * RadToDeg;
		if (SingularityTest < -SingularityThreshold)
		{
			return TRotator<T>(-90, Yaw, TRotator<T>::NormalizeAxis(-Yaw - 2 * FMath::Atan2(X, W) * RadToDeg));
		}
		if (SingularityTest > SingularityThreshold)
		{
			return TRotator<T>(90, Yaw, TRotator<T>::NormalizeAxis(Yaw - 2 * FMath::Atan2(X, W) * RadToDeg));
		}
		return TRotator<T>(FMath::Asin(2 * SingularityTest) * RadToDeg, Yaw,
			FMath::Atan2(-2 * (W * X + Y * Z), 1 - 2 * (X * X + Y * Y)) * RadToDeg);
	}

	template <typename T>
	TRotator<T>::TRotator(const TQuat<T>& Quat)
	{
		*this = Quat.Rotator();
	}

	template <typename T>
	TRotator<T> TRotator<T>::GetInverse() const
	{
		return Quaternion().Inverse().Rotator();
	}

	template <typename T>
	TVector<T> TRotator<T>::RotateVector(const TVector<T>& V) const
	{
		return Quaternion().RotateVector(V);
	}

	template <typename T>
	TVector<T> TRotator<T>::UnrotateVector(const TVector<T>& V) const
	{
		return Quaternion().UnrotateVector(V);
	}

	template <typename T>
	TQuat<T> TVector<T>::ToOrientationQuat() const
	{
		const T Yaw = FMath::Atan2(Y, X);
		const T Pitch = FMath::Atan2(Z, FMath::Sqrt(X * X + Y * Y));
		T SP;
		T CP;
		T SY;
		T CY;
		FMath::SinCos(&SP, &CP, Pitch * static_cast<T>(0.5));
		FMath::SinCos(&SY, &CY, Yaw * static_cast<T>(0.5));
		return TQuat<T>(SP * SY, -SP * CY, CP * SY, CP * CY);
	}
}
