// One image file format: compressed bytes in, raw pixels out, and back.
#pragma once

#include "CoreMinimal.h"
#include "ImageCore.h"

enum class EImageFormat : int8
{
	Invalid = -1,
	PNG = 0,
	JPEG,
	GrayscaleJPEG,
	BMP,
	ICO,
	EXR,
	ICNS,
	TGA,
	HDR,
	TIFF,
	DDS,
	UEJPEG,
	GrayscaleUEJPEG,
};

enum class ERGBFormat : int8
{
	Invalid = -1,
	RGBA = 0,
	BGRA = 1,
	Gray = 2,
	RGBAF = 3,
	BGRE = 4,
	GrayF = 5,
};

class IImageWrapper
{
public:
	/** Takes a file's bytes; false when they are not a readable image of this format. */
	virtual bool SetCompressed(const void* InCompressedData, int64 InCompressedSize) = 0;
	/** Takes pixels to compress; InBytesPerRow 0 means tightly packed rows. */
	virtual bool SetRaw(const void* InRawData, int64 InRawSize, const int32 InWidth, const int32 InHeight,
		const ERGBFormat InFormat, const int32 InBitDepth, const int32 InBytesPerRow = 0) = 0;
	/** The raw pixels as a file of this format; empty when the format cannot be written or the pixels are unset. */
	virtual TArray64<uint8> GetCompressed(int32 Quality = 0) = 0;
	/** The pixels in InFormat at InBitDepth bits per channel; false when there are none or the layout is unsupported. */
	virtual bool GetRaw(const ERGBFormat InFormat, int32 InBitDepth, TArray64<uint8>& OutRawData) = 0;

	bool GetRaw(const ERGBFormat InFormat, int32 InBitDepth, TArray<uint8>& OutRawData)
	{
		TArray64<uint8> Raw;
		if (!GetRaw(InFormat, InBitDepth, Raw))
		{
			return false;
		}
		OutRawData = MoveTemp(Raw);
		return true;
	}

	virtual int64 GetWidth() const = 0;
	virtual int64 GetHeight() const = 0;
	virtual int32 GetBitDepth() const = 0;
	virtual ERGBFormat GetFormat() const = 0;

	/** The decoded image: 8-bit grey or BGRA, sRGB. */
	virtual bool GetImage(FImage& OutImage)
	{
		const bool bGray = GetFormat() == ERGBFormat::Gray;
		TArray64<uint8> Raw;
		if (!GetRaw(bGray ? ERGBFormat::Gray : ERGBFormat::BGRA, 8, Raw))
		{
			return false;
		}
		OutImage.Init(int32(GetWidth()), int32(GetHeight()), bGray ? ERawImageFormat::G8 : ERawImageFormat::BGRA8,
			EGammaSpace::sRGB);
		OutImage.RawData = MoveTemp(Raw);
		return true;
	}

	virtual ~IImageWrapper() {}
};
