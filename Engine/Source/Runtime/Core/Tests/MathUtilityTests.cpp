/*
 * Checks scalar helpers against worked values, then random helpers against scripted draws.
 * FScriptedRand supplies a fixed sequence through a source that stays installed while its
 * FScopedRandSource lives, which makes random results exact and lets a test count the draws. The
 * last test uses the default generator and relies on seeding for repeatable output.
 */
#include "MathTestHelpers.h"

#include "Math/RandomSource.h"

#include <vector>

namespace
{
	TEST(MathUtility, FloorToIntOfAFloatRoundsInSinglePrecision)
	{
		// 1/41 times 41 lands just below 1 in float but on 1 in double: a one-step budget runs no step.
		const float FloatBudget = (1.0f / 41.0f) * 41.0f;
		EXPECT_LT(FloatBudget, 1.0f);
		EXPECT_EQ(FMath::FloorToInt(FloatBudget), 0);
		EXPECT_EQ(FMath::FloorToInt((1.0 / 41.0) * 41.0), 1);
		// The same expression with 60 does round back to exactly 1 in float, so the shortfall
		// depends on the divisor.
		EXPECT_EQ(FMath::FloorToInt((1.0f / 60.0f) * 60.0f), 1);
	}

	TEST(MathInterval, AFloatIntervalIsEmptyUntilGivenBoundsAndMeasuresThem)
	{
		// A default interval contains nothing, not even zero.
		EXPECT_FALSE(FFloatInterval().IsValid());
		EXPECT_FALSE(FFloatInterval().Contains(0.0f));
		const FFloatInterval Interval(1.0f, 3.0f);
		EXPECT_TRUE(Interval.IsValid());
		EXPECT_EQ(Interval.Size(), 2.0f);
		EXPECT_TRUE(Interval.Contains(1.0f));
		EXPECT_TRUE(Interval.Contains(3.0f));
		EXPECT_FALSE(Interval.Contains(3.5f));
		// A quarter of the length 2 added to the lower bound 1 gives 1.5.
		EXPECT_EQ(Interval.Interpolate(0.25f), 1.5f);
		// Both ends are inclusive, so an interval with equal bounds is a valid single point.
		EXPECT_TRUE(FFloatInterval(1.0f, 1.0f).IsValid());
	}

	TEST(MathUtility, RoundingFunctionsFollowTheEngine)
	{
		struct FCase
		{
			float Value;
			int32 Floor;
			int32 Ceil;
			int32 Round;
			int32 Trunc;
		};
		// Halves round upward, not away from zero: 2.5 gives 3, while -2.5 gives -2 and -0.5 gives
		// 0.
		const FCase Cases[] = {
			{2.5f, 2, 3, 3, 2},
			{-2.5f, -3, -2, -2, -2},
			{-0.5f, -1, 0, 0, 0},
			{7.0f, 7, 7, 7, 7},
			{-7.25f, -8, -7, -7, -7},
		};
		for (const FCase& Case : Cases)
		{
			EXPECT_EQ(FMath::FloorToInt(Case.Value), Case.Floor) << Case.Value;
			EXPECT_EQ(FMath::CeilToInt(Case.Value), Case.Ceil) << Case.Value;
			EXPECT_EQ(FMath::RoundToInt(Case.Value), Case.Round) << Case.Value;
			EXPECT_EQ(FMath::TruncToInt(Case.Value), Case.Trunc) << Case.Value;
		}
		// The fraction is measured from the floor: -1.25 minus -2 is 0.75, so it isn't negative
		// for negative input.
		EXPECT_FLOAT_EQ(FMath::Frac(-1.25f), 0.75f);
	}

	TEST(MathUtility, ClampIsDefinedEvenForAnInvertedRange)
	{
		EXPECT_EQ(FMath::Clamp(5, 0, 10), 5);
		EXPECT_EQ(FMath::Clamp(-1.0, 0.0, 10.0), 0.0);
		EXPECT_EQ(FMath::Clamp(11.0f, 0.0f, 10.0f), 10.0f);
		// Min 3 > Max 1: below Min gives Min, anything else gives Max.
		EXPECT_EQ(FMath::Clamp(0.0, 3.0, 1.0), 3.0);
		EXPECT_EQ(FMath::Clamp(2.0, 3.0, 1.0), 3.0);
		EXPECT_EQ(FMath::Clamp(5.0, 3.0, 1.0), 1.0);
		// Mixed precision computes in double.
		EXPECT_EQ(FMath::Clamp(0.1f, 0.0, 1.0), static_cast<double>(0.1f));
		EXPECT_EQ(FMath::Max(1.0f, 2.5), 2.5);
	}

	TEST(MathUtility, AngleConversionsUseTheConstantsOfTheirPrecision)
	{
		EXPECT_EQ(FMath::RadiansToDegrees(1.0f), 57.295776f);
		EXPECT_EQ(FMath::RadiansToDegrees(2.0), 114.59155902616465);
		EXPECT_DOUBLE_EQ(FMath::DegreesToRadians(180.0), UE_DOUBLE_PI);
		EXPECT_FLOAT_EQ(FMath::DegreesToRadians(90), UE_HALF_PI);
	}

	TEST(MathUtility, AcosAndAsinClampTheirArgument)
	{
		// Rounding can push a cosine slightly past 1, where the C function would return NaN.
		EXPECT_EQ(FMath::Acos(1.0000001), 0.0);
		EXPECT_DOUBLE_EQ(FMath::Acos(-1.5), UE_DOUBLE_PI);
		EXPECT_FLOAT_EQ(FMath::Asin(2.0f), UE_HALF_PI);
	}

	TEST(MathUtility, FmodOfANearZeroDivisorIsZero)
	{
		EXPECT_EQ(FMath::Fmod(5.0, 0.0), 0.0);
		// A divisor this small counts as zero, so the result is 0 rather than a tiny remainder.
		EXPECT_EQ(FMath::Fmod(5.0f, 1e-9f), 0.0f);
		// The remainder keeps the sign of the dividend.
		EXPECT_DOUBLE_EQ(FMath::Fmod(-370.0, 360.0), -10.0);
	}

	TEST(MathUtility, LerpAndInterpTo)
	{
		EXPECT_EQ(FMath::Lerp(2.0f, 6.0f, 0.25f), 3.0f);
		EXPECT_EQ(FMath::Lerp(FVector(0.0, 2.0, 4.0), FVector(4.0, 2.0, 0.0), 0.5f), FVector(2.0, 2.0, 2.0));
		// Time step times speed gives the fraction 0.5. A speed that isn't positive, as in the
		// next check, jumps to the target.
		EXPECT_EQ(FMath::FInterpTo(0.0f, 10.0f, 0.25f, 2.0f), 5.0f);
		EXPECT_EQ(FMath::FInterpTo(0.0f, 10.0f, 0.25f, -1.0f), 10.0f);
		// The constant form moves by a distance instead: 0.5 seconds at speed 4 is 2 units.
		EXPECT_EQ(FMath::FInterpConstantTo(0.0f, 10.0f, 0.5f, 4.0f), 2.0f);
		// The input 15 is 1.5 times the source range. Clamping cuts that to 1 and gives 200, while
		// the unclamped form extrapolates to 250.
		EXPECT_DOUBLE_EQ(FMath::GetMappedRangeValueClamped(FVector2D(0.0, 10.0), FVector2D(100.0, 200.0), 15.0), 200.0);
		EXPECT_DOUBLE_EQ(FMath::GetMappedRangeValueUnclamped(FVector2D(0.0, 10.0), FVector2D(100.0, 200.0), 15.0),
			250.0);
	}

	/** A random source that returns the given values in order, and counts the draws. */
	struct FScriptedRand
	{
		std::vector<float> Values;
		size_t Next = 0;

		// The returned source points back at this object, so the script must outlive the scope
		// that installs it. Drawing past the end throws through at().
		UE::Math::FRandSource Source()
		{
			return [this]() { return Values.at(Next++); };
		}
	};

	TEST(MathRandom, FRandAndWhatIsDrawnFromItUseTheInstalledSource)
	{
		// Each call below takes one value. RandRange turns its 1.0 into 7, RandBool turns the next
		// into true, and the two FRandRange calls map 0 and 0.5 to 2 and 3.
		FScriptedRand Script{{0.25f, 1.0f, 1.0f, 0.0f, 0.5f}};
		const UE::Math::FScopedRandSource Scope(Script.Source());
		EXPECT_EQ(FMath::FRand(), 0.25f);
		// A draw of exactly 1 still lands inside the range.
		EXPECT_EQ(FMath::RandRange(3, 7), 7);
		EXPECT_TRUE(FMath::RandBool());
		EXPECT_EQ(FMath::FRandRange(2.0f, 4.0f), 2.0f);
		EXPECT_EQ(FMath::FRandRange(2.0, 4.0), 3.0);
		EXPECT_EQ(Script.Next, Script.Values.size());
	}

	TEST(MathRandom, VRandDrawsXYZInOrderAndRejectsOutsideTheUnitBallAndNearZero)
	{
		// A draw d becomes the coordinate 2d - 1, so 0.75 gives 0.5 and 0.25 gives -0.5. Three
		// attempts of three draws account for the nine counted below.
		FScriptedRand Script{{
			1.0f, 1.0f, 1.0f, // (1, 1, 1): outside the unit ball
			0.5f, 0.5f, 0.5f, // (0, 0, 0): too short
			0.5f, 0.75f, 0.25f, // (0, 0.5, -0.5): kept and scaled to unit length
		}};
		const UE::Math::FScopedRandSource Scope(Script.Source());
		const FVector V = FMath::VRand();
		EXPECT_EQ(Script.Next, 9u);
		// Y and Z have opposite signs, so swapping their draws would fail here.
		EXPECT_MATH_NEAR(V, FVector(0.0, 1.0, -1.0).GetSafeNormal(), 1e-15);
	}

	TEST(MathRandom, VRandConeStaysInsideTheCone)
	{
		// The length is 5, so VRandCone must cope with a direction that isn't normalized.
		const FVector Direction(0.0, 3.0, 4.0);
		const float HalfAngle = FMath::DegreesToRadians(20.0f);
		for (const float Draw : {0.0f, 0.3f, 1.0f})
		{
			FScriptedRand Script{{Draw, 0.6f}};
			const UE::Math::FScopedRandSource Scope(Script.Source());
			const FVector V = FMath::VRandCone(Direction, HalfAngle);
			EXPECT_NEAR(V.Size(), 1.0, 1e-12);
			EXPECT_LE(FMath::Acos(V | Direction.GetSafeNormal()), HalfAngle + 1e-6) << Draw;
		}
		// A first draw of 1 lands on the surface of the cone, which shows that the whole half
		// angle is reachable.
		FScriptedRand Edge{{1.0f, 0.0f}};
		const UE::Math::FScopedRandSource Scope(Edge.Source());
		EXPECT_NEAR(FMath::Acos(FMath::VRandCone(Direction, HalfAngle) | Direction.GetSafeNormal()), HalfAngle, 1e-6);
	}

	TEST(MathRandom, TheDefaultSourceIsTheSeededCLibraryGenerator)
	{
		const auto Draw = []()
		{
			std::vector<float> Values;
			for (int32 Index = 0; Index < 16; ++Index)
			{
				Values.push_back(FMath::FRand());
			}
			return Values;
		};
		FMath::RandInit(1234);
		const std::vector<float> First = Draw();
		// Seeding again restarts the sequence, so the next 16 draws must equal the first ones
		// exactly.
		FMath::RandInit(1234);
		EXPECT_EQ(Draw(), First);
		for (const float Value : First)
		{
			EXPECT_GE(Value, 0.0f);
			EXPECT_LE(Value, 1.0f);
		}
	}
}
