/*
 * Holds a render target's texels as linear colours, row by row, and imitates the target's format
 * by rounding each colour as it is stored. WriteTexel and Clear both pass through Quantise, so
 * reads return what the format could hold. The half-float and 8-bit reads convert the result of
 * ReadLinearColorPixels, which has ResolveRect check the rectangle first.
 */
#include "TextureResource.h"

#include "Engine/TextureRenderTarget2D.h"

namespace
{
	// Clamps to 0 to 1 and rounds to the nearest of 256 steps: 0.5 becomes 128 / 255, about 0.502.
	float ToUnorm8(float Value)
	{
		return FMath::RoundToFloat(FMath::Clamp(Value, 0.f, 1.f) * 255.f) / 255.f;
	}

	// Loses precision as a half float does, but keeps values above 1 and below 0.
	float ToHalf(float Value)
	{
		return FFloat16(Value).GetFloat();
	}

	int32 NumChannels(ETextureRenderTargetFormat Format)
	{
		switch (Format)
		{
		case RTF_R8:
		case RTF_R16f:
		case RTF_R32f:
			return 1;
		case RTF_RG8:
		case RTF_RG16f:
		case RTF_RG32f:
			return 2;
		default:
			return 4;
		}
	}
}

FTextureRenderTargetResource::FTextureRenderTargetResource(int32 InSizeX, int32 InSizeY,
	ETextureRenderTargetFormat InFormat)
	: SizeX(InSizeX), SizeY(InSizeY), Format(InFormat)
{
	// Starts as black with full alpha. Quantise reads Format, so this has to follow the member
	// initialisers.
	Texels.Init(Quantise(FLinearColor(0.f, 0.f, 0.f, 1.f)), SizeX * SizeY);
}

FLinearColor FTextureRenderTargetResource::Quantise(const FLinearColor& Color) const
{
	float (*Store)(float) = nullptr;
	switch (Format)
	{
	case RTF_R16f:
	case RTF_RG16f:
	case RTF_RGBA16f:
		Store = &ToHalf;
		break;
	case RTF_R32f:
	case RTF_RG32f:
	case RTF_RGBA32f:
		Store = [](float Value) { return Value; };
		break;
	default:
		Store = &ToUnorm8;
		break;
	}
	// Channels the format lacks read back as 0, or 1 for alpha: RTF_RG8 stores (0.2, 0.4, 0.6,
	// 0.5) as (0.2, 0.4, 0, 1).
	const int32 Channels = NumChannels(Format);
	return FLinearColor(Store(Color.R), Channels > 1 ? Store(Color.G) : 0.f, Channels > 2 ? Store(Color.B) : 0.f,
		Channels > 3 ? Store(Color.A) : 1.f);
}

void FTextureRenderTargetResource::WriteTexel(int32 X, int32 Y, const FLinearColor& Color)
{
	// Writes outside the target are dropped, so callers may draw past its edges.
	if (X >= 0 && X < SizeX && Y >= 0 && Y < SizeY)
	{
		Texels[Y * SizeX + X] = Quantise(Color);
	}
}

void FTextureRenderTargetResource::Clear(const FLinearColor& Color)
{
	Texels.Init(Quantise(Color), SizeX * SizeY);
}

bool FTextureRenderTargetResource::ResolveRect(FIntRect& InOutRect) const
{
	// A rectangle without area means the whole target and is replaced in place, so the caller then
	// loops over the full size.
	if (InOutRect.Area() == 0)
	{
		InOutRect = FIntRect(0, 0, SizeX, SizeY);
	}
	// The last two tests refuse a rectangle inverted on both axes, whose area is positive.
	return InOutRect.Min.X >= 0 && InOutRect.Min.Y >= 0 && InOutRect.Max.X <= SizeX && InOutRect.Max.Y <= SizeY
		&& InOutRect.Min.X <= InOutRect.Max.X && InOutRect.Min.Y <= InOutRect.Max.Y;
}

bool FTextureRenderTargetResource::ReadLinearColorPixels(TArray<FLinearColor>& OutImageData, FIntRect InRect) const
{
	OutImageData.Reset();
	if (!ResolveRect(InRect))
	{
		return false;
	}
	for (int32 Y = InRect.Min.Y; Y < InRect.Max.Y; ++Y)
	{
		for (int32 X = InRect.Min.X; X < InRect.Max.X; ++X)
		{
			OutImageData.Add(Texels[Y * SizeX + X]);
		}
	}
	return true;
}

bool FTextureRenderTargetResource::ReadFloat16Pixels(TArray<FFloat16Color>& OutImageData, FIntRect InRect) const
{
	TArray<FLinearColor> Linear;
	OutImageData.Reset();
	if (!ReadLinearColorPixels(Linear, InRect))
	{
		return false;
	}
	for (const FLinearColor& Color : Linear)
	{
		OutImageData.Add(FFloat16Color(Color));
	}
	return true;
}

bool FTextureRenderTargetResource::ReadPixels(TArray<FColor>& OutImageData, FReadSurfaceDataFlags InFlags,
	FIntRect InSrcRect)
{
	TArray<FLinearColor> Linear;
	OutImageData.Reset();
	if (!ReadLinearColorPixels(Linear, InSrcRect))
	{
		return false;
	}
	for (const FLinearColor& Color : Linear)
	{
		OutImageData.Add(Color.ToFColor(Format != RTF_RGBA8_SRGB));
	}
	return true;
}
