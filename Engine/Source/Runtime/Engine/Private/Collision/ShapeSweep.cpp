/*
 * Finds where a moving sphere first touches a box, capsule or sphere. The sweep is moved into the
 * shape's frame and the shape is reduced to a core and a radius; the moving radius is then added
 * to the shape, so that only a point has to be traced. Overlap at the start is tested first,
 * because the ray functions expect a start outside. The contact is rebuilt from the core's closest
 * point and carried back to the caller's space.
 */
#include "Collision/ShapeSweep.h"

#include <limits>

namespace UE::Engine::Private
{
	namespace
	{
		constexpr double NoHit = std::numeric_limits<double>::infinity();
		constexpr double Epsilon = 1e-12;

		// Entry time of the ray Origin + t * Dir into a sphere at the origin of Offset, for a ray starting outside it.
		double RaySphere(const FVector& Offset, const FVector& Dir, double Radius)
		{
			const double A = Dir | Dir;
			// A sweep of no length has no direction to solve for, and dividing by A would fail.
			if (A < Epsilon)
			{
				return NoHit;
			}
			const double B = Offset | Dir;
			const double C = (Offset | Offset) - Radius * Radius;
			// Solves A*t*t + 2*B*t + C = 0 with the factor 2 cancelled out. For Offset (-5,0,0),
			// Dir (10,0,0) and Radius 1, A is 100, B is -50 and C is 24; the discriminant is 100
			// and T is (50 - 10) / 100 = 0.4.
			const double Discriminant = B * B - A * C;
			if (Discriminant < 0.0)
			{
				return NoHit;
			}
			const double T = (-B - FMath::Sqrt(Discriminant)) / A;
			// A negative time lies behind the start. The smaller root is the entry point.
			return T >= 0.0 ? T : NoHit;
		}

		// Entry time into the capsule around the segment P0-P1, for a ray starting outside it.
		double RayCapsule(const FVector& Origin, const FVector& Dir, const FVector& P0, const FVector& P1,
			double Radius)
		{
			// The end caps are tested as whole spheres; the cylinder between them can only make
			// the entry earlier.
			double Best = FMath::Min(RaySphere(Origin - P0, Dir, Radius), RaySphere(Origin - P1, Dir, Radius));
			const FVector Axis = P1 - P0;
			const double AxisLengthSquared = Axis | Axis;
			if (AxisLengthSquared < Epsilon)
			{
				return Best;
			}
			// The infinite cylinder around the axis, clipped to the segment.
			const FVector M = Origin - P0;
			const double MD = M | Axis;
			const double ND = Dir | Axis;
			const double A = AxisLengthSquared * (Dir | Dir) - ND * ND;
			// A vanishes when the ray runs parallel to the axis or does not move. A parallel ray
			// from outside can enter only through an end cap, which Best already covers.
			if (FMath::Abs(A) < Epsilon)
			{
				return Best;
			}
			const double B = AxisLengthSquared * (M | Dir) - ND * MD;
			const double C = AxisLengthSquared * ((M | M) - Radius * Radius) - MD * MD;
			const double Discriminant = B * B - A * C;
			if (Discriminant < 0.0)
			{
				return Best;
			}
			const double T = (-B - FMath::Sqrt(Discriminant)) / A;
			// This is the position along the axis multiplied by the axis length, so the segment
			// spans 0 to AxisLengthSquared. For an axis of (0,0,2), a contact 1 above P0 gives 2
			// out of 4.
			const double AlongAxis = MD + T * ND;
			if (T >= 0.0 && AlongAxis >= 0.0 && AlongAxis <= AxisLengthSquared)
			{
				Best = FMath::Min(Best, T);
			}
			return Best;
		}

		// Entry time into the axis-aligned box of half extents Extent, for a ray starting outside it.
		double RayBox(const FVector& Origin, const FVector& Dir, const FVector& Extent)
		{
			double TMin = 0.0;
			double TMax = NoHit;
			for (int32 Axis = 0; Axis < 3; ++Axis)
			{
				if (FMath::Abs(Dir[Axis]) < Epsilon)
				{
					// Sliding along a face only touches it.
					if (FMath::Abs(Origin[Axis]) >= Extent[Axis])
					{
						return NoHit;
					}
					continue;
				}
				// Times at which the ray crosses the two faces of this axis. With origin -5,
				// direction 10 and extent 1 they are 0.4 and 0.6; a reversed direction swaps them.
				double T1 = (-Extent[Axis] - Origin[Axis]) / Dir[Axis];
				double T2 = (Extent[Axis] - Origin[Axis]) / Dir[Axis];
				if (T1 > T2)
				{
					Swap(T1, T2);
				}
				// The ray is in the box only while it is between the faces of all axes, so the
				// latest entry and the earliest exit are kept.
				TMin = FMath::Max(TMin, T1);
				TMax = FMath::Min(TMax, T2);
				if (TMin > TMax)
				{
					return NoHit;
				}
			}
			return TMin;
		}

		// A direction out of the shape for a centre that lies on its core (segment or point).
		FVector FallbackNormal(const FVector& Candidate)
		{
			const FVector Normal = Candidate.GetSafeNormal();
			return Normal.IsZero() ? FVector::UpVector : Normal;
		}

		// The shape's core (the part whose inflation by the shape's radius is the shape): closest point to Point.
		struct FCore
		{
			ECollisionShape::Type Type;
			FVector SegmentStart = FVector::ZeroVector;
			FVector SegmentEnd = FVector::ZeroVector;
			FVector BoxExtent = FVector::ZeroVector;
			double Radius = 0.0;

			FVector Closest(const FVector& Point) const
			{
				// A box is its own core, so a point inside it is returned unchanged.
				// LocalPenetration takes the resulting zero distance as a sign that the centre is
				// inside.
				if (Type == ECollisionShape::Box)
				{
					return FVector(FMath::Clamp(Point.X, -BoxExtent.X, BoxExtent.X),
						FMath::Clamp(Point.Y, -BoxExtent.Y, BoxExtent.Y),
						FMath::Clamp(Point.Z, -BoxExtent.Z, BoxExtent.Z));
				}
				// A sphere leaves both segment ends at the origin, so the closest point is its
				// centre.
				return FMath::ClosestPointOnSegment(Point, SegmentStart, SegmentEnd);
			}
		};

		FCore MakeCore(const FCollisionShape& Shape)
		{
			FCore Core{Shape.ShapeType};
			if (Shape.IsBox())
			{
				Core.BoxExtent = Shape.GetBox();
			}
			else if (Shape.IsCapsule())
			{
				Core.Radius = Shape.GetCapsuleRadius();
				// The axis half length leaves out the round caps: a capsule of half height 90 and
				// radius 34 has its ends at -56 and 56.
				Core.SegmentStart = FVector(0.0, 0.0, -Shape.GetCapsuleAxisHalfLength());
				Core.SegmentEnd = FVector(0.0, 0.0, Shape.GetCapsuleAxisHalfLength());
			}
			else
			{
				Core.Radius = Shape.GetSphereRadius();
			}
			return Core;
		}

		// The start is inside the box: the nearest face gives the way out.
		bool PenetrationInsideBox(const FVector& Start, const FVector& Extent, double SweepRadius,
			FShapeSweepHit& OutHit)
		{
			int32 BestAxis = 0;
			double BestDistance = NoHit;
			for (int32 Axis = 0; Axis < 3; ++Axis)
			{
				// For extent (10,20,30) and start (8,0,0) the distances are 2, 20 and 30. The X
				// face wins, the normal is (1,0,0), the impact point is (10,0,0) and the depth is
				// 2 plus the sweep radius.
				const double Distance = Extent[Axis] - FMath::Abs(Start[Axis]);
				if (Distance < BestDistance)
				{
					BestDistance = Distance;
					BestAxis = Axis;
				}
			}
			FVector Normal = FVector::ZeroVector;
			Normal[BestAxis] = Start[BestAxis] < 0.0 ? -1.0 : 1.0;
			FVector Impact = Start;
			Impact[BestAxis] = Normal[BestAxis] * Extent[BestAxis];
			OutHit.Normal = Normal;
			OutHit.ImpactPoint = Impact;
			OutHit.PenetrationDepth = BestDistance + SweepRadius;
			return true;
		}

		bool LocalPenetration(const FVector& Start, double SweepRadius, const FCore& Core, FShapeSweepHit& OutHit)
		{
			const FVector Closest = Core.Closest(Start);
			const FVector Away = Start - Closest;
			const double Distance = Away.Size();
			const double Reach = Core.Radius + SweepRadius;
			// This must come before the reach test: for a line against a box the reach is 0, so a
			// start inside the box would otherwise count as a miss.
			if (Core.Type == ECollisionShape::Box && Distance < Epsilon)
			{
				return PenetrationInsideBox(Start, Core.BoxExtent, SweepRadius, OutHit);
			}
			// Exact contact is not yet a penetration and is left to the sweep.
			if (Distance >= Reach)
			{
				return false;
			}
			const FVector Normal = FallbackNormal(Away);
			OutHit.Normal = Normal;
			OutHit.ImpactPoint = Closest + Normal * Core.Radius;
			// With a core radius of 34, a sweep radius of 10 and a distance of 40, the depth is 4.
			OutHit.PenetrationDepth = Reach - Distance;
			return true;
		}

		double LocalSweepTime(const FVector& Start, const FVector& Dir, double SweepRadius, const FCore& Core)
		{
			if (Core.Type != ECollisionShape::Box)
			{
				return RayCapsule(Start, Dir, Core.SegmentStart, Core.SegmentEnd, Core.Radius + SweepRadius);
			}
			// The box inflated by the radius: three face slabs and twelve edge capsules.
			const FVector& Extent = Core.BoxExtent;
			double Best = NoHit;
			for (int32 Axis = 0; Axis < 3; ++Axis)
			{
				FVector Slab = Extent;
				// Only one axis grows per slab. Growing all three at once would give square edges,
				// which the sphere would hit too early.
				Slab[Axis] += SweepRadius;
				Best = FMath::Min(Best, RayBox(Start, Dir, Slab));
			}
			// With no radius the slabs equal the box itself, and there are no rounded edges to
			// add.
			if (SweepRadius <= 0.0)
			{
				return Best;
			}
			for (int32 Axis = 0; Axis < 3; ++Axis)
			{
				// U and V are the other two axes; their four sign pairs pick the four edges
				// parallel to Axis. The capsules' end caps also round off the corners.
				const int32 U = (Axis + 1) % 3;
				const int32 V = (Axis + 2) % 3;
				for (const double SignU : {-1.0, 1.0})
				{
					for (const double SignV : {-1.0, 1.0})
					{
						FVector P0;
						P0[Axis] = -Extent[Axis];
						P0[U] = SignU * Extent[U];
						P0[V] = SignV * Extent[V];
						FVector P1 = P0;
						P1[Axis] = Extent[Axis];
						Best = FMath::Min(Best, RayCapsule(Start, Dir, P0, P1, SweepRadius));
					}
				}
			}
			return Best;
		}
	}

	bool SweepSphereAgainstShape(const FVector& Start, const FVector& End, double SweepRadius,
		const FTransform& ShapeFrame, const FCollisionShape& Shape, FShapeSweepHit& OutHit)
	{
		if (Shape.IsLine())
		{
			return false;
		}
		const FCore Core = MakeCore(Shape);
		const FVector LocalStart = ShapeFrame.InverseTransformPositionNoScale(Start);
		const FVector LocalEnd = ShapeFrame.InverseTransformPositionNoScale(End);

		FShapeSweepHit Local;
		if (LocalPenetration(LocalStart, SweepRadius, Core, Local))
		{
			Local.Time = 0.0;
			Local.bStartPenetrating = true;
			Local.Location = LocalStart;
		}
		else
		{
			const FVector Dir = LocalEnd - LocalStart;
			const double Time = LocalSweepTime(LocalStart, Dir, SweepRadius, Core);
			// NoHit is infinite, so a miss and a contact beyond the end of the sweep are rejected
			// by the same test.
			if (Time > 1.0)
			{
				return false;
			}
			Local.Time = Time;
			Local.Location = LocalStart + Dir * Time;
			const FVector Closest = Core.Closest(Local.Location);
			Local.Normal = FallbackNormal(Local.Location - Closest);
			Local.ImpactPoint = Closest + Local.Normal * Core.Radius;
		}

		OutHit = Local;
		// The frame change is rigid, so the time is the same in both spaces and can be applied to
		// the original ends directly.
		OutHit.Location = Local.bStartPenetrating ? Start : Start + (End - Start) * Local.Time;
		OutHit.ImpactPoint = ShapeFrame.TransformPositionNoScale(Local.ImpactPoint);
		OutHit.Normal = ShapeFrame.TransformVectorNoScale(Local.Normal);
		return true;
	}
}
