#pragma once

#include "CoreTypes.h"
#include "Math/Box.h"
#include "Math/MathFwd.h"
#include "Math/Matrix.h"
#include "Math/Transform.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

namespace UE::Math
{
	/** A sphere: Center and radius W. A sphere of radius 0 is empty when merged. */
	template <typename T>
	struct TSphere
	{
		static_assert(std::is_floating_point_v<T>, "TSphere holds float or double");

		using FReal = T;

		TVector<T> Center;
		T W;

		constexpr TSphere() : Center(0), W(0) {}
		constexpr explicit TSphere(EForceInit) : TSphere() {}
		constexpr TSphere(const TVector<T>& InCenter, T InW) : Center(InCenter), W(InW) {}
		/** Centred on the points' bounding box, just large enough to hold them. */
		TSphere(const TVector<T>* Points, int32 Count) : TSphere()
		{
			if (Count <= 0)
			{
				return;
			}
			Center = TBox<T>(Points, Count).GetCenter();
			for (int32 Index = 0; Index < Count; ++Index)
			{
				W = FMath::Max(W, TVector<T>::Dist(Points[Index], Center));
			}
		}

		bool Equals(const TSphere& Other, T Tolerance = UE_KINDA_SMALL_NUMBER) const
		{
			return Center.Equals(Other.Center, Tolerance) && FMath::Abs(W - Other.W) <= Tolerance;
		}
		/** True when this sphere lies wholly inside Other (grown by Tolerance). */
		bool IsInside(const TSphere& Other, T Tolerance = UE_KINDA_SMALL_NUMBER) const
		{
			if (W > Other.W + Tolerance)
			{
				return false;
			}
			return (Center - Other.Center).SizeSquared() <= FMath::Square(Other.W + Tolerance - W);
		}
		bool IsInside(const TVector<T>& Point, T Tolerance = UE_KINDA_SMALL_NUMBER) const
		{
			return (Center - Point).SizeSquared() <= FMath::Square(W + Tolerance);
		}
		bool Intersects(const TSphere& Other, T Tolerance = UE_KINDA_SMALL_NUMBER) const
		{
			return (Center - Other.Center).SizeSquared() <= FMath::Square(FMath::Max<T>(0, Other.W + W + Tolerance));
		}
		T GetVolume() const { return static_cast<T>(4.0 / 3.0 * UE_DOUBLE_PI) * W * W * W; }

		/** Grows to the smallest sphere holding both. */
		TSphere& operator+=(const TSphere& Other)
		{
			if (W == 0)
			{
				return *this = Other;
			}
			if (Other.IsInside(*this))
			{
				return *this;
			}
			if (IsInside(Other))
			{
				return *this = Other;
			}
			const TVector<T> Dir = Other.Center - Center;
			const T Dist = Dir.Size();
			const T NewRadius = (Dist + Other.W + W) * static_cast<T>(0.5);
			Center += Dir * ((NewRadius - W) / Dist);
			W = NewRadius;
			return *this;
		}
		TSphere operator+(const TSphere& Other) const { return TSphere(*this) += Other; }

		/** The centre moves with M; the radius grows by the largest axis scale. */
		TSphere TransformBy(const TMatrix<T>& M) const
		{
			return TSphere(TVector<T>(M.TransformPosition(Center)), W * M.GetMaximumAxisScale());
		}
		TSphere TransformBy(const TTransform<T>& M) const
		{
			return TSphere(M.TransformPosition(Center), W * M.GetMaximumAxisScale());
		}
	};
}
