#pragma once

#include "CoreMinimal.h"

class UMaterialInterface;

/** What draw calls receive for a material; here it identifies the material that gave it. */
class ENGINE_API FMaterialRenderProxy
{
public:
	explicit FMaterialRenderProxy(const UMaterialInterface* InMaterial) : Material(InMaterial) {}
	UE_NONCOPYABLE(FMaterialRenderProxy);

	const UMaterialInterface* GetMaterialInterface() const { return Material; }

private:
	const UMaterialInterface* Material;
};
