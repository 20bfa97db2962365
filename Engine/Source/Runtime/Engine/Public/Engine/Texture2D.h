#pragma once

#include "CoreMinimal.h"
#include "Engine/Texture.h"
#include "Texture2D.generated.h"

struct FImage;

/** A two-dimensional texture asset. The stand-in keeps a transient texture's pixels in memory (BGRA, 8 bits). */
UCLASS(BlueprintType)
class ENGINE_API UTexture2D : public UTexture
{
	GENERATED_BODY()

public:
	/** A texture of the image's size and pixels, in the transient package; null when the image is empty. */
	static UTexture2D* CreateTransientFromImage(const FImage* InImage, const FName InName = NAME_None);

	int32 GetSizeX() const { return SizeX; }
	int32 GetSizeY() const { return SizeY; }
	virtual float GetSurfaceWidth() const override { return float(SizeX); }
	virtual float GetSurfaceHeight() const override { return float(SizeY); }

private:
	// Tests read the pixels and make creation fail through Testing/StandInTextures.h.
	friend struct FStandInTextures;

	int32 SizeX = 0;
	int32 SizeY = 0;
	TArray64<uint8> Pixels;
};
