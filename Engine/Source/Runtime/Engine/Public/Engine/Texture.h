/*
 * Lets code ask for a texture's size through the base class.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Texture.generated.h"

/** The base of textures. */
UCLASS(Abstract, BlueprintType)
class ENGINE_API UTexture : public UObject
{
	GENERATED_BODY()

public:
	/* Zero unless overridden; UTexture2D, for one, returns its SizeX as a float. */
	virtual float GetSurfaceWidth() const { return 0.f; }
	virtual float GetSurfaceHeight() const { return 0.f; }
};
