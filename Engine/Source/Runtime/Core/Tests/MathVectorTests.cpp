/*
 * Checks vector operations at the points where their behaviour changes: at tolerances, at exact
 * unit length and at non-finite values. Each test builds small vectors and compares them exactly
 * where the arithmetic allows it, and within a tolerance elsewhere. Rotation is cross-checked
 * against a quaternion, and the axis frame is checked by its lengths and dot products rather than
 * by fixed vectors.
 */
#include "MathTestHelpers.h"

#include <cmath>
#include <limits>

namespace
{
	struct FSafeNormalCase
	{
		FVector Input;
		// Compared with the squared size, not the size. A vector of length 0.5 has a squared size
		// of 0.25, so a tolerance of 0.5 turns it into zero.
		double Tolerance;
		FVector Expected;
	};

	TEST(MathVector, GetSafeNormalKeepsUnitVectorsZeroesTinyOnesAndScalesTheRest)
	{
		const FSafeNormalCase Cases[] = {
			// Squared size exactly 1 comes back unchanged, even when the tolerance is larger than 1.
			{FVector(0.0, 1.0, 0.0), 1e-8, FVector(0.0, 1.0, 0.0)},
			{FVector(0.0, 0.0, -1.0), 2.0, FVector(0.0, 0.0, -1.0)},
			// Below the tolerance: zero.
			{FVector(0.9e-4, 0.0, 0.0), 1e-8, FVector::ZeroVector},
			{FVector::ZeroVector, 1e-8, FVector::ZeroVector},
			{FVector(0.5, 0.0, 0.0), 0.5, FVector::ZeroVector},
			// At or above the tolerance: multiplied by 1 / size.
			{FVector(1.1e-4, 0.0, 0.0), 1e-8, FVector(1.0, 0.0, 0.0)},
			{FVector(3.0, 0.0, 4.0), 1e-8, FVector(0.6, 0.0, 0.8)},
		};
		for (const FSafeNormalCase& Case : Cases)
		{
			SCOPED_TRACE(ToUtf8(Case.Input.ToString()));
			EXPECT_MATH_NEAR(Case.Input.GetSafeNormal(Case.Tolerance), Case.Expected, 1e-12);
		}
		// The second argument replaces the zero vector as the result for input that is too short.
		EXPECT_EQ(FVector(0.0, 0.0, 0.0).GetSafeNormal(UE_SMALL_NUMBER, FVector::UpVector), FVector::UpVector);
	}

	TEST(MathVector, GetSafeNormalReturnsTheExactInputWhenItIsAlreadyUnit)
	{
		// 0.6 and 0.8 are not exact in binary, yet their squares sum to exactly 1: no rescaling may touch them.
		const FVector Unit(0.6, 0.8, 0.0);
		// Guards the premise: if the squares didn't sum to exactly 1, the checks below would test
		// the rescaling path instead.
		ASSERT_EQ(Unit.SizeSquared(), 1.0);
		const FVector Normal = Unit.GetSafeNormal();
		EXPECT_EQ(Normal.X, 0.6);
		EXPECT_EQ(Normal.Y, 0.8);
	}

	TEST(MathVector, NormalizeLeavesVectorsAtOrBelowTheToleranceAlone)
	{
		// The squared size is 1e-10, below the default tolerance. Normalize then reports false and
		// keeps the value, whereas GetSafeNormal returns zero.
		FVector Small(1e-5, 0.0, 0.0);
		EXPECT_FALSE(Small.Normalize());
		EXPECT_EQ(Small, FVector(1e-5, 0.0, 0.0));

		FVector Large(0.0, -2.0, 0.0);
		EXPECT_TRUE(Large.Normalize());
		EXPECT_EQ(Large, FVector(0.0, -1.0, 0.0));
	}

	TEST(MathVector, IsNearlyZeroIsFalseAsSoonAsOneComponentExceedsTheTolerance)
	{
		// Each component is tested on its own and the limit is inclusive. The length here is about
		// 1.41e-4, yet the vector passes.
		EXPECT_TRUE(FVector(1e-4, -1e-4, 0.0).IsNearlyZero(1e-4));
		EXPECT_FALSE(FVector(0.0, 0.0, -1.01e-4).IsNearlyZero(1e-4));
		EXPECT_FALSE(FVector(1.01e-4, 0.0, 0.0).IsNearlyZero(1e-4));
		EXPECT_TRUE(FVector(0.0, 0.0, 0.0).IsNearlyZero(0.0));
	}

	TEST(MathVector, OperatorsFollowTheEngineMeaning)
	{
		const FVector A(1.0, 2.0, 3.0);
		const FVector B(4.0, -5.0, 6.0);
		// The | operator is the dot product and ^ the cross product, while * multiplies component
		// by component.
		EXPECT_EQ(A | B, 4.0 - 10.0 + 18.0);
		EXPECT_EQ(A ^ B, FVector(2.0 * 6.0 - 3.0 * -5.0, 3.0 * 4.0 - 1.0 * 6.0, 1.0 * -5.0 - 2.0 * 4.0));
		EXPECT_EQ(FVector::ForwardVector ^ FVector::RightVector, FVector::UpVector);
		EXPECT_EQ(A * B, FVector(4.0, -10.0, 18.0));
		EXPECT_EQ(A * 2.0f, FVector(2.0, 4.0, 6.0));
		EXPECT_EQ(0.5f * A, FVector(0.5, 1.0, 1.5));
		EXPECT_DOUBLE_EQ(FVector::Distance(A, B), FMath::Sqrt(9.0 + 49.0 + 9.0));
	}

	TEST(MathVector, FloatScaleIsPromotedToDouble)
	{
		const float Scale = 0.1f;
		const FVector Scaled = FVector(1.0, 1.0, 1.0) * Scale;
		// Widening 0.1f to double keeps its float rounding error, so the result equals the widened
		// float and not the double 0.1.
		EXPECT_EQ(Scaled.X, static_cast<double>(Scale));
		EXPECT_NE(Scaled.X, 0.1);
	}

	TEST(MathVector, ToStringUsesThreeDecimals)
	{
		EXPECT_EQ(ToUtf8(FVector(1.0, -2.5, 3.14159).ToString()), "X=1.000 Y=-2.500 Z=3.142");
		EXPECT_EQ(ToUtf8(FVector(-13.7823, 0.0, -26.6467).ToString()), "X=-13.782 Y=0.000 Z=-26.647");
		EXPECT_EQ(ToUtf8(FVector2D(0.5, 2.0).ToString()), "X=0.500 Y=2.000");
	}

	TEST(MathVector, ContainsNaNDetectsNonFiniteComponents)
	{
		EXPECT_FALSE(FVector(1.0, 2.0, 3.0).ContainsNaN());
		EXPECT_TRUE(FVector(std::nan(""), 0.0, 0.0).ContainsNaN());
		// Infinity counts too, although the name mentions NaN alone.
		EXPECT_TRUE(FVector(0.0, 0.0, std::numeric_limits<double>::infinity()).ContainsNaN());
	}

	TEST(MathVector, RotateAngleAxisTurnsXTowardYAboutZ)
	{
		EXPECT_MATH_NEAR(FVector::ForwardVector.RotateAngleAxis(90.0, FVector::UpVector), FVector::RightVector, 1e-12);
		const FVector V(1.0, 2.0, 3.0);
		const FVector Axis = FVector(1.0, -1.0, 2.0).GetSafeNormal();
		// RotateAngleAxis takes degrees and the quaternion takes radians. The axis is normalized
		// first because a quaternion built from a longer one wouldn't be a pure rotation.
		EXPECT_MATH_NEAR(V.RotateAngleAxis(40.0, Axis), FQuat(Axis, FMath::DegreesToRadians(40.0)).RotateVector(V),
			1e-12);
	}

	TEST(MathVector, FindBestAxisVectorsGivesAnOrthonormalFrame)
	{
		// Up is among the inputs because crossing a direction with a parallel reference vector
		// gives zero, so a frame built on a fixed up axis would collapse there.
		for (const FVector& Direction :
			{FVector::UpVector, FVector(1.0, 2.0, -3.0).GetSafeNormal(), FVector::LeftVector})
		{
			FVector Axis1;
			FVector Axis2;
			Direction.FindBestAxisVectors(Axis1, Axis2);
			EXPECT_NEAR(Axis1.Size(), 1.0, 1e-12);
			EXPECT_NEAR(Axis2.Size(), 1.0, 1e-12);
			EXPECT_NEAR(Axis1 | Direction, 0.0, 1e-12);
			EXPECT_NEAR(Axis2 | Direction, 0.0, 1e-12);
			EXPECT_NEAR(Axis1 | Axis2, 0.0, 1e-12);
		}
	}

	TEST(MathVector, VInterpToMovesAClampedFractionOfTheWay)
	{
		const FVector Start(0.0, 0.0, 0.0);
		const FVector Target(10.0, 0.0, 0.0);
		// The fraction is time step times speed, here 0.5. In the next check it would be 5 and is
		// clamped to 1, so the target isn't overshot.
		EXPECT_EQ(FMath::VInterpTo(Start, Target, 0.25f, 2.0f), FVector(5.0, 0.0, 0.0));
		EXPECT_EQ(FMath::VInterpTo(Start, Target, 1.0f, 5.0f), Target);
		// A speed of zero means jump to the target, not stay in place.
		EXPECT_EQ(FMath::VInterpTo(Start, Target, 0.1f, 0.0f), Target);
		// The remaining distance is small enough to snap to the target, although the fraction
		// would be just 0.1.
		EXPECT_EQ(FMath::VInterpTo(Start, FVector(0.005, 0.0, 0.0), 0.1f, 1.0f), FVector(0.005, 0.0, 0.0));
	}
}
