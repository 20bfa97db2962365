/*
 * Pins down how a transform composes, inverts, blends and converts to a matrix. MakeTransform
 * builds the inputs from a rotator, and most checks push SamplePoints through two equivalent
 * routes and compare the positions. A transform scales first, then rotates, then translates, and
 * the expected values follow from that order. Mirroring and unequal scales get their own cases
 * because scale and rotation don't commute in general.
 */
#include "MathTestHelpers.h"

namespace
{
	// The origin exposes translation errors alone, while the other two points also reveal errors
	// in rotation and scale.
	const FVector SamplePoints[] = {FVector(0.0, 0.0, 0.0), FVector(1.0, -2.0, 3.0), FVector(-40.0, 7.5, 0.25)};

	FTransform MakeTransform(const FRotator& Rotation, const FVector& Translation, const FVector& Scale)
	{
		return FTransform(Rotation.Quaternion(), Translation, Scale);
	}

	TEST(MathTransform, TransformPositionScalesThenRotatesThenTranslates)
	{
		const FTransform T = MakeTransform(FRotator(0.0, 90.0, 0.0), FVector(10.0, 20.0, 30.0), FVector(2.0, 3.0, 4.0));
		// Scaling gives (2, 3, 4), the 90 degree yaw turns that into (-3, 2, 4), and the
		// translation brings it to (7, 22, 34).
		EXPECT_MATH_NEAR(T.TransformPosition(FVector(1.0, 1.0, 1.0)), FVector(10.0 - 3.0, 20.0 + 2.0, 30.0 + 4.0),
			1e-12);
		// A vector is scaled and rotated but not translated.
		EXPECT_MATH_NEAR(T.TransformVector(FVector(1.0, 1.0, 1.0)), FVector(-3.0, 2.0, 4.0), 1e-12);
		EXPECT_EQ(FTransform::Identity.TransformPosition(FVector(0.1, 0.2, 0.3)), FVector(0.1, 0.2, 0.3));
	}

	TEST(MathTransform, MultiplyAppliesTheLeftOperandFirst)
	{
		const FTransform A = MakeTransform(FRotator(10.0, 30.0, -20.0), FVector(1.0, 2.0, 3.0), FVector(1.0, 2.0, 0.5));
		const FTransform B = MakeTransform(FRotator(-35.0, 80.0, 15.0), FVector(-4.0, 0.0, 9.0), FVector(3.0));
		const FTransform AB = A * B;
		for (const FVector& P : SamplePoints)
		{
			EXPECT_MATH_NEAR(AB.TransformPosition(P), B.TransformPosition(A.TransformPosition(P)), 1e-9);
		}
		// The quaternion product runs the other way round from the transform product, since its
		// right operand acts first.
		EXPECT_MATH_NEAR(AB.GetRotation(), B.GetRotation() * A.GetRotation(), 1e-15);
		EXPECT_MATH_NEAR(AB.GetScale3D(), A.GetScale3D() * B.GetScale3D(), 1e-15);
		EXPECT_MATH_NEAR(AB.GetTranslation(),
			B.GetRotation().RotateVector(B.GetScale3D() * A.GetTranslation()) + B.GetTranslation(), 1e-12);

		FTransform InPlace = A;
		// The output is also the left operand, so Multiply must finish reading its inputs before
		// it overwrites them. The zero tolerance demands the same result as A * B.
		FTransform::Multiply(&InPlace, &InPlace, &B);
		EXPECT_MATH_NEAR(InPlace, AB, 0.0);
	}

	TEST(MathTransform, MultiplyWithAMirroringScaleGoesThroughTheMatrices)
	{
		const FTransform Mirrored =
			MakeTransform(FRotator(0.0, 30.0, 0.0), FVector(1.0, 2.0, 3.0), FVector(-1.0, 1.0, 1.0));
		const FTransform B = MakeTransform(FRotator(20.0, 0.0, 45.0), FVector(0.0, 5.0, 0.0), FVector(2.0));
		// In B * Mirrored the mirror sits between the two rotations, so multiplying quaternions
		// and scales separately would give a wrong rotation. Both products must report the mirror
		// on X.
		for (const FTransform& Product : {Mirrored * B, B * Mirrored})
		{
			EXPECT_EQ(Product.GetScale3D(), FVector(-2.0, 2.0, 2.0));
		}
		for (const FVector& P : SamplePoints)
		{
			EXPECT_MATH_NEAR((Mirrored * B).TransformPosition(P), B.TransformPosition(Mirrored.TransformPosition(P)),
				1e-9);
			EXPECT_MATH_NEAR((B * Mirrored).TransformPosition(P), Mirrored.TransformPosition(B.TransformPosition(P)),
				1e-9);
		}
	}

	TEST(MathTransform, InverseUndoesTheTransform)
	{
		// An inverse is itself applied scale first, so it can undo a transform exactly just where
		// scale and rotation commute. That holds for the uniform scales and for an X mirror
		// combined with a roll, which turns about X.
		const FTransform Cases[] = {
			MakeTransform(FRotator(10.0, 30.0, -20.0), FVector(1.0, 2.0, 3.0), FVector(2.0)),
			MakeTransform(FRotator(-80.0, 175.0, 5.0), FVector(-100.0, 0.5, 7.0), FVector(0.5)),
			// A mirror across the axis the transform turns about.
			MakeTransform(FRotator(0.0, 0.0, 60.0), FVector(3.0, 4.0, 5.0), FVector(-2.0, 2.0, 2.0)),
		};
		for (const FTransform& T : Cases)
		{
			SCOPED_TRACE(ToUtf8(T.ToString()));
			const FTransform Inverse = T.Inverse();
			for (const FVector& P : SamplePoints)
			{
				EXPECT_MATH_NEAR(Inverse.TransformPosition(T.TransformPosition(P)), P, 1e-9);
				// This call reverses the steps one by one, so it doesn't depend on scale and
				// rotation commuting.
				EXPECT_MATH_NEAR(T.InverseTransformPosition(T.TransformPosition(P)), P, 1e-9);
			}
		}
	}

	TEST(MathTransform, InverseFollowsTheEngineFormula)
	{
		struct FCase
		{
			FTransform T;
			FVector InvScale;
		};
		const FCase Cases[] = {
			{MakeTransform(FRotator(10.0, 30.0, -20.0), FVector(1.0, 2.0, 3.0), FVector(2.0, 4.0, 0.5)),
				FVector(0.5, 0.25, 2.0)},
			// A negative scale takes the same path, not the matrix inverse.
			{MakeTransform(FRotator(15.0, -40.0, 60.0), FVector(3.0, 4.0, 5.0), FVector(-2.0, 2.0, 4.0)),
				FVector(-0.5, 0.5, 0.25)},
		};
		for (const FCase& Case : Cases)
		{
			const FTransform& T = Case.T;
			SCOPED_TRACE(ToUtf8(T.ToString()));
			const FTransform Inverse = T.Inverse();
			const FQuat InvRotation = T.GetRotation().Inverse();
			EXPECT_EQ(Inverse.GetRotation(), InvRotation);
			// The scales are powers of two, so their reciprocals are exact and can be compared
			// without a tolerance.
			EXPECT_EQ(Inverse.GetScale3D(), Case.InvScale);
			// The negated translation is scaled before it is unrotated, in the same order in which
			// a transform treats a point.
			EXPECT_MATH_NEAR(Inverse.GetTranslation(), InvRotation.RotateVector(Case.InvScale * -T.GetTranslation()),
				1e-15);
		}
	}

	TEST(MathTransform, InverseOfAMirrorAcrossATurnedAxisKeepsTheScaleBeforeTheRotation)
	{
		// Mirrored in X, then turned 90 degrees about Z: (20, 0, 0) goes to (100, -20, 0). The inverse unturns, then
		// unmirrors, which lands on the other side.
		const FTransform T = MakeTransform(FRotator(0.0, 90.0, 0.0), FVector(100.0, 0.0, 0.0), FVector(-1.0, 1.0, 1.0));
		EXPECT_MATH_NEAR(T.TransformPosition(FVector(20.0, 0.0, 0.0)), FVector(100.0, -20.0, 0.0), 1e-12);
		// The inverse scales to (-100, -20, 0), unturns to (-20, 100, 0) and adds its translation
		// (0, -100, 0), ending at (-20, 0, 0).
		EXPECT_MATH_NEAR(T.Inverse().TransformPosition(FVector(100.0, -20.0, 0.0)), FVector(-20.0, 0.0, 0.0), 1e-12);
		// Here the translation is removed first, leaving (0, -20, 0). Unturning gives (-20, 0, 0)
		// and unmirroring gives the original 20.
		EXPECT_MATH_NEAR(T.InverseTransformPosition(FVector(100.0, -20.0, 0.0)), FVector(20.0, 0.0, 0.0), 1e-12);
	}

	TEST(MathTransform, ZeroScaleComponentsHaveAZeroReciprocal)
	{
		const FTransform Flat(FQuat::Identity, FVector(1.0, 2.0, 3.0), FVector(2.0, 0.0, 1e-9));
		// The offset from the translation is (4, 5, 6), and the reciprocal scale (0.5, 0, 0)
		// leaves (2, 0, 0). A scale of 1e-9 counts as zero, which avoids a huge reciprocal.
		EXPECT_EQ(Flat.InverseTransformPosition(FVector(5.0, 7.0, 9.0)), FVector(2.0, 0.0, 0.0));
		EXPECT_EQ(Flat.Inverse().GetScale3D(), FVector(0.5, 0.0, 0.0));
		EXPECT_EQ(FTransform::GetSafeScaleReciprocal(FVector(-4.0, 5e-9, -5e-9)), FVector(-0.25, 0.0, 0.0));

		const FTransform Collapsed =
			MakeTransform(FRotator(0.0, 45.0, 0.0), FVector(1.0, 2.0, 3.0), FVector(0.0, 1e-9, -1e-9));
		// When each scale component is nearly zero the inverse is the identity, including its
		// scale of 1, rather than a transform with zero scale.
		EXPECT_MATH_NEAR(Collapsed.Inverse(), FTransform::Identity, 0.0);
	}

	TEST(MathTransform, RelativeTransformComposesBackToTheOriginal)
	{
		const FTransform Child =
			MakeTransform(FRotator(10.0, 30.0, -20.0), FVector(1.0, 2.0, 3.0), FVector(1.0, 2.0, 0.5));
		// Both parents have scales of equal magnitude on the three axes, so undoing them adds no
		// shear that a transform couldn't hold.
		const FTransform Parents[] = {
			MakeTransform(FRotator(-35.0, 80.0, 15.0), FVector(-4.0, 0.0, 9.0), FVector(3.0)),
			MakeTransform(FRotator(0.0, -90.0, 0.0), FVector(0.0, 10.0, 0.0), FVector(-2.0, 2.0, 2.0)),
		};
		for (const FTransform& Parent : Parents)
		{
			SCOPED_TRACE(ToUtf8(Parent.ToString()));
			const FTransform Relative = Child.GetRelativeTransform(Parent);
			for (const FVector& P : SamplePoints)
			{
				// Relative stands on the left because it acts before the parent.
				EXPECT_MATH_NEAR((Relative * Parent).TransformPosition(P), Child.TransformPosition(P), 1e-9);
			}
			FTransform InPlace = Child;
			InPlace.SetToRelativeTransform(Parent);
			EXPECT_MATH_NEAR(InPlace, Relative, 0.0);
		}
	}

	TEST(MathTransform, RelativeTransformFollowsTheEngineFormula)
	{
		const FTransform Child =
			MakeTransform(FRotator(10.0, 30.0, -20.0), FVector(1.0, 2.0, 3.0), FVector(1.0, 2.0, 0.5));
		const FTransform Parent =
			MakeTransform(FRotator(-35.0, 80.0, 15.0), FVector(-4.0, 0.0, 9.0), FVector(2.0, 0.0, 4.0));
		const FTransform Relative = Child.GetRelativeTransform(Parent);
		// The reciprocals of the parent scale (2, 0, 4), with zero standing in for the undefined
		// one.
		const FVector RecipScale(0.5, 0.0, 0.25);
		const FQuat InvParent = Parent.GetRotation().Inverse();
		EXPECT_EQ(Relative.GetScale3D(), Child.GetScale3D() * RecipScale);
		EXPECT_EQ(Relative.GetRotation(), InvParent * Child.GetRotation());
		// The offset is unrotated before it is unscaled, the opposite order to the translation of
		// an inverse. The flat Y axis therefore ends at zero.
		EXPECT_MATH_NEAR(Relative.GetTranslation(),
			InvParent.RotateVector(Child.GetTranslation() - Parent.GetTranslation()) * RecipScale, 1e-15);
	}

	TEST(MathTransform, MatrixRoundTripKeepsScaleRotationAndTranslation)
	{
		const FTransform Cases[] = {
			MakeTransform(FRotator(10.0, 30.0, -20.0), FVector(1.0, 2.0, 3.0), FVector(1.0, 2.0, 0.5)),
			MakeTransform(FRotator(-60.0, 100.0, 35.0), FVector(-9.0, 0.0, 4.0), FVector(-3.0, 1.0, 1.0)),
		};
		for (const FTransform& T : Cases)
		{
			SCOPED_TRACE(ToUtf8(T.ToString()));
			const FMatrix M = T.ToMatrixWithScale();
			const FTransform Back(M);
			EXPECT_MATH_NEAR(Back, T, 1e-9);
			for (const FVector& P : SamplePoints)
			{
				EXPECT_MATH_NEAR(FVector(M.TransformPosition(P)), T.TransformPosition(P), 1e-9);
			}
		}
	}

	TEST(MathTransform, BlendSlerpsRotationAndLerpsTheRest)
	{
		const FTransform A(FQuat::Identity, FVector(0.0, 0.0, 0.0), FVector(1.0));
		const FTransform B(FQuat(FVector::UpVector, UE_DOUBLE_HALF_PI), FVector(10.0, 0.0, 0.0), FVector(3.0));
		FTransform Half;
		Half.Blend(A, B, 0.5);
		// Halfway between no turn and 90 degrees about Z is 45 degrees, or pi / 4.
		EXPECT_MATH_NEAR(Half.GetRotation(), FQuat(FVector::UpVector, UE_DOUBLE_PI / 4.0), 1e-12);
		EXPECT_EQ(Half.GetTranslation(), FVector(5.0, 0.0, 0.0));
		EXPECT_EQ(Half.GetScale3D(), FVector(2.0));
	}

	TEST(MathTransform, ToStringListsTranslationRotatorAndScale)
	{
		const FTransform T(FRotator(10.0, 20.0, 30.0), FVector(1.0, 2.0, 3.0), FVector(1.0, 1.0, 2.0));
		// The middle group is pitch, yaw, roll, read back from the stored quaternion.
		EXPECT_EQ(ToUtf8(T.ToString()),
			"1.000000,2.000000,3.000000|10.000000,20.000000,30.000000|1.000000,1.000000,2.000000");
	}
}
