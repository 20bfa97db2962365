/*
 * Stores the space on four sides and does arithmetic side by side. The shorter constructors spread
 * their values over the sides, and since none is explicit, a plain number or vector can stand
 * where a margin is expected.
 */
#pragma once

#include "CoreMinimal.h"
#include "Math/Vector2D.h"

/** Space around a widget: one value for all sides, horizontal and vertical, or each side on its own. */
struct FMargin
{
	float Left = 0.0f;
	float Top = 0.0f;
	float Right = 0.0f;
	float Bottom = 0.0f;

	FMargin() = default;
	FMargin(float UniformMargin) : Left(UniformMargin), Top(UniformMargin), Right(UniformMargin), Bottom(UniformMargin)
	{
	}
	FMargin(float Horizontal, float Vertical) : Left(Horizontal), Top(Vertical), Right(Horizontal), Bottom(Vertical) {}
	FMargin(float InLeft, float InTop, float InRight, float InBottom)
		: Left(InLeft), Top(InTop), Right(InRight), Bottom(InBottom)
	{
	}
	/* X goes to left and right and Y to top and bottom, so (8, 2) adds 16 to the width, not 8. */
	FMargin(const FVector2D& InVector)
		: Left(static_cast<float>(InVector.X))
		, Top(static_cast<float>(InVector.Y))
		, Right(static_cast<float>(InVector.X))
		, Bottom(static_cast<float>(InVector.Y))
	{
	}

	FMargin operator+(const FMargin& Other) const
	{
		return FMargin(Left + Other.Left, Top + Other.Top, Right + Other.Right, Bottom + Other.Bottom);
	}
	/* Results are not clamped: 2 minus 5 leaves a side at -3. */
	FMargin operator-(const FMargin& Other) const
	{
		return FMargin(Left - Other.Left, Top - Other.Top, Right - Other.Right, Bottom - Other.Bottom);
	}
	FMargin operator*(float Scale) const { return FMargin(Left * Scale, Top * Scale, Right * Scale, Bottom * Scale); }
	bool operator==(const FMargin& Other) const
	{
		return Left == Other.Left && Top == Other.Top && Right == Other.Right && Bottom == Other.Bottom;
	}
	bool operator!=(const FMargin& Other) const { return !(*this == Other); }

	/* The total space taken on each axis: sides 1, 2, 3, 4 give (4, 6). */
	FVector2D GetDesiredSize() const { return FVector2D(Left + Right, Top + Bottom); }
};
