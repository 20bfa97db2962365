// A viewport's pixels read back whole, in part, short or not at all; and textures made from images.
#include "Engine/Texture2D.h"
#include "ImageCore.h"
#include "ImageUtils.h"
#include "Testing/StandInTextures.h"
#include "Testing/StandInViewports.h"
#include "UnrealClient.h"

#include <gtest/gtest.h>

namespace
{
	// Gives pixels whose channels derive from their index, so a pixel read from the wrong place
	// shows up. Pixel 5, for example, is (5, 15, 35, 5). The casts wrap at 256; the 12 pixels used
	// below stay clear of that, with 77 as the highest value.
	TArray<FColor> MakeNumbered(int32 Count)
	{
		TArray<FColor> Pixels;
		for (int32 Index = 0; Index < Count; ++Index)
		{
			Pixels.Add(FColor(uint8(Index), uint8(Index * 3), uint8(Index * 7), uint8(Index)));
		}
		return Pixels;
	}
}

TEST(ViewportReadBack, ReadsWholeOrPartAndFailsAsTold)
{
	FViewport Viewport(nullptr);
	TArray<FColor> Out;
	EXPECT_FALSE(Viewport.ReadPixels(Out)) << "nothing shown yet";

	const TArray<FColor> Shown = MakeNumbered(4 * 3);
	FStandInViewports::SetPixels(Viewport, FIntPoint(4, 3), Shown);
	EXPECT_EQ(Viewport.GetSizeXY(), FIntPoint(4, 3));
	ASSERT_TRUE(Viewport.ReadPixels(Out, FReadSurfaceDataFlags()));
	EXPECT_TRUE(Out == Shown);

	// The rectangle's maximum is exclusive, so this covers columns 1 to 2 and rows 1 to 2. In a
	// surface 4 wide, its corners are pixels 1 * 4 + 1 = 5 and 2 * 4 + 2 = 10.
	ASSERT_TRUE(Viewport.ReadPixels(Out, FReadSurfaceDataFlags(), FIntRect(1, 1, 3, 3)));
	ASSERT_EQ(Out.Num(), 4);
	EXPECT_EQ(Out[0], Shown[5]);
	EXPECT_EQ(Out[3], Shown[10]);
	// The right edge of 5 exceeds the width of 4; the read fails and is not clipped.
	EXPECT_FALSE(Viewport.ReadPixels(Out, FReadSurfaceDataFlags(), FIntRect(2, 0, 5, 1))) << "outside the surface";

	FStandInViewports::SetReadBack(Viewport, FStandInViewports::EReadBack::Short);
	// A short read still returns true with 8 of 12 pixels, two rows of three. Callers have to
	// check the count as well as the result.
	ASSERT_TRUE(Viewport.ReadPixels(Out));
	EXPECT_EQ(Out.Num(), 8) << "a short read-back loses rows";

	FStandInViewports::SetReadBack(Viewport, FStandInViewports::EReadBack::Fail);
	EXPECT_FALSE(Viewport.ReadPixels(Out));
	// A failed read also empties the array, which held 8 pixels until now.
	EXPECT_EQ(Out.Num(), 0);
}

TEST(TextureFromImage, KeepsSizeAndPixelsOrFailsAsTold)
{
	FImage Grey(3, 2, ERawImageFormat::G8, EGammaSpace::sRGB);
	// Grey has one byte per pixel, so byte 4 is column 1 of row 1. The texture has four bytes per
	// pixel, which puts that pixel at bytes 16 to 19, with an opaque alpha last.
	Grey.RawData[4] = 90;
	UTexture2D* Texture = FImageUtils::CreateTexture2DFromImage(Grey);
	ASSERT_NE(Texture, nullptr);
	EXPECT_EQ(Texture->GetSizeX(), 3);
	EXPECT_EQ(Texture->GetSizeY(), 2);
	const TArray64<uint8>& Pixels = FStandInTextures::GetPixels(*Texture);
	ASSERT_EQ(Pixels.Num(), 3 * 2 * 4);
	EXPECT_EQ(Pixels[16], 90);
	EXPECT_EQ(Pixels[19], 255);

	FStandInTextures::SetFailCreation(true);
	EXPECT_EQ(FImageUtils::CreateTexture2DFromImage(Grey), nullptr);
	// The switch is shared state. Left on, it would make the empty image below fail for the wrong
	// reason and would carry over into later tests.
	FStandInTextures::SetFailCreation(false);
	EXPECT_EQ(FImageUtils::CreateTexture2DFromImage(FImage()), nullptr) << "an empty image";
}
