/*
 * Records each requested image name and reports success without loading anything.
 */
#include "Rendering/SlateRenderer.h"

bool FSlateRenderer::GenerateDynamicImageResource(const FName InTextureName)
{
	GeneratedDynamicImageResources.Add(InTextureName);
	return true;
}
