/*
 * Extends the material instance with creation and setters for use at run time. Each value type has
 * a setter that takes a plain name and one that takes full parameter info, plus a Blueprint getter
 * that returns the value directly.
 */
#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialInstance.h"
#include "MaterialInstanceDynamic.generated.h"

/** A material instance created at run time whose parameters code sets. */
UCLASS(BlueprintType)
class ENGINE_API UMaterialInstanceDynamic : public UMaterialInstance
{
	GENERATED_BODY()

public:
	// The outer does not keep the new instance alive; the caller must hold it in a reference the
	// garbage collector sees.
	static UMaterialInstanceDynamic* Create(UMaterialInterface* ParentMaterial, UObject* InOuter);
	static UMaterialInstanceDynamic* Create(UMaterialInterface* ParentMaterial, UObject* InOuter, FName Name);

	UFUNCTION(BlueprintCallable, meta = (Keywords = "SetFloatParameterValue"), Category = "Rendering|Material")
	void SetScalarParameterValue(FName ParameterName, float Value);
	// Only this form can carry an association and index, which layer and blend parameters need.
	void SetScalarParameterValueByInfo(const FMaterialParameterInfo& ParameterInfo, float Value);
	// Returns no success flag, so the result alone cannot tell an unset parameter from one set to
	// the same value; GetScalarParameterValue can.
	UFUNCTION(BlueprintCallable, meta = (DisplayName = "GetScalarParameterValue"), Category = "Rendering|Material")
	float K2_GetScalarParameterValue(FName ParameterName);

	UFUNCTION(BlueprintCallable, meta = (Keywords = "SetColorParameterValue"), Category = "Rendering|Material")
	void SetVectorParameterValue(FName ParameterName, FLinearColor Value);
	void SetVectorParameterValueByInfo(const FMaterialParameterInfo& ParameterInfo, const FLinearColor& Value);
	UFUNCTION(BlueprintCallable, meta = (DisplayName = "GetVectorParameterValue"), Category = "Rendering|Material")
	FLinearColor K2_GetVectorParameterValue(FName ParameterName);

	UFUNCTION(BlueprintCallable, Category = "Rendering|Material")
	void SetTextureParameterValue(FName ParameterName, UTexture* Value);
	void SetTextureParameterValueByInfo(const FMaterialParameterInfo& ParameterInfo, UTexture* Value);
	UFUNCTION(BlueprintCallable, meta = (DisplayName = "GetTextureParameterValue"), Category = "Rendering|Material")
	UTexture* K2_GetTextureParameterValue(FName ParameterName);

	UFUNCTION(BlueprintCallable, Category = "Rendering|Material")
	void ClearParameterValues();

private:
	// Every parameter set on this instance, in call order; tests read it through the testing module.
	friend struct FStandInRendering;
	// Not a UPROPERTY, so it is neither saved nor seen by the garbage collector, which is fine as
	// its entries hold no object pointers.
	TArray<FMaterialParameterInfo> SetParameterLog;
};
