// A struct authored in the editor (a Blueprint struct asset): its members are properties made at run time.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UserDefinedStructure/UserDefinedStructEditorData.h"
#include "UserDefinedStruct.generated.h"

UCLASS()
class ENGINE_API UUserDefinedStruct : public UScriptStruct
{
	GENERATED_BODY()

public:
	virtual void PostLoad() override;

private:
	/**
	 * The members as authored, in order; the struct's properties and default value are built from them when the asset
	 * loads. (The engine keeps them in the struct's editor data object.)
	 */
	UPROPERTY()
	TArray<FStructVariableDescription> VariablesDescriptions;
};
