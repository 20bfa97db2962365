/*
 * Holds one picture as 8-bit grey or BGRA and converts it on the way in and out. Pixels arrive
 * either through a format's Decode or as raw rows, and leave through its Encode or as raw bytes in
 * the requested order. Both setters fill a local picture and replace the held one only on success,
 * so a failed call leaves the earlier picture in place. The flag bHasPixels decides whether the
 * getters for data and format have anything to give.
 */
#include "ImageWrapperBase.h"

#include <cstring>

namespace
{
	uint8 Luma(uint8 R, uint8 G, uint8 B)
	{
		return uint8(FMath::Clamp(FMath::RoundToInt(0.299f * R + 0.587f * G + 0.114f * B), 0, 255));
	}
}

bool FImageWrapperBase::SetCompressed(const void* InCompressedData, int64 InCompressedSize)
{
	FDecodedPixels Decoded;
	if (InCompressedData == nullptr || InCompressedSize <= 0
		|| !Decode(static_cast<const uint8*>(InCompressedData), InCompressedSize, Decoded))
	{
		return false;
	}
	Pixels = MoveTemp(Decoded);
	// A decoder may succeed with only a declared size over the limits. Width and height are then
	// readable, but GetRaw fails, GetCompressed returns nothing and GetFormat gives Invalid.
	bHasPixels = FitsDecodeLimits(Pixels.Width, Pixels.Height);
	return true;
}

bool FImageWrapperBase::SetRaw(const void* InRawData, int64 InRawSize, const int32 InWidth, const int32 InHeight,
	const ERGBFormat InFormat, const int32 InBitDepth, const int32 InBytesPerRow)
{
	const bool bGray = InFormat == ERGBFormat::Gray;
	if (InRawData == nullptr || InBitDepth != 8 || InWidth <= 0 || InHeight <= 0
		|| !(bGray || InFormat == ERGBFormat::RGBA || InFormat == ERGBFormat::BGRA))
	{
		return false;
	}
	const int64 Channels = bGray ? 1 : 4;
	const int64 PackedRow = InWidth * Channels;
	// Zero or a negative row size means the rows are tightly packed.
	const int64 Stride = InBytesPerRow > 0 ? InBytesPerRow : PackedRow;
	// The last row needs no padding: 2 BGRA pixels by 3 rows at a stride of 12 need 12 * 2 + 8 =
	// 32 bytes.
	if (Stride < PackedRow || InRawSize < Stride * (InHeight - 1) + PackedRow)
	{
		return false;
	}
	FDecodedPixels Raw;
	Raw.Width = InWidth;
	Raw.Height = InHeight;
	Raw.bGray = bGray;
	Raw.Data.SetNumUninitialized(int32(PackedRow * InHeight));
	const uint8* Src = static_cast<const uint8*>(InRawData);
	for (int32 Y = 0; Y < InHeight; ++Y)
	{
		const uint8* SrcRow = Src + Y * Stride;
		uint8* DestRow = Raw.Data.GetData() + Y * PackedRow;
		std::memcpy(DestRow, SrcRow, PackedRow);
		if (InFormat == ERGBFormat::RGBA)
		{
			for (int64 X = 0; X < PackedRow; X += 4)
			{
				// Four-channel pixels are held as BGRA, so red and blue change places.
				Swap(DestRow[X], DestRow[X + 2]);
			}
		}
	}
	Pixels = MoveTemp(Raw);
	bHasPixels = true;
	return true;
}

TArray64<uint8> FImageWrapperBase::GetCompressed(int32 Quality)
{
	TArray64<uint8> Out;
	// A format that does not override Encode fails here, giving an empty array.
	if (!bHasPixels || !Encode(Pixels, Quality, Out))
	{
		return TArray64<uint8>();
	}
	return Out;
}

bool FImageWrapperBase::GetRaw(const ERGBFormat InFormat, int32 InBitDepth, TArray64<uint8>& OutRawData)
{
	const bool bGrayOut = InFormat == ERGBFormat::Gray;
	if (!bHasPixels || InBitDepth != 8 || !(bGrayOut || InFormat == ERGBFormat::RGBA || InFormat == ERGBFormat::BGRA))
	{
		return false;
	}
	const int64 NumPixels = int64(Pixels.Width) * Pixels.Height;
	TArray64<uint8> Out;
	Out.SetNumUninitialized(int32(NumPixels * (bGrayOut ? 1 : 4)));
	const uint8* Src = Pixels.Data.GetData();
	uint8* Dest = Out.GetData();
	for (int64 Pixel = 0; Pixel < NumPixels; ++Pixel)
	{
		uint8 B, G, R, A;
		if (Pixels.bGray)
		{
			B = G = R = Src[Pixel];
			A = 255;
		}
		else
		{
			B = Src[Pixel * 4];
			G = Src[Pixel * 4 + 1];
			R = Src[Pixel * 4 + 2];
			A = Src[Pixel * 4 + 3];
		}
		if (bGrayOut)
		{
			// Held grey is returned as is; only colour needs the weighted mix.
			Dest[Pixel] = Pixels.bGray ? B : Luma(R, G, B);
			continue;
		}
		uint8* Out4 = Dest + Pixel * 4;
		Out4[0] = InFormat == ERGBFormat::BGRA ? B : R;
		Out4[1] = G;
		Out4[2] = InFormat == ERGBFormat::BGRA ? R : B;
		Out4[3] = A;
	}
	// Assigned last, so the caller's array is unchanged when the request is refused.
	OutRawData = MoveTemp(Out);
	return true;
}

ERGBFormat FImageWrapperBase::GetFormat() const
{
	if (!bHasPixels)
	{
		return ERGBFormat::Invalid;
	}
	return Pixels.bGray ? ERGBFormat::Gray : ERGBFormat::BGRA;
}
