#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/Axis.h"
#include "Math/MathFwd.h"
#include "Math/Plane.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"
#include "Math/Vector4.h"

namespace UE::Math
{
	/**
	 * A 4x4 matrix for row vectors: rows 0-2 are the images of the X, Y and Z axes and row 3 is the origin, and a
	 * point P maps to P * M. A * B is A followed by B.
	 */
	template <typename T>
	struct alignas(16) TMatrix
	{
		static_assert(std::is_floating_point_v<T>, "TMatrix holds float or double");

		using FReal = T;

		alignas(16) T M[4][4];

		static const TMatrix Identity;

		/** The identity; the engine leaves a default-constructed matrix undefined, the stand-in does not. */
		constexpr TMatrix() : M{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}} {}
		/** All zeros. */
		constexpr explicit TMatrix(EForceInit) : M{} {}
		/** The four planes are the rows. */
		constexpr TMatrix(const TPlane<T>& InX, const TPlane<T>& InY, const TPlane<T>& InZ, const TPlane<T>& InW)
			: M{{InX.X, InX.Y, InX.Z, InX.W}, {InY.X, InY.Y, InY.Z, InY.W}, {InZ.X, InZ.Y, InZ.Z, InZ.W},
				  {InW.X, InW.Y, InW.Z, InW.W}}
		{
		}
		/** The axes and the origin are the rows. */
		constexpr TMatrix(const TVector<T>& InX, const TVector<T>& InY, const TVector<T>& InZ, const TVector<T>& InW)
			: M{{InX.X, InX.Y, InX.Z, 0}, {InY.X, InY.Y, InY.Z, 0}, {InZ.X, InZ.Y, InZ.Z, 0}, {InW.X, InW.Y, InW.Z, 1}}
		{
		}

		template <typename FArg>
			requires(!std::is_same_v<T, FArg>)
		constexpr explicit TMatrix(const TMatrix<FArg>& From) : M{}
		{
			for (int32 Row = 0; Row < 4; ++Row)
			{
				for (int32 Col = 0; Col < 4; ++Col)
				{
					M[Row][Col] = static_cast<T>(From.M[Row][Col]);
				}
			}
		}

		void SetIdentity() { *this = Identity; }

		/** This transformation followed by Other. */
		constexpr TMatrix operator*(const TMatrix& Other) const
		{
			TMatrix Result(ForceInit);
			for (int32 Row = 0; Row < 4; ++Row)
			{
				for (int32 Col = 0; Col < 4; ++Col)
				{
					Result.M[Row][Col] = M[Row][0] * Other.M[0][Col] + M[Row][1] * Other.M[1][Col]
						+ M[Row][2] * Other.M[2][Col] + M[Row][3] * Other.M[3][Col];
				}
			}
			return Result;
		}
		TMatrix& operator*=(const TMatrix& Other) { return *this = *this * Other; }
		constexpr TMatrix operator+(const TMatrix& Other) const
		{
			TMatrix Result(ForceInit);
			for (int32 Row = 0; Row < 4; ++Row)
			{
				for (int32 Col = 0; Col < 4; ++Col)
				{
					Result.M[Row][Col] = M[Row][Col] + Other.M[Row][Col];
				}
			}
			return Result;
		}
		TMatrix& operator+=(const TMatrix& Other) { return *this = *this + Other; }
		template <typename FArg>
			requires std::is_arithmetic_v<FArg>
		constexpr TMatrix operator*(FArg Scale) const
		{
			TMatrix Result(ForceInit);
			for (int32 Row = 0; Row < 4; ++Row)
			{
				for (int32 Col = 0; Col < 4; ++Col)
				{
					Result.M[Row][Col] = M[Row][Col] * static_cast<T>(Scale);
				}
			}
			return Result;
		}
		template <typename FArg>
			requires std::is_arithmetic_v<FArg>
		TMatrix& operator*=(FArg Scale)
		{
			return *this = *this * Scale;
		}

		constexpr bool operator==(const TMatrix& Other) const
		{
			for (int32 Row = 0; Row < 4; ++Row)
			{
				for (int32 Col = 0; Col < 4; ++Col)
				{
					if (M[Row][Col] != Other.M[Row][Col])
					{
						return false;
					}
				}
			}
			return true;
		}
		constexpr bool operator!=(const TMatrix& Other) const { return !(*this == Other); }
		bool Equals(const TMatrix& Other, T Tolerance = UE_KINDA_SMALL_NUMBER) const
		{
			for (int32 Row = 0; Row < 4; ++Row)
			{
				for (int32 Col = 0; Col < 4; ++Col)
				{
					if (FMath::Abs(M[Row][Col] - Other.M[Row][Col]) > Tolerance)
					{
						return false;
					}
				}
			}
			return true;
		}
		bool ContainsNaN() const
		{
			for (int32 Row = 0; Row < 4; ++Row)
			{
				for (int32 Col = 0; Col < 4; ++Col)
				{
					if (!FMath::IsFinite(M[Row][Col]))
					{
						return true;
					}
				}
			}
			return false;
		}

		/** The row vector P times this matrix. */
		constexpr TVector4<T> TransformFVector4(const TVector4<T>& P) const
		{
			return TVector4<T>(P.X * M[0][0] + P.Y * M[1][0] + P.Z * M[2][0] + P.W * M[3][0],
				P.X * M[0][1] + P.Y * M[1][1] + P.Z * M[2][1] + P.W * M[3][1],
				P.X * M[0][2] + P.Y * M[1][2] + P.Z * M[2][2] + P.W * M[3][2],
				P.X * M[0][3] + P.Y * M[1][3] + P.Z * M[2][3] + P.W * M[3][3]);
		}
		/** A point: W = 1, translation applies. */
		constexpr TVector4<T> TransformPosition(const TVector<T>& V) const
		{
			return TransformFVector4(TVector4<T>(V.X, V.Y, V.Z, 1));
		}
		/** A direction: W = 0, translation does not apply. */
		constexpr TVector4<T> TransformVector(const TVector<T>& V) const
		{
			return TransformFVector4(TVector4<T>(V.X, V.Y, V.Z, 0));
		}
		TVector<T> InverseTransformPosition(const TVector<T>& V) const
		{
			return TVector<T>(InverseFast().TransformPosition(V));
		}
		TVector<T> InverseTransformVector(const TVector<T>& V) const
		{
			return TVector<T>(InverseFast().TransformVector(V));
		}

		constexpr TMatrix GetTransposed() const
		{
			TMatrix Result(ForceInit);
			for (int32 Row = 0; Row < 4; ++Row)
			{
				for (int32 Col = 0; Col < 4; ++Col)
				{
					Result.M[Row][Col] = M[Col][Row];
				}
			}
			return Result;
		}

		T Determinant() const
		{
			const FCofactors C = GetCofactors();
			return C.Determinant;
		}
		/** The determinant of the 3x3 rotation and scale part: negative for a mirroring matrix. */
		T RotDeterminant() const
		{
			return M[0][0] * (M[1][1] * M[2][2] - M[1][2] * M[2][1]) - M[1][0] * (M[0][1] * M[2][2] - M[0][2] * M[2][1])
				+ M[2][0] * (M[0][1] * M[1][2] - M[0][2] * M[1][1]);
		}

		/** The inverse of an invertible matrix; a singular matrix gives non-finite values. */
		TMatrix InverseFast() const { return GetCofactors().Inverse; }
		/** The inverse; the identity for a singular matrix. */
		TMatrix Inverse() const
		{
			const FCofactors C = GetCofactors();
			return C.Determinant == 0 ? Identity : C.Inverse;
		}

		constexpr TVector<T> GetOrigin() const { return TVector<T>(M[3][0], M[3][1], M[3][2]); }
		void SetOrigin(const TVector<T>& NewOrigin)
		{
			M[3][0] = NewOrigin.X;
			M[3][1] = NewOrigin.Y;
			M[3][2] = NewOrigin.Z;
		}
		TMatrix RemoveTranslation() const
		{
			TMatrix Result(*this);
			Result.SetOrigin(TVector<T>::ZeroVector);
			return Result;
		}
		TMatrix ConcatTranslation(const TVector<T>& Translation) const
		{
			TMatrix Result(*this);
			Result.SetOrigin(GetOrigin() + Translation);
			return Result;
		}

		/** Row 0, 1 or 2: the image of that axis, with its scale. */
		TVector<T> GetScaledAxis(EAxis::Type Axis) const
		{
			const int32 Row = AxisRow(Axis);
			return TVector<T>(M[Row][0], M[Row][1], M[Row][2]);
		}
		TVector<T> GetUnitAxis(EAxis::Type Axis) const { return GetScaledAxis(Axis).GetSafeNormal(); }
		void GetScaledAxes(TVector<T>& X, TVector<T>& Y, TVector<T>& Z) const
		{
			X = GetScaledAxis(EAxis::X);
			Y = GetScaledAxis(EAxis::Y);
			Z = GetScaledAxis(EAxis::Z);
		}
		void GetUnitAxes(TVector<T>& X, TVector<T>& Y, TVector<T>& Z) const
		{
			X = GetUnitAxis(EAxis::X);
			Y = GetUnitAxis(EAxis::Y);
			Z = GetUnitAxis(EAxis::Z);
		}
		/** Sets row 0, 1 or 2. */
		void SetAxis(int32 Index, const TVector<T>& Axis)
		{
			check(Index >= 0 && Index < 3);
			M[Index][0] = Axis.X;
			M[Index][1] = Axis.Y;
			M[Index][2] = Axis.Z;
		}
		void SetAxes(const TVector<T>* Axis0, const TVector<T>* Axis1 = nullptr, const TVector<T>* Axis2 = nullptr,
			const TVector<T>* Origin = nullptr)
		{
			const TVector<T>* Axes[3] = {Axis0, Axis1, Axis2};
			for (int32 Index = 0; Index < 3; ++Index)
			{
				if (Axes[Index])
				{
					SetAxis(Index, *Axes[Index]);
				}
			}
			if (Origin)
			{
				SetOrigin(*Origin);
			}
		}
		/** Column 0, 1 or 2 of the 3x3 part. */
		TVector<T> GetColumn(int32 Index) const
		{
			check(Index >= 0 && Index < 3);
			return TVector<T>(M[0][Index], M[1][Index], M[2][Index]);
		}

		/** The size of each axis row; 0 for a row whose squared size is not above Tolerance. */
		TVector<T> GetScaleVector(T Tolerance = UE_SMALL_NUMBER) const
		{
			TVector<T> Scale;
			for (int32 Row = 0; Row < 3; ++Row)
			{
				const T SquareSum = GetScaledAxis(RowAxis(Row)).SizeSquared();
				Scale[Row] = SquareSum > Tolerance ? FMath::Sqrt(SquareSum) : 0;
			}
			return Scale;
		}
		/** Returns the axis scales and divides them out; rows too short to measure stay as they are. */
		TVector<T> ExtractScaling(T Tolerance = UE_SMALL_NUMBER)
		{
			const TVector<T> Scale = GetScaleVector(Tolerance);
			for (int32 Row = 0; Row < 3; ++Row)
			{
				if (Scale[Row] != 0)
				{
					SetAxis(Row, GetScaledAxis(RowAxis(Row)) / Scale[Row]);
				}
			}
			return Scale;
		}
		void RemoveScaling(T Tolerance = UE_SMALL_NUMBER) { ExtractScaling(Tolerance); }
		TMatrix GetMatrixWithoutScale(T Tolerance = UE_SMALL_NUMBER) const
		{
			TMatrix Result(*this);
			Result.RemoveScaling(Tolerance);
			return Result;
		}
		T GetMaximumAxisScale() const
		{
			return FMath::Sqrt(FMath::Max3(GetScaledAxis(EAxis::X).SizeSquared(), GetScaledAxis(EAxis::Y).SizeSquared(),
				GetScaledAxis(EAxis::Z).SizeSquared()));
		}

		/** The rotation of the (normalised) axes: pitch and yaw from the X axis, roll from the Y and Z axes. */
		TRotator<T> Rotator() const
		{
			TVector<T> XAxis;
			TVector<T> YAxis;
			TVector<T> ZAxis;
			GetUnitAxes(XAxis, YAxis, ZAxis);
			TRotator<T> Result = XAxis.ToOrientationRotator();
			// The Y axis the rotator has without roll: roll turns Y toward -Z by the angle measured here.
			T SY;
			T CY;
			FMath::SinCos(&SY, &CY, FMath::DegreesToRadians(Result.Yaw));
			const TVector<T> NoRollYAxis(-SY, CY, 0);
			Result.Roll = FMath::RadiansToDegrees(FMath::Atan2(ZAxis | NoRollYAxis, YAxis | NoRollYAxis));
			return Result;
		}
		TQuat<T> ToQuat() const { return TQuat<T>(*this); }

		FString ToString() const
		{
			FString Result;
			for (int32 Row = 0; Row < 4; ++Row)
			{
				Result += FString::Printf(TEXT("[%g %g %g %g] "), M[Row][0], M[Row][1], M[Row][2], M[Row][3]);
			}
			return Result;
		}

	private:
		struct FCofactors
		{
			T Determinant;
			TMatrix Inverse;
		};

		static int32 AxisRow(EAxis::Type Axis)
		{
			check(Axis == EAxis::X || Axis == EAxis::Y || Axis == EAxis::Z);
			return static_cast<int32>(Axis) - static_cast<int32>(EAxis::X);
		}
		static EAxis::Type RowAxis(int32 Row) { return static_cast<EAxis::Type>(static_cast<int32>(EAxis::X) + Row); }

		/** The determinant and the inverse, from the 2x2 minors of the top and bottom row pairs. */
		FCofactors GetCofactors() const
		{
			const T S0 = M[0][0] * M[1][1] - M[1][0] * M[0][1];
			const T S1 = M[0][0] * M[1][2] - M[1][0] * M[0][2];
			const T S2 = M[0][0] * M[1][3] - M[1][0] * M[0][3];
			const T S3 = M[0][1] * M[1][2] - M[1][1] * M[0][2];
			const T S4 = M[0][1] * M[1][3] - M[1][1] * M[0][3];
			const T S5 = M[0][2] * M[1][3] - M[1][2] * M[0][3];
			const T C5 = M[2][2] * M[3][3] - M[3][2] * M[2][3];
			const T C4 = M[2][1] * M[3][3] - M[3][1] * M[2][3];
			const T C3 = M[2][1] * M[3][2] - M[3][1] * M[2][2];
			const T C2 = M[2][0] * M[3][3] - M[3][0] * M[2][3];
			const T C1 = M[2][0] * M[3][2] - M[3][0] * M[2][2];
			const T C0 = M[2][0] * M[3][1] - M[3][0] * M[2][1];

			FCofactors Result{S0 * C5 - S1 * C4 + S2 * C3 + S3 * C2 - S4 * C1 + S5 * C0, TMatrix(ForceInit)};
			const T InvDet = 1 / Result.Determinant;
			T(&B)[4][4] = Result.Inverse.M;
			B[0][0] = (M[1][1] * C5 - M[1][2] * C4 + M[1][3] * C3) * InvDet;
			B[0][1] = (-M[0][1] * C5 + M[0][2] * C4 - M[0][3] * C3) * InvDet;
			B[0][2] = (M[3][1] * S5 - M[3][2] * S4 + M[3][3] * S3) * InvDet;
			B[0][3] = (-M[2][1] * S5 + M[2][2] * S4 - M[2][3] * S3) * InvDet;
			B[1][0] = (-M[1][0] * C5 + M[1][2] * C2 - M[1][3] * C1) * InvDet;
			B[1][1] = (M[0][0] * C5 - M[0][2] * C2 + M[0][3] * C1) * InvDet;
			B[1][2] = (-M[3][0] * S5 + M[3][2] * S2 - M[3][3] * S1) * InvDet;
			B[1][3] = (M[2][0] * S5 - M[2][2] * S2 + M[2][3] * S1) * InvDet;
			B[2][0] = (M[1][0] * C4 - M[1][1] * C2 + M[1][3] * C0) * InvDet;
			B[2][1] = (-M[0][0] * C4 + M[0][1] * C2 - M[0][3] * C0) * InvDet;
			B[2][2] = (M[3][0] * S4 - M[3][1] * S2 + M[3][3] * S0) * InvDet;
			B[2][3] = (-M[2][0] * S4 + M[2][1] * S2 - M[2][3] * S0) * InvDet;
			B[3][0] = (-M[1][0] * C3 + M[1][1] * C1 - M[1][2] * C0) * InvDet;
			B[3][1] = (M[0][0] * C3 - M[0][1] * C1 + M[0][2] * C0) * InvDet;
			B[3][2] = (-M[3][0] * S3 + M[3][1] * S1 - M[3][2] * S0) * InvDet;
			B[3][3] = (M[2][0] * S3 - M[2][1] * S1 + M[2][2] * S0) * InvDet;
			return Result;
		}
	};

	template <typename T>
	constexpr TMatrix<T> TMatrix<T>::Identity{};

	/** The standard conversion from the trace or the largest diagonal element, on normalised axes. */
	template <typename T>
	TQuat<T>::TQuat(const TMatrix<T>& Matrix)
	{
		TVector<T> Axes[3];
		Matrix.GetScaledAxes(Axes[0], Axes[1], Axes[2]);
		for (TVector<T>& Axis : Axes)
		{
			if (!Axis.Normalize())
			{
				*this = Identity;
				return;
			}
		}
		const auto R = [&Axes](int32 Row, int32 Col) { return Axes[Row][Col]; };

		const T Trace = R(0, 0) + R(1, 1) + R(2, 2);
		if (Trace > 0)
		{
			const T Root = FMath::Sqrt(Trace + 1);
			const T S = static_cast<T>(0.5) / Root;
			X = (R(1, 2) - R(2, 1)) * S;
			Y = (R(2, 0) - R(0, 2)) * S;
			Z = (R(0, 1) - R(1, 0)) * S;
			W = static_cast<T>(0.5) * Root;
			return;
		}

		int32 I = 0;
		if (R(1, 1) > R(0, 0))
		{
			I = 1;
		}
		if (R(2, 2) > R(I, I))
		{
			I = 2;
		}
		const int32 J = (I + 1) % 3;
		const int32 K = (J + 1) % 3;
		const T Root = FMath::Sqrt(R(I, I) - R(J, J) - R(K, K) + 1);
		const T S = static_cast<T>(0.5) / Root;
		T Q[4];
		Q[I] = static_cast<T>(0.5) * Root;
		Q[J] = (R(I, J) + R(J, I)) * S;
		Q[K] = (R(I, K) + R(K, I)) * S;
		Q[3] = (R(J, K) - R(K, J)) * S;
		X = Q[0];
		Y = Q[1];
		Z = Q[2];
		W = Q[3];
	}
}
