/*
 * Creates material instances at run time and keeps their own scalar, vector and texture overrides
 * in one array per type. The by-name setters wrap the name in a parameter info and forward to the
 * ByInfo setters, which log the call and then go through one shared template. The K2 getters hand
 * a zero or null local to the lookup and return whatever it then holds.
 */
#include "Materials/MaterialInstanceDynamic.h"

#include "UObject/Package.h"

namespace
{
	// Keeps one entry per parameter info: a match is overwritten in place and an unknown info is
	// appended. Setting a parameter to 1 and then to 2 leaves a single entry holding 2.
	template <typename TParameterValue, typename TValue>
	void SetOwnValue(TArray<TParameterValue>& Values, const FMaterialParameterInfo& ParameterInfo,
		const TValue& NewValue)
	{
		for (TParameterValue& Value : Values)
		{
			if (Value.ParameterInfo == ParameterInfo)
			{
				Value.ParameterValue = NewValue;
				return;
			}
		}
		TParameterValue& Added = Values.AddDefaulted_GetRef();
		Added.ParameterInfo = ParameterInfo;
		Added.ParameterValue = NewValue;
	}
}

UMaterialInstanceDynamic* UMaterialInstanceDynamic::Create(UMaterialInterface* ParentMaterial, UObject* InOuter)
{
	return Create(ParentMaterial, InOuter, NAME_None);
}

UMaterialInstanceDynamic* UMaterialInstanceDynamic::Create(UMaterialInterface* ParentMaterial, UObject* InOuter,
	FName Name)
{
	// Without an outer the instance goes into the transient package, which is not saved to disk.
	UMaterialInstanceDynamic* Instance =
		NewObject<UMaterialInstanceDynamic>(InOuter ? InOuter : static_cast<UObject*>(GetTransientPackage()), Name);
	Instance->Parent = ParentMaterial;
	return Instance;
}

void UMaterialInstanceDynamic::SetScalarParameterValue(FName ParameterName, float Value)
{
	SetScalarParameterValueByInfo(FMaterialParameterInfo(ParameterName), Value);
}

void UMaterialInstanceDynamic::SetScalarParameterValueByInfo(const FMaterialParameterInfo& ParameterInfo, float Value)
{
	// Logged on each call, even when the value does not change, so the log is a call history and
	// may hold duplicates.
	SetParameterLog.Add(ParameterInfo);
	SetOwnValue(ScalarParameterValues, ParameterInfo, Value);
}

float UMaterialInstanceDynamic::K2_GetScalarParameterValue(FName ParameterName)
{
	float Value = 0.f;
	// The lookup's result is not checked, so a caller cannot tell a missing parameter from one set
	// to zero.
	GetScalarParameterValue(FMaterialParameterInfo(ParameterName), Value);
	return Value;
}

void UMaterialInstanceDynamic::SetVectorParameterValue(FName ParameterName, FLinearColor Value)
{
	SetVectorParameterValueByInfo(FMaterialParameterInfo(ParameterName), Value);
}

void UMaterialInstanceDynamic::SetVectorParameterValueByInfo(const FMaterialParameterInfo& ParameterInfo,
	const FLinearColor& Value)
{
	SetParameterLog.Add(ParameterInfo);
	SetOwnValue(VectorParameterValues, ParameterInfo, Value);
}

FLinearColor UMaterialInstanceDynamic::K2_GetVectorParameterValue(FName ParameterName)
{
	FLinearColor Value(ForceInit);
	GetVectorParameterValue(FMaterialParameterInfo(ParameterName), Value);
	return Value;
}

void UMaterialInstanceDynamic::SetTextureParameterValue(FName ParameterName, UTexture* Value)
{
	SetTextureParameterValueByInfo(FMaterialParameterInfo(ParameterName), Value);
}

void UMaterialInstanceDynamic::SetTextureParameterValueByInfo(const FMaterialParameterInfo& ParameterInfo,
	UTexture* Value)
{
	SetParameterLog.Add(ParameterInfo);
	SetOwnValue(TextureParameterValues, ParameterInfo, Value);
}

UTexture* UMaterialInstanceDynamic::K2_GetTextureParameterValue(FName ParameterName)
{
	UTexture* Value = nullptr;
	GetTextureParameterValue(FMaterialParameterInfo(ParameterName), Value);
	return Value;
}

// Drops the overrides but keeps the parent and SetParameterLog.
void UMaterialInstanceDynamic::ClearParameterValues()
{
	ScalarParameterValues.Empty();
	VectorParameterValues.Empty();
	TextureParameterValues.Empty();
}
