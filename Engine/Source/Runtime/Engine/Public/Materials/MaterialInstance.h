/*
 * Stores parameter overrides in three arrays, one per value type, whose entries pair a parameter's
 * identity with its value. Look-ups go through the virtual getters inherited from the material
 * interface, which continue to the parent unless told to stay on this instance. Identity is name,
 * association and index together, so a layer parameter and a global one of the same name are
 * separate entries.
 */
#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialInterface.h"
#include "UObject/Object.h"
#include "MaterialInstance.generated.h"

class UTexture;

USTRUCT(BlueprintType)
struct ENGINE_API FScalarParameterValue
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = ScalarParameterValue)
	FMaterialParameterInfo ParameterInfo;

	UPROPERTY(EditAnywhere, Category = ScalarParameterValue)
	float ParameterValue = 0.f;
};

USTRUCT(BlueprintType)
struct ENGINE_API FVectorParameterValue
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = VectorParameterValue)
	FMaterialParameterInfo ParameterInfo;

	/* ForceInit zeroes all four channels, so a new entry has alpha 0 too. */
	UPROPERTY(EditAnywhere, Category = VectorParameterValue)
	FLinearColor ParameterValue = FLinearColor(ForceInit);
};

USTRUCT(BlueprintType)
struct ENGINE_API FTextureParameterValue
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = TextureParameterValue)
	FMaterialParameterInfo ParameterInfo;

	UPROPERTY(EditAnywhere, Category = TextureParameterValue)
	TObjectPtr<UTexture> ParameterValue = nullptr;
};

/** A material that overrides parameters of its parent; parameters it does not set come from the parent. */
UCLASS(Abstract, BlueprintType)
class ENGINE_API UMaterialInstance : public UMaterialInterface
{
	GENERATED_BODY()

public:
	/* May itself be an instance, so chains form: with A's parent B and B's parent a base material,
	   a parameter set only on B is also found through A. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = MaterialInstance)
	TObjectPtr<UMaterialInterface> Parent = nullptr;

	UPROPERTY(EditAnywhere, Category = MaterialInstance)
	TArray<FScalarParameterValue> ScalarParameterValues;

	UPROPERTY(EditAnywhere, Category = MaterialInstance)
	TArray<FVectorParameterValue> VectorParameterValues;

	UPROPERTY(EditAnywhere, Category = MaterialInstance)
	TArray<FTextureParameterValue> TextureParameterValues;

	virtual UMaterial* GetMaterial() override;
	virtual const UMaterial* GetMaterial() const override;
	/* A base material inherits getters that return false and leave OutValue untouched, so callers
	   should check the result before using the value. */
	virtual bool GetScalarParameterValue(const FHashedMaterialParameterInfo& ParameterInfo, float& OutValue,
		bool bOveriddenOnly = false) const override;
	virtual bool GetVectorParameterValue(const FHashedMaterialParameterInfo& ParameterInfo, FLinearColor& OutValue,
		bool bOveriddenOnly = false) const override;
	virtual bool GetTextureParameterValue(const FHashedMaterialParameterInfo& ParameterInfo, UTexture*& OutValue,
		bool bOveriddenOnly = false) const override;
};
