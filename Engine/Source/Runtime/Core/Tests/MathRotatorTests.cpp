/*
 * Checks rotator maths by computing one rotation along several paths and comparing the results
 * within small tolerances. Expected values come from hand-picked axis turns, from quaternions
 * built one axis at a time and from the half-angle formula written out. The later tests go back
 * from quaternions and direction vectors to angles, where one rotation can have more than one set
 * of angles. The constructor takes pitch, yaw, roll in that order, in degrees.
 */
#include "MathTestHelpers.h"

namespace
{
	struct FAxisCase
	{
		const char* Name;
		FRotator Rotator;
		FVector Input;
		FVector Expected;
	};

	TEST(MathRotator, EachAxisTurnsTheEngineWay)
	{
		const FAxisCase Cases[] = {
			{"yaw turns +X toward +Y", FRotator(0.0, 90.0, 0.0), FVector::ForwardVector, FVector::RightVector},
			{"pitch raises +X toward +Z", FRotator(90.0, 0.0, 0.0), FVector::ForwardVector, FVector::UpVector},
			{"roll turns +Y toward -Z", FRotator(0.0, 0.0, 90.0), FVector::RightVector, FVector::DownVector},
			{"roll turns +Z toward +Y", FRotator(0.0, 0.0, 90.0), FVector::UpVector, FVector::RightVector},
		};
		for (const FAxisCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Name);
			// The quaternion, the rotator and the matrix must agree on the direction of each turn,
			// so a sign error in one of them shows up here.
			EXPECT_MATH_NEAR(Case.Rotator.Quaternion().RotateVector(Case.Input), Case.Expected, 1e-15);
			EXPECT_MATH_NEAR(Case.Rotator.RotateVector(Case.Input), Case.Expected, 1e-15);
			EXPECT_MATH_NEAR(FVector(FRotationMatrix(Case.Rotator).TransformVector(Case.Input)), Case.Expected, 1e-15);
		}
	}

	TEST(MathRotator, QuaternionAppliesRollThenPitchThenYaw)
	{
		const FRotator R(25.0, -70.0, 140.0);
		const FQuat Yaw(FVector::UpVector, FMath::DegreesToRadians(R.Yaw));
		// Pitch and roll are negated because a positive quaternion turn about +Y takes +X toward
		// -Z, and one about +X takes +Y toward +Z, both opposite to the rotator's sense. Yaw needs
		// no sign change.
		const FQuat Pitch(FVector::RightVector, -FMath::DegreesToRadians(R.Pitch));
		const FQuat Roll(FVector::ForwardVector, -FMath::DegreesToRadians(R.Roll));
		// In a quaternion product the right operand acts first, so roll is applied before pitch
		// and yaw.
		EXPECT_MATH_NEAR(R.Quaternion(), Yaw * Pitch * Roll, 1e-15);
	}

	TEST(MathRotator, QuaternionMatchesTheHalfAngleFormula)
	{
		const FRotator R(10.0, 20.0, 30.0);
		const double HalfP = FMath::DegreesToRadians(R.Pitch) / 2.0;
		const double HalfY = FMath::DegreesToRadians(R.Yaw) / 2.0;
		const double HalfR = FMath::DegreesToRadians(R.Roll) / 2.0;
		const double SP = FMath::Sin(HalfP), CP = FMath::Cos(HalfP);
		const double SY = FMath::Sin(HalfY), CY = FMath::Cos(HalfY);
		const double SR = FMath::Sin(HalfR), CR = FMath::Cos(HalfR);
		const FQuat Expected(CR * SP * SY - SR * CP * CY, -CR * SP * CY - SR * CP * SY, CR * CP * SY - SR * SP * CY,
			CR * CP * CY + SR * SP * SY);
		const FQuat Q = R.Quaternion();
		EXPECT_NEAR(Q.X, Expected.X, 1e-15);
		EXPECT_NEAR(Q.Y, Expected.Y, 1e-15);
		EXPECT_NEAR(Q.Z, Expected.Z, 1e-15);
		EXPECT_NEAR(Q.W, Expected.W, 1e-15);
	}

	TEST(MathRotator, QuaternionRoundTripGivesNormalizedAngles)
	{
		const FRotator Cases[] = {
			FRotator(10.0, 20.0, 30.0),
			FRotator(-45.0, 179.0, -120.0),
			FRotator(89.0, -30.0, 60.0),
			FRotator(0.0, 270.0, 0.0),
		};
		for (const FRotator& R : Cases)
		{
			SCOPED_TRACE(ToUtf8(R.ToString()));
			const FRotator Back = R.Quaternion().Rotator();
			// A yaw of 270 comes back as -90, so this passes because rotator comparison ignores
			// whole turns.
			EXPECT_MATH_NEAR(Back, R, 1e-9);
			EXPECT_GT(Back.Yaw, -180.0);
			EXPECT_LE(Back.Yaw, 180.0);
			EXPECT_MATH_NEAR(FRotator(R.Quaternion()), Back, 0.0);
		}
	}

	TEST(MathRotator, RotatorNearThePoleKeepsTheRotation)
	{
		const FRotator Cases[] = {FRotator(90.0, 30.0, 10.0), FRotator(-90.0, -60.0, 45.0)};
		for (const FRotator& R : Cases)
		{
			SCOPED_TRACE(ToUtf8(R.ToString()));
			const FRotator Back = R.Quaternion().Rotator();
			// At the pole yaw and roll turn about the same line, so the original angles can't be
			// recovered. The rotation itself is compared instead.
			EXPECT_EQ(FMath::Abs(Back.Pitch), 90.0);
			EXPECT_MATH_NEAR(Back.Quaternion(), R.Quaternion(), 1e-9);
		}
	}

	TEST(MathRotator, VectorAndOrientationAgree)
	{
		const FRotator R(30.0, 120.0, 0.0);
		EXPECT_MATH_NEAR(R.Vector(), R.Quaternion().GetForwardVector(), 1e-15);
		// The round trip works because R has no roll, which a direction can't carry.
		EXPECT_MATH_NEAR(R.Vector().Rotation(), R, 1e-9);
		EXPECT_MATH_NEAR(FVector(1.0, 1.0, 0.0).Rotation(), FRotator(0.0, 45.0, 0.0), 1e-12);
		EXPECT_MATH_NEAR(FVector(1.0, 0.0, 1.0).Rotation(), FRotator(45.0, 0.0, 0.0), 1e-12);
		// The vector points backward and up at equal lengths, which gives yaw 180 and pitch 45.
		EXPECT_MATH_NEAR(FVector(-2.0, 0.0, 2.0).ToOrientationQuat(), FRotator(45.0, 180.0, 0.0).Quaternion(), 1e-15);
	}

	TEST(MathRotator, AxesAreNormalizedAndClampedTheEngineWay)
	{
		struct FCase
		{
			double Angle;
			double Normalized;
			double Clamped;
		};
		// Normalized angles lie in (-180, 180] and clamped ones in [0, 360). For example, -370
		// becomes -10 in the first and 350 in the second.
		const FCase Cases[] = {
			{180.0, 180.0, 180.0},
			{-180.0, 180.0, 180.0},
			{190.0, -170.0, 190.0},
			{-10.0, -10.0, 350.0},
			{720.0, 0.0, 0.0},
			{-370.0, -10.0, 350.0},
		};
		for (const FCase& Case : Cases)
		{
			EXPECT_DOUBLE_EQ(FRotator::NormalizeAxis(Case.Angle), Case.Normalized) << Case.Angle;
			EXPECT_DOUBLE_EQ(FRotator::ClampAxis(Case.Angle), Case.Clamped) << Case.Angle;
		}
		EXPECT_TRUE(FRotator(360.0, -720.0, 0.0).IsNearlyZero());
		EXPECT_TRUE(FRotator(10.0, 370.0, -5.0).Equals(FRotator(370.0, 10.0, 355.0)));
	}

	TEST(MathRotator, EulerIsRollPitchYaw)
	{
		const FRotator R(10.0, 20.0, 30.0);
		// X holds roll, Y pitch and Z yaw, unlike the constructor's order.
		EXPECT_EQ(R.Euler(), FVector(30.0, 10.0, 20.0));
		EXPECT_EQ(FRotator::MakeFromEuler(R.Euler()), R);
		EXPECT_MATH_NEAR(FQuat::MakeFromEuler(R.Euler()), R.Quaternion(), 1e-15);
	}
}
