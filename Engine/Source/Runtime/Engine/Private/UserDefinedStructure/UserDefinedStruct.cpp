/*
 * Rebuilds a struct's properties from its variable descriptions after loading, unless it already
 * has some. The properties are added and the struct finished before the default values are
 * imported into its defaults memory.
 */
#include "StructUtils/UserDefinedStruct.h"

#include "Blueprint/PinTypeProperties.h"
#include "UObject/ScriptTypes.h"

void UUserDefinedStruct::PostLoad()
{
	Super::PostLoad();
	if (ChildProperties)
	{
		return;
	}
	TArray<UE::Engine::Private::FAuthoredMember> Members;
	for (const FStructVariableDescription& Variable : VariablesDescriptions)
	{
		// An empty friendly name falls back to the variable name.
		Members.Add({Variable.VarName,
			Variable.FriendlyName.IsEmpty() ? Variable.VarName.ToString() : Variable.FriendlyName, Variable.Category,
			Variable.SubCategory, Variable.SubCategoryObject, Variable.ContainerType, Variable.DefaultValue});
	}
	UE::Engine::Private::AddMemberProperties(this, Members);
	UE::CoreUObject::FinishScriptStruct(this);
	UE::Engine::Private::ImportDefaultValues(this, UE::CoreUObject::GetMutableStructDefaults(this), Members);
}
