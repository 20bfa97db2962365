#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/Axis.h"
#include "Math/MathFwd.h"
#include "Math/Matrix.h"
#include "Math/QuatRotationTranslationMatrix.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

namespace UE::Math
{
	/**
	 * Scale, then rotation, then translation: P maps to Rotation * (Scale3D * P) + Translation. A * B is A followed
	 * by B. The members are public in the stand-in so that reflection can describe them; engine code uses the
	 * accessors.
	 */
	template <typename T>
	struct alignas(16) TTransform
	{
		static_assert(std::is_floating_point_v<T>, "TTransform holds float or double");

		using FReal = T;

		TQuat<T> Rotation;
		TVector<T> Translation;
		TVector<T> Scale3D;

		static const TTransform Identity;

		constexpr TTransform() : Rotation(0, 0, 0, 1), Translation(0), Scale3D(1) {}
		constexpr explicit TTransform(const TVector<T>& InTranslation)
			: Rotation(0, 0, 0, 1), Translation(InTranslation), Scale3D(1)
		{
		}
		constexpr explicit TTransform(const TQuat<T>& InRotation) : Rotation(InRotation), Translation(0), Scale3D(1) {}
		explicit TTransform(const TRotator<T>& InRotation) : Rotation(InRotation), Translation(0), Scale3D(1) {}
		constexpr TTransform(const TQuat<T>& InRotation, const TVector<T>& InTranslation,
			const TVector<T>& InScale3D = TVector<T>::OneVector)
			: Rotation(InRotation), Translation(InTranslation), Scale3D(InScale3D)
		{
		}
		TTransform(const TRotator<T>& InRotation, const TVector<T>& InTranslation,
			const TVector<T>& InScale3D = TVector<T>::OneVector)
			: Rotation(InRotation), Translation(InTranslation), Scale3D(InScale3D)
		{
		}
		/** Scale from the axis sizes (X negated for a mirroring matrix), rotation from the normalised axes. */
		explicit TTransform(const TMatrix<T>& InMatrix) { SetFromMatrix(InMatrix); }
		TTransform(const TVector<T>& InX, const TVector<T>& InY, const TVector<T>& InZ, const TVector<T>& InTranslation)
		{
			SetFromMatrix(TMatrix<T>(InX, InY, InZ, InTranslation));
		}

		template <typename FArg>
			requires(!std::is_same_v<T, FArg>)
		constexpr explicit TTransform(const TTransform<FArg>& From)
			: Rotation(From.Rotation), Translation(From.Translation), Scale3D(From.Scale3D)
		{
		}

		const TQuat<T>& GetRotation() const { return Rotation; }
		const TVector<T>& GetTranslation() const { return Translation; }
		const TVector<T>& GetLocation() const { return Translation; }
		const TVector<T>& GetScale3D() const { return Scale3D; }
		TRotator<T> Rotator() const { return Rotation.Rotator(); }
		void SetRotation(const TQuat<T>& NewRotation) { Rotation = NewRotation; }
		void SetTranslation(const TVector<T>& NewTranslation) { Translation = NewTranslation; }
		void SetLocation(const TVector<T>& NewLocation) { Translation = NewLocation; }
		void SetScale3D(const TVector<T>& NewScale3D) { Scale3D = NewScale3D; }
		void SetTranslationAndScale3D(const TVector<T>& NewTranslation, const TVector<T>& NewScale3D)
		{
			Translation = NewTranslation;
			Scale3D = NewScale3D;
		}
		void SetComponents(const TQuat<T>& InRotation, const TVector<T>& InTranslation, const TVector<T>& InScale3D)
		{
			Rotation = InRotation;
			Translation = InTranslation;
			Scale3D = InScale3D;
		}
		void SetIdentity() { *this = Identity; }
		void NormalizeRotation() { Rotation.Normalize(); }
		bool IsRotationNormalized() const { return Rotation.IsNormalized(); }
		bool ContainsNaN() const
		{
			return Rotation.ContainsNaN() || Translation.ContainsNaN() || Scale3D.ContainsNaN();
		}
		bool IsValid() const { return !ContainsNaN() && IsRotationNormalized(); }

		bool Equals(const TTransform& Other, T Tolerance = UE_KINDA_SMALL_NUMBER) const
		{
			return EqualsNoScale(Other, Tolerance) && Scale3D.Equals(Other.Scale3D, Tolerance);
		}
		bool EqualsNoScale(const TTransform& Other, T Tolerance = UE_KINDA_SMALL_NUMBER) const
		{
			return Rotation.Equals(Other.Rotation, Tolerance) && Translation.Equals(Other.Translation, Tolerance);
		}

		TVector<T> TransformPosition(const TVector<T>& V) const
		{
			return Rotation.RotateVector(Scale3D * V) + Translation;
		}
		TVector<T> TransformPositionNoScale(const TVector<T>& V) const
		{
			return Rotation.RotateVector(V) + Translation;
		}
		TVector<T> TransformVector(const TVector<T>& V) const { return Rotation.RotateVector(Scale3D * V); }
		TVector<T> TransformVectorNoScale(const TVector<T>& V) const { return Rotation.RotateVector(V); }
		/** The exact inverse of TransformPosition, except that scale components within UE_SMALL_NUMBER of zero collapse to 0. */
		TVector<T> InverseTransformPosition(const TVector<T>& V) const
		{
			return Rotation.UnrotateVector(V - Translation) * GetSafeScaleReciprocal(Scale3D);
		}
		TVector<T> InverseTransformPositionNoScale(const TVector<T>& V) const
		{
			return Rotation.UnrotateVector(V - Translation);
		}
		TVector<T> InverseTransformVector(const TVector<T>& V) const
		{
			return Rotation.UnrotateVector(V) * GetSafeScaleReciprocal(Scale3D);
		}
		TVector<T> InverseTransformVectorNoScale(const TVector<T>& V) const { return Rotation.UnrotateVector(V); }
		/** The rotation Q followed by this transform's rotation. */
		TQuat<T> TransformRotation(const TQuat<T>& Q) const { return Rotation * Q; }
		TQuat<T> InverseTransformRotation(const TQuat<T>& Q) const { return Rotation.Inverse() * Q; }

		TVector<T> GetScaledAxis(EAxis::Type Axis) const { return TransformVector(UnitAxis(Axis)); }
		TVector<T> GetUnitAxis(EAxis::Type Axis) const { return TransformVectorNoScale(UnitAxis(Axis)); }
		T GetMaximumAxisScale() const { return Scale3D.GetAbsMax(); }
		T GetMinimumAxisScale() const { return Scale3D.GetAbsMin(); }

		TMatrix<T> ToMatrixWithScale() const
		{
			TMatrix<T> Result = TQuatRotationTranslationMatrix<T>(Rotation, Translation);
			for (int32 Row = 0; Row < 3; ++Row)
			{
				for (int32 Col = 0; Col < 3; ++Col)
				{
					Result.M[Row][Col] *= Scale3D[Row];
				}
			}
			return Result;
		}
		TMatrix<T> ToMatrixNoScale() const { return TQuatRotationTranslationMatrix<T>(Rotation, Translation); }

		/**
		 * The identity when every scale component is within UE_SMALL_NUMBER of zero. Otherwise rotation R^-1, scale
		 * SafeRecip(S) and translation R^-1 * (SafeRecip(S) * -T), negative scales included: the scale stays on the
		 * same side of the rotation, so a mirror across an axis the rotation moves is not undone exactly (as in the
		 * engine).
		 */
		TTransform Inverse() const
		{
			if (Scale3D.IsNearlyZero(static_cast<T>(UE_SMALL_NUMBER)))
			{
				return Identity;
			}
			const TQuat<T> InvRotation = Rotation.Inverse();
			const TVector<T> InvScale = GetSafeScaleReciprocal(Scale3D);
			return TTransform(InvRotation, InvRotation.RotateVector(InvScale * -Translation), InvScale);
		}

		/**
		 * *OutTransform = *A followed by *B. With positive scales: rotation B.R * A.R, scale A.S * B.S and translation
		 * B.R * (B.S * A.T) + B.T. A negative scale on either side goes through the matrices. Out may alias A or B.
		 */
		static void Multiply(TTransform* OutTransform, const TTransform* A, const TTransform* B)
		{
			if (HasNegativeScale(A->Scale3D) || HasNegativeScale(B->Scale3D))
			{
				*OutTransform = FromMatrixWithDesiredScale(A->ToMatrixWithScale() * B->ToMatrixWithScale(),
					A->Scale3D * B->Scale3D);
				return;
			}
			const TQuat<T> NewRotation = B->Rotation * A->Rotation;
			const TVector<T> NewTranslation = B->Rotation.RotateVector(B->Scale3D * A->Translation) + B->Translation;
			const TVector<T> NewScale3D = A->Scale3D * B->Scale3D;
			OutTransform->SetComponents(NewRotation, NewTranslation, NewScale3D);
		}
		TTransform operator*(const TTransform& Other) const
		{
			TTransform Result;
			Multiply(&Result, this, &Other);
			return Result;
		}
		TTransform& operator*=(const TTransform& Other)
		{
			Multiply(this, this, &Other);
			return *this;
		}

		/**
		 * This transform relative to Other: the X with X * Other == *this. With positive scales: scale
		 * S * SafeRecip(O.S), rotation O.R^-1 * R and translation (O.R^-1 * (T - O.T)) * SafeRecip(O.S).
		 */
		TTransform GetRelativeTransform(const TTransform& Other) const
		{
			const TVector<T> SafeRecipScale = GetSafeScaleReciprocal(Other.Scale3D);
			if (HasNegativeScale(Scale3D) || HasNegativeScale(Other.Scale3D))
			{
				return FromMatrixWithDesiredScale(ToMatrixWithScale() * Other.ToMatrixWithScale().Inverse(),
					Scale3D * SafeRecipScale);
			}
			const TQuat<T> InvRotation = Other.Rotation.Inverse();
			return TTransform(InvRotation * Rotation,
				InvRotation.RotateVector(Translation - Other.Translation) * SafeRecipScale, Scale3D * SafeRecipScale);
		}
		void SetToRelativeTransform(const TTransform& ParentTransform)
		{
			*this = GetRelativeTransform(ParentTransform);
		}

		/** Rotation by normalised shortest-arc linear interpolation, translation and scale by linear interpolation. */
		void Blend(const TTransform& Atom1, const TTransform& Atom2, T Alpha)
		{
			if (Alpha <= BlendThreshold)
			{
				*this = Atom1;
				return;
			}
			if (Alpha >= 1 - BlendThreshold)
			{
				*this = Atom2;
				return;
			}
			Rotation = TQuat<T>::FastLerp(Atom1.Rotation, Atom2.Rotation, Alpha);
			Rotation.Normalize();
			Translation = FMath::Lerp(Atom1.Translation, Atom2.Translation, Alpha);
			Scale3D = FMath::Lerp(Atom1.Scale3D, Atom2.Scale3D, Alpha);
		}
		void BlendWith(const TTransform& OtherAtom, T Alpha)
		{
			const TTransform Self(*this);
			Blend(Self, OtherAtom, Alpha);
		}

		/** 1 / S per component; components within Tolerance of zero give 0. */
		static TVector<T> GetSafeScaleReciprocal(const TVector<T>& InScale, T Tolerance = UE_SMALL_NUMBER)
		{
			return TVector<T>(SafeReciprocal(InScale.X, Tolerance), SafeReciprocal(InScale.Y, Tolerance),
				SafeReciprocal(InScale.Z, Tolerance));
		}

		/** "Translation|Rotation|Scale" with the rotation as pitch, yaw and roll. */
		FString ToString() const
		{
			const TRotator<T> R = Rotator();
			return FString::Printf(TEXT("%f,%f,%f|%f,%f,%f|%f,%f,%f"), Translation.X, Translation.Y, Translation.Z,
				R.Pitch, R.Yaw, R.Roll, Scale3D.X, Scale3D.Y, Scale3D.Z);
		}

	private:
		static constexpr T BlendThreshold = static_cast<T>(0.00001);

		static T SafeReciprocal(T Value, T Tolerance) { return FMath::Abs(Value) <= Tolerance ? 0 : 1 / Value; }
		static bool HasNegativeScale(const TVector<T>& Scale) { return Scale.X < 0 || Scale.Y < 0 || Scale.Z < 0; }
		static TVector<T> UnitAxis(EAxis::Type Axis)
		{
			check(Axis == EAxis::X || Axis == EAxis::Y || Axis == EAxis::Z);
			return Axis == EAxis::X ? TVector<T>::XAxisVector
									: (Axis == EAxis::Y ? TVector<T>::YAxisVector : TVector<T>::ZAxisVector);
		}

		/** Keeps DesiredScale (signs included) and takes rotation and translation from the matrix. */
		static TTransform FromMatrixWithDesiredScale(TMatrix<T> Matrix, const TVector<T>& DesiredScale)
		{
			Matrix.RemoveScaling();
			const TVector<T> Sign = DesiredScale.GetSignVector();
			for (int32 Row = 0; Row < 3; ++Row)
			{
				for (int32 Col = 0; Col < 3; ++Col)
				{
					Matrix.M[Row][Col] *= Sign[Row];
				}
			}
			return TTransform(TQuat<T>(Matrix).GetNormalized(), Matrix.GetOrigin(), DesiredScale);
		}

		void SetFromMatrix(const TMatrix<T>& InMatrix)
		{
			TMatrix<T> Matrix = InMatrix;
			Scale3D = Matrix.ExtractScaling();
			if (InMatrix.RotDeterminant() < 0)
			{
				Scale3D.X = -Scale3D.X;
				Matrix.SetAxis(0, -Matrix.GetScaledAxis(EAxis::X));
			}
			Rotation = TQuat<T>(Matrix).GetNormalized();
			Translation = InMatrix.GetOrigin();
		}
	};

	template <typename T>
	constexpr TTransform<T> TTransform<T>::Identity{};
}
