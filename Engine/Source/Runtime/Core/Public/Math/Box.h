/*
 * Stores an axis-aligned box as two corners and a validity flag, and offers growth, queries and
 * transforms on it. Growth starts from the empty state, in which the first addition replaces the
 * zero corners instead of merging with them. The additions and the matrix transform consult the
 * flag, but equality and the containment, intersection and distance queries use the corners alone.
 * To those, an empty box looks like a single point at the origin, so test IsValid before relying
 * on them.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/MathFwd.h"
#include "Math/Matrix.h"
#include "Math/Transform.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

namespace UE::Math
{
	/** An axis-aligned box. A default box is empty (IsValid 0) and the first point added to it becomes Min and Max. */
	template <typename T>
	struct TBox
	{
		static_assert(std::is_floating_point_v<T>, "TBox holds float or double");

		using FReal = T;

		TVector<T> Min;
		TVector<T> Max;
		uint8 IsValid;

		constexpr TBox() : Min(0), Max(0), IsValid(0) {}
		constexpr explicit TBox(EForceInit) : TBox() {}
		/* The box is marked valid without comparing the corners; the caller must pass InMin no
		   greater than InMax on each axis. */
		constexpr TBox(const TVector<T>& InMin, const TVector<T>& InMax) : Min(InMin), Max(InMax), IsValid(1) {}
		/** The bounds of the points; empty for none. */
		TBox(const TVector<T>* Points, int32 Count) : TBox()
		{
			/* With a Count of zero or less, Points is never read and the box stays empty. */
			for (int32 Index = 0; Index < Count; ++Index)
			{
				*this += Points[Index];
			}
		}

		/* The constraint leaves same-type copies to the ordinary copy constructor. It is explicit
		   because going from double to float can lose precision. */
		template <typename FArg>
			requires(!std::is_same_v<T, FArg>)
		constexpr explicit TBox(const TBox<FArg>& From) : Min(From.Min), Max(From.Max), IsValid(From.IsValid)
		{
		}

		/** The box of Origin +- Extent. */
		static TBox BuildAABB(const TVector<T>& Origin, const TVector<T>& Extent)
		{
			return TBox(Origin - Extent, Origin + Extent);
		}

		constexpr bool operator==(const TBox& Other) const { return Min == Other.Min && Max == Other.Max; }
		constexpr bool operator!=(const TBox& Other) const { return !(*this == Other); }
		bool Equals(const TBox& Other, T Tolerance = UE_KINDA_SMALL_NUMBER) const
		{
			return Min.Equals(Other.Min, Tolerance) && Max.Equals(Other.Max, Tolerance);
		}

		/** Grows the box to contain Point. */
		TBox& operator+=(const TVector<T>& Point)
		{
			if (IsValid)
			{
				Min = Min.ComponentMin(Point);
				Max = Max.ComponentMax(Point);
				return *this;
			}
			/* Merging here would drag in the origin: adding (5, 5, 5) to an empty box must give
			   Min = Max = (5, 5, 5), not a box from 0 to 5. */
			Min = Max = Point;
			IsValid = 1;
			return *this;
		}
		TBox operator+(const TVector<T>& Point) const { return TBox(*this) += Point; }
		/** Grows the box to contain Other (an empty Other changes nothing). */
		TBox& operator+=(const TBox& Other)
		{
			/* The zero corners of an empty box are no real bounds and would stretch this one to
			   the origin. */
			if (!Other.IsValid)
			{
				return *this;
			}
			if (IsValid)
			{
				Min = Min.ComponentMin(Other.Min);
				Max = Max.ComponentMax(Other.Max);
				return *this;
			}
			return *this = Other;
		}
		TBox operator+(const TBox& Other) const { return TBox(*this) += Other; }

		TVector<T>& operator[](int32 Index)
		{
			check(Index == 0 || Index == 1);
			return Index == 0 ? Min : Max;
		}

		void Init() { *this = TBox(); }

		constexpr TVector<T> GetCenter() const { return (Min + Max) * static_cast<T>(0.5); }
		constexpr TVector<T> GetExtent() const { return (Max - Min) * static_cast<T>(0.5); }
		constexpr TVector<T> GetSize() const { return Max - Min; }
		constexpr T GetVolume() const { return (Max.X - Min.X) * (Max.Y - Min.Y) * (Max.Z - Min.Z); }
		void GetCenterAndExtents(TVector<T>& Center, TVector<T>& Extents) const
		{
			Extents = GetExtent();
			/* Reuses the half-size just written to Extents, so the order of these two lines
			   matters. */
			Center = Min + Extents;
		}

		/* A negative W shrinks the box, and one beyond half its size crosses the corners: 0..4
		   with W = -3 becomes 3..1. The result is marked valid even if this box was empty. */
		TBox ExpandBy(T W) const { return TBox(Min - TVector<T>(W), Max + TVector<T>(W)); }
		TBox ExpandBy(const TVector<T>& V) const { return TBox(Min - V, Max + V); }
		TBox ExpandBy(const TVector<T>& Neg, const TVector<T>& Pos) const { return TBox(Min - Neg, Max + Pos); }
		TBox ShiftBy(const TVector<T>& Offset) const { return TBox(Min + Offset, Max + Offset); }
		/* The size is kept and the centre lands on Destination: 0..4 moved to 10 is shifted by 8
		   and becomes 8..12. */
		TBox MoveTo(const TVector<T>& Destination) const { return ShiftBy(Destination - GetCenter()); }

		/** Strictly inside: a point on a face is not. */
		constexpr bool IsInside(const TVector<T>& Point) const
		{
			return Point.X > Min.X && Point.X < Max.X && Point.Y > Min.Y && Point.Y < Max.Y && Point.Z > Min.Z
				&& Point.Z < Max.Z;
		}
		constexpr bool IsInsideOrOn(const TVector<T>& Point) const
		{
			return Point.X >= Min.X && Point.X <= Max.X && Point.Y >= Min.Y && Point.Y <= Max.Y && Point.Z >= Min.Z
				&& Point.Z <= Max.Z;
		}
		/* Both corners must be strictly inside, so a box is not inside itself. */
		constexpr bool IsInside(const TBox& Other) const { return IsInside(Other.Min) && IsInside(Other.Max); }
		/** True when the boxes overlap or touch. */
		constexpr bool Intersect(const TBox& Other) const
		{
			/* Two boxes are apart as soon as one axis separates them, so this negates the six
			   possible separations. */
			return !(Min.X > Other.Max.X || Other.Min.X > Max.X || Min.Y > Other.Max.Y || Other.Min.Y > Max.Y
				|| Min.Z > Other.Max.Z || Other.Min.Z > Max.Z);
		}
		/** The common part of the boxes; empty when they do not intersect. */
		TBox Overlap(const TBox& Other) const
		{
			if (!Intersect(Other))
			{
				return TBox();
			}
			/* Boxes that merely touch give a valid box without thickness: 0..1 and 1..2 overlap in
			   1..1. */
			return TBox(Min.ComponentMax(Other.Min), Max.ComponentMin(Other.Max));
		}

		constexpr TVector<T> GetClosestPointTo(const TVector<T>& Point) const
		{
			/* A coordinate already within its range is unchanged, so a point inside the box is its
			   own closest point. */
			return TVector<T>(FMath::Clamp(Point.X, Min.X, Max.X), FMath::Clamp(Point.Y, Min.Y, Max.Y),
				FMath::Clamp(Point.Z, Min.Z, Max.Z));
		}
		/** 0 inside the box. */
		constexpr T ComputeSquaredDistanceToPoint(const TVector<T>& Point) const
		{
			return (GetClosestPointTo(Point) - Point).SizeSquared();
		}

		/** The axis-aligned box around the transformed box; an empty box stays empty. */
		TBox TransformBy(const TMatrix<T>& M) const
		{
			if (!IsValid)
			{
				return TBox();
			}
			const TVector<T> Extent = GetExtent();
			const TVector<T> NewCenter(M.TransformPosition(GetCenter()));
			TVector<T> NewExtent;
			for (int32 Col = 0; Col < 3; ++Col)
			{
				/* Taking absolute values adds up the farthest reach of any corner along this axis,
				   without transforming all eight. A quarter turn about Z thus turns the extent (2,
				   1, 1) into (1, 2, 1). Translation affects only the centre. */
				NewExtent[Col] = FMath::Abs(M.M[0][Col]) * Extent.X + FMath::Abs(M.M[1][Col]) * Extent.Y
					+ FMath::Abs(M.M[2][Col]) * Extent.Z;
			}
			return TBox(NewCenter - NewExtent, NewCenter + NewExtent);
		}
		TBox TransformBy(const TTransform<T>& M) const { return TransformBy(M.ToMatrixWithScale()); }

		FString ToString() const
		{
			return FString::Printf(TEXT("IsValid=%s, Min=(%s), Max=(%s)"), IsValid ? TEXT("true") : TEXT("false"),
				*Min.ToString(), *Max.ToString());
		}
	};
}
