/*
 * Describes a collision shape by value, as a type tag over a union of dimensions. The Make
 * functions set the tag together with the matching union member, and the size getters test the tag
 * first, so asking for another shape's size yields zero. GetExtent reduces the tagged shape to box
 * half extents, which IsNearlyZero tests.
 */
#pragma once

#include "CoreMinimal.h"

namespace ECollisionShape
{
	enum Type
	{
		Line,
		Box,
		Sphere,
		Capsule,
	};
}

/** The shape a query sweeps or a primitive collides with, centred on its transform. */
struct FCollisionShape
{
	ECollisionShape::Type ShapeType = ECollisionShape::Line;

	// The members share storage, so ShapeType must name the one last written.
	union
	{
		struct
		{
			float HalfExtentX;
			float HalfExtentY;
			float HalfExtentZ;
		} Box;
		struct
		{
			float Radius;
		} Sphere;
		struct
		{
			float Radius;
			// Includes the hemispheres: the distance from the centre to either tip.
			float HalfHeight;
		} Capsule;
	};

	// Box is the largest member, so zeroing it clears the storage of the others too.
	FCollisionShape() { Box.HalfExtentX = Box.HalfExtentY = Box.HalfExtentZ = 0.f; }

	static FCollisionShape MakeSphere(float SphereRadius)
	{
		FCollisionShape Shape;
		Shape.ShapeType = ECollisionShape::Sphere;
		Shape.Sphere.Radius = SphereRadius;
		return Shape;
	}
	static FCollisionShape MakeBox(const FVector& BoxHalfExtent)
	{
		FCollisionShape Shape;
		Shape.ShapeType = ECollisionShape::Box;
		Shape.Box.HalfExtentX = static_cast<float>(BoxHalfExtent.X);
		Shape.Box.HalfExtentY = static_cast<float>(BoxHalfExtent.Y);
		Shape.Box.HalfExtentZ = static_cast<float>(BoxHalfExtent.Z);
		return Shape;
	}
	static FCollisionShape MakeCapsule(float CapsuleRadius, float CapsuleHalfHeight)
	{
		FCollisionShape Shape;
		Shape.ShapeType = ECollisionShape::Capsule;
		Shape.Capsule.Radius = CapsuleRadius;
		Shape.Capsule.HalfHeight = CapsuleHalfHeight;
		return Shape;
	}

	bool IsLine() const { return ShapeType == ECollisionShape::Line; }
	bool IsBox() const { return ShapeType == ECollisionShape::Box; }
	bool IsSphere() const { return ShapeType == ECollisionShape::Sphere; }
	bool IsCapsule() const { return ShapeType == ECollisionShape::Capsule; }

	float GetSphereRadius() const { return IsSphere() ? Sphere.Radius : 0.f; }
	FVector GetBox() const
	{
		return IsBox() ? FVector(Box.HalfExtentX, Box.HalfExtentY, Box.HalfExtentZ) : FVector::ZeroVector;
	}
	float GetCapsuleRadius() const { return IsCapsule() ? Capsule.Radius : 0.f; }
	float GetCapsuleHalfHeight() const { return IsCapsule() ? Capsule.HalfHeight : 0.f; }
	// Half the length of the segment between the hemisphere centres.
	float GetCapsuleAxisHalfLength() const
	{
		// Radius 30 and half height 90 give 60; a radius above the half height is clamped to 0.
		return IsCapsule() ? FMath::Max(Capsule.HalfHeight - Capsule.Radius, 0.f) : 0.f;
	}
	FVector GetExtent() const;
	bool IsNearlyZero() const;
};

inline FVector FCollisionShape::GetExtent() const
{
	switch (ShapeType)
	{
	case ECollisionShape::Box:
		return GetBox();
	case ECollisionShape::Sphere:
		return FVector(Sphere.Radius);
	case ECollisionShape::Capsule:
		// The capsule stands along local Z, so radius 30 and half height 90 give (30, 30, 90).
		return FVector(Capsule.Radius, Capsule.Radius, Capsule.HalfHeight);
	default:
		return FVector::ZeroVector;
	}
}

inline bool FCollisionShape::IsNearlyZero() const
{
	// All three half extents must be within the tolerance, so a flat box does not count, while a
	// line does.
	return GetExtent().IsNearlyZero(UE_KINDA_SMALL_NUMBER);
}
