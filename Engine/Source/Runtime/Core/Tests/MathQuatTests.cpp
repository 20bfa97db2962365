/*
 * Fixes the conventions and edge cases of quaternion rotation, products, normalisation,
 * interpolation and the search for a rotation between two vectors. Expected rotations are mostly
 * built with AboutZ or the axis-angle constructor, so the half-angle test underlies the others.
 * Since Q and -Q turn vectors alike, results are compared by components only where the sign is
 * settled. Exact equality marks results that must carry no rounding at all.
 */
#include "MathTestHelpers.h"

namespace
{
	FQuat AboutZ(double Degrees)
	{
		return FQuat(FVector::UpVector, FMath::DegreesToRadians(Degrees));
	}

	TEST(MathQuat, AxisAngleConstructorUsesTheHalfAngle)
	{
		const FQuat Q(FVector::UpVector, UE_DOUBLE_HALF_PI);
		EXPECT_EQ(Q.X, 0.0);
		EXPECT_EQ(Q.Y, 0.0);
		EXPECT_DOUBLE_EQ(Q.Z, FMath::Sin(UE_DOUBLE_PI / 4.0));
		EXPECT_DOUBLE_EQ(Q.W, FMath::Cos(UE_DOUBLE_PI / 4.0));
	}

	TEST(MathQuat, IdentityRotationReturnsTheExactInput)
	{
		// With a zero vector part the cross products vanish, so no rounding may creep in. The
		// 1e300 entry would overflow to infinity in a formula that squares it.
		const FVector Inputs[] = {FVector(0.1, -7.3, 1e-9), FVector(-13.782, 0.0, -26.647),
			FVector(1e300, -1e-300, 3.0)};
		for (const FVector& V : Inputs)
		{
			EXPECT_EQ(FQuat::Identity.RotateVector(V), V);
			EXPECT_EQ(FQuat::Identity.UnrotateVector(V), V);
		}
	}

	TEST(MathQuat, RotateVectorUsesTheEngineFormEvenForNonUnitQuaternions)
	{
		// A half turn about Z, scaled by 2: V + 2W(Q x V) + 2 Q x (Q x V) gives (-7, 0, 0); a rotation matrix built
		// from the same quaternion would give |Q|^2 times the turned vector, (-4, 0, 0).
		const FQuat Scaled(0.0, 0.0, 2.0, 0.0);
		EXPECT_EQ(Scaled.RotateVector(FVector(1.0, 0.0, 0.0)), FVector(-7.0, 0.0, 0.0));
		// W is 0 and the vector part enters twice, so negating it for the inverse changes nothing
		// and both directions agree.
		EXPECT_EQ(Scaled.UnrotateVector(FVector(1.0, 0.0, 0.0)), FVector(-7.0, 0.0, 0.0));

		const FQuat Turn = AboutZ(90.0);
		EXPECT_MATH_NEAR(Turn.RotateVector(FVector::ForwardVector), FVector::RightVector, 1e-15);
		EXPECT_MATH_NEAR(Turn.UnrotateVector(FVector::RightVector), FVector::ForwardVector, 1e-15);
	}

	TEST(MathQuat, ProductAppliesTheRightHandSideFirst)
	{
		const FQuat Yaw = AboutZ(90.0);
		const FQuat Roll(FVector::ForwardVector, UE_DOUBLE_HALF_PI);
		const FVector V = FVector::RightVector;
		// Roll first turns +Y to +Z, which the yaw leaves alone; the other order would give -X.
		EXPECT_MATH_NEAR((Yaw * Roll).RotateVector(V), FVector::UpVector, 1e-15);
		EXPECT_MATH_NEAR((Yaw * Roll).RotateVector(V), Yaw.RotateVector(Roll.RotateVector(V)), 1e-15);
		// Here the yaw acts first and turns +Y to -X, which lies on the roll axis and so stays
		// put.
		EXPECT_MATH_NEAR((Roll * Yaw).RotateVector(V), -FVector::ForwardVector, 1e-15);
	}

	TEST(MathQuat, InverseIsTheConjugate)
	{
		// The squared size is 0.95, not 1. A true inverse would divide by it, but only the signs
		// of X, Y and Z change, so the product with the inverse is the identity only for unit
		// quaternions.
		const FQuat Q(0.1, -0.2, 0.3, 0.9);
		EXPECT_EQ(Q.Inverse(), FQuat(-0.1, 0.2, -0.3, 0.9));
		const FQuat Unit = Q.GetNormalized();
		EXPECT_MATH_NEAR(Unit * Unit.Inverse(), FQuat::Identity, 1e-15);
	}

	TEST(MathQuat, NormalizeFallsBackToIdentityBelowTheTolerance)
	{
		// This is not zero, but its squared size is only 1e-10, too small to give a reliable
		// direction.
		FQuat Tiny(1e-5, 0.0, 0.0, 0.0);
		Tiny.Normalize();
		EXPECT_EQ(Tiny, FQuat::Identity);

		FQuat Zero(0.0, 0.0, 0.0, 0.0);
		Zero.Normalize();
		EXPECT_EQ(Zero, FQuat::Identity);

		EXPECT_EQ(FQuat(0.0, 0.0, 0.0, 2.0).GetNormalized(), FQuat::Identity);
		EXPECT_MATH_NEAR(FQuat(0.0, 0.0, 3.0, 4.0).GetNormalized(), FQuat(0.0, 0.0, 0.6, 0.8), 1e-15);
	}

	TEST(MathQuat, EqualsTreatsQAndMinusQAsTheSameRotation)
	{
		const FQuat Q = AboutZ(30.0);
		EXPECT_TRUE(Q.Equals(Q * -1.0));
		// Equals accepts the negated quaternion, but the operator compares components and tells
		// the two apart.
		EXPECT_FALSE(Q == Q * -1.0);
		EXPECT_FALSE(Q.Equals(AboutZ(31.0)));
	}

	TEST(MathQuat, SlerpNotNormalizedInterpolatesOnTheSphereForWideAngles)
	{
		const FQuat Result = FQuat::Slerp_NotNormalized(FQuat::Identity, AboutZ(90.0), 0.5);
		// The two inputs are 45 degrees apart as quaternions, so sine weights apply. A straight
		// blend would point the same way but have length cos(22.5 degrees), about 0.924, and would
		// fail the size check.
		EXPECT_MATH_NEAR(Result, AboutZ(45.0), 1e-15);
		EXPECT_NEAR(Result.Size(), 1.0, 1e-15);
		EXPECT_EQ(FQuat::Slerp_NotNormalized(FQuat::Identity, AboutZ(90.0), 0.0), FQuat::Identity);
	}

	TEST(MathQuat, SlerpTakesTheShorterArc)
	{
		// -AboutZ(90) is the same rotation; a negative dot product flips the second weight.
		const FQuat Negated = AboutZ(90.0) * -1.0;
		// Without the flip the path would run the long way round, through 270 degrees instead of
		// 90.
		const FQuat Half = FQuat::Slerp_NotNormalized(FQuat::Identity, Negated, 0.5);
		EXPECT_GT(Half.W, 0.0);
		EXPECT_MATH_NEAR(Half, AboutZ(45.0), 1e-15);

		// At Alpha 1 the result is -B: the same rotation as B.
		const FQuat End = FQuat::Slerp_NotNormalized(FQuat::Identity, Negated, 1.0);
		EXPECT_NEAR(End.Z, -Negated.Z, 1e-15);
		EXPECT_NEAR(End.W, -Negated.W, 1e-15);

		EXPECT_MATH_NEAR(FQuat::Slerp(FQuat::Identity, Negated, 0.25), AboutZ(22.5), 1e-15);
	}

	TEST(MathQuat, SlerpIsLinearForNearlyEqualRotationsAndOnlySlerpNormalizes)
	{
		// cos(0.01 rad / 2) > 0.9999: the weights are exactly 1 - Alpha and Alpha.
		const FQuat A = FQuat::Identity;
		const FQuat B(FVector::UpVector, 0.01);
		const FQuat Linear = FQuat::Slerp_NotNormalized(A, B, 0.5);
		// The expected value repeats the weighted sum term by term because the comparison is
		// exact.
		EXPECT_EQ(Linear,
			FQuat(0.5 * A.X + 0.5 * B.X, 0.5 * A.Y + 0.5 * B.Y, 0.5 * A.Z + 0.5 * B.Z, 0.5 * A.W + 0.5 * B.W));
		// The midpoint of the chord has length cos(0.0025), so its squared size falls short of 1
		// by about 6.25e-6, which shows that no normalisation took place.
		EXPECT_LT(Linear.SizeSquared(), 1.0 - 1e-6);

		const FQuat Normalized = FQuat::Slerp(A, B, 0.5);
		EXPECT_NEAR(Normalized.SizeSquared(), 1.0, 1e-15);
		EXPECT_MATH_NEAR(Normalized, FQuat(FVector::UpVector, 0.005), 1e-12);
	}

	TEST(MathQuat, FindBetweenVectorsTurnsOneDirectionOntoTheOther)
	{
		struct FCase
		{
			FVector A;
			FVector B;
		};
		// The vectors have unequal lengths on purpose, since only direction should matter. The
		// last pair is parallel and needs no turn.
		const FCase Cases[] = {
			{FVector(2.0, 0.0, 0.0), FVector(0.0, 0.0, 5.0)},
			{FVector(1.0, 2.0, 3.0), FVector(-3.0, 0.5, 0.25)},
			{FVector(0.0, -4.0, 0.0), FVector(0.0, -0.5, 0.0)},
		};
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(ToUtf8(Case.A.ToString() + TEXT(" -> ") + Case.B.ToString()));
			const FQuat Q = FQuat::FindBetweenVectors(Case.A, Case.B);
			EXPECT_NEAR(Q.SizeSquared(), 1.0, 1e-12);
			// Rotation keeps length, so both sides are reduced to unit vectors before comparing.
			EXPECT_MATH_NEAR(Q.RotateVector(Case.A.GetSafeNormal()), Case.B.GetSafeNormal(), 1e-12);
		}
		EXPECT_EQ(FQuat::FindBetweenVectors(FVector(0.0, 3.0, 0.0), FVector(0.0, 1.0, 0.0)), FQuat::Identity);
	}

	// Opposite vectors have a zero cross product, so it cannot supply the axis and some other
	// perpendicular has to be chosen. The test accepts any such axis: it checks a zero dot product
	// with A, and W equal to cos(90 degrees), which is 0.
	TEST(MathQuat, FindBetweenOppositeVectorsIsAHalfTurnAboutAPerpendicularAxis)
	{
		const FVector Directions[] = {FVector(3.0, 0.0, 0.0), FVector(0.0, -2.0, 1.0), FVector(1.0, 1.0, 1.0)};
		for (const FVector& A : Directions)
		{
			SCOPED_TRACE(ToUtf8(A.ToString()));
			const FQuat Q = FQuat::FindBetweenVectors(A, A * -2.0);
			EXPECT_EQ(Q.W, 0.0);
			EXPECT_NEAR(Q.SizeSquared(), 1.0, 1e-12);
			EXPECT_NEAR(FVector(Q.X, Q.Y, Q.Z) | A, 0.0, 1e-12);
			EXPECT_MATH_NEAR(Q.RotateVector(A), -A, 1e-12);
		}
	}

	// A zero vector has no direction to turn from or to, so no rotation is the only neutral
	// answer.
	TEST(MathQuat, FindBetweenAZeroVectorIsTheIdentity)
	{
		EXPECT_EQ(FQuat::FindBetweenVectors(FVector::ZeroVector, FVector(1.0, 2.0, 3.0)), FQuat::Identity);
		EXPECT_EQ(FQuat::FindBetweenVectors(FVector(1.0, 2.0, 3.0), FVector::ZeroVector), FQuat::Identity);
	}

	TEST(MathQuat, AngleAndAxisComeBackFromTheQuaternion)
	{
		const FVector Axis = FVector(1.0, 2.0, -2.0).GetSafeNormal();
		const FQuat Q(Axis, 1.25);
		FVector OutAxis;
		double OutAngle = 0.0;
		Q.ToAxisAndAngle(OutAxis, OutAngle);
		EXPECT_NEAR(OutAngle, 1.25, 1e-12);
		EXPECT_MATH_NEAR(OutAxis, Axis, 1e-12);
		// The identity has a zero vector part and thus no axis of its own; +X is returned so that
		// callers still get a unit vector.
		EXPECT_EQ(FQuat::Identity.GetRotationAxis(), FVector::ForwardVector);
	}
}
