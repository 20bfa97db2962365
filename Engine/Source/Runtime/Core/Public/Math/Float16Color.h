/*
 * Holds a linear colour as four half floats, rounding each component on the way in and applying no
 * gamma curve.
 */
#pragma once

#include "CoreTypes.h"
#include "Math/Color.h"
#include "Math/Float16.h"

/** A colour with half-precision components: one texel of an RGBA16f render target. */
class FFloat16Color
{
public:
	FFloat16 R;
	FFloat16 G;
	FFloat16 B;
	FFloat16 A;

	constexpr FFloat16Color() = default;
	FFloat16Color(const FLinearColor& Src) : R(Src.R), G(Src.G), B(Src.B), A(Src.A) {}

	FFloat16Color& operator=(const FLinearColor& Src) { return *this = FFloat16Color(Src); }

	constexpr bool operator==(const FFloat16Color& Other) const
	{
		/* This compares encoded bits, so +0 and -0 differ while NaNs with identical bits are
		   equal. */
		return R == Other.R && G == Other.G && B == Other.B && A == Other.A;
	}
	constexpr bool operator!=(const FFloat16Color& Other) const { return !(*this == Other); }
};
