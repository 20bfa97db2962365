#include "Engine/Blueprint.h"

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
	UE::CoreUObject::FinishScriptClass(Class);
	Class->SetFlags(RF_Transient);
	Class->GetDefaultObject()->SetFlags(RF_Transient);
	GeneratedClass = Class;
}
