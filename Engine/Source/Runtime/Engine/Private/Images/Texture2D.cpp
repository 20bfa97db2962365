/*
 * Creates transient textures that keep their pixels in memory as BGRA8, with a switch that makes
 * creation fail on request.
 */
#include "Engine/Texture2D.h"

#include "ImageCore.h"
#include "Testing/StandInTextures.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

namespace
{
	// Shared by all callers, so it affects every later creation until it is switched back.
	bool bFailTextureCreation = false;
}

UTexture2D* UTexture2D::CreateTransientFromImage(const FImage* InImage, const FName InName)
{
	// The stand-in's textures hold 8-bit pixels, which is what its image decoders produce.
	const bool bEightBit =
		InImage != nullptr && (InImage->Format == ERawImageFormat::BGRA8 || InImage->Format == ERawImageFormat::G8);
	// A null image makes bEightBit false, which ends the test before InImage is read.
	if (!bEightBit || InImage->SizeX <= 0 || InImage->SizeY <= 0 || InImage->NumSlices != 1
		|| FStandInTextures::ShouldFailCreation())
	{
		return nullptr;
	}
	FImage Bgra;
	// Grey G8 input grows to four bytes a pixel, so a 4 by 2 image becomes 32 bytes.
	InImage->CopyTo(Bgra, ERawImageFormat::BGRA8, EGammaSpace::sRGB);
	UTexture2D* Texture = NewObject<UTexture2D>(GetTransientPackage(), InName, RF_Transient);
	Texture->SizeX = Bgra.SizeX;
	Texture->SizeY = Bgra.SizeY;
	Texture->Pixels = MoveTemp(Bgra.RawData);
	return Texture;
}

void FStandInTextures::SetFailCreation(bool bFail)
{
	bFailTextureCreation = bFail;
}

const TArray64<uint8>& FStandInTextures::GetPixels(const UTexture2D& Texture)
{
	return Texture.Pixels;
}

bool FStandInTextures::ShouldFailCreation()
{
	return bFailTextureCreation;
}
