// Making Blueprints in the editor.
#pragma once

#include "CoreMinimal.h"
#include "Engine/Blueprint.h"
#include "Engine/BlueprintGeneratedClass.h"
#include "Templates/SubclassOf.h"

class UNREALED_API FKismetEditorUtilities
{
public:
	/**
	 * A new Blueprint named NewBPName in Outer whose generated class ("<NewBPName>_C", of BlueprintGeneratedClassType)
	 * derives from ParentClass. Null without a parent class, for a name already taken in Outer, or when the types are
	 * not Blueprint types.
	 */
	static UBlueprint* CreateBlueprint(UClass* ParentClass, UObject* Outer, const FName NewBPName,
		EBlueprintType BlueprintType, TSubclassOf<UBlueprint> BlueprintClassType,
		TSubclassOf<UBlueprintGeneratedClass> BlueprintGeneratedClassType, FName CallingContext = NAME_None);
};
