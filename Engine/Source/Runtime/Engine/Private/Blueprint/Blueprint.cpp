/*
 * Builds a Blueprint's class at load time from its list of variables. PostLoad starts the build
 * when there is no generated class yet; the build turns the variables into properties, finishes
 * the class and then writes the default values into its default object.
 */
#include "Engine/Blueprint.h"

#include "Blueprint/PinTypeProperties.h"
#include "Engine/BlueprintGeneratedClass.h"
#include "UObject/Package.h"
#include "UObject/ScriptTypes.h"

void UBlueprint::PostLoad()
{
	Super::PostLoad();
	if (!GeneratedClass)
	{
		BuildGeneratedClass(UBlueprintGeneratedClass::StaticClass());
	}
}

void UBlueprint::BuildGeneratedClass(UClass* ClassType)
{
	UClass* Parent = ParentClass.Get();
	if (!Parent)
	{
		return;
	}
	UClass* Class =
		UE::CoreUObject::CreateScriptClass(GetOutermost(), FName(GetName() + TEXT("_C")), Parent, ClassType);
	TArray<UE::Engine::Private::FAuthoredMember> Members;
	for (const FBPVariableDescription& Variable : NewVariables)
	{
		const FEdGraphPinType& Type = Variable.VarType;
		Members.Add({Variable.VarName, Variable.VarName.ToString(), Type.PinCategory, Type.PinSubCategory,
			Type.PinSubCategoryObject.Get(), Type.ContainerType, Variable.DefaultValue});
	}
	UE::Engine::Private::AddMemberProperties(Class, Members);
	UE::CoreUObject::FinishScriptClass(Class);
	Class->SetFlags(RF_Transient);
	// The default object is fetched only after the properties are added and the class is finished,
	// because the default values are written into its property memory.
	UObject* Defaults = Class->GetDefaultObject();
	Defaults->SetFlags(RF_Transient);
	UE::Engine::Private::ImportDefaultValues(Class, Defaults, Members);
	GeneratedClass = Class;
}
