#pragma once

#include "CoreMinimal.h"
#include "Math/Vector2D.h"

/** Slate's sizes are single precision; this one still takes and gives the double-precision vector of older code. */
struct FDeprecateSlateVector2D : public FVector2f
{
	FDeprecateSlateVector2D() = default;
	FDeprecateSlateVector2D(float InX, float InY) : FVector2f(InX, InY) {}
	FDeprecateSlateVector2D(const FVector2f& InVector) : FVector2f(InVector) {}
	FDeprecateSlateVector2D(const FVector2D& InVector) : FVector2f(float(InVector.X), float(InVector.Y)) {}

	operator FVector2D() const { return FVector2D(X, Y); }
};
