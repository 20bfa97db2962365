/*
 * Turns a rotator in degrees and an origin into a matrix whose first three rows are the rotated X,
 * Y and Z axes.
 */
#pragma once

#include "Math/Matrix.h"

namespace UE::Math
{
	/** The rotation of a rotator followed by a translation. */
	template <typename T>
	struct TRotationTranslationMatrix : public TMatrix<T>
	{
		TRotationTranslationMatrix(const TRotator<T>& Rot, const TVector<T>& Origin)
		{
			T SP;
			T CP;
			T SY;
			T CY;
			T SR;
			T CR;
			FMath::SinCos(&SP, &CP, FMath::DegreesToRadians(Rot.Pitch));
			FMath::SinCos(&SY, &CY, FMath::DegreesToRadians(Rot.Yaw));
			FMath::SinCos(&SR, &CR, FMath::DegreesToRadians(Rot.Roll));
			/* Roll is absent from the X axis because it turns about that axis. Pitch 90 alone
			   gives X = (0, 0, 1) and Z = (-1, 0, 0); roll 90 alone gives Y = (0, 0, -1). */
			this->SetAxis(0, TVector<T>(CP * CY, CP * SY, SP));
			this->SetAxis(1, TVector<T>(SR * SP * CY - CR * SY, SR * SP * SY + CR * CY, -SR * CP));
			this->SetAxis(2, TVector<T>(-(CR * SP * CY + SR * SY), CY * SR - CR * SP * SY, CR * CP));
			this->SetOrigin(Origin);
		}

		static TMatrix<T> Make(const TRotator<T>& Rot, const TVector<T>& Origin)
		{
			return TRotationTranslationMatrix(Rot, Origin);
		}
	};
}

using FRotationTranslationMatrix = UE::Math::TRotationTranslationMatrix<double>;
using FRotationTranslationMatrix44f = UE::Math::TRotationTranslationMatrix<float>;
using FRotationTranslationMatrix44d = UE::Math::TRotationTranslationMatrix<double>;
