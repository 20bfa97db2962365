/*
 * Creates, clears, draws into and reads back 2D render targets through their resources.
 * BeginDrawCanvasToRenderTarget binds the world's one canvas to a target and stores both in the
 * context; EndDrawCanvasToRenderTarget needs that context to unbind it. Since the canvas is
 * shared, a second Begin before the End points it at the new target, so draws in one world must
 * not be nested.
 */
#include "Kismet/KismetRenderingLibrary.h"

#include "Engine/Canvas.h"
#include "Engine/World.h"
#include "Testing/StandInRendering.h"
#include "TextureResource.h"

namespace
{
	// At this limit a target has 16384 * 16384 = 268435456 texels, which still fits an int32.
	constexpr int32 MaxTextureDimension = 16384;

	UWorld* GetWorldOf(UObject* WorldContextObject)
	{
		return WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
	}
}

UTextureRenderTarget2D* UKismetRenderingLibrary::CreateRenderTarget2D(UObject* WorldContextObject, int32 Width,
	int32 Height, ETextureRenderTargetFormat Format, FLinearColor ClearColor, bool bAutoGenerateMipMaps,
	bool bSupportUAVs)
{
	UWorld* World = GetWorldOf(WorldContextObject);
	if (!World || Width <= 0 || Height <= 0 || Width > MaxTextureDimension || Height > MaxTextureDimension)
	{
		return nullptr;
	}
	UTextureRenderTarget2D* RenderTarget = NewObject<UTextureRenderTarget2D>(WorldContextObject);
	// The format and clear colour must be set before InitAutoFormat, which builds the resource
	// from them and clears it at once.
	RenderTarget->RenderTargetFormat = Format;
	RenderTarget->ClearColor = ClearColor;
	RenderTarget->bAutoGenerateMips = bAutoGenerateMipMaps;
	RenderTarget->bCanCreateUAV = bSupportUAVs;
	RenderTarget->InitAutoFormat(Width, Height);
	FStandInRendering::CountRenderTargetCreated();
	return RenderTarget;
}

void UKismetRenderingLibrary::ClearRenderTarget2D(UObject* WorldContextObject,
	UTextureRenderTarget2D* TextureRenderTarget, FLinearColor ClearColor)
{
	FTextureRenderTargetResource* Resource =
		TextureRenderTarget ? TextureRenderTarget->GameThread_GetRenderTargetResource() : nullptr;
	if (!GetWorldOf(WorldContextObject) || !Resource)
	{
		return;
	}
	Resource->Clear(ClearColor);
	// Counts clears that took place, not calls that returned early.
	FStandInRendering::CountClear();
}

void UKismetRenderingLibrary::BeginDrawCanvasToRenderTarget(UObject* WorldContextObject,
	UTextureRenderTarget2D* TextureRenderTarget, UCanvas*& Canvas, FVector2D& Size, FDrawToRenderTargetContext& Context)
{
	// The outputs are reset first, so a failed call leaves a null canvas, a zero size and an empty
	// context. Passing that context to EndDrawCanvasToRenderTarget does nothing.
	Canvas = nullptr;
	Size = FVector2D::ZeroVector;
	Context = FDrawToRenderTargetContext();
	UWorld* World = GetWorldOf(WorldContextObject);
	FTextureRenderTargetResource* Resource =
		TextureRenderTarget ? TextureRenderTarget->GameThread_GetRenderTargetResource() : nullptr;
	if (!World || !Resource || FStandInRendering::ShouldFailCanvas())
	{
		return;
	}
	Canvas = World->GetCanvasForDrawMaterialToRenderTarget();
	Canvas->SetStandInTarget(Resource);
	Size = FVector2D(TextureRenderTarget->SizeX, TextureRenderTarget->SizeY);
	Context.RenderTarget = TextureRenderTarget;
	Context.Canvas = Canvas;
	FStandInRendering::CountCanvasDraw();
}

void UKismetRenderingLibrary::EndDrawCanvasToRenderTarget(UObject* WorldContextObject,
	const FDrawToRenderTargetContext& Context)
{
	if (Context.Canvas)
	{
		Context.Canvas->SetStandInTarget(nullptr);
	}
}

FLinearColor UKismetRenderingLibrary::ReadRenderTargetRawPixel(UObject* WorldContextObject,
	UTextureRenderTarget2D* TextureRenderTarget, int32 X, int32 Y, bool bNormalize)
{
	const FTextureRenderTargetResource* Resource =
		TextureRenderTarget ? TextureRenderTarget->GameThread_GetRenderTargetResource() : nullptr;
	TArray<FLinearColor> Texel;
	// The rectangle's upper bounds are exclusive, so X + 1 and Y + 1 select one texel. A position
	// outside the target makes the read fail and returns a zero colour; on success the array has
	// one element.
	if (!Resource || !Resource->ReadLinearColorPixels(Texel, FIntRect(X, Y, X + 1, Y + 1)))
	{
		return FLinearColor(ForceInit);
	}
	return Texel[0];
}
