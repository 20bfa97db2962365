// What the editor knows of a user-defined struct's members: their names and types as authored.
#pragma once

#include "CoreMinimal.h"
#include "EdGraph/EdGraphPin.h"
#include "Misc/Guid.h"
#include "UserDefinedStructEditorData.generated.h"

USTRUCT()
struct ENGINE_API FStructVariableDescription
{
	GENERATED_BODY()

	/** The member's property name: its friendly name, a number and its GUID ("name_2_8C6F..."). */
	UPROPERTY()
	FName VarName;

	UPROPERTY()
	FGuid VarGuid;

	/** The name as the author typed it. */
	UPROPERTY()
	FString FriendlyName;

	/** The default value in the engine's text form. */
	UPROPERTY()
	FString DefaultValue;

	/** The pin category of the member's type ("string", "byte", "struct", ...). */
	UPROPERTY()
	FName Category;

	UPROPERTY()
	FName SubCategory;

	UPROPERTY()
	TObjectPtr<UObject> SubCategoryObject = nullptr;

	UPROPERTY()
	EPinContainerType ContainerType = EPinContainerType::None;
};
