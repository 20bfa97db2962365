#pragma once

#include "CoreMinimal.h"
#include "IImageWrapper.h"

/** 8-bit pixels, row after row from the top: one byte per pixel for grey, four (B, G, R, A) otherwise. */
struct FDecodedPixels
{
	int32 Width = 0;
	int32 Height = 0;
	bool bGray = false;
	TArray64<uint8> Data;

	int32 Channels() const { return bGray ? 1 : 4; }
};

/**
 * What every format shares: the pixels it holds and their conversions. A format decodes and, when it can, encodes;
 * a decoder refuses pictures larger than FitsDecodeLimits allows, since the bytes may come from anywhere.
 */
class FImageWrapperBase : public IImageWrapper
{
public:
	virtual bool SetCompressed(const void* InCompressedData, int64 InCompressedSize) override;
	virtual bool SetRaw(const void* InRawData, int64 InRawSize, const int32 InWidth, const int32 InHeight,
		const ERGBFormat InFormat, const int32 InBitDepth, const int32 InBytesPerRow = 0) override;
	virtual TArray64<uint8> GetCompressed(int32 Quality = 0) override;
	virtual bool GetRaw(const ERGBFormat InFormat, int32 InBitDepth, TArray64<uint8>& OutRawData) override;
	virtual int64 GetWidth() const override { return Pixels.Width; }
	virtual int64 GetHeight() const override { return Pixels.Height; }
	virtual int32 GetBitDepth() const override { return bHasPixels ? 8 : 0; }
	virtual ERGBFormat GetFormat() const override;

	static constexpr int64 MaxSide = 16384;
	static constexpr int64 MaxPixels = 64ll * 1024 * 1024;
	static bool FitsDecodeLimits(int64 Width, int64 Height)
	{
		return Width > 0 && Height > 0 && Width <= MaxSide && Height <= MaxSide && Width * Height <= MaxPixels;
	}

	/**
	 * For a decoder whose header declares a size over the limits: keeps only that size, as the engine's wrappers
	 * know a picture's size from its header before decoding it, so the caller can read and refuse it. Such a
	 * wrapper has no pixels. False when the size is no size at all.
	 */
	static bool KeepDeclaredSize(int64 Width, int64 Height, FDecodedPixels& Out)
	{
		if (Width <= 0 || Height <= 0 || Width > MAX_int32 || Height > MAX_int32)
		{
			return false;
		}
		Out.Width = int32(Width);
		Out.Height = int32(Height);
		return true;
	}

protected:
	virtual bool Decode(const uint8* Data, int64 Size, FDecodedPixels& Out) = 0;
	virtual bool Encode(const FDecodedPixels& In, int32 Quality, TArray64<uint8>& Out) { return false; }

private:
	FDecodedPixels Pixels;
	bool bHasPixels = false;
};

/** The wrappers of the formats this build reads; PNG and JPEG also write. */
class FPngImageWrapper : public FImageWrapperBase
{
protected:
	virtual bool Decode(const uint8* Data, int64 Size, FDecodedPixels& Out) override;
	virtual bool Encode(const FDecodedPixels& In, int32 Quality, TArray64<uint8>& Out) override;
};

class FJpegImageWrapper : public FImageWrapperBase
{
protected:
	virtual bool Decode(const uint8* Data, int64 Size, FDecodedPixels& Out) override;
	virtual bool Encode(const FDecodedPixels& In, int32 Quality, TArray64<uint8>& Out) override;
};

class FBmpImageWrapper : public FImageWrapperBase
{
protected:
	virtual bool Decode(const uint8* Data, int64 Size, FDecodedPixels& Out) override;
};

class FTgaImageWrapper : public FImageWrapperBase
{
protected:
	virtual bool Decode(const uint8* Data, int64 Size, FDecodedPixels& Out) override;
};

/** Whether the bytes start like a TGA file (the format has no signature, only a plausible header). */
bool LooksLikeTga(const uint8* Data, int64 Size);
