// The type of a graph pin, which is also the type of a Blueprint variable or a user-defined struct's member.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"
#include "EdGraphPin.generated.h"

UENUM()
enum class EPinContainerType : uint8
{
	None,
	Array,
	Set,
	Map,
};

USTRUCT(BlueprintType)
struct ENGINE_API FEdGraphPinType
{
	GENERATED_BODY()

	/** "bool", "byte", "int", "int64", "real", "name", "string", "text", "struct", "enum", "object", ... */
	UPROPERTY()
	FName PinCategory;

	/** For "real": "float" or "double". */
	UPROPERTY()
	FName PinSubCategory;

	/** The struct of a "struct" pin, the enum of a "byte" or "enum" pin. */
	UPROPERTY()
	TWeakObjectPtr<UObject> PinSubCategoryObject;

	UPROPERTY()
	EPinContainerType ContainerType = EPinContainerType::None;

	UPROPERTY()
	bool bIsReference = false;

	UPROPERTY()
	bool bIsConst = false;
};
