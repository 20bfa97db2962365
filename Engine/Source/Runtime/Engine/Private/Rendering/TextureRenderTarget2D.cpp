/*
 * Keeps a render target's size and its texel resource in step by building a new resource from the
 * current size, format and clear colour.
 */
#include "Engine/TextureRenderTarget2D.h"

#include "TextureResource.h"

UTextureRenderTarget2D::UTextureRenderTarget2D() : bAutoGenerateMips(false), bCanCreateUAV(false)
{
}

// Defined here, where the resource type is complete and can be destroyed.
UTextureRenderTarget2D::~UTextureRenderTarget2D() = default;

void UTextureRenderTarget2D::InitAutoFormat(uint32 InSizeX, uint32 InSizeY)
{
	SizeX = static_cast<int32>(InSizeX);
	SizeY = static_cast<int32>(InSizeY);
	UpdateResourceImmediate(true);
}

void UTextureRenderTarget2D::ResizeTarget(uint32 InSizeX, uint32 InSizeY)
{
	// An unchanged size keeps the resource and its contents; a new size loses them.
	if (SizeX != static_cast<int32>(InSizeX) || SizeY != static_cast<int32>(InSizeY))
	{
		InitAutoFormat(InSizeX, InSizeY);
	}
}

void UTextureRenderTarget2D::UpdateResourceImmediate(bool bClearRenderTarget)
{
	TUniquePtr<FTextureRenderTargetResource> NewResource =
		MakeUnique<FTextureRenderTargetResource>(SizeX, SizeY, RenderTargetFormat.GetValue());
	if (bClearRenderTarget)
	{
		NewResource->Clear(ClearColor);
	}
	// Replaces the previous resource, so pointers to it obtained earlier must not be used
	// afterwards.
	Resource = MoveTemp(NewResource);
}
