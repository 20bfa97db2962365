// Targa files: true colour (24 and 32 bits) and 8-bit grey, plain or run-length encoded, in any corner order.
#include "ImageWrapperBase.h"

#include <algorithm>

namespace
{
	constexpr int64 HeaderSize = 18;

	enum ETgaType : uint8
	{
		TrueColour = 2,
		Gray = 3,
		TrueColourRle = 10,
		GrayRle = 11,
	};

	// Targa stores its numbers low byte first: the bytes 0x20, 0x03 give 0x0320, or 800. Reading
	// by bytes works on any host byte order and alignment.
	uint16 ReadU16(const uint8* At)
	{
		return uint16(At[0] | (At[1] << 8));
	}

	bool IsGrayType(uint8 Type)
	{
		return Type == Gray || Type == GrayRle;
	}

	bool IsKnownType(uint8 Type)
	{
		return Type == TrueColour || Type == Gray || Type == TrueColourRle || Type == GrayRle;
	}

	bool IsDepthOfType(uint8 Type, uint8 Depth)
	{
		return IsGrayType(Type) ? Depth == 8 : (Depth == 24 || Depth == 32);
	}
}

// With no signature to match, this checks that the header fields agree with each other. Decode
// calls it too, so its later header reads and depth handling rely on these checks.
bool LooksLikeTga(const uint8* Data, int64 Size)
{
	if (Size < HeaderSize)
	{
		return false;
	}
	const uint8 ColourMapType = Data[1];
	const uint8 Type = Data[2];
	const uint8 Descriptor = Data[17];
	return ColourMapType <= 1 && IsKnownType(Type) && IsDepthOfType(Type, Data[16]) && ReadU16(Data + 12) > 0
		&& ReadU16(Data + 14) > 0 && (Descriptor & 0xC0) == 0;
}

bool FTgaImageWrapper::Decode(const uint8* Data, int64 Size, FDecodedPixels& Out)
{
	if (!LooksLikeTga(Data, Size))
	{
		return false;
	}
	const uint8 Type = Data[2];
	const int64 Width = ReadU16(Data + 12);
	const int64 Height = ReadU16(Data + 14);
	const int64 BytesPerPixel = Data[16] / 8;
	const uint8 Descriptor = Data[17];
	if (!FitsDecodeLimits(Width, Height))
	{
		return KeepDeclaredSize(Width, Height, Out);
	}
	// A true colour or grey file may still carry a colour map, which is skipped. 256 entries of 15
	// bits round up to 2 bytes each, or 512 bytes.
	const int64 ColourMapBytes = Data[1] == 1 ? int64(ReadU16(Data + 5)) * ((Data[7] + 7) / 8) : 0;
	// Data[0] is the length of the ID text between the header and the colour map.
	int64 Offset = HeaderSize + Data[0] + ColourMapBytes;
	const bool bRle = Type == TrueColourRle || Type == GrayRle;

	// The pixels in file order, each as stored (B, G, R[, A] or one grey byte).
	const int64 NumPixels = Width * Height;
	TArray64<uint8> Stored;
	Stored.SetNumUninitialized(int32(NumPixels * BytesPerPixel));
	int64 Done = 0;
	while (Done < NumPixels)
	{
		// A file without run-length encoding is handled as one raw packet that covers the whole
		// picture.
		int64 Count = NumPixels - Done;
		bool bRepeat = false;
		if (bRle)
		{
			if (Offset >= Size)
			{
				return false;
			}
			const uint8 Packet = Data[Offset++];
			// The low seven bits hold the count less one, so 0x83 is a run of 4 pixels. The
			// minimum keeps a last packet that claims too many pixels from writing past Stored.
			Count = FMath::Min<int64>((Packet & 0x7F) + 1, NumPixels - Done);
			bRepeat = (Packet & 0x80) != 0;
		}
		// A run stores one pixel however long it is; a raw packet stores each of its pixels.
		const int64 ReadBytes = (bRepeat ? 1 : Count) * BytesPerPixel;
		if (Offset + ReadBytes > Size)
		{
			return false;
		}
		for (int64 Index = 0; Index < Count; ++Index)
		{
			const uint8* Src = Data + Offset + (bRepeat ? 0 : Index * BytesPerPixel);
			std::copy(Src, Src + BytesPerPixel, Stored.GetData() + (Done + Index) * BytesPerPixel);
		}
		Offset += ReadBytes;
		Done += Count;
	}

	const bool bGray = IsGrayType(Type);
	const bool bTopOrigin = (Descriptor & 0x20) != 0;
	const bool bRightToLeft = (Descriptor & 0x10) != 0;
	// Alpha counts only when the descriptor says the file has alpha bits; otherwise the fourth byte is padding.
	const bool bHasAlpha = BytesPerPixel == 4 && (Descriptor & 0x0F) != 0;
	FDecodedPixels Pixels;
	Pixels.Width = int32(Width);
	Pixels.Height = int32(Height);
	Pixels.bGray = bGray;
	const int64 Channels = Pixels.Channels();
	Pixels.Data.SetNumUninitialized(int32(NumPixels * Channels));
	for (int64 Y = 0; Y < Height; ++Y)
	{
		// Output rows go from top to bottom. In a bottom-origin file of height 3, output row 0
		// comes from stored row 2.
		const int64 SrcY = bTopOrigin ? Y : Height - 1 - Y;
		for (int64 X = 0; X < Width; ++X)
		{
			const int64 SrcX = bRightToLeft ? Width - 1 - X : X;
			const uint8* Src = Stored.GetData() + (SrcY * Width + SrcX) * BytesPerPixel;
			uint8* Dest = Pixels.Data.GetData() + (Y * Width + X) * Channels;
			if (bGray)
			{
				Dest[0] = Src[0];
				continue;
			}
			Dest[0] = Src[0];
			Dest[1] = Src[1];
			Dest[2] = Src[2];
			Dest[3] = bHasAlpha ? Src[3] : 255;
		}
	}
	// Out is assigned at the very end, so a file that breaks off halfway leaves no partial picture
	// in it.
	Out = MoveTemp(Pixels);
	return true;
}
