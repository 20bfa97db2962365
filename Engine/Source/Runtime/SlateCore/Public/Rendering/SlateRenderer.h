#pragma once

#include "CoreMinimal.h"

/** The renderer. Nothing is drawn headless; the image resources asked for are remembered. */
class SLATECORE_API FSlateRenderer
{
public:
	virtual ~FSlateRenderer() = default;

	virtual bool GenerateDynamicImageResource(const FName InTextureName);

	/** Stand-in: every image resource asked for, in order. */
	const TArray<FName>& GetGeneratedDynamicImageResources() const { return GeneratedDynamicImageResources; }

private:
	TArray<FName> GeneratedDynamicImageResources;
};
