// The image file formats: PNG and JPEG written and read back, BMP and TGA read, and damaged files refused.
#include "IImageWrapper.h"
#include "IImageWrapperModule.h"
#include "ImageCore.h"
#include "Modules/ModuleManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace
{
	IImageWrapperModule& Module()
	{
		return FModuleManager::LoadModuleChecked<IImageWrapperModule>(FName(TEXT("ImageWrapper")));
	}

	/** A BGRA picture in which every pixel and channel differs, alpha included. */
	FImage MakeGradient(int32 Width, int32 Height)
	{
		// The fill below works on bytes, not pixels: byte 5 gets 5 * 37 + 1 * 11 = 196, and byte 8
		// gets 318, which wraps to 62.
		FImage Image(Width, Height, ERawImageFormat::BGRA8, EGammaSpace::sRGB);
		for (int32 Index = 0; Index < Image.RawData.Num(); ++Index)
		{
			Image.RawData[Index] = uint8((Index * 37 + Index / 4 * 11) & 0xFF);
		}
		return Image;
	}

	// Goes through the module, so each use covers format detection as well as decoding. On failure
	// the returned image is not meaningful and bOk must be checked first.
	FImage Decode(const std::vector<uint8>& Bytes, bool& bOk)
	{
		FImage Image;
		bOk = Module().DecompressImage(Bytes.data(), int64(Bytes.size()), Image);
		return Image;
	}

	std::vector<uint8> ToVector(const TArray64<uint8>& Bytes)
	{
		return std::vector<uint8>(Bytes.GetData(), Bytes.GetData() + Bytes.Num());
	}

	// Writes the low byte first, as BMP and TGA headers need, and drops bits above the sixteenth.
	// The buffer must already reach At + 1.
	void PutU16(std::vector<uint8>& Out, size_t At, uint32 Value)
	{
		Out[At] = uint8(Value);
		Out[At + 1] = uint8(Value >> 8);
	}

	void PutU32(std::vector<uint8>& Out, size_t At, uint32 Value)
	{
		PutU16(Out, At, Value & 0xFFFF);
		PutU16(Out, At + 2, Value >> 16);
	}

	/** A bitmap file with the given rows (bottom row first when bTopDown is false), rows padded to 4 bytes. */
	std::vector<uint8> MakeBmp(int32 Width, int32 Height, int32 BitCount, bool bTopDown,
		const std::vector<uint8>& PackedRows, const std::vector<uint8>& Palette = {})
	{
		// A 2-pixel row at 24 bits has 6 bytes and a stride of 8, so a 2 x 2 file without a
		// palette is 54 + 16 = 70 bytes long.
		const size_t RowBytes = size_t(Width) * BitCount / 8;
		const size_t Stride = (RowBytes + 3) / 4 * 4;
		const size_t PixelOffset = 54 + Palette.size();
		std::vector<uint8> File(PixelOffset + Stride * Height, 0);
		File[0] = 'B';
		File[1] = 'M';
		PutU32(File, 2, uint32(File.size()));
		PutU32(File, 10, uint32(PixelOffset));
		PutU32(File, 14, 40);
		PutU32(File, 18, uint32(Width));
		// A negative height marks rows stored from the top down; -2 is written as the bytes FE FF
		// FF FF.
		PutU32(File, 22, uint32(bTopDown ? -Height : Height));
		PutU16(File, 26, 1);
		PutU16(File, 28, uint32(BitCount));
		PutU32(File, 46, uint32(Palette.size() / 4));
		std::copy(Palette.begin(), Palette.end(), File.begin() + 54);
		// Rows are copied in the order given, so the caller must already have arranged them to
		// suit bTopDown. The zeros from the file's construction serve as row padding.
		for (int32 Row = 0; Row < Height; ++Row)
		{
			std::copy(PackedRows.begin() + Row * RowBytes, PackedRows.begin() + (Row + 1) * RowBytes,
				File.begin() + PixelOffset + Row * Stride);
		}
		return File;
	}

	std::vector<uint8> MakeTgaHeader(uint8 Type, int32 Width, int32 Height, uint8 Depth, uint8 Descriptor)
	{
		// The zeros left in place mean no ID text and no colour map, so pixel data starts right at
		// byte 18.
		std::vector<uint8> Header(18, 0);
		Header[2] = Type;
		PutU16(Header, 12, uint32(Width));
		PutU16(Header, 14, uint32(Height));
		Header[16] = Depth;
		Header[17] = Descriptor;
		return Header;
	}

	/** The checksum of a PNG chunk (over its type and data). */
	uint32 Crc32(const uint8* Data, size_t Size)
	{
		uint32 Crc = 0xFFFFFFFFu;
		for (size_t Index = 0; Index < Size; ++Index)
		{
			Crc ^= Data[Index];
			for (int32 Bit = 0; Bit < 8; ++Bit)
			{
				// The subtraction gives a mask of all ones when the low bit is set and zero
				// otherwise, so the polynomial is applied without a branch.
				Crc = (Crc >> 1) ^ (0xEDB88320u & (0u - (Crc & 1u)));
			}
		}
		return ~Crc;
	}

	// Expects a BGRA8 image, as it steps 4 bytes per pixel; on a grey one it would read the wrong
	// bytes. FColor takes red first, hence the swapped indices.
	FColor PixelAt(const FImage& Image, int32 X, int32 Y)
	{
		const uint8* P = Image.RawData.GetData() + (int64(Y) * Image.SizeX + X) * 4;
		return FColor(P[2], P[1], P[0], P[3]);
	}
}

TEST(ImageWrapper, PngKeepsEveryPixelOfColourAndGreyImages)
{
	struct FCase
	{
		int32 Width;
		int32 Height;
		ERawImageFormat::Type Format;
	};
	// The odd widths matter: the grey picture has 5-byte rows, so padding added to or expected in
	// a row would shift the pixels and fail the comparison.
	for (const FCase& Case : {FCase{1, 1, ERawImageFormat::BGRA8}, FCase{7, 3, ERawImageFormat::BGRA8},
			 FCase{33, 65, ERawImageFormat::BGRA8}, FCase{5, 9, ERawImageFormat::G8}})
	{
		FImage Source = MakeGradient(Case.Width, Case.Height);
		if (Case.Format == ERawImageFormat::G8)
		{
			// Converting before the encoding makes the final comparison one of grey bytes with
			// grey bytes, 45 of them for 5 x 9.
			Source.CopyTo(Source, ERawImageFormat::G8, EGammaSpace::sRGB);
		}
		TArray64<uint8> Png;
		ASSERT_TRUE(Module().CompressImage(Png, EImageFormat::PNG, Source));
		EXPECT_EQ(Module().DetectImageFormat(Png.GetData(), Png.Num()), EImageFormat::PNG);

		bool bOk = false;
		const FImage Decoded = Decode(ToVector(Png), bOk);
		ASSERT_TRUE(bOk) << Case.Width << "x" << Case.Height;
		EXPECT_EQ(Decoded.SizeX, Case.Width);
		EXPECT_EQ(Decoded.SizeY, Case.Height);
		EXPECT_EQ(Decoded.NumSlices, 1);
		EXPECT_EQ(Decoded.Format, Case.Format);
		EXPECT_EQ(Decoded.GammaSpace, EGammaSpace::sRGB);
		EXPECT_TRUE(Decoded.RawData == Source.RawData) << Case.Width << "x" << Case.Height;
	}
}

TEST(ImageWrapper, JpegReadsBackCloseToWhatWasWritten)
{
	FImage Source(16, 8, ERawImageFormat::BGRA8, EGammaSpace::sRGB);
	for (int32 Y = 0; Y < 8; ++Y)
	{
		for (int32 X = 0; X < 16; ++X)
		{
			uint8* P = Source.RawData.GetData() + (Y * 16 + X) * 4;
			P[0] = 40;
			// Left and right halves differ in green alone, with flat colour on either side so that
			// the loss from compression stays small.
			P[1] = uint8(X < 8 ? 200 : 60);
			P[2] = 120;
			P[3] = 255;
		}
	}
	TArray64<uint8> Jpeg;
	ASSERT_TRUE(Module().CompressImage(Jpeg, EImageFormat::JPEG, Source, 95));
	EXPECT_EQ(Module().DetectImageFormat(Jpeg.GetData(), Jpeg.Num()), EImageFormat::JPEG);

	bool bOk = false;
	const FImage Decoded = Decode(ToVector(Jpeg), bOk);
	ASSERT_TRUE(bOk);
	ASSERT_EQ(Decoded.SizeX, 16);
	ASSERT_EQ(Decoded.SizeY, 8);
	EXPECT_EQ(Decoded.Format, ERawImageFormat::BGRA8);
	// One point in each half, both well away from the edge at X = 8, where lossy coding blurs the
	// two colours.
	for (const FIntPoint At : {FIntPoint(1, 1), FIntPoint(14, 6)})
	{
		const FColor Got = PixelAt(Decoded, At.X, At.Y);
		const uint8* Want = Source.RawData.GetData() + (At.Y * 16 + At.X) * 4;
		// Colours may be off by up to 8 because JPEG is lossy. Alpha is compared exactly: the
		// format stores none, and the BGRA output is filled with 255.
		EXPECT_NEAR(Got.B, Want[0], 8);
		EXPECT_NEAR(Got.G, Want[1], 8);
		EXPECT_NEAR(Got.R, Want[2], 8);
		EXPECT_EQ(Got.A, 255);
	}
}

TEST(ImageWrapper, BitmapsReadInEveryRowOrderAndDepth)
{
	// Two rows of two pixels: top red, green; bottom blue, white (B, G, R order in the file).
	const std::vector<uint8> Top24 = {0, 0, 255, 0, 255, 0};
	const std::vector<uint8> Bottom24 = {255, 0, 0, 255, 255, 255};
	std::vector<uint8> BottomUp = Bottom24;
	BottomUp.insert(BottomUp.end(), Top24.begin(), Top24.end());
	std::vector<uint8> TopDown = Top24;
	TopDown.insert(TopDown.end(), Bottom24.begin(), Bottom24.end());
	// 32-bit with the fourth byte left at zero, as most writers do: read as opaque.
	const std::vector<uint8> TopDown32 = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};
	// 8-bit palette: index 0 red, 1 green, 2 blue, 3 white.
	const std::vector<uint8> Palette = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};
	// The file is written bottom row first, so 2, 3 (blue, white) stand before 0, 1 (red, green).
	const std::vector<uint8> Indices = {2, 3, 0, 1};

	// The four files describe the same picture, so one set of expectations serves them all.
	const std::vector<std::vector<uint8>> Files = {MakeBmp(2, 2, 24, false, BottomUp), MakeBmp(2, 2, 24, true, TopDown),
		MakeBmp(2, 2, 32, true, TopDown32), MakeBmp(2, 2, 8, false, Indices, Palette)};
	for (size_t Index = 0; Index < Files.size(); ++Index)
	{
		EXPECT_EQ(Module().DetectImageFormat(Files[Index].data(), int64(Files[Index].size())), EImageFormat::BMP);
		bool bOk = false;
		const FImage Image = Decode(Files[Index], bOk);
		ASSERT_TRUE(bOk) << "file " << Index;
		ASSERT_EQ(Image.SizeX, 2);
		ASSERT_EQ(Image.SizeY, 2);
		// FColor built from three values has alpha 255, so these comparisons also check that the
		// zero fourth bytes came out opaque.
		EXPECT_EQ(PixelAt(Image, 0, 0), FColor(255, 0, 0)) << "file " << Index;
		EXPECT_EQ(PixelAt(Image, 1, 0), FColor(0, 255, 0)) << "file " << Index;
		EXPECT_EQ(PixelAt(Image, 0, 1), FColor(0, 0, 255)) << "file " << Index;
		EXPECT_EQ(PixelAt(Image, 1, 1), FColor(255, 255, 255)) << "file " << Index;
	}
}

TEST(ImageWrapper, TargaFilesReadPlainAndRunLengthEncoded)
{
	// 2 x 2: top red, green; bottom blue, half-transparent white.
	const std::vector<uint8> Red = {0, 0, 255, 255}, Green = {0, 255, 0, 255}, Blue = {255, 0, 0, 255},
							 White = {255, 255, 255, 128};
	// Header is taken by value, so the parts are appended to a copy, which then becomes the
	// finished file.
	auto Join = [](std::vector<uint8> Header, std::initializer_list<std::vector<uint8>> Parts)
	{
		for (const std::vector<uint8>& Part : Parts)
		{
			Header.insert(Header.end(), Part.begin(), Part.end());
		}
		return Header;
	};
	// Bottom-left origin (the default): the bottom row comes first.
	const std::vector<uint8> Plain = Join(MakeTgaHeader(2, 2, 2, 32, 8), {Blue, White, Red, Green});
	// Top-left origin, run-length encoded: a raw packet of two pixels, one of one pixel, then a run of one.
	const std::vector<uint8> Rle =
		Join(MakeTgaHeader(10, 2, 2, 32, 0x28), {{0x01}, Red, Green, {0x00}, Blue, {0x80}, White});
	// Both files must give the same picture even though their rows are stored in opposite orders.
	for (const std::vector<uint8>& File : {Plain, Rle})
	{
		EXPECT_EQ(Module().DetectImageFormat(File.data(), int64(File.size())), EImageFormat::TGA);
		bool bOk = false;
		const FImage Image = Decode(File, bOk);
		ASSERT_TRUE(bOk);
		EXPECT_EQ(PixelAt(Image, 0, 0), FColor(255, 0, 0));
		EXPECT_EQ(PixelAt(Image, 1, 0), FColor(0, 255, 0));
		EXPECT_EQ(PixelAt(Image, 0, 1), FColor(0, 0, 255));
		// Alpha 128 survives because the low four bits of both descriptors are 8; with 0 there,
		// the decoder would write 255.
		EXPECT_EQ(PixelAt(Image, 1, 1), FColor(255, 255, 255, 128));
	}

	// A grey run of four pixels.
	const std::vector<uint8> GreyRun = Join(MakeTgaHeader(11, 2, 2, 8, 0x20), {{0x83, 77}});
	bool bOk = false;
	const FImage Grey = Decode(GreyRun, bOk);
	ASSERT_TRUE(bOk);
	EXPECT_EQ(Grey.Format, ERawImageFormat::G8);
	EXPECT_EQ(Grey.RawData.Num(), 4);
	// Packet byte 0x83 has the run bit set and a count of 3 + 1, so the single stored 77 must
	// reach the last of the four pixels.
	EXPECT_EQ(Grey.RawData[3], 77);
}

TEST(ImageWrapper, DamagedOrOversizedFilesAreRefused)
{
	TArray64<uint8> Png;
	ASSERT_TRUE(Module().CompressImage(Png, EImageFormat::PNG, MakeGradient(64, 64)));
	const std::vector<uint8> GoodPng = ToVector(Png);
	TArray64<uint8> Jpeg;
	ASSERT_TRUE(Module().CompressImage(Jpeg, EImageFormat::JPEG, MakeGradient(64, 64)));
	const std::vector<uint8> GoodJpeg = ToVector(Jpeg);

	std::vector<uint8> TruncatedPng(GoodPng.begin(), GoodPng.begin() + GoodPng.size() / 2);
	std::vector<uint8> CorruptPng = GoodPng;
	// The signature and header chunk take up the first 33 bytes, so the declared size still reads
	// correctly and the failure has to come from later data.
	for (size_t Index = 60; Index < 90 && Index < CorruptPng.size(); ++Index)
	{
		CorruptPng[Index] ^= 0x5A;
	}
	// A well-formed header that claims 100000 x 100000 pixels.
	std::vector<uint8> HugePng = GoodPng;
	// PNG keeps width at byte 16 and height at byte 20, high byte first; 100000 is 0x000186A0.
	for (size_t At : {16u, 20u})
	{
		HugePng[At] = 0x00;
		HugePng[At + 1] = 0x01;
		HugePng[At + 2] = 0x86;
		HugePng[At + 3] = 0xA0;
	}
	// The header's checksum covers 4 bytes of type and 13 of data from byte 12. Without a new one
	// the file would be refused as corrupt, and the size limit would go untested.
	const uint32 HeaderCrc = Crc32(HugePng.data() + 12, 17);
	for (int32 Byte = 0; Byte < 4; ++Byte)
	{
		HugePng[29 + Byte] = uint8(HeaderCrc >> (24 - 8 * Byte));
	}
	// Forty bytes keep the JPEG signature, so detection still succeeds and the refusal has to come
	// from the decoder.
	std::vector<uint8> TruncatedJpeg(GoodJpeg.begin(), GoodJpeg.begin() + 40);
	std::vector<uint8> HugeBmp = MakeBmp(2, 2, 24, false, std::vector<uint8>(12, 0));
	// The header now claims a width of 20000 while the file still has its 70 bytes.
	PutU32(HugeBmp, 18, 20000);
	std::vector<uint8> ShortBmp = MakeBmp(4, 4, 24, false, std::vector<uint8>(48, 0));
	// The full file is 54 + 4 * 12 = 102 bytes; at 92 the last row has 2 of its 12 bytes.
	ShortBmp.resize(ShortBmp.size() - 10);
	const std::vector<uint8> ShortTga = [&]
	{
		std::vector<uint8> File = MakeTgaHeader(10, 4, 4, 24, 0);
		// 0x7F opens a raw packet of 128 pixels, which the decoder cuts to the 16 of the picture.
		// That needs 48 bytes, and none follow.
		File.push_back(0x7F);
		return File;
	}();
	std::vector<uint8> Noise(256);
	for (size_t Index = 0; Index < Noise.size(); ++Index)
	{
		// The formula gives the same bytes on each run, starting 13, 110, 207. They match no
		// signature, and 110 is too large for the TGA colour map field.
		Noise[Index] = uint8((Index * 97 + 13) & 0xFF);
	}

	const std::vector<std::pair<const char*, std::vector<uint8>>> Cases = {{"empty", {}},
		{"truncated png", TruncatedPng}, {"corrupt png", CorruptPng}, {"huge png", HugePng},
		{"truncated jpeg", TruncatedJpeg}, {"huge bmp", HugeBmp}, {"short bmp", ShortBmp}, {"short tga", ShortTga},
		{"noise", Noise}, {"text", std::vector<uint8>{'h', 'e', 'l', 'l', 'o'}}};
	for (const auto& [Name, Bytes] : Cases)
	{
		FImage Image;
		// The empty, noise and text cases stop at detection, which finds no format; the others get
		// as far as a wrapper.
		EXPECT_FALSE(Module().DecompressImage(Bytes.data(), int64(Bytes.size()), Image)) << Name;
	}

	// Of a picture too large to decode, the wrapper still tells the size its header declares, so callers can refuse it.
	const TSharedPtr<IImageWrapper> Wrapper = Module().CreateImageWrapper(EImageFormat::PNG);
	// SetCompressed succeeds here although there are no pixels, so a caller must not take its
	// result as proof that GetRaw will work.
	ASSERT_TRUE(Wrapper->SetCompressed(HugePng.data(), int64(HugePng.size())));
	EXPECT_EQ(Wrapper->GetWidth(), 100000);
	EXPECT_EQ(Wrapper->GetHeight(), 100000);
	TArray64<uint8> Raw;
	EXPECT_FALSE(Wrapper->GetRaw(ERGBFormat::BGRA, 8, Raw));
}

TEST(ImageWrapper, WrappersConvertRawLayoutsAndRefuseWhatTheyCannotWrite)
{
	const TSharedPtr<IImageWrapper> Png = Module().CreateImageWrapper(EImageFormat::PNG);
	ASSERT_TRUE(Png.IsValid());
	const uint8 Rgba[] = {10, 20, 30, 40, 50, 60, 70, 80};
	ASSERT_TRUE(Png->SetRaw(Rgba, sizeof(Rgba), 2, 1, ERGBFormat::RGBA, 8));
	TArray64<uint8> Bgra;
	// The pixels are read back without any encoding in between. The first comes out as 30, 20, 10,
	// 40: red and blue trade places while green and alpha stay.
	ASSERT_TRUE(Png->GetRaw(ERGBFormat::BGRA, 8, Bgra));
	EXPECT_EQ(Bgra[0], 30);
	EXPECT_EQ(Bgra[2], 10);
	EXPECT_EQ(Bgra[7], 80);
	EXPECT_FALSE(Png->GetRaw(ERGBFormat::RGBAF, 32, Bgra));
	// Two RGBA pixels need 8 bytes and 4 are offered.
	EXPECT_FALSE(Png->SetRaw(Rgba, 4, 2, 1, ERGBFormat::RGBA, 8)) << "fewer bytes than the size needs";

	// BMP and TGA are read only; an unknown format has no wrapper.
	const TSharedPtr<IImageWrapper> Bmp = Module().CreateImageWrapper(EImageFormat::BMP);
	// Taking raw pixels works even for a format that cannot be written; the refusal shows up
	// later, as an empty result from GetCompressed.
	ASSERT_TRUE(Bmp->SetRaw(Rgba, sizeof(Rgba), 2, 1, ERGBFormat::RGBA, 8));
	EXPECT_EQ(Bmp->GetCompressed().Num(), 0);
	EXPECT_FALSE(Module().CreateImageWrapper(EImageFormat::EXR).IsValid());
	TArray64<uint8> Out;
	// The TGA wrapper exists, so this fails at the empty encoded result and not for want of a
	// wrapper.
	EXPECT_FALSE(Module().CompressImage(Out, EImageFormat::TGA, MakeGradient(2, 2)));
}
