/*
 * Gives each material interface its own render proxy, constructed with that interface.
 */
#include "Materials/MaterialInterface.h"

UMaterialInterface::UMaterialInterface() : RenderProxy(MakeUnique<FMaterialRenderProxy>(this))
{
}
