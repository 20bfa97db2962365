/*
 * Works through segments, planes, matrices, boxes and spheres with inputs simple enough to check
 * by hand. Exact comparisons are used where the arithmetic should be exact, and small tolerances
 * where rotations or normalisation round. Several tests also fix the result for degenerate input:
 * a zero-length segment, a parallel line, a singular matrix and an empty box. The matrix tests
 * rely on the row-vector convention, in which axes are rows and the left factor applies first.
 */
#include "MathTestHelpers.h"

namespace
{
	const FVector SegmentStart(1.0, 1.0, 0.0);
	const FVector SegmentEnd(5.0, 1.0, 0.0);

	TEST(MathGeometry, ClosestPointOnSegmentClampsToTheEnds)
	{
		struct FCase
		{
			FVector Point;
			FVector Expected;
			double DistSquared;
		};
		// The segment runs along X from 1 to 5. The point at X 9 projects to (9 - 1) / 4 = 2
		// segment lengths, which is clamped to the end, leaving offsets of 4 in X and 3 in Z and a
		// squared distance of 25.
		const FCase Cases[] = {
			{FVector(0.0, 3.0, 0.0), SegmentStart, 1.0 + 4.0},
			{FVector(1.0, 4.0, 0.0), SegmentStart, 9.0},
			{FVector(2.5, 1.0, 2.0), FVector(2.5, 1.0, 0.0), 4.0},
			{FVector(5.0, -2.0, 0.0), SegmentEnd, 9.0},
			{FVector(9.0, 1.0, 3.0), SegmentEnd, 16.0 + 9.0},
		};
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(ToUtf8(Case.Point.ToString()));
			EXPECT_EQ(FMath::ClosestPointOnSegment(Case.Point, SegmentStart, SegmentEnd), Case.Expected);
			EXPECT_DOUBLE_EQ(FMath::PointDistToSegmentSquared(Case.Point, SegmentStart, SegmentEnd), Case.DistSquared);
			EXPECT_DOUBLE_EQ(FMath::PointDistToSegment(Case.Point, SegmentStart, SegmentEnd),
				FMath::Sqrt(Case.DistSquared));
		}
	}

	// A zero length would make the projection divide by zero, so the start point has to be
	// returned instead. The distance is then 9 + 16 + 144 = 169.
	TEST(MathGeometry, ZeroLengthSegmentIsItsStartPoint)
	{
		const FVector Point(3.0, 4.0, 12.0);
		EXPECT_EQ(FMath::ClosestPointOnSegment(Point, FVector::ZeroVector, FVector::ZeroVector), FVector::ZeroVector);
		EXPECT_EQ(FMath::PointDistToSegmentSquared(Point, FVector::ZeroVector, FVector::ZeroVector), 169.0);
	}

	TEST(MathGeometry, SegmentPlaneIntersectionAcceptsCrossingsOnTheSegmentWithSlack)
	{
		// The plane Z = 2.
		const FPlane Plane(0.0, 0.0, 1.0, 2.0);
		struct FCase
		{
			const char* Name;
			FVector Start;
			FVector End;
			bool bExpected;
		};
		// The crossing parameter is (2 - start Z) / (end Z - start Z). An end at 1.99992 gives
		// about 1.00004 and passes, while 1.999 gives about 1.0005 and fails. Parallel and
		// zero-length segments have a zero divisor and are refused, even when they lie in the
		// plane.
		const FCase Cases[] = {
			{"crossing in the middle", FVector(1.0, 1.0, 0.0), FVector(1.0, 1.0, 4.0), true},
			{"ending on the plane", FVector(0.0, 0.0, 0.0), FVector(0.0, 0.0, 2.0), true},
			{"just short, within the slack", FVector(0.0, 0.0, 0.0), FVector(0.0, 0.0, 1.99992), true},
			{"just before the start, within the slack", FVector(0.0, 0.0, 2.00008), FVector(0.0, 0.0, 4.0), true},
			{"short by more than the slack", FVector(0.0, 0.0, 0.0), FVector(0.0, 0.0, 1.999), false},
			{"wholly above", FVector(0.0, 0.0, 3.0), FVector(5.0, 0.0, 2.5), false},
			{"parallel to the plane", FVector(0.0, 0.0, 1.0), FVector(5.0, 5.0, 1.0), false},
			{"parallel, lying in the plane", FVector(0.0, 0.0, 2.0), FVector(5.0, 5.0, 2.0), false},
			{"zero length", FVector(0.0, 0.0, 1.0), FVector(0.0, 0.0, 1.0), false},
		};
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Name);
			// An unlikely point marks the output, so that a refused case can be shown to leave it
			// unwritten.
			const FVector Untouched(-99.0, -99.0, -99.0);
			FVector Intersection = Untouched;
			const bool bResult = FMath::SegmentPlaneIntersection(Case.Start, Case.End, Plane, Intersection);
			EXPECT_EQ(bResult, Case.bExpected);
			if (bResult)
			{
				// Cases accepted through the slack must also land on the plane, so the point is
				// not pulled back to the segment's end.
				EXPECT_NEAR(Plane.PlaneDot(Intersection), 0.0, 1e-12);
			}
			else
			{
				EXPECT_EQ(Intersection, Untouched);
			}
		}
	}

	TEST(MathGeometry, PlaneDotIsSignedDistanceForAUnitNormal)
	{
		const FPlane Plane(FVector(0.0, 0.0, 5.0), FVector::UpVector);
		// W is the plane's distance from the origin along its normal, and PlaneDot subtracts it: Z
		// 7 gives 2, Z 1 gives -4.
		EXPECT_EQ(Plane.W, 5.0);
		EXPECT_EQ(Plane.PlaneDot(FVector(3.0, -3.0, 7.0)), 2.0);
		EXPECT_EQ(Plane.PlaneDot(FVector(3.0, -3.0, 1.0)), -4.0);

		// The order of the points sets the normal's side: the edges from the first point run along
		// +X and +Y, whose cross product is +Z. Swapping the last two would flip it.
		const FPlane ThroughPoints(FVector(0.0, 0.0, 1.0), FVector(1.0, 0.0, 1.0), FVector(0.0, 1.0, 1.0));
		EXPECT_MATH_NEAR(ThroughPoints.GetNormal(), FVector::UpVector, 1e-15);
		EXPECT_DOUBLE_EQ(ThroughPoints.W, 1.0);
	}

	TEST(MathGeometry, MatrixProductAppliesTheLeftOperandFirst)
	{
		const FMatrix A =
			FScaleRotationTranslationMatrix(FVector(1.0, 2.0, 3.0), FRotator(10.0, 20.0, 30.0), FVector(4.0, 5.0, 6.0));
		const FMatrix B = FRotationTranslationMatrix(FRotator(-40.0, 60.0, 0.0), FVector(-1.0, 0.0, 2.0));
		const FVector P(0.5, -1.5, 2.0);
		EXPECT_MATH_NEAR(FVector((A * B).TransformPosition(P)),
			FVector(B.TransformPosition(FVector(A.TransformPosition(P)))), 1e-12);
		EXPECT_MATH_NEAR(A * A.Inverse(), FMatrix::Identity, 1e-12);
		EXPECT_MATH_NEAR(A.InverseTransformPosition(FVector(A.TransformPosition(P))), P, 1e-12);
		// An all-zero matrix has no inverse, and the identity is returned in its place.
		EXPECT_EQ(FMatrix(FVector::ZeroVector, FVector::ZeroVector, FVector::ZeroVector, FVector::ZeroVector).Inverse(),
			FMatrix::Identity);
	}

	TEST(MathGeometry, MatrixAxesAreRowsAndRotatorsSurviveTheRoundTrip)
	{
		const FRotator R(25.0, -110.0, 70.0);
		const FMatrix M = FScaleRotationTranslationMatrix(FVector(2.0, 3.0, 4.0), R, FVector(7.0, 8.0, 9.0));
		// Scale multiplies the rotated axes, so row X has length 2 and row Z has length 4, and
		// both must be divided out before a rotation is read back.
		EXPECT_MATH_NEAR(M.GetScaledAxis(EAxis::X), R.Quaternion().GetAxisX() * 2.0, 1e-12);
		EXPECT_MATH_NEAR(M.GetScaledAxis(EAxis::Z), R.Quaternion().GetAxisZ() * 4.0, 1e-12);
		EXPECT_MATH_NEAR(M.GetOrigin(), FVector(7.0, 8.0, 9.0), 0.0);
		EXPECT_MATH_NEAR(M.GetScaleVector(), FVector(2.0, 3.0, 4.0), 1e-12);
		// Recovering angles goes through inverse trigonometry, hence the looser tolerance than for
		// the quaternion below.
		EXPECT_MATH_NEAR(M.Rotator(), R, 1e-9);
		EXPECT_MATH_NEAR(M.ToQuat(), R.Quaternion(), 1e-12);
		EXPECT_MATH_NEAR(FMatrix(FQuatRotationMatrix(R.Quaternion())), FMatrix(FRotationMatrix(R)), 1e-12);
	}

	TEST(MathGeometry, MakeFromXKeepsTheGivenAxis)
	{
		// The direction straight down is parallel to the up axis, so up cannot serve as the second
		// vector for building the frame there.
		const FVector Directions[] = {FVector(3.0, 4.0, 0.0), FVector(0.0, 0.0, -2.0), FVector(1.0, -2.0, 5.0)};
		for (const FVector& Direction : Directions)
		{
			SCOPED_TRACE(ToUtf8(Direction.ToString()));
			const FMatrix M = FRotationMatrix::MakeFromX(Direction);
			EXPECT_MATH_NEAR(M.GetScaledAxis(EAxis::X), Direction.GetSafeNormal(), 1e-12);
			// A determinant of +1 rules out a mirrored frame, which unit-length perpendicular axes
			// alone would not.
			EXPECT_NEAR(M.RotDeterminant(), 1.0, 1e-12);
			EXPECT_MATH_NEAR(M.GetScaledAxis(EAxis::X) ^ M.GetScaledAxis(EAxis::Y), M.GetScaledAxis(EAxis::Z), 1e-12);
		}
		// X has priority and Z is only a hint: removing the part of (0, 1, 1) along Y leaves (0,
		// 0, 1).
		const FMatrix XZ = FRotationMatrix::MakeFromXZ(FVector(0.0, 2.0, 0.0), FVector(0.0, 1.0, 1.0));
		EXPECT_MATH_NEAR(XZ.GetScaledAxis(EAxis::X), FVector::RightVector, 1e-12);
		EXPECT_MATH_NEAR(XZ.GetScaledAxis(EAxis::Z), FVector::UpVector, 1e-12);
	}

	TEST(MathGeometry, BoxGrowsWithPointsAndTransformsAsABox)
	{
		FBox Box;
		EXPECT_FALSE(Box.IsValid);
		// The first point replaces the empty box's bounds. Merging with zeros instead would leave
		// Min at the origin.
		Box += FVector(1.0, 2.0, 3.0);
		EXPECT_EQ(Box.Min, FVector(1.0, 2.0, 3.0));
		Box += FVector(-1.0, 4.0, 3.5);
		EXPECT_EQ(Box.Min, FVector(-1.0, 2.0, 3.0));
		EXPECT_EQ(Box.Max, FVector(1.0, 4.0, 3.5));
		// Y 2 lies on the Min face, which counts for the inclusive test but not for the strict
		// one.
		EXPECT_TRUE(Box.IsInsideOrOn(FVector(0.0, 2.0, 3.25)));
		EXPECT_FALSE(Box.IsInside(FVector(0.0, 2.0, 3.25)));

		// A quarter turn swaps the X and Y half extents, from (2, 1, 1) to (1, 2, 1), around the
		// new center at X 10.
		const FBox Turned = FBox::BuildAABB(FVector::ZeroVector, FVector(2.0, 1.0, 1.0))
								.TransformBy(FTransform(FRotator(0.0, 90.0, 0.0), FVector(10.0, 0.0, 0.0)));
		EXPECT_MATH_NEAR(Turned.Min, FVector(9.0, -2.0, -1.0), 1e-12);
		EXPECT_MATH_NEAR(Turned.Max, FVector(11.0, 2.0, 1.0), 1e-12);
		// An empty box stays empty; transforming its corners would turn it into a valid box at a
		// point.
		EXPECT_FALSE(FBox().TransformBy(FTransform::Identity).IsValid);
	}

	TEST(MathGeometry, SphereMergeHoldsBothSpheres)
	{
		const FSphere A(FVector(0.0, 0.0, 0.0), 1.0);
		const FSphere B(FVector(4.0, 0.0, 0.0), 1.0);
		// The outer edges lie at X -1 and 5, so the merged sphere has diameter 6 and its center at
		// 2.
		const FSphere Merged = A + B;
		EXPECT_MATH_NEAR(Merged.Center, FVector(2.0, 0.0, 0.0), 1e-12);
		EXPECT_DOUBLE_EQ(Merged.W, 3.0);
		EXPECT_TRUE(A.IsInside(Merged));
		EXPECT_TRUE(Merged.IsInside(FVector(4.9, 0.0, 0.0)));
		// A sphere already inside the other adds nothing, so the radius stays 5.
		EXPECT_EQ((FSphere(FVector::ZeroVector, 5.0) + A).W, 5.0);
	}
}
