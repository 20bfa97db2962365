/*
 * Resolves material parameters along a chain of parents. An instance looks in its own list first
 * and then asks its parent, until a value is found or the chain ends.
 */
#include "Materials/MaterialInstance.h"

#include "Materials/Material.h"

namespace
{
	template <typename TParameterValue, typename TValue>
	bool FindOwnValue(const TArray<TParameterValue>& Values, const FHashedMaterialParameterInfo& ParameterInfo,
		TValue& OutValue)
	{
		for (const TParameterValue& Value : Values)
		{
			// The first match wins; without one, OutValue is left untouched.
			if (Value.ParameterInfo == ParameterInfo)
			{
				OutValue = Value.ParameterValue;
				return true;
			}
		}
		return false;
	}
}

UMaterial* UMaterialInstance::GetMaterial()
{
	return Parent ? Parent->GetMaterial() : nullptr;
}

const UMaterial* UMaterialInstance::GetMaterial() const
{
	// The cast selects the const overload on the parent.
	return Parent ? static_cast<const UMaterialInterface*>(Parent.Get())->GetMaterial() : nullptr;
}

bool UMaterialInstance::GetScalarParameterValue(const FHashedMaterialParameterInfo& ParameterInfo, float& OutValue,
	bool bOveriddenOnly) const
{
	// If only the parent sets a value of 0.5, the call yields 0.5 and true, but false when
	// bOveriddenOnly is set, since then just this instance's own list counts.
	return FindOwnValue(ScalarParameterValues, ParameterInfo, OutValue)
		|| (!bOveriddenOnly && Parent && Parent->GetScalarParameterValue(ParameterInfo, OutValue));
}

bool UMaterialInstance::GetVectorParameterValue(const FHashedMaterialParameterInfo& ParameterInfo,
	FLinearColor& OutValue, bool bOveriddenOnly) const
{
	return FindOwnValue(VectorParameterValues, ParameterInfo, OutValue)
		|| (!bOveriddenOnly && Parent && Parent->GetVectorParameterValue(ParameterInfo, OutValue));
}

bool UMaterialInstance::GetTextureParameterValue(const FHashedMaterialParameterInfo& ParameterInfo, UTexture*& OutValue,
	bool bOveriddenOnly) const
{
	return FindOwnValue(TextureParameterValues, ParameterInfo, OutValue)
		|| (!bOveriddenOnly && Parent && Parent->GetTextureParameterValue(ParameterInfo, OutValue));
}
