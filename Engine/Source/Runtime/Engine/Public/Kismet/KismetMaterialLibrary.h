#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "KismetMaterialLibrary.generated.h"

class UMaterialInstanceDynamic;
class UMaterialInterface;

UENUM()
enum class EMIDCreationFlags : uint8
{
	None = 0x0,
	// The instance goes into the transient package instead of the world-context object.
	Transient = 0x1,
};
ENUM_CLASS_FLAGS(EMIDCreationFlags)

/** Material functions for Blueprints. */
UCLASS(MinimalAPI, meta = (ScriptName = "MaterialLibrary"))
class UKismetMaterialLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	// A dynamic instance of Parent inside the world-context object; null for a null parent.
	UFUNCTION(BlueprintCallable, Category = "Rendering|Material", meta = (WorldContext = "WorldContextObject"))
	static ENGINE_API UMaterialInstanceDynamic* CreateDynamicMaterialInstance(UObject* WorldContextObject,
		UMaterialInterface* Parent, FName OptionalName = NAME_None,
		EMIDCreationFlags CreationFlags = EMIDCreationFlags::None);
};
