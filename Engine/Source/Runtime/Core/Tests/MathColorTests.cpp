/*
 * Pins down the bit patterns of half floats and the conversions between byte colors, linear colors
 * and vectors. The half-float tests compare encoded bits where rounding matters, then run through
 * the full 16-bit space to show that widening and narrowing cancel out. The color tests separate
 * memory order, packed integer order and text order, and distinguish conversion through the sRGB
 * curve from plain scaling. Alpha bypasses that curve.
 */
#include "MathTestHelpers.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
	struct FHalfCase
	{
		const char* Name;
		float Value;
		uint16 Encoded;
	};

	TEST(MathFloat16, ConversionRoundsToNearestEvenAndOverflowsToInfinity)
	{
		// This is the smallest positive half, 2^-24, so a subnormal case written as a multiple of
		// it shows its expected encoding directly.
		const float Unit = std::ldexp(1.0f, -24);
		// A half keeps 10 fraction bits and ties go to the even encoding. From 2048 to 4096 the
		// step is 2, so 2051 lies between 0x6801 and 0x6802 and takes the even 0x6802. At 1023.5
		// units the tie rounds up to 1024, and the carry out of the fraction gives 0x0400, the
		// smallest normal. The overflow limit 65520 is halfway between 65504 and 65536, the next
		// step, which no finite half can hold.
		const FHalfCase Cases[] = {
			{"one", 1.0f, 0x3c00},
			{"minus two", -2.0f, 0xc000},
			{"largest half", 65504.0f, 0x7bff},
			{"just below the overflow tie", 65519.99f, 0x7bff},
			{"overflow tie goes to infinity", 65520.0f, 0x7c00},
			{"negative overflow", -1.0e6f, 0xfc00},
			{"tie between 1 and 1 + 2^-10 goes to even 1", 1.0f + std::ldexp(1.0f, -11), 0x3c00},
			{"tie between odd and even goes up to even", 1.0f + 3.0f * std::ldexp(1.0f, -11), 0x3c02},
			{"above the tie goes up", 1.0f + std::ldexp(1.0f, -11) + std::ldexp(1.0f, -20), 0x3c01},
			{"2049 is a tie between 2048 and 2050", 2049.0f, 0x6800},
			{"2051 is a tie between 2050 and 2052", 2051.0f, 0x6802},
			{"smallest normal", std::ldexp(1.0f, -14), 0x0400},
			{"smallest subnormal", Unit, 0x0001},
			{"half the smallest subnormal ties to zero", Unit * 0.5f, 0x0000},
			{"above half the smallest subnormal", Unit * 0.5000001f, 0x0001},
			{"1.5 units ties to 2", Unit * 1.5f, 0x0002},
			{"2.5 units ties to 2", Unit * 2.5f, 0x0002},
			{"largest subnormal", Unit * 1023.0f, 0x03ff},
			{"subnormal rounding into the normals", Unit * 1023.5f, 0x0400},
			{"far below the subnormals", 1.0e-10f, 0x0000},
			{"negative zero", -0.0f, 0x8000},
			{"infinity", std::numeric_limits<float>::infinity(), 0x7c00},
		};
		for (const FHalfCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Name);
			EXPECT_EQ(FFloat16(Case.Value).Encoded, Case.Encoded);
		}
		EXPECT_TRUE(std::isnan(static_cast<float>(FFloat16(std::numeric_limits<float>::quiet_NaN()))));
	}

	TEST(MathFloat16, EveryHalfValueSurvivesTheRoundTripThroughFloat)
	{
		// The counter is wider than 16 bits because a uint16 would wrap from 0xffff to 0 and the
		// loop would not end.
		for (uint32 Bits = 0; Bits <= 0xffff; ++Bits)
		{
			FFloat16 Half;
			Half.Encoded = static_cast<uint16>(Bits);
			const float Value = Half.GetFloat();
			if (std::isnan(Value))
			{
				// A NaN has the exponent bits all set and a non-zero fraction; a zero fraction
				// there means infinity, which goes through the exact comparison below.
				EXPECT_TRUE((Bits & 0x7c00) == 0x7c00 && (Bits & 0x3ff) != 0) << Bits;
				EXPECT_TRUE(std::isnan(FFloat16(Value).GetFloat())) << Bits;
				continue;
			}
			// Comparing bits rather than values also checks the sign of zero, since 0x0000 and
			// 0x8000 compare equal as floats.
			ASSERT_EQ(FFloat16(Value).Encoded, Bits) << Value;
		}
	}

	TEST(MathFloat16, HalfPrecisionKeepsAboutThreeDigitsOfPositions)
	{
		// The step grows with magnitude: 0.0625 near 100, 0.5 near 1000 and 2 near 3000. So 1000.3
		// moves to 1000.5, and 3001, a tie between 3000 and 3002, goes to 3000 because its
		// fraction is even.
		EXPECT_EQ(FFloat16(100.03f).GetFloat(), 100.0f);
		EXPECT_EQ(FFloat16(1000.3f).GetFloat(), 1000.5f);
		EXPECT_EQ(FFloat16(3000.0f).GetFloat(), 3000.0f);
		EXPECT_EQ(FFloat16(3001.0f).GetFloat(), 3000.0f);
		EXPECT_EQ(FFloat16(70000.0f).GetFloat(), std::numeric_limits<float>::infinity());
	}

	TEST(MathFloat16, ColorConvertsEachChannel)
	{
		const FFloat16Color Half(FLinearColor(0.5f, -1.0f, 1000.3f, 1.0f));
		EXPECT_EQ(Half.R.Encoded, 0x3800);
		EXPECT_EQ(Half.A.Encoded, 0x3c00);
		EXPECT_EQ(FLinearColor(Half), FLinearColor(0.5f, -1.0f, 1000.5f, 1.0f));
		EXPECT_EQ(FFloat16Color(FLinearColor(0.0f, 0.0f, 0.0f, 1.0f)), FFloat16Color(FLinearColor::Black));
	}

	TEST(MathColor, ColorIsStoredBlueGreenRedAlpha)
	{
		const FColor Color(0x11, 0x22, 0x33, 0x44);
		uint8 Bytes[4];
		static_assert(sizeof(FColor) == 4);
		// The constructor takes red first but blue is first in memory. Read as a little-endian
		// integer, those bytes give alpha in the top byte, hence 0x44112233, while the hex text
		// runs red, green, blue, alpha.
		std::memcpy(Bytes, &Color, sizeof(Bytes));
		EXPECT_EQ(Bytes[0], 0x33);
		EXPECT_EQ(Bytes[1], 0x22);
		EXPECT_EQ(Bytes[2], 0x11);
		EXPECT_EQ(Bytes[3], 0x44);
		EXPECT_EQ(Color.DWColor(), 0x44112233u);
		EXPECT_EQ(FColor(0x44112233u), Color);
		EXPECT_EQ(ToUtf8(Color.ToHex()), "11223344");
		EXPECT_EQ(ToUtf8(Color.ToString()), "(R=17,G=34,B=51,A=68)");
	}

	TEST(MathColor, LinearColorFromAColorGoesThroughTheSRGBCurve)
	{
		const FLinearColor Linear(FColor(255, 128, 0, 128));
		EXPECT_FLOAT_EQ(Linear.R, 1.0f);
		// Green 128 is about 0.502 before the curve and 0.216 after it; the equal alpha value
		// stays at 128/255.
		EXPECT_NEAR(Linear.G, 0.21586f, 1e-5);
		EXPECT_EQ(Linear.B, 0.0f);
		EXPECT_FLOAT_EQ(Linear.A, 128.0f / 255.0f);
		EXPECT_EQ(FLinearColor::FromSRGBColor(FColor(255, 128, 0, 128)), Linear);
		EXPECT_EQ(FColor(255, 128, 0, 128).ReinterpretAsLinear(),
			FLinearColor(1.0f, 128.0f / 255.0f, 0.0f, 128.0f / 255.0f));
	}

	TEST(MathColor, EverySRGBCodeSurvivesTheRoundTripThroughLinear)
	{
		for (int32 Code = 0; Code < 256; ++Code)
		{
			const uint8 Value = static_cast<uint8>(Code);
			EXPECT_EQ(FLinearColor(FColor(Value, Value, Value, Value)).ToFColor(true),
				FColor(Value, Value, Value, Value))
				<< Code;
		}
		// Without the sRGB step, values are clamped to the 0 to 1 range first. Then 0.5 times 255
		// is 127.5, which comes out as 127, not 128.
		EXPECT_EQ(FLinearColor(2.0f, -1.0f, 0.5f, 0.5f).ToFColor(false), FColor(255, 0, 127, 127));
	}

	TEST(MathColor, LinearColorFromAVectorIsOpaque)
	{
		EXPECT_EQ(FLinearColor(FVector(0.25, 0.5, 0.75)), FLinearColor(0.25f, 0.5f, 0.75f, 1.0f));
		// A three-component vector gives alpha 1, but a four-component one supplies alpha from its
		// W.
		EXPECT_EQ(FLinearColor(FVector4(0.25, 0.5, 0.75, 0.0)).A, 0.0f);
		EXPECT_EQ(FVector(FLinearColor(0.25f, 0.5f, 0.75f, 0.0f)), FVector(0.25, 0.5, 0.75));
	}

	TEST(MathColor, NamedColorsHaveTheEngineValues)
	{
		EXPECT_EQ(FColor::Orange, FColor(243, 156, 18));
		EXPECT_EQ(FColor::Cyan, FColor(0, 255, 255));
		EXPECT_EQ(FColor::Yellow, FColor(255, 255, 0));
		EXPECT_EQ(FLinearColor::Black, FLinearColor(0.0f, 0.0f, 0.0f, 1.0f));
		EXPECT_EQ(FLinearColor::Transparent.A, 0.0f);
	}
}
