#pragma once

#include "CoreMinimal.h"
#include "Containers/EnumAsByte.h"
#include "UObject/ObjectMacros.h"
#include "MaterialTypes.generated.h"

/** Where a material parameter lives: the material itself, or one of its layers or blends. */
UENUM(BlueprintType)
enum EMaterialParameterAssociation : int
{
	LayerParameter,
	BlendParameter,
	GlobalParameter,
};

/** Names a material parameter: its name, association and, for layer and blend parameters, the layer's index. */
USTRUCT(BlueprintType)
struct ENGINE_API FMaterialParameterInfo
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = ParameterInfo)
	FName Name;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = ParameterInfo)
	TEnumAsByte<EMaterialParameterAssociation> Association = GlobalParameter;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = ParameterInfo)
	int32 Index = INDEX_NONE;

	FMaterialParameterInfo() = default;
	FMaterialParameterInfo(const TCHAR* InName, EMaterialParameterAssociation InAssociation = GlobalParameter,
		int32 InIndex = INDEX_NONE)
		: Name(InName), Association(InAssociation), Index(InIndex)
	{
	}
	explicit FMaterialParameterInfo(FName InName, EMaterialParameterAssociation InAssociation = GlobalParameter,
		int32 InIndex = INDEX_NONE)
		: Name(InName), Association(InAssociation), Index(InIndex)
	{
	}

	bool operator==(const FMaterialParameterInfo& Other) const
	{
		return Name == Other.Name && Association == Other.Association && Index == Other.Index;
	}
	bool operator!=(const FMaterialParameterInfo& Other) const { return !(*this == Other); }
	friend uint32 GetTypeHash(const FMaterialParameterInfo& Info)
	{
		return HashCombine(GetTypeHash(Info.Name), static_cast<uint32>(Info.Index));
	}
};

// The engine hashes the name for look-ups; both forms name the same parameter here.
using FHashedMaterialParameterInfo = FMaterialParameterInfo;
