/*
 * Defines the named colors and converts between linear float colors and 8-bit ones. Coming from 8
 * bits, red, green and blue are decoded from sRGB through a table; going back, the channels are
 * clamped, encoded to sRGB on request and quantized. Alpha stays linear in both directions.
 */
#include "Math/Color.h"

#include "Math/Float16Color.h"

#include <array>

const FLinearColor FLinearColor::White(1.0f, 1.0f, 1.0f);
const FLinearColor FLinearColor::Gray(0.5f, 0.5f, 0.5f);
const FLinearColor FLinearColor::Black(0.0f, 0.0f, 0.0f);
const FLinearColor FLinearColor::Transparent(0.0f, 0.0f, 0.0f, 0.0f);
const FLinearColor FLinearColor::Red(1.0f, 0.0f, 0.0f);
const FLinearColor FLinearColor::Green(0.0f, 1.0f, 0.0f);
const FLinearColor FLinearColor::Blue(0.0f, 0.0f, 1.0f);
const FLinearColor FLinearColor::Yellow(1.0f, 1.0f, 0.0f);

const FColor FColor::White(255, 255, 255);
const FColor FColor::Black(0, 0, 0);
const FColor FColor::Transparent(0, 0, 0, 0);
const FColor FColor::Red(255, 0, 0);
const FColor FColor::Green(0, 255, 0);
const FColor FColor::Blue(0, 0, 255);
const FColor FColor::Yellow(255, 255, 0);
const FColor FColor::Cyan(0, 255, 255);
const FColor FColor::Magenta(255, 0, 255);
const FColor FColor::Orange(243, 156, 18);

namespace
{
	/** The linear value of each 8-bit sRGB code. */
	const std::array<float, 256>& SRGBToLinearTable()
	{
		// Built at first use, so colors converted during static initialization find it filled.
		static const std::array<float, 256> Table = []()
		{
			std::array<float, 256> Result{};
			for (int32 Code = 0; Code < 256; ++Code)
			{
				const double Value = Code / 255.0;
				// The sRGB curve is a straight line near black: code 10 (about 0.039) is divided,
				// code 11 (about 0.043) takes the power.
				Result[Code] =
					static_cast<float>(Value <= 0.04045 ? Value / 12.92 : std::pow((Value + 0.055) / 1.055, 2.4));
			}
			return Result;
		}();
		return Table;
	}

	float LinearToSRGB(float Value)
	{
		// The inverse of the table's curve; the limit is the same point seen from the linear side,
		// 0.04045 / 12.92.
		return Value <= 0.0031308f ? Value * 12.92f : FMath::Pow(Value, 1.0f / 2.4f) * 1.055f - 0.055f;
	}

	uint8 Quantize(float Value)
	{
		// Splits [0, 1] into 256 nearly equal steps while 1.0 still gives 255 and not 256; 0.5
		// gives 127. The value must already be in that range.
		return static_cast<uint8>(FMath::FloorToInt(Value * 255.999f));
	}
}

FLinearColor::FLinearColor(const FColor& Color)
	: R(SRGBToLinearTable()[Color.R])
	, G(SRGBToLinearTable()[Color.G])
	, B(SRGBToLinearTable()[Color.B])
	, A(Color.A / 255.0f)
{
}

FLinearColor::FLinearColor(const FFloat16Color& Color) : R(Color.R), G(Color.G), B(Color.B), A(Color.A)
{
}

FLinearColor FLinearColor::FromSRGBColor(const FColor& Color)
{
	return FLinearColor(Color);
}

FColor FLinearColor::ToFColor(bool bSRGB) const
{
	// Clamping comes first because Quantize's result fits a uint8 only for values from 0 to 1.
	float FloatR = FMath::Clamp(R, 0.0f, 1.0f);
	float FloatG = FMath::Clamp(G, 0.0f, 1.0f);
	float FloatB = FMath::Clamp(B, 0.0f, 1.0f);
	const float FloatA = FMath::Clamp(A, 0.0f, 1.0f);
	if (bSRGB)
	{
		FloatR = LinearToSRGB(FloatR);
		FloatG = LinearToSRGB(FloatG);
		FloatB = LinearToSRGB(FloatB);
	}
	return FColor(Quantize(FloatR), Quantize(FloatG), Quantize(FloatB), Quantize(FloatA));
}

FColor FLinearColor::ToFColorSRGB() const
{
	return ToFColor(true);
}
