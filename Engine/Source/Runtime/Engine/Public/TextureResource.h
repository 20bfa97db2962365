#pragma once

#include "CoreMinimal.h"
#include "UnrealClient.h"

enum ETextureRenderTargetFormat : int;

/**
 * The pixels of a render target. There is no GPU here: the texels live in memory, stored as the format stores them
 * (a 16-bit float format keeps half floats, an 8-bit one 8-bit channels), and read back as the engine reads them.
 */
class ENGINE_API FTextureRenderTargetResource : public FRenderTarget
{
public:
	FTextureRenderTargetResource(int32 InSizeX, int32 InSizeY, ETextureRenderTargetFormat InFormat);

	uint32 GetSizeX() const { return static_cast<uint32>(SizeX); }
	uint32 GetSizeY() const { return static_cast<uint32>(SizeY); }
	virtual FIntPoint GetSizeXY() const override { return FIntPoint(SizeX, SizeY); }

	// The texels of InSrcRect (all of them for an empty rectangle), row by row; false when the rectangle is out of bounds.
	virtual bool ReadPixels(TArray<FColor>& OutImageData,
		FReadSurfaceDataFlags InFlags = FReadSurfaceDataFlags(RCM_UNorm, CubeFace_MAX),
		FIntRect InSrcRect = FIntRect(0, 0, 0, 0)) override;
	bool ReadFloat16Pixels(TArray<FFloat16Color>& OutImageData, FIntRect InRect = FIntRect(0, 0, 0, 0)) const;
	bool ReadLinearColorPixels(TArray<FLinearColor>& OutImageData, FIntRect InRect = FIntRect(0, 0, 0, 0)) const;

	// Stand-in only: what drawing does to the texels. Writes outside the target are dropped.
	void WriteTexel(int32 X, int32 Y, const FLinearColor& Color);
	void Clear(const FLinearColor& Color);

private:
	// The colour as the format stores it (channels it lacks read as 0, alpha as 1).
	FLinearColor Quantise(const FLinearColor& Color) const;
	bool ResolveRect(FIntRect& InOutRect) const;

	int32 SizeX;
	int32 SizeY;
	ETextureRenderTargetFormat Format;
	TArray<FLinearColor> Texels;
};
