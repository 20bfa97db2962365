/*
 * Builds pure rotation matrices from a rotator, a quaternion, or one or two direction vectors. The
 * rotator and quaternion paths reuse the translation matrices with a zero origin. The axis
 * builders normalise their input, derive the other axes by cross products and pass all three to
 * FromAxes. Factor order follows the cycle X ^ Y = Z, Y ^ Z = X, Z ^ X = Y; swapping two factors
 * flips an axis and mirrors the frame.
 */
#pragma once

#include "Math/QuatRotationTranslationMatrix.h"
#include "Math/RotationTranslationMatrix.h"

namespace UE::Math
{
	/**
	 * The rotation of a rotator, and the builders of a rotation from one or two axes. With two axes the first is kept
	 * exactly (normalised) and the second only fixes the plane of the frame.
	 */
	template <typename T>
	struct TRotationMatrix : public TRotationTranslationMatrix<T>
	{
		explicit TRotationMatrix(const TRotator<T>& Rot) : TRotationTranslationMatrix<T>(Rot, TVector<T>::ZeroVector) {}

		static TMatrix<T> Make(const TRotator<T>& Rot) { return TRotationMatrix(Rot); }
		static TMatrix<T> Make(const TQuat<T>& Rot)
		{
			return TQuatRotationTranslationMatrix<T>(Rot, TVector<T>::ZeroVector);
		}

		/** The X axis is given; Y is horizontal (Z is as close to up as possible). */
		static TMatrix<T> MakeFromX(const TVector<T>& XAxis)
		{
			const TVector<T> NewX = XAxis.GetSafeNormal();
			/* The cross product with the reference is perpendicular to both, which keeps Y
			   horizontal. For a vertical X of (0, 0, 1) the reference is +X, giving Y = (0, -1, 0)
			   and Z = (1, 0, 0). */
			const TVector<T> NewY = (ReferenceUp(NewX) ^ NewX).GetSafeNormal();
			return FromAxes(NewX, NewY, NewX ^ NewY);
		}
		static TMatrix<T> MakeFromY(const TVector<T>& YAxis)
		{
			const TVector<T> NewY = YAxis.GetSafeNormal();
			const TVector<T> NewX = (NewY ^ ReferenceUp(NewY)).GetSafeNormal();
			return FromAxes(NewX, NewY, NewX ^ NewY);
		}
		static TMatrix<T> MakeFromZ(const TVector<T>& ZAxis)
		{
			const TVector<T> NewZ = ZAxis.GetSafeNormal();
			/* A Z of exactly (0, 0, 1) does not give the identity: the reference becomes +X, so X
			   is (0, -1, 0) and Y is (1, 0, 0). */
			const TVector<T> NewX = (ReferenceUp(NewZ) ^ NewZ).GetSafeNormal();
			return FromAxes(NewX, NewZ ^ NewX, NewZ);
		}
		static TMatrix<T> MakeFromXY(const TVector<T>& XAxis, const TVector<T>& YAxis)
		{
			const TVector<T> NewX = XAxis.GetSafeNormal();
			/* The inputs must not be parallel, since their cross product would then be zero and
			   fix no plane. X = (1, 0, 0) with Y = (1, 1, 0) gives Z = (0, 0, 1), and the final Y
			   is straightened to (0, 1, 0). */
			const TVector<T> NewZ = (NewX ^ YAxis.GetSafeNormal()).GetSafeNormal();
			return FromAxes(NewX, NewZ ^ NewX, NewZ);
		}
		static TMatrix<T> MakeFromXZ(const TVector<T>& XAxis, const TVector<T>& ZAxis)
		{
			const TVector<T> NewX = XAxis.GetSafeNormal();
			const TVector<T> NewY = (ZAxis.GetSafeNormal() ^ NewX).GetSafeNormal();
			return FromAxes(NewX, NewY, NewX ^ NewY);
		}
		static TMatrix<T> MakeFromYX(const TVector<T>& YAxis, const TVector<T>& XAxis)
		{
			const TVector<T> NewY = YAxis.GetSafeNormal();
			const TVector<T> NewZ = (XAxis.GetSafeNormal() ^ NewY).GetSafeNormal();
			/* The last cross product needs no normalising, as both factors are already
			   perpendicular unit vectors. */
			return FromAxes(NewY ^ NewZ, NewY, NewZ);
		}
		static TMatrix<T> MakeFromYZ(const TVector<T>& YAxis, const TVector<T>& ZAxis)
		{
			const TVector<T> NewY = YAxis.GetSafeNormal();
			const TVector<T> NewX = (NewY ^ ZAxis.GetSafeNormal()).GetSafeNormal();
			return FromAxes(NewX, NewY, NewX ^ NewY);
		}
		static TMatrix<T> MakeFromZX(const TVector<T>& ZAxis, const TVector<T>& XAxis)
		{
			const TVector<T> NewZ = ZAxis.GetSafeNormal();
			const TVector<T> NewY = (NewZ ^ XAxis.GetSafeNormal()).GetSafeNormal();
			return FromAxes(NewY ^ NewZ, NewY, NewZ);
		}
		static TMatrix<T> MakeFromZY(const TVector<T>& ZAxis, const TVector<T>& YAxis)
		{
			const TVector<T> NewZ = ZAxis.GetSafeNormal();
			const TVector<T> NewX = (YAxis.GetSafeNormal() ^ NewZ).GetSafeNormal();
			return FromAxes(NewX, NewZ ^ NewX, NewZ);
		}

	private:
		/** +Z, or +X when Axis is (nearly) vertical. */
		static TVector<T> ReferenceUp(const TVector<T>& Axis)
		{
			/* Axis must already be normalised, because Z is compared with about 0.9999, which is
			   within roughly 0.8 degrees of vertical. Crossing with an almost parallel up vector
			   would leave too short a result to normalise reliably. */
			return FMath::Abs(Axis.Z) < (1 - static_cast<T>(UE_KINDA_SMALL_NUMBER)) ? TVector<T>::UpVector
																					: TVector<T>::ForwardVector;
		}
		static TMatrix<T> FromAxes(const TVector<T>& X, const TVector<T>& Y, const TVector<T>& Z)
		{
			return TMatrix<T>(X, Y, Z, TVector<T>::ZeroVector);
		}
	};
}

using FRotationMatrix = UE::Math::TRotationMatrix<double>;
using FRotationMatrix44f = UE::Math::TRotationMatrix<float>;
using FRotationMatrix44d = UE::Math::TRotationMatrix<double>;
