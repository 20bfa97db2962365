#pragma once

#include "CoreMinimal.h"
#include "Engine/TextureRenderTarget2D.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "KismetRenderingLibrary.generated.h"

class UCanvas;

/** What EndDrawCanvasToRenderTarget needs from the matching Begin. */
USTRUCT(BlueprintType)
struct ENGINE_API FDrawToRenderTargetContext
{
	GENERATED_BODY()

	UPROPERTY()
	TObjectPtr<UTextureRenderTarget2D> RenderTarget = nullptr;

	UPROPERTY()
	TObjectPtr<UCanvas> Canvas = nullptr;
};

/** Render target functions for Blueprints. The world comes from the world-context object. */
UCLASS(MinimalAPI, meta = (ScriptName = "RenderingLibrary"))
class UKismetRenderingLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	// A new target filled with ClearColor; null without a world, for a size of 0 or less, or above 16384 texels a side.
	UFUNCTION(BlueprintCallable, Category = "Rendering", meta = (WorldContext = "WorldContextObject"))
	static ENGINE_API UTextureRenderTarget2D* CreateRenderTarget2D(UObject* WorldContextObject, int32 Width = 256,
		int32 Height = 256, ETextureRenderTargetFormat Format = RTF_RGBA16f,
		FLinearColor ClearColor = FLinearColor::Black, bool bAutoGenerateMipMaps = false, bool bSupportUAVs = false);

	UFUNCTION(BlueprintCallable, Category = "Rendering", meta = (WorldContext = "WorldContextObject"))
	static ENGINE_API void ClearRenderTarget2D(UObject* WorldContextObject, UTextureRenderTarget2D* TextureRenderTarget,
		FLinearColor ClearColor = FLinearColor(0, 0, 0, 1));

	// Canvas is null when nothing can be drawn (no world or no target).
	UFUNCTION(BlueprintCallable, Category = "Rendering", meta = (WorldContext = "WorldContextObject"))
	static ENGINE_API void BeginDrawCanvasToRenderTarget(UObject* WorldContextObject,
		UTextureRenderTarget2D* TextureRenderTarget, UCanvas*& Canvas, FVector2D& Size,
		FDrawToRenderTargetContext& Context);

	UFUNCTION(BlueprintCallable, Category = "Rendering", meta = (WorldContext = "WorldContextObject"))
	static ENGINE_API void EndDrawCanvasToRenderTarget(UObject* WorldContextObject,
		const FDrawToRenderTargetContext& Context);

	// The texel as stored (black for a position outside the target).
	UFUNCTION(BlueprintCallable, Category = "Rendering", meta = (WorldContext = "WorldContextObject"))
	static ENGINE_API FLinearColor ReadRenderTargetRawPixel(UObject* WorldContextObject,
		UTextureRenderTarget2D* TextureRenderTarget, int32 X, int32 Y, bool bNormalize = true);
};
