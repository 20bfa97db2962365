// There is no GPU: a render target's surface is pixels in memory that tests set, kept aside from the target.
#include "Testing/StandInViewports.h"

#include "UnrealClient.h"

#include <unordered_map>

namespace
{
	struct FSurface
	{
		TArray<FColor> Pixels;
		FStandInViewports::EReadBack ReadBack = FStandInViewports::EReadBack::Whole;
	};

	std::unordered_map<const FRenderTarget*, FSurface>& Surfaces()
	{
		// Built on first use, so it is ready even for a target created during static
		// initialisation.
		static std::unordered_map<const FRenderTarget*, FSurface> Map;
		return Map;
	}
}

FRenderTarget::~FRenderTarget()
{
	// Entries are keyed by address, so one left behind could pass its pixels to a later target at
	// the same address.
	Surfaces().erase(this);
}

bool FRenderTarget::ReadPixels(TArray<FColor>& OutImageData, FReadSurfaceDataFlags InFlags, FIntRect InSrcRect)
{
	OutImageData.Reset();
	const auto Found = Surfaces().find(this);
	if (Found == Surfaces().end() || Found->second.ReadBack == FStandInViewports::EReadBack::Fail)
	{
		return false;
	}
	const FIntPoint Size = GetSizeXY();
	// An empty source rectangle stands for the whole surface.
	const FIntRect Rect = InSrcRect.IsEmpty() ? FIntRect(FIntPoint(0, 0), Size) : InSrcRect;
	// The pixel count no longer matches after SetSize alone, so reads fail until SetPixels
	// supplies a new image.
	if (Rect.Min.X < 0 || Rect.Min.Y < 0 || Rect.Max.X > Size.X || Rect.Max.Y > Size.Y || Rect.Width() <= 0
		|| Rect.Height() <= 0 || Found->second.Pixels.Num() != Size.X * Size.Y)
	{
		return false;
	}
	// A short read-back loses the last row.
	const int32 Rows =
		Found->second.ReadBack == FStandInViewports::EReadBack::Short ? Rect.Height() - 1 : Rect.Height();
	// A short read still returns true: a 4 by 3 rectangle yields 8 pixels instead of 12, and
	// callers must check the count.
	OutImageData.Reserve(Rect.Width() * Rows);
	for (int32 Y = Rect.Min.Y; Y < Rect.Min.Y + Rows; ++Y)
	{
		OutImageData.Append(Found->second.Pixels.GetData() + Y * Size.X + Rect.Min.X, Rect.Width());
	}
	return true;
}

void FStandInViewports::SetPixels(FViewport& Viewport, FIntPoint Size, const TArray<FColor>& Pixels)
{
	check(Pixels.Num() == Size.X * Size.Y);
	// The size must be set first, because SetSize discards the stored pixels.
	SetSize(Viewport, Size);
	Surfaces()[&Viewport].Pixels = Pixels;
}

void FStandInViewports::SetSize(FViewport& Viewport, FIntPoint Size)
{
	Viewport.SizeX = uint32(FMath::Max(Size.X, 0));
	Viewport.SizeY = uint32(FMath::Max(Size.Y, 0));
	// The read-back mode in the same entry is kept.
	Surfaces()[&Viewport].Pixels.Reset();
}

void FStandInViewports::SetReadBack(FViewport& Viewport, EReadBack ReadBack)
{
	Surfaces()[&Viewport].ReadBack = ReadBack;
}
