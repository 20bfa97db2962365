/*
 * Creates a Blueprint together with its generated class, returning null before anything is
 * allocated if an argument is missing or a name is taken.
 */
#include "Kismet2/KismetEditorUtilities.h"

#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

UBlueprint* FKismetEditorUtilities::CreateBlueprint(UClass* ParentClass, UObject* Outer, const FName NewBPName,
	EBlueprintType BlueprintType, TSubclassOf<UBlueprint> BlueprintClassType,
	TSubclassOf<UBlueprintGeneratedClass> BlueprintGeneratedClassType, FName CallingContext)
{
	if (!ParentClass || !Outer || !BlueprintClassType || !BlueprintGeneratedClassType)
	{
		return nullptr;
	}
	// The generated class is named after the Blueprint; either name in use would make a second one.
	const FString ClassName = NewBPName.ToString() + TEXT("_C");
	// The Blueprint name is looked up in Outer, but the class name in Outer's outermost package.
	if (StaticFindObjectFast(nullptr, Outer, NewBPName)
		|| StaticFindObjectFast(nullptr, Outer->GetOutermost(), FName(*ClassName)))
	{
		return nullptr;
	}
	UBlueprint* Blueprint =
		NewObject<UBlueprint>(Outer, BlueprintClassType.Get(), NewBPName, RF_Public | RF_Standalone | RF_Transactional);
	// BuildGeneratedClass is passed only the class type, so the parent has to be on the Blueprint
	// first.
	Blueprint->ParentClass = ParentClass;
	Blueprint->BlueprintType = BlueprintType;
	Blueprint->BuildGeneratedClass(BlueprintGeneratedClassType.Get());
	return Blueprint;
}
