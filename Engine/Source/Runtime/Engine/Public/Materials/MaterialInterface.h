#pragma once

#include "CoreMinimal.h"
#include "MaterialTypes.h"
#include "Materials/MaterialRenderProxy.h"
#include "Templates/UniquePtr.h"
#include "UObject/Object.h"
#include "MaterialInterface.generated.h"

class UMaterial;
class UTexture;

/** A material or a material instance: something a mesh section can be drawn with. */
UCLASS(Abstract, BlueprintType)
class ENGINE_API UMaterialInterface : public UObject
{
	GENERATED_BODY()

public:
	UMaterialInterface();

	// The base material at the root of the instance chain; null when the chain has none.
	virtual UMaterial* GetMaterial() { return nullptr; }
	virtual const UMaterial* GetMaterial() const { return nullptr; }
	// Unique per material; draws that record it can tell which material they used.
	virtual FMaterialRenderProxy* GetRenderProxy() const { return RenderProxy.Get(); }

	// The parameter's value on this material or, unless bOveriddenOnly, on its parents; false when no one sets it.
	virtual bool GetScalarParameterValue(const FHashedMaterialParameterInfo& ParameterInfo, float& OutValue,
		bool bOveriddenOnly = false) const
	{
		return false;
	}
	virtual bool GetVectorParameterValue(const FHashedMaterialParameterInfo& ParameterInfo, FLinearColor& OutValue,
		bool bOveriddenOnly = false) const
	{
		return false;
	}
	virtual bool GetTextureParameterValue(const FHashedMaterialParameterInfo& ParameterInfo, UTexture*& OutValue,
		bool bOveriddenOnly = false) const
	{
		return false;
	}

private:
	TUniquePtr<FMaterialRenderProxy> RenderProxy;
};
