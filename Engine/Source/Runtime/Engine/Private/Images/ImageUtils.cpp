/*
 * Connects raw images with the image wrapper module and with textures. Encoding chooses its format
 * from a file extension, and texture creation works on a copy of the caller's pixels.
 */
#include "ImageUtils.h"

#include "Engine/Texture2D.h"
#include "IImageWrapperModule.h"
#include "Modules/ModuleManager.h"

namespace
{
	IImageWrapperModule& ImageWrapperModule()
	{
		return FModuleManager::LoadModuleChecked<IImageWrapperModule>(FName(TEXT("ImageWrapper")));
	}

	EImageFormat FormatOfExtension(const TCHAR* Extension)
	{
		FString Name(Extension);
		// The leading dot is optional, and FString comparison ignores case, so ".PNG" and "png"
		// both select PNG.
		Name.RemoveFromStart(TEXT("."));
		if (Name == TEXT("png"))
		{
			return EImageFormat::PNG;
		}
		if (Name == TEXT("jpg") || Name == TEXT("jpeg"))
		{
			return EImageFormat::JPEG;
		}
		if (Name == TEXT("bmp"))
		{
			return EImageFormat::BMP;
		}
		return Name == TEXT("tga") ? EImageFormat::TGA : EImageFormat::Invalid;
	}
}

bool FImageUtils::DecompressImage(const void* InCompressedData, int64 InCompressedSize, FImage& OutImage)
{
	return ImageWrapperModule().DecompressImage(InCompressedData, InCompressedSize, OutImage);
}

bool FImageUtils::CompressImage(TArray64<uint8>& OutData, const TCHAR* ToFormatExtension, const FImageView& InImage,
	int32 Quality)
{
	const EImageFormat Format = FormatOfExtension(ToFormatExtension);
	// An unknown extension returns false before the wrapper module is even loaded.
	return Format != EImageFormat::Invalid && ImageWrapperModule().CompressImage(OutData, Format, InImage, Quality);
}

UTexture2D* FImageUtils::CreateTexture2DFromImage(const FImageView& Image)
{
	if (Image.RawData == nullptr || Image.GetImageSizeBytes() <= 0)
	{
		return nullptr;
	}
	FImage Copy;
	// Assigning through the base copies only the description; the pixels follow separately,
	// because a view does not own them.
	static_cast<FImageInfo&>(Copy) = Image;
	Copy.RawData = TArray64<uint8>(static_cast<const uint8*>(Image.RawData), int32(Image.GetImageSizeBytes()));
	return UTexture2D::CreateTransientFromImage(&Copy);
}
