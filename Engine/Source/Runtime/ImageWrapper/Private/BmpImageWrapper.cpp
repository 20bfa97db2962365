// Windows bitmaps: 8-bit palette, 24-bit and 32-bit (plain or with bit-field masks), bottom-up or top-down.
#include "ImageWrapperBase.h"

#include <bit>

namespace
{
	uint16 ReadU16(const uint8* At)
	{
		return uint16(At[0] | (At[1] << 8));
	}

	uint32 ReadU32(const uint8* At)
	{
		// Assembles little-endian fields byte by byte, so neither the alignment of the data nor
		// the host's byte order matters.
		return uint32(At[0]) | (uint32(At[1]) << 8) | (uint32(At[2]) << 16) | (uint32(At[3]) << 24);
	}

	constexpr uint32 CompressionNone = 0;
	constexpr uint32 CompressionBitFields = 3;
	constexpr int64 FileHeaderSize = 14;

	/** The channel that Mask selects, scaled to 8 bits; Fallback when there is no mask. */
	uint8 ExtractChannel(uint32 Pixel, uint32 Mask, uint8 Fallback)
	{
		if (Mask == 0)
		{
			return Fallback;
		}
		const int32 Shift = std::countr_zero(Mask);
		const int32 Bits = std::popcount(Mask);
		// Shifting a 32-bit one by 32 is undefined, so a full mask gets its maximum directly.
		const uint32 Max = Bits >= 32 ? 0xFFFFFFFFu : (1u << Bits) - 1;
		// For mask 0x3FF00000 the shift is 20 and Max is 1023, so a field of 512 becomes 127. The
		// 64-bit type keeps the multiplication by 255 from overflowing with wide masks.
		const uint64 Value = (Pixel & Mask) >> Shift;
		return uint8(Value * 255 / Max);
	}
}

bool FBmpImageWrapper::Decode(const uint8* Data, int64 Size, FDecodedPixels& Out)
{
	// 54 bytes cover every fixed header field read below.
	if (Size < FileHeaderSize + 40 || Data[0] != 'B' || Data[1] != 'M')
	{
		return false;
	}
	const uint8* Info = Data + FileHeaderSize;
	const uint32 PixelOffset = ReadU32(Data + 10);
	const uint32 InfoSize = ReadU32(Info);
	const int64 Width = int32(ReadU32(Info + 4));
	const int32 RawHeight = int32(ReadU32(Info + 8));
	const uint16 BitCount = ReadU16(Info + 14);
	const uint32 Compression = ReadU32(Info + 16);
	const uint32 ColoursUsed = ReadU32(Info + 32);
	const bool bTopDown = RawHeight < 0;
	// Widened before negating, because the lowest int32 has no positive counterpart.
	const int64 Height = bTopDown ? -int64(RawHeight) : int64(RawHeight);
	if (InfoSize < 40 || FileHeaderSize + InfoSize > Size)
	{
		return false;
	}
	if (!FitsDecodeLimits(Width, Height))
	{
		// An oversized picture succeeds here with its size but no data, even if its pixel format
		// would be refused further down.
		return KeepDeclaredSize(Width, Height, Out);
	}

	// Order is red, green, blue, alpha. These defaults serve plain 32-bit pixels.
	uint32 Masks[4] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0};
	const bool bPalette = BitCount == 8 && Compression == CompressionNone;
	const bool bTrueColour = (BitCount == 24 && Compression == CompressionNone)
		|| (BitCount == 32 && (Compression == CompressionNone || Compression == CompressionBitFields));
	if (!bPalette && !bTrueColour)
	{
		return false;
	}
	if (Compression == CompressionBitFields)
	{
		// The masks follow a plain 40-byte header or are part of a longer one; either way they start here.
		const int64 MaskCount = InfoSize >= 56 ? 4 : 3;
		// After a 40-byte header the masks lie beyond InfoSize, so the earlier size check does not
		// cover them.
		if (FileHeaderSize + 40 + MaskCount * 4 > Size)
		{
			return false;
		}
		for (int64 Index = 0; Index < MaskCount; ++Index)
		{
			Masks[Index] = ReadU32(Info + 40 + Index * 4);
		}
	}

	const uint8* Palette = Info + InfoSize;
	// A colour count of zero means the full 256 entries.
	const int64 PaletteSize = bPalette ? (ColoursUsed != 0 ? ColoursUsed : 256) : 0;
	if (PaletteSize > 256 || (Palette - Data) + PaletteSize * 4 > Size)
	{
		return false;
	}
	// Rows are padded to four bytes: three 24-bit pixels take 9 bytes and occupy 12.
	const int64 Stride = ((BitCount * Width + 31) / 32) * 4;
	// The offset is checked first so that the subtraction cannot go negative.
	if (PixelOffset > Size || Stride * Height > Size - PixelOffset)
	{
		return false;
	}

	FDecodedPixels Pixels;
	Pixels.Width = int32(Width);
	Pixels.Height = int32(Height);
	// The decode limits cap this at 268,435,456 bytes, which fits an int32.
	Pixels.Data.SetNumUninitialized(int32(Width * Height * 4));
	bool bAnyAlpha = false;
	for (int64 Y = 0; Y < Height; ++Y)
	{
		// A bottom-up file stores its last row first, so output row 0 reads stored row Height - 1.
		const uint8* Row = Data + PixelOffset + Stride * (bTopDown ? Y : Height - 1 - Y);
		uint8* Dest = Pixels.Data.GetData() + Y * Width * 4;
		for (int64 X = 0; X < Width; ++X, Dest += 4)
		{
			if (bPalette)
			{
				if (Row[X] >= PaletteSize)
				{
					// One index outside the palette fails the whole picture; Out is still
					// untouched because the pixels are local.
					return false;
				}
				const uint8* Entry = Palette + Row[X] * 4;
				Dest[0] = Entry[0];
				Dest[1] = Entry[1];
				Dest[2] = Entry[2];
				Dest[3] = 255;
				continue;
			}
			if (BitCount == 24)
			{
				Dest[0] = Row[X * 3];
				Dest[1] = Row[X * 3 + 1];
				Dest[2] = Row[X * 3 + 2];
				Dest[3] = 255;
				continue;
			}
			const uint32 Pixel = ReadU32(Row + X * 4);
			Dest[0] = ExtractChannel(Pixel, Masks[2], 0);
			Dest[1] = ExtractChannel(Pixel, Masks[1], 0);
			Dest[2] = ExtractChannel(Pixel, Masks[0], 0);
			// Without an alpha mask the fallback makes the pixel opaque.
			Dest[3] = Compression == CompressionNone ? uint8(Pixel >> 24) : ExtractChannel(Pixel, Masks[3], 255);
			// Gathered over the whole picture: a single nonzero alpha keeps all the others as
			// stored, zeros included.
			bAnyAlpha |= Dest[3] != 0;
		}
	}
	// Most writers leave the fourth byte of a plain 32-bit bitmap at zero: such a picture is opaque, not invisible.
	if (BitCount == 32 && !bAnyAlpha)
	{
		for (int64 Pixel = 0; Pixel < Width * Height; ++Pixel)
		{
			Pixels.Data[int32(Pixel * 4 + 3)] = 255;
		}
	}
	Out = MoveTemp(Pixels);
	return true;
}
