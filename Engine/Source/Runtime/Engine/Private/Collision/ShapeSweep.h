#pragma once

#include "CoreMinimal.h"
#include "CollisionShape.h"

namespace UE::Engine::Private
{
	/** Where a swept sphere first touches a shape, in the shape's frame or in the world. */
	struct FShapeSweepHit
	{
		// 0 at the start of the sweep, 1 at its end.
		double Time = 1.0;
		// Centre of the swept sphere at the contact.
		FVector Location = FVector::ZeroVector;
		// Closest point of the shape to that centre.
		FVector ImpactPoint = FVector::ZeroVector;
		// From the shape toward the swept sphere.
		FVector Normal = FVector::ZeroVector;
		bool bStartPenetrating = false;
		double PenetrationDepth = 0.0;
	};

	/**
	 * Sweeps a sphere of SweepRadius (0: a line) from Start to End against Shape placed at ShapeFrame (rotation and
	 * translation; the shape's size already includes any scale). A start inside the shape (closer to it than the
	 * radius) is a hit at time 0 with the direction out and the depth. False when the sweep misses.
	 */
	bool SweepSphereAgainstShape(const FVector& Start, const FVector& End, double SweepRadius,
		const FTransform& ShapeFrame, const FCollisionShape& Shape, FShapeSweepHit& OutHit);
}
