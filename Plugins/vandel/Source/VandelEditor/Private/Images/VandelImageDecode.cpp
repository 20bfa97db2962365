/*
 * Turns compressed picture bytes into an sRGB BGRA8 FImage in stages: detect the format, read the
 * declared size, check it against the limits, then decompress. OutImage is written only at the
 * last stage, so any result other than Decoded leaves it as it was.
 */
#include "Images/VandelImageDecode.h"

#include "IImageWrapper.h"
#include "IImageWrapperModule.h"
#include "Modules/ModuleManager.h"

FVandelImageDecode::EResult FVandelImageDecode::Decode(const void* Bytes, int64 NumBytes, FImage& OutImage,
	int64& OutWidth, int64& OutHeight)
{
	OutWidth = 0;
	OutHeight = 0;
	if (Bytes == nullptr || NumBytes <= 0)
	{
		return EResult::NotAnImage;
	}
	IImageWrapperModule& ImageWrapper =
		FModuleManager::LoadModuleChecked<IImageWrapperModule>(FName(TEXT("ImageWrapper")));
	const EImageFormat Format = ImageWrapper.DetectImageFormat(Bytes, NumBytes);
	if (Format == EImageFormat::Invalid)
	{
		return EResult::NotAnImage;
	}
	const TSharedPtr<IImageWrapper> Wrapper = ImageWrapper.CreateImageWrapper(Format);
	if (!Wrapper.IsValid() || !Wrapper->SetCompressed(Bytes, NumBytes))
	{
		return EResult::NotAnImage;
	}
	OutWidth = Wrapper->GetWidth();
	OutHeight = Wrapper->GetHeight();
	if (OutWidth < 1 || OutHeight < 1)
	{
		return EResult::NotAnImage;
	}
	// The sides are tested first, so the product is at most 16384 * 16384 = 268435456 and cannot
	// overflow. A picture of 16384 x 4096 has exactly 64 Mi pixels and passes.
	if (OutWidth > MaxSide || OutHeight > MaxSide || OutWidth * OutHeight > MaxPixels)
	{
		return EResult::TooLarge;
	}
	TArray64<uint8> Bgra;
	if (!Wrapper->GetRaw(ERGBFormat::BGRA, 8, Bgra) || Bgra.Num() < OutWidth * OutHeight * 4)
	{
		return EResult::NotAnImage;
	}
	OutImage.Init(int32(OutWidth), int32(OutHeight), ERawImageFormat::BGRA8, EGammaSpace::sRGB);
	OutImage.RawData = MoveTemp(Bgra);
	return EResult::Decoded;
}
