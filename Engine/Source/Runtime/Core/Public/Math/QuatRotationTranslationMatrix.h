/*
 * Expands a quaternion into the axis rows of a matrix and writes an origin beside them. The
 * rotation-only type passes a zero origin to the same constructor, so the formula exists once.
 * Each Make returns the result as a plain TMatrix, which loses nothing because the derived types
 * add no fields.
 */
#pragma once

#include "Math/Matrix.h"

namespace UE::Math
{
	/** The rotation of a (unit) quaternion followed by a translation. */
	template <typename T>
	struct TQuatRotationTranslationMatrix : public TMatrix<T>
	{
		TQuatRotationTranslationMatrix(const TQuat<T>& Q, const TVector<T>& Origin)
		{
			const T X2 = Q.X + Q.X;
			const T Y2 = Q.Y + Q.Y;
			const T Z2 = Q.Z + Q.Z;
			const T XX2 = Q.X * X2;
			const T YY2 = Q.Y * Y2;
			const T ZZ2 = Q.Z * Z2;
			const T XY2 = Q.X * Y2;
			const T XZ2 = Q.X * Z2;
			const T YZ2 = Q.Y * Z2;
			const T WX2 = Q.W * X2;
			const T WY2 = Q.W * Y2;
			const T WZ2 = Q.W * Z2;
			/* Q is not normalised here, so it must be unit length or the axes come out skewed or
			   scaled. A 90 degree yaw, Z = W = 0.7071, gives ZZ2 = WZ2 = 1 and so X axis (0, 1,
			   0). */
			this->SetAxis(0, TVector<T>(1 - (YY2 + ZZ2), XY2 + WZ2, XZ2 - WY2));
			this->SetAxis(1, TVector<T>(XY2 - WZ2, 1 - (XX2 + ZZ2), YZ2 + WX2));
			this->SetAxis(2, TVector<T>(XZ2 + WY2, YZ2 - WX2, 1 - (XX2 + YY2)));
			this->SetOrigin(Origin);
		}

		static TMatrix<T> Make(const TQuat<T>& Q, const TVector<T>& Origin)
		{
			return TQuatRotationTranslationMatrix(Q, Origin);
		}
	};

	/** The rotation of a (unit) quaternion. */
	template <typename T>
	struct TQuatRotationMatrix : public TQuatRotationTranslationMatrix<T>
	{
		explicit TQuatRotationMatrix(const TQuat<T>& Q) : TQuatRotationTranslationMatrix<T>(Q, TVector<T>::ZeroVector)
		{
		}

		static TMatrix<T> Make(const TQuat<T>& Q) { return TQuatRotationMatrix(Q); }
	};
}

using FQuatRotationTranslationMatrix = UE::Math::TQuatRotationTranslationMatrix<double>;
using FQuatRotationTranslationMatrix44f = UE::Math::TQuatRotationTranslationMatrix<float>;
using FQuatRotationMatrix = UE::Math::TQuatRotationMatrix<double>;
using FQuatRotationMatrix44f = UE::Math::TQuatRotationMatrix<float>;
