// Images in memory: size, pixel format, gamma space and the raw bytes, row after row from the top.
#pragma once

#include "CoreMinimal.h"

namespace ERawImageFormat
{
	enum Type : uint8
	{
		G8,
		BGRA8,
		BGRE8,
		RGBA16,
		RGBA16F,
		RGBA32F,
		G16,
		R16F,
		R32F,
		MAX,
		Invalid = 0xFF,
	};

	IMAGECORE_API int64 GetBytesPerPixel(Type Format);
}

/** The shape of an image: its size, slices, pixel format and gamma space. */
struct IMAGECORE_API FImageInfo
{
	int32 SizeX = 0;
	int32 SizeY = 0;
	int32 NumSlices = 0;
	ERawImageFormat::Type Format = ERawImageFormat::Invalid;
	EGammaSpace GammaSpace = EGammaSpace::Invalid;

	FImageInfo() = default;
	FImageInfo(int32 InSizeX, int32 InSizeY, int32 InNumSlices, ERawImageFormat::Type InFormat,
		EGammaSpace InGammaSpace)
		: SizeX(InSizeX), SizeY(InSizeY), NumSlices(InNumSlices), Format(InFormat), GammaSpace(InGammaSpace)
	{
	}

	int64 GetNumPixels() const { return int64(SizeX) * SizeY * NumSlices; }
	int64 GetBytesPerPixel() const { return ERawImageFormat::GetBytesPerPixel(Format); }
	int64 GetImageSizeBytes() const { return GetNumPixels() * GetBytesPerPixel(); }
};

/** An image whose bytes someone else owns. */
struct IMAGECORE_API FImageView : public FImageInfo
{
	void* RawData = nullptr;

	FImageView() = default;
	FImageView(const FImageInfo& InInfo, void* InRawData) : FImageInfo(InInfo), RawData(InRawData) {}
	FImageView(void* InData, int32 InSizeX, int32 InSizeY, ERawImageFormat::Type InFormat, EGammaSpace InGammaSpace)
		: FImageInfo(InSizeX, InSizeY, 1, InFormat, InGammaSpace), RawData(InData)
	{
	}
	FImageView(const FColor* InData, int32 InSizeX, int32 InSizeY, EGammaSpace InGammaSpace = EGammaSpace::sRGB)
		: FImageInfo(InSizeX, InSizeY, 1, ERawImageFormat::BGRA8, InGammaSpace), RawData(const_cast<FColor*>(InData))
	{
	}
};

/** An image that owns its bytes. */
struct IMAGECORE_API FImage : public FImageInfo
{
	TArray64<uint8> RawData;

	FImage() = default;
	FImage(int32 InSizeX, int32 InSizeY, ERawImageFormat::Type InFormat, EGammaSpace InGammaSpace = EGammaSpace::sRGB)
	{
		Init(InSizeX, InSizeY, InFormat, InGammaSpace);
	}

	/** Sizes the image and its bytes (zeroed). */
	void Init(int32 InSizeX, int32 InSizeY, ERawImageFormat::Type InFormat, EGammaSpace InGammaSpace);

	/** Converts every pixel to DestFormat and DestGammaSpace, into DestImage. */
	void CopyTo(FImage& DestImage, ERawImageFormat::Type DestFormat, EGammaSpace DestGammaSpace) const;

	/** Converts and resamples to DestSizeX x DestSizeY with the default filter. */
	void ResizeTo(FImage& DestImage, int32 DestSizeX, int32 DestSizeY, ERawImageFormat::Type DestFormat,
		EGammaSpace DestGammaSpace) const;

	operator FImageView() const { return FImageView(*this, const_cast<uint8*>(RawData.GetData())); }
};
