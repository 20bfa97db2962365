#pragma once

#include "CoreMinimal.h"
#include "Engine/TextureRenderTarget.h"
#include "Templates/UniquePtr.h"
#include "TextureRenderTarget2D.generated.h"

class FTextureRenderTargetResource;

/** Formats a render target can be created with. */
UENUM(BlueprintType)
enum ETextureRenderTargetFormat : int
{
	RTF_R8,
	RTF_RG8,
	RTF_RGBA8,
	RTF_RGBA8_SRGB,
	RTF_R16f,
	RTF_RG16f,
	RTF_RGBA16f,
	RTF_R32f,
	RTF_RG32f,
	RTF_RGBA32f,
	RTF_RGB10A2,
};

/** A two-dimensional render target. Its texels are created (filled with ClearColor) by UpdateResourceImmediate. */
UCLASS(HideCategories = Object, BlueprintType)
class ENGINE_API UTextureRenderTarget2D : public UTextureRenderTarget
{
	GENERATED_BODY()

public:
	UTextureRenderTarget2D();
	virtual ~UTextureRenderTarget2D() override;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = TextureRenderTarget2D, AssetRegistrySearchable)
	int32 SizeX = 1;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = TextureRenderTarget2D, AssetRegistrySearchable)
	int32 SizeY = 1;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = TextureRenderTarget2D)
	FLinearColor ClearColor = FLinearColor(0.f, 1.f, 0.f, 1.f);

	UPROPERTY(EditAnywhere, Category = TextureRenderTarget2D, AssetRegistrySearchable)
	uint8 bAutoGenerateMips : 1;

	UPROPERTY(EditAnywhere, Category = TextureRenderTarget2D)
	uint8 bCanCreateUAV : 1;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = TextureRenderTarget2D, AssetRegistrySearchable)
	TEnumAsByte<ETextureRenderTargetFormat> RenderTargetFormat = RTF_RGBA16f;

	void InitAutoFormat(uint32 InSizeX, uint32 InSizeY);
	void ResizeTarget(uint32 InSizeX, uint32 InSizeY);
	// (Re)creates the texels at the current size and format; with bClearRenderTarget they take ClearColor.
	void UpdateResourceImmediate(bool bClearRenderTarget = true);
	// Null until the texels exist.
	FTextureRenderTargetResource* GameThread_GetRenderTargetResource() const { return Resource.Get(); }

	virtual float GetSurfaceWidth() const override { return static_cast<float>(SizeX); }
	virtual float GetSurfaceHeight() const override { return static_cast<float>(SizeY); }

private:
	TUniquePtr<FTextureRenderTargetResource> Resource;
};
