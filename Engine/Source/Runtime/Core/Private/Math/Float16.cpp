#include "Math/Float16.h"

#include <bit>

namespace
{
	constexpr uint32 FloatExponentMask = 0x7f800000;
	/** The smallest float that is a normal half: 2^-14. */
	constexpr uint32 SmallestNormalHalfAsFloat = 0x38800000;
	/** Half-way between the largest half (65504) and 65536: this and above round to infinity. */
	constexpr uint32 HalfOverflowAsFloat = 0x477ff000;
	/** Re-biases a float exponent (127) to a half exponent (15). */
	constexpr uint32 ExponentRebias = (127 - 15) << 23;

	/** Value >> Shift, rounded to nearest with ties to even. */
	uint32 ShiftRightRoundEven(uint32 Value, uint32 Shift)
	{
		const uint32 Result = Value >> Shift;
		const uint32 Remainder = Value & ((1u << Shift) - 1);
		const uint32 Half = 1u << (Shift - 1);
		return (Remainder > Half || (Remainder == Half && (Result & 1))) ? Result + 1 : Result;
	}
}

void FFloat16::Set(float FP32Value)
{
	const uint32 Bits = std::bit_cast<uint32>(FP32Value);
	const uint16 Sign = static_cast<uint16>((Bits >> 16) & 0x8000);
	const uint32 Magnitude = Bits & 0x7fffffff;

	if (Magnitude > FloatExponentMask)
	{
		// NaN: keep it quiet and keep the top of its payload.
		Encoded = static_cast<uint16>(Sign | 0x7e00 | ((Magnitude >> 13) & 0x3ff));
		return;
	}
	if (Magnitude >= HalfOverflowAsFloat)
	{
		Encoded = static_cast<uint16>(Sign | 0x7c00);
		return;
	}
	if (Magnitude < SmallestNormalHalfAsFloat)
	{
		// A subnormal half counts units of 2^-24; below 2^-25 even the rounding gives 0.
		const uint32 Exponent = Magnitude >> 23;
		if (Exponent < 102)
		{
			Encoded = Sign;
			return;
		}
		const uint32 Significand = (Magnitude & 0x7fffff) | 0x800000;
		Encoded = static_cast<uint16>(Sign | ShiftRightRoundEven(Significand, 126 - Exponent));
		return;
	}
	// A carry out of the fraction correctly steps the exponent, up to infinity.
	Encoded = static_cast<uint16>(Sign | ShiftRightRoundEven(Magnitude - ExponentRebias, 13));
}

float FFloat16::GetFloat() const
{
	const uint32 Sign = static_cast<uint32>(Encoded & 0x8000) << 16;
	const uint32 Exponent = (Encoded >> 10) & 0x1f;
	const uint32 Fraction = Encoded & 0x3ff;
	if (Exponent == 0)
	{
		const float Magnitude = static_cast<float>(Fraction) * (1.0f / 16777216.0f);
		return Sign ? -Magnitude : Magnitude;
	}
	if (Exponent == 0x1f)
	{
		return std::bit_cast<float>(Sign | FloatExponentMask | (Fraction << 13));
	}
	return std::bit_cast<float>(Sign | ((Exponent + 112) << 23) | (Fraction << 13));
}
