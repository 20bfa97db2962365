#pragma once

#include "CoreMinimal.h"
#include "Engine/Texture.h"
#include "TextureRenderTarget.generated.h"

/** A texture that can be drawn into. */
UCLASS(Abstract)
class ENGINE_API UTextureRenderTarget : public UTexture
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, Category = RenderTarget)
	float TargetGamma = 0.f;
};
