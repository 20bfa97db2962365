/*
 * Builds a scale matrix by writing the three diagonal elements; the uniform form repeats one
 * factor on each axis, and the other elements keep what TMatrix's default constructor gives them.
 */
#pragma once

#include "Math/Matrix.h"

namespace UE::Math
{
	template <typename T>
	struct TScaleMatrix : public TMatrix<T>
	{
		explicit TScaleMatrix(T Scale) : TScaleMatrix(TVector<T>(Scale)) {}
		explicit TScaleMatrix(const TVector<T>& Scale)
		{
			this->M[0][0] = Scale.X;
			this->M[1][1] = Scale.Y;
			this->M[2][2] = Scale.Z;
		}

		static TMatrix<T> Make(T Scale) { return TScaleMatrix(Scale); }
		static TMatrix<T> Make(const TVector<T>& Scale) { return TScaleMatrix(Scale); }
	};
}

using FScaleMatrix = UE::Math::TScaleMatrix<double>;
using FScaleMatrix44f = UE::Math::TScaleMatrix<float>;
