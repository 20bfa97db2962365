/*
 * Builds the rotation and translation matrix first, then multiplies each axis row by its scale
 * component.
 */
#pragma once

#include "Math/RotationTranslationMatrix.h"

namespace UE::Math
{
	/** A scale along the axes, then the rotation of a rotator, then a translation. */
	template <typename T>
	struct TScaleRotationTranslationMatrix : public TMatrix<T>
	{
		TScaleRotationTranslationMatrix(const TVector<T>& Scale, const TRotator<T>& Rot, const TVector<T>& Origin)
			: TMatrix<T>(TRotationTranslationMatrix<T>(Rot, Origin))
		{
			for (int32 Row = 0; Row < 3; ++Row)
			{
				for (int32 Col = 0; Col < 3; ++Col)
				{
					/* Scaling by row, not column, applies the scale before the rotation. Scale (2,
					   1, 1) with yaw 90 turns row 0 from (0, 1, 0) into (0, 2, 0), while the
					   origin stays unscaled. */
					this->M[Row][Col] *= Scale[Row];
				}
			}
		}

		static TMatrix<T> Make(const TVector<T>& Scale, const TRotator<T>& Rot, const TVector<T>& Origin)
		{
			return TScaleRotationTranslationMatrix(Scale, Rot, Origin);
		}
	};
}

using FScaleRotationTranslationMatrix = UE::Math::TScaleRotationTranslationMatrix<double>;
using FScaleRotationTranslationMatrix44f = UE::Math::TScaleRotationTranslationMatrix<float>;
