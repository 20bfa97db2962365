/*
 * Converts 8-bit grey and BGRA images between formats and gamma spaces, and resizes them. A
 * conversion looks every colour byte up in a 256-entry table built once per call, while alpha
 * bypasses the table. A resize converts first, then filters the converted bytes along X and then
 * along Y, using per-axis lists of source indices and weights. Both operations build their result
 * in a local image and move it to the destination last, so an image can be its own destination.
 */
#include "ImageCore.h"

#include "Modules/ModuleManager.h"

#include <array>
#include <cmath>
#include <vector>

IMPLEMENT_MODULE(FDefaultModuleImpl, ImageCore)

// The stand-in converts between its 8-bit formats (G8, BGRA8), which every decoder here produces.
namespace
{
	bool IsSupported(ERawImageFormat::Type Format)
	{
		return Format == ERawImageFormat::G8 || Format == ERawImageFormat::BGRA8;
	}

	float DecodeToLinear(float Value, EGammaSpace Gamma)
	{
		switch (Gamma)
		{
		case EGammaSpace::sRGB:
			// Values run from 0 to 1. sRGB is a straight line near black and a power curve above
			// it, and EncodeFromLinear inverts both pieces.
			return Value <= 0.04045f ? Value / 12.92f : std::pow((Value + 0.055f) / 1.055f, 2.4f);
		case EGammaSpace::Pow22:
			return std::pow(Value, 2.2f);
		default:
			return Value;
		}
	}

	float EncodeFromLinear(float Value, EGammaSpace Gamma)
	{
		switch (Gamma)
		{
		case EGammaSpace::sRGB:
			return Value <= 0.0031308f ? Value * 12.92f : 1.055f * std::pow(Value, 1.0f / 2.4f) - 0.055f;
		case EGammaSpace::Pow22:
			return std::pow(Value, 1.0f / 2.2f);
		default:
			return Value;
		}
	}

	/** Maps each 8-bit colour value from one gamma space to another (alpha never changes). */
	std::array<uint8, 256> MakeGammaTable(EGammaSpace From, EGammaSpace To)
	{
		std::array<uint8, 256> Table;
		// Equal or unknown spaces give an identity table, so bytes pass through exactly. Otherwise
		// sRGB 128 decodes to about 0.216, and times 255 that rounds to 55 in linear.
		const bool bSameValues = From == To || From == EGammaSpace::Invalid || To == EGammaSpace::Invalid;
		for (int32 Index = 0; Index < 256; ++Index)
		{
			const float Encoded = EncodeFromLinear(DecodeToLinear(Index / 255.0f, From), To);
			Table[Index] =
				bSameValues ? uint8(Index) : uint8(FMath::Clamp(FMath::RoundToInt(Encoded * 255.0f), 0, 255));
		}
		return Table;
	}

	uint8 Luma(uint8 R, uint8 G, uint8 B)
	{
		// The weights add up to 1, so a pixel with equal channels keeps its value; R 200, G 100, B
		// 50 gives 124.2, stored as 124.
		return uint8(FMath::Clamp(FMath::RoundToInt(0.299f * R + 0.587f * G + 0.114f * B), 0, 255));
	}

	/** One axis of a resampling: for each destination index, the source indices and their weights. */
	struct FAxisTap
	{
		int32 Index;
		float Weight;
	};

	// Shrinking averages the source pixels each destination pixel covers (a box filter); growing interpolates
	// between the two nearest source pixels.
	std::vector<std::vector<FAxisTap>> MakeAxisTaps(int32 SrcSize, int32 DestSize)
	{
		std::vector<std::vector<FAxisTap>> Taps(DestSize);
		const double Scale = double(SrcSize) / double(DestSize);
		for (int32 Dest = 0; Dest < DestSize; ++Dest)
		{
			std::vector<FAxisTap>& Out = Taps[Dest];
			if (Scale > 1.0)
			{
				// Going from 3 pixels to 2, Scale is 1.5 and destination 0 covers 0 to 1.5: source
				// 0 weighs 1/1.5 and source 1 weighs 0.5/1.5. Dividing each overlap by Scale makes
				// the weights add up to 1, so brightness is kept.
				const double Begin = Dest * Scale;
				const double End = (Dest + 1) * Scale;
				for (int32 Src = int32(std::floor(Begin)); Src < SrcSize && Src < End; ++Src)
				{
					const double Overlap = std::min<double>(Src + 1, End) - std::max<double>(Src, Begin);
					if (Overlap > 0.0)
					{
						Out.push_back({Src, float(Overlap / Scale)});
					}
				}
				continue;
			}
			// Lines up pixel centres rather than edges. Going from 2 pixels to 4, destination 1
			// lands at 0.25 and takes 0.75 of source 0 and 0.25 of source 1; destination 0 would
			// land at -0.25 and is clamped to the edge pixel. At equal sizes the fraction is 0, so
			// each pixel is copied with weight 1.
			const double Centre = FMath::Clamp((Dest + 0.5) * Scale - 0.5, 0.0, double(SrcSize - 1));
			const int32 Low = int32(std::floor(Centre));
			const int32 High = FMath::Min(Low + 1, SrcSize - 1);
			const float Fraction = float(Centre - Low);
			Out.push_back({Low, 1.0f - Fraction});
			if (High != Low && Fraction > 0.0f)
			{
				Out.push_back({High, Fraction});
			}
		}
		return Taps;
	}
}

int64 ERawImageFormat::GetBytesPerPixel(Type Format)
{
	switch (Format)
	{
	case G8:
		return 1;
	case G16:
	case R16F:
		return 2;
	case BGRA8:
	case BGRE8:
	case R32F:
		return 4;
	case RGBA16:
	case RGBA16F:
		return 8;
	case RGBA32F:
		return 16;
	default:
		// MAX and Invalid count as zero bytes, so an image with no real format has a byte size of
		// zero.
		return 0;
	}
}

void FImage::Init(int32 InSizeX, int32 InSizeY, ERawImageFormat::Type InFormat, EGammaSpace InGammaSpace)
{
	SizeX = InSizeX;
	SizeY = InSizeY;
	NumSlices = 1;
	Format = InFormat;
	GammaSpace = InGammaSpace;
	// Emptied first because SetNumZeroed clears only the elements it adds; without this, old
	// pixels would survive a second Init.
	RawData.Reset();
	RawData.SetNumZeroed(int32(GetImageSizeBytes()));
}

void FImage::CopyTo(FImage& DestImage, ERawImageFormat::Type DestFormat, EGammaSpace DestGammaSpace) const
{
	// The loop below knows only one-byte and four-byte pixels, so other formats must stop here.
	checkf(IsSupported(Format) && IsSupported(DestFormat), TEXT("image conversion supports G8 and BGRA8 only"));
	FImage Result;
	Result.SizeX = SizeX;
	Result.SizeY = SizeY;
	Result.NumSlices = NumSlices;
	Result.Format = DestFormat;
	Result.GammaSpace = DestGammaSpace;
	Result.RawData.SetNumUninitialized(int32(Result.GetImageSizeBytes()));

	const std::array<uint8, 256> Gamma = MakeGammaTable(GammaSpace, DestGammaSpace);
	const int64 NumPixels = GetNumPixels();
	const uint8* Src = RawData.GetData();
	uint8* Dest = Result.RawData.GetData();
	for (int64 Pixel = 0; Pixel < NumPixels; ++Pixel)
	{
		if (Format == ERawImageFormat::G8)
		{
			const uint8 Value = Gamma[Src[Pixel]];
			if (DestFormat == ERawImageFormat::G8)
			{
				Dest[Pixel] = Value;
				continue;
			}
			uint8* Out = Dest + Pixel * 4;
			Out[0] = Out[1] = Out[2] = Value;
			Out[3] = 255;
			continue;
		}
		const uint8* In = Src + Pixel * 4;
		if (DestFormat == ERawImageFormat::G8)
		{
			// Grey is mixed from the source's encoded values, and the mix is then converted once.
			// Bytes lie in B, G, R, A order, hence index 2 for red.
			Dest[Pixel] = Gamma[Luma(In[2], In[1], In[0])];
			continue;
		}
		uint8* Out = Dest + Pixel * 4;
		Out[0] = Gamma[In[0]];
		Out[1] = Gamma[In[1]];
		Out[2] = Gamma[In[2]];
		Out[3] = In[3];
	}
	DestImage = MoveTemp(Result);
}

void FImage::ResizeTo(FImage& DestImage, int32 DestSizeX, int32 DestSizeY, ERawImageFormat::Type DestFormat,
	EGammaSpace DestGammaSpace) const
{
	check(DestSizeX > 0 && DestSizeY > 0 && SizeX > 0 && SizeY > 0);
	FImage Converted;
	CopyTo(Converted, DestFormat, DestGammaSpace);
	// Bytes per pixel equals the channel count because CopyTo has admitted only 8-bit formats.
	const int32 Channels = int32(Converted.GetBytesPerPixel());

	const std::vector<std::vector<FAxisTap>> TapsX = MakeAxisTaps(SizeX, DestSizeX);
	const std::vector<std::vector<FAxisTap>> TapsY = MakeAxisTaps(SizeY, DestSizeY);

	// Rows first, into floats, then columns.
	std::vector<float> Rows(size_t(DestSizeX) * SizeY * Channels, 0.0f);
	for (int32 Y = 0; Y < SizeY; ++Y)
	{
		const uint8* SrcRow = Converted.RawData.GetData() + int64(Y) * SizeX * Channels;
		float* DestRow = Rows.data() + size_t(Y) * DestSizeX * Channels;
		for (int32 X = 0; X < DestSizeX; ++X)
		{
			for (const FAxisTap& Tap : TapsX[X])
			{
				for (int32 C = 0; C < Channels; ++C)
				{
					// Sums stay in float between the passes, so rounding happens once, at the end
					// of the column pass.
					DestRow[X * Channels + C] += Tap.Weight * SrcRow[Tap.Index * Channels + C];
				}
			}
		}
	}

	FImage Result;
	Result.Init(DestSizeX, DestSizeY, DestFormat, DestGammaSpace);
	for (int32 Y = 0; Y < DestSizeY; ++Y)
	{
		uint8* DestRow = Result.RawData.GetData() + int64(Y) * DestSizeX * Channels;
		// X counts channel bytes, not pixels, since every channel of a row shares the same
		// vertical weights.
		for (int32 X = 0; X < DestSizeX * Channels; ++X)
		{
			float Sum = 0.0f;
			for (const FAxisTap& Tap : TapsY[Y])
			{
				Sum += Tap.Weight * Rows[size_t(Tap.Index) * DestSizeX * Channels + X];
			}
			// Float weights may add up to slightly more than 1, so the sum is clamped before it is
			// narrowed to a byte.
			DestRow[X] = uint8(FMath::Clamp(FMath::RoundToInt(Sum), 0, 255));
		}
	}
	DestImage = MoveTemp(Result);
}
