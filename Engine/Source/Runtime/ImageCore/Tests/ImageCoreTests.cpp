// Images in memory: format and gamma conversion, and resizing.
#include "ImageCore.h"

#include <gtest/gtest.h>

namespace
{
	FImage MakeSolid(int32 Width, int32 Height, FColor Colour)
	{
		FImage Image(Width, Height, ERawImageFormat::BGRA8, EGammaSpace::sRGB);
		for (int64 Pixel = 0; Pixel < Image.GetNumPixels(); ++Pixel)
		{
			// FColor is laid out in memory as B, G, R, A, which matches BGRA8 byte for byte.
			reinterpret_cast<FColor*>(Image.RawData.GetData())[Pixel] = Colour;
		}
		return Image;
	}
}

TEST(ImageCore, ResizeGivesTheAskedSizeAndKeepsSolidColours)
{
	const FColor Colour(200, 100, 50, 255);
	const FImage Source = MakeSolid(1920, 1080, Colour);
	struct FCase
	{
		int32 Width;
		int32 Height;
	};
	// The cases shrink both axes, collapse to a single pixel, collapse only the height, and
	// enlarge both axes, so both filters run.
	for (const FCase& Case : {FCase{580, 326}, FCase{1, 1}, FCase{580, 1}, FCase{2500, 1200}})
	{
		FImage Resized;
		Source.ResizeTo(Resized, Case.Width, Case.Height, ERawImageFormat::BGRA8, EGammaSpace::sRGB);
		ASSERT_EQ(Resized.SizeX, Case.Width);
		ASSERT_EQ(Resized.SizeY, Case.Height);
		ASSERT_EQ(Resized.RawData.Num(), Case.Width * Case.Height * 4);
		const FColor* Pixels = reinterpret_cast<const FColor*>(Resized.RawData.GetData());
		// Weights that did not add up to 1 would shift a solid colour; the first and last pixels
		// also cover the edge handling.
		EXPECT_EQ(Pixels[0], Colour);
		EXPECT_EQ(Pixels[Case.Width * Case.Height - 1], Colour);
	}
}

TEST(ImageCore, ShrinkingAveragesTheCoveredPixels)
{
	FImage Source(4, 1, ERawImageFormat::G8, EGammaSpace::Linear);
	Source.RawData[0] = 0;
	Source.RawData[1] = 100;
	Source.RawData[2] = 200;
	Source.RawData[3] = 255;
	FImage Half;
	Source.ResizeTo(Half, 2, 1, ERawImageFormat::G8, EGammaSpace::Linear);
	// Each result covers two source pixels: (0 + 100) / 2 is 50, and (200 + 255) / 2 is 227.5,
	// which rounds up to 228. Source and destination are both linear, so gamma changes nothing.
	EXPECT_EQ(Half.RawData[0], 50);
	EXPECT_EQ(Half.RawData[1], 228);
}

TEST(ImageCore, CopyToConvertsFormatAndGamma)
{
	FImage Grey(1, 1, ERawImageFormat::G8, EGammaSpace::sRGB);
	Grey.RawData[0] = 128;
	FImage Colour;
	Grey.CopyTo(Colour, ERawImageFormat::BGRA8, EGammaSpace::sRGB);
	EXPECT_EQ(Colour.RawData.Num(), 4);
	EXPECT_EQ(Colour.RawData[0], 128);
	EXPECT_EQ(Colour.RawData[2], 128);
	EXPECT_EQ(Colour.RawData[3], 255);

	// Starts from the BGRA image made above, so the colour bytes go through the gamma table and
	// the alpha byte does not.
	FImage Linear;
	Colour.CopyTo(Linear, ERawImageFormat::BGRA8, EGammaSpace::Linear);
	EXPECT_EQ(Linear.GammaSpace, EGammaSpace::Linear);
	EXPECT_EQ(Linear.RawData[0], 55) << "sRGB 128 is about 21.6% linear";
	EXPECT_EQ(Linear.RawData[3], 255) << "alpha is never converted";
}
